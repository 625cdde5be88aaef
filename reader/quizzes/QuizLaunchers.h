#pragma once
// The toolbar's quiz, test, midterm and final buttons, the bank readers they and the quiz
// hotspots use, and the book's local HTML quiz and test pages.

#include <QString>

#include "quizzes/BankFiles.h"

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

  // The bank readers: the decoded text of a scrambled ".qiz" bank in the book folder or
  // the temporary folder, or of an enciphered bank in the book folder. "" when the file
  // cannot be read, is empty or is damaged; text takes no part in the result.
  static QString ReadShiftedDataFile(const QString& text, const QString& fileName);
  static QString ReadShiftedTempFile(const QString& text, const QString& fileName);
  static QString ReadProtectedDataFile(const QString& text, const QString& fileName);
  // The same, telling a damaged bank (which then is refused) from a missing or empty one.
  static quizzes::BankRead ReadBankFile(const platform::FolderItem& file, quizzes::BankForm form, QString* text);
  // The person is told that a bank is damaged and will not open.
  static void ReportDamagedBank(const QString& fileName);

  // The practice-quiz window over QuizBankText, modal; bankName only names it.
  void ShowQuizWindow(const QString& bankName);
  // The local HTML test page, rewritten into the temporary folder and shown in the
  // browser or, for a target with a "VLP_" size, in the activity player.
  void ShowLocalHTMLTest(const platform::FolderItem& page, const platform::FolderItem& target);
  // The local HTML quiz pages with their local storage (LocalHtmlPages).
  void PrepareLocalHTMLQuiz(const platform::FolderItem& page);

  // The bank-loading steps every button shares: QuizBankText becomes the bank's text
  // (trimmed), "" first, fetched once into the book folder for a web-served book.
  quizzes::BankRead LoadBank(const QString& name);

 private:
  // True (after the message) when no tracking file is in use.
  bool RefuseWithoutTrackingFile();
  bool AskToStartTest();
  void RunTest();
  void MidtermOrFinal(const QString& stem, bool focusAfter);

  Pages& pages_;
  bool windowOpen_ = false;  // a quiz or test window is open or opening
};
