#pragma once
// Menus and toolbar behaviour: the toolbar's hints and cursors, the strip's own clicks,
// and the keyboard polling.

#include <QString>
#include <qnamespace.h>

class Pages;
class QColor;
class QWidget;

class MenuHandlers {
 public:
  explicit MenuHandlers(Pages& pages);

  ~MenuHandlers();

  // The menu refresh: enables the items that are shown once the book is loaded.
  void Event_EnableMenuItems();
  // A menu item was chosen.
  void MenuChosen(const QString& name, int index, const QString& tag);
  // The Contents menu: a chapter (or one of its sections) and the front matter.
  void mnuChap_Action(const QString& tag);
  void mnuChapFM_Action(const QString& tag);
  // The File menu, by item index 1 to 6.
  void mnuFile_Action(int index);
  bool mnuSpecial_Action(const QString& tag);
  // The Web Links and Help menus, by item index 1 to 6.
  void mnuWeb_Action(int index, const QString& tag);
  void mnuHelp_Action(int index, const QString& tag);
  // The options window and the about box, both modal.
  void ShowOptionsWindow();
  void ShowAboutWindow();

  // Hands an address to the desktop's browser as the book gives it, unless the desktop
  // would run it; strict takes only web and mail addresses (for addresses that come from
  // a download rather than from the book).
  static bool OpenAddress(const QString& address, bool strict = false);
  // The built-in help address.
  static QString DefaultHelpURL();

  // Hints: entering a toolbar control shows the finger cursor and, when the book switches
  // hints on, the control's hint just below it; leaving it hides the hint.
  void btnGlossary_MouseEnter();
  void btnGlossary_MouseExit();
  void btnAnnotations_MouseEnter();
  void btnAnnotations_MouseExit();
  void btnGoToPage_MouseEnter();
  void btnGoToPage_MouseExit();
  void btnPrev_MouseEnter();
  void btnPrev_MouseExit();
  void btnNext_MouseEnter();
  void btnNext_MouseExit();
  void btnGoBack_MouseEnter();
  void btnGoBack_MouseExit();
  void btnQuiz_MouseEnter();
  void btnQuiz_MouseExit();
  void btnTest_MouseEnter();
  void btnTest_MouseExit();
  void btnMidterm_MouseEnter();
  void btnMidterm_MouseExit();
  void btnFinal_MouseEnter();
  void btnFinal_MouseExit();
  void btnPipit_MouseEnter();
  void btnPipit_MouseExit();
  void btnProcess_MouseEnter();
  void btnProcess_MouseExit();
  void btnNotes_MouseEnter();
  void btnNotes_MouseExit();
  void btnZoom_MouseEnter();
  void btnZoom_MouseExit();
  void efPage_MouseEnter();
  void efPage_MouseExit();
  void btnSpeak_MouseEnter();
  void btnSpeak_MouseExit();

  void buttonbar_MouseEnter();
  // Claims every click on the strip's own background.
  bool buttonbar_MouseDown(int x, int y);
  bool buttonbar_MouseWheel(int x, int y, int deltaX, int deltaY);
  bool cnIcon_MouseDown(int index, int x, int y);

  void PollTimer_Action();

 private:
  void SetWindowCursor(Qt::CursorShape shape);
  void ShowHint(const QWidget* control, const QString& text, const QColor& colour);
  void EnterHinted(const QWidget* control, const QString& text);
  void ExitHinted();

  Pages& pages_;
};
