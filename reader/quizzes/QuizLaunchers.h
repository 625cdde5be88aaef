#pragma once
// The toolbar's quiz and test buttons.

#include <QString>

class Pages;

namespace platform {
class FolderItem;
}

class QuizLaunchers {
 public:
  explicit QuizLaunchers(Pages& pages) : pages_(pages) {}

  bool btnQuiz_MouseDown(int x, int y);
  bool btnTest_MouseDown(int x, int y);
  bool btnMidterm_MouseDown(int x, int y);
  bool btnFinal_MouseDown(int x, int y);

  // The question banks of the book folder: a scrambled ".qiz" bank and an enciphered
  // ".qz2" or ".tst" bank. Each returns text unchanged when the file cannot be read.
  static QString ReadShiftedDataFile(const QString& text, const QString& fileName);
  static QString ReadProtectedDataFile(const QString& text, const QString& fileName);

  // Stand-ins until the quiz window and the local quiz pages exist: each shows the person
  // what would have opened.
  // The practice-quiz window over QuizBankText, modal; bankName only names it.
  void ShowQuizWindow(const QString& bankName);
  // The local HTML quiz pages with their local storage.
  void PrepareLocalHTMLQuiz(const platform::FolderItem& page);
  // The local HTML test page with its "Start New Test" button.
  void ShowLocalHTMLTest(const platform::FolderItem& page, const platform::FolderItem& named);

 private:
  Pages& pages_;
};
