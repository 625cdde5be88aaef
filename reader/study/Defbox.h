#pragma once
// The definition box: one term and its definition over the reader window. A press
// anywhere in it closes it. Modal while it is open, but its opener does not wait for it.

#include <QDialog>
#include <QString>

class Pages;
class QLabel;

class Defbox : public QDialog {
 public:
  explicit Defbox(const Pages* pages);

  QString curTerm;
  QString curDef;

  // Empties DefinitionTerm and places the box over the reader window.
  void Event_Open();
  // Shows curTerm and curDef in the labels.
  void Event_Activate();
  // Shows the box with the texts the caller set.
  void Show();

  QLabel* Term = nullptr;
  QLabel* Def = nullptr;
  QLabel* StaticText1 = nullptr;

 protected:
  bool event(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void done(int result) override;

 private:
  const Pages* pages_;
};

// The one definition box, made when none is open.
Defbox& DefboxWindow(const Pages* pages = nullptr);
// The open box, or nullptr.
Defbox* OpenDefbox();
// Closes the box when it is open.
void CloseDefbox();
