#pragma once
// In-page questions: the answer fields of sets A, B and C, the quick-check fields, the
// check buttons that grade a set and the save button of the issue questions.

#include <QDateTime>
#include <QString>
#include <Qt>

#include <array>

class EditFieldTag;
class Pages;
class StaticTextTag;

class InPageQuestions {
 public:
  explicit InPageQuestions(Pages& pages) : pages_(pages) {}

  // Answer and quick-check fields; the index tells the fields of an array apart. A KeyDown
  // handler that returns true keeps the key out of the field.
  void txtAnswer_MouseExit(int index);
  void txtAnswer_GotFocus(int index);
  void txtAnswer_MouseEnter(int index);
  bool txtAnswer_KeyDown(int index, const QString& key);
  void txtAnswer_LostFocus(int index);

  void txtAnswerB_MouseExit(int index);
  void txtAnswerB_GotFocus(int index);
  void txtAnswerB_MouseEnter(int index);
  bool txtAnswerB_KeyDown(int index, const QString& key);
  void txtAnswerB_LostFocus(int index);

  void txtAnswerC_MouseExit(int index);
  void txtAnswerC_GotFocus(int index);
  void txtAnswerC_MouseEnter(int index);
  bool txtAnswerC_KeyDown(int index, const QString& key);
  void txtAnswerC_LostFocus(int index);

  void txtQCM_MouseExit(int index);
  void txtQCM_GotFocus(int index);
  void txtQCM_MouseEnter(int index);
  bool txtQCM_KeyDown(int index, const QString& key);
  void txtQCM_LostFocus(int index);
  void txtQCM_KeyUp(int index, const QString& key);

  // Check and save buttons: the press is claimed so that the release does the work; the
  // wheel is left to the window.
  void cmdCheck_MouseEnter();
  void cmdCheck_MouseExit();
  bool cmdCheck_MouseDown(int x, int y);
  void cmdCheck_MouseUp(int x, int y);
  bool cmdCheck_MouseWheel(int x, int y, int deltaX, int deltaY);
  void cmdCheckB_MouseEnter();
  void cmdCheckB_MouseExit();
  bool cmdCheckB_MouseDown(int x, int y);
  void cmdCheckB_MouseUp(int x, int y);
  bool cmdCheckB_MouseWheel(int x, int y, int deltaX, int deltaY);
  void cmdCheckC_MouseEnter();
  void cmdCheckC_MouseExit();
  bool cmdCheckC_MouseDown(int x, int y);
  void cmdCheckC_MouseUp(int x, int y);
  bool cmdCheckC_MouseWheel(int x, int y, int deltaX, int deltaY);
  void cmdSave_MouseEnter();
  void cmdSave_MouseExit();
  bool cmdSave_MouseDown(int x, int y);
  void cmdSave_MouseUp(int x, int y);
  bool cmdSave_MouseWheel(int x, int y, int deltaX, int deltaY);

 private:
  // One answer set: its fields, its check button and whether its no-tracking summary keeps
  // the built-in wording whatever the interface texts say (sets B and C).
  struct AnswerSet {
    std::array<EditFieldTag*, 20>& fields;
    StaticTextTag* button;
    bool fixedNoneSummary;
  };
  AnswerSet SetA();
  AnswerSet SetB();
  AnswerSet SetC();

  void CheckSet(const AnswerSet& set);
  void RecordResult(const AnswerSet& set, int correct, int possible, const QString& score, const QDateTime& when);
  void FieldGotFocus(EditFieldTag* field, int code);
  bool RefuseKeyInAuthoring();
  void SetCursor(Qt::CursorShape shape);

  Pages& pages_;
};
