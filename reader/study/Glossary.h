#pragma once
// The glossary window: every term of the book's definitions, one shown at a time with its
// definition and page reference; type-ahead search, a click in the list, Return; a click on
// the reference hands its page back to the reader window, which turns to it.

#include <QDialog>
#include <QString>

class Pages;
class QLabel;
class EditFieldTag;
class ListBox;
class PushButton;
class StaticTextTag;
class TermLengthLimit;

class Glossary : public QDialog {
 public:
  explicit Glossary(Pages& pages);

  void Event_Open();
  void Event_Close();
  bool Event_KeyDown(const QString& key);
  void efTerm_TextChange();
  bool lsTerms_CellClick(int row, int column);
  void stPageRef_MouseDown();
  void stGlossarySearch_MouseDown();
  void Close_Action();
  void LimitPageRefsToCurrentBook();

  int curDefRow = 0;
  bool lbDefClickFlag = false;

  StaticTextTag* StaticText1 = nullptr;
  EditFieldTag* efTerm = nullptr;
  ListBox* lsTerms = nullptr;
  StaticTextTag* stTerm = nullptr;
  StaticTextTag* stDef = nullptr;
  StaticTextTag* stPageRef = nullptr;
  PushButton* Close = nullptr;
  StaticTextTag* stGlossarySearch = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void done(int result) override;

 private:
  // Shows row j of the definitions with page limit L.
  void ShowRow(int j, int limit);

  Pages& pages_;
  TermLengthLimit* termLimit_ = nullptr;
  bool closed_ = false;
};

// A new glossary window (each opening builds it afresh); the caller shows it modally.
Glossary* NewGlossaryWindow(Pages& pages);
