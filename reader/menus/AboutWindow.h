#pragma once
// The about box: the open book's title, copyright and credit lines, the publisher's web
// address as a link, and "More Info", a summary of the program's version and of its
// folders and the rights it has to them.

#include <QDialog>
#include <QString>

class Pages;
class QLabel;
class QPushButton;
class StaticTextTag;

class About : public QDialog {
 public:
  explicit About(Pages& pages);

  void Layout();
  void CreateControls();

  QPushButton* pbContinue = nullptr;
  QPushButton* pbInfo = nullptr;
  QLabel* stTitleInfo = nullptr;
  QLabel* stCopyrights = nullptr;
  QLabel* stCredits = nullptr;
  StaticTextTag* stURL = nullptr;

  void Event_Open();
  void pbContinue_Action();
  void pbInfo_Action();
  void stURL_MouseEnter();
  void stURL_MouseExit();
  bool stURL_MouseDown(int x, int y);
  void stURL_MouseUp(int x, int y);

  // The More Info text.
  static QString InfoText();
  // The link's built-in address and the built-in copyright line of the More Info text.
  static QString BuiltInURL();
  static QString BuiltInCopyright();

 protected:
  // Continue is the only way out.
  void reject() override {}

 private:
  Pages& pages_;
};
