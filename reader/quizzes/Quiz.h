#pragma once
// The practice-quiz window: the untimed twin of the test window, with its study-guide
// button and without the time row. It holds its layout and properties; asking, checking
// and the study guide are not built yet, so it opens over its bank as a bare window that
// its close button or frame closes.

#include <QDialog>
#include <QStringList>

class Canvas;
class EditFieldTag;
class Pages;
class QLabel;
class QNetworkAccessManager;
class RadioButton;
class StaticTextTag;

class Quiz : public QDialog {
 public:
  explicit Quiz(Pages* pages);
  ~Quiz() override;

  void Layout();
  void CreateControls();

  // ---- Controls (array members 1 to 4; element 0 unused) ----
  Canvas* MCBox[5] = {};
  RadioButton* rbMC[5] = {};
  StaticTextTag* rbMCText[5] = {};
  QLabel* stComment = nullptr;
  QLabel* stNumQ = nullptr;
  QLabel* stQText = nullptr;
  Canvas* buttonbar = nullptr;
  Canvas* btnqClose = nullptr;
  Canvas* btnqBack = nullptr;
  Canvas* btnqNext = nullptr;
  Canvas* btnqCheck = nullptr;
  Canvas* btnqStudy = nullptr;
  QNetworkAccessManager* HTTPSocket1 = nullptr;
  RadioButton* rbTrue = nullptr;
  RadioButton* rbFalse = nullptr;
  EditFieldTag* efSA = nullptr;
  QLabel* stComment1 = nullptr;

  bool btnqClose_MouseDown(int x, int y);

  // ---- Properties ----
  bool AlreadyPrompted = false;
  bool AlreadySaved = false;
  bool EditOK = false;
  int curQ = 0;
  int LastKeyASC = 0;
  int qTotal = 0;
  int TotalCorrect = 0;
  int TotalPossible = 0;
  int HideIt = -1000;
  int ShowIt = 160;
  QString HTTPTransferStatus;
  QString PercentScore;
  QString QuizTitle;
  QString WebFile;
  QStringList FAnswer, qMCAnswer, qMCOptA, qMCOptB, qMCOptC, qMCOptD, qQuestion, qReviewTopic, qSAAnswer, qTFAnswer,
      qType, qyourAnswer, randQ, Scored;

 private:
  Pages* pages_;
};

// The one Quiz window: made on first use, gone once released after it closed.
Quiz& QuizWindow(Pages* pages = nullptr);
void ReleaseQuizWindow();
