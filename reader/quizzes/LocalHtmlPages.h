#pragma once
// Quiz results kept in the browser: the support folder "pbrowser" (its score template,
// score page and results page), the score page, and the book's own HTML quiz and test
// pages rewritten for it or for the activity player. The text rules are plain functions;
// every text from a book, a bank or a student is neutralised where it could break out of
// the markup or script string it lands in.

#include <QString>

#include "platform/FolderItem.h"

namespace quizzes {

// A text put into a page where its context (markup, attribute or script string) is not
// known: "<", quotes and backslashes become character references, so it cannot end its
// string or start a tag; everything else ("&" included) stays as written.
QString NeutralisedText(const QString& text);

// Every occurrence of before replaced, letters compared without regard to case; text a
// replacement inserts is not searched again.
QString ReplaceAll(const QString& text, const QString& before, const QString& after);

// The score template's placeholders, in order: "#QuizTitle#", "#qcTotalCorrect#",
// "#qcTotalPoints#" and, when byTitleID, the storage name "Scores-LocalHTML".
QString FillScoreTemplate(const QString& templ, const QString& title, int correct, int possible, bool byTitleID,
                          const QString& titleID);

// Every character outside ASCII as a numeric character reference ("í" gives "&#237;").
QString NonAsciiAsReferences(const QString& text);
// The score page's bytes from the template's: a UTF-8 template (one holding UTF-8 text
// outside ASCII, or declaring the UTF-8 character set) gets the title as UTF-8; any other
// keeps its bytes and gets the title's characters outside ASCII as character references,
// so that the title shows as written whatever the template's character set.
QByteArray FillScorePage(const QByteArray& templ, const QString& title, int correct, int possible, bool byTitleID,
                         const QString& titleID);

// The media-source rewrite of local quiz and test pages: relative picture and media
// sources made absolute under folderUrl (a test page also rewrites double-quoted images).
QString RewriteMediaSources(const QString& text, bool testPage, const QString& folderUrl);

enum class QuizPageKind { Test, QuizWithStartPage, Quiz };
QuizPageKind KindOfQuizPage(const QString& pageName);
// The start page of a "-QuizMe.htm" page: its name less ".htm", then "-StartMe.htm".
QString StartPageOf(const QString& pageName);
// A local quiz or test page prepared for results kept in the browser.
QString PrepareQuizPageText(const QString& text, const QString& pageName, const QString& folderUrl, bool byTitleID,
                            const QString& titleID);
// A local test page prepared for the temporary folder: the "Start New Test" jump, the
// submit page and the media sources pointed into the page's folder.
QString RewriteTestPageText(const QString& text, const QString& pageName, const QString& folderUrl);

// The file URL of a folder, ending in "/".
QString FolderUrl(const platform::FolderItem& folder);

// A page read whole, byte for byte; "" when it cannot be opened. One that is there but
// does not read (over its ceiling, no regular file) is told as damaged, and damaged, when
// given, is set.
QString ReadPageText(const platform::FolderItem& file, bool* damaged = nullptr);
// A generated page written as one line (with its line end), replacing the old one whole;
// false when the file system refused it.
bool WritePageText(const platform::FolderItem& file, const QString& text);
// Opens a page in the browser by its file URL.
void OpenPage(const platform::FolderItem& file);

}  // namespace quizzes

// The support folder: the home copy "pbrowser" (in the program folder, ProgramFolder, or
// else beside the program) when it can be written; else this book's copy in a private
// per-user folder (mode 0700; "pbrowser" in the cache folder's folder named by TitleID),
// made and filled from the home copy once and used unchanged by every later call, in this
// run and in later runs. Null when there is neither a usable copy nor a home copy to make
// one from; refused then tells which folder was not used and why (empty when the home
// copy is simply missing).
platform::FolderItem LocateSupportFolder(QString* refused = nullptr);
// The per-user cache folder, and this book's folder in it, which the copy of the support
// folder is made in (null, with why, when the book's identifier cannot name a folder).
platform::FolderItem SupportCacheFolder();
platform::FolderItem SupportCopyParent(QString* why = nullptr);
// Copies source (a folder) with all it holds into destination, merging into a folder of
// the same name that is already there.
void CopyFolderTree(const platform::FolderItem& source, const platform::FolderItem& destination);
// The folder "pbrowser" is looked for in; tests set another (null puts the program's back).
void SetSupportBaseFolder(const platform::FolderItem& folder);
// Whether the home copy may be written; tests replace the check (nullptr puts the file
// system's answer back), since the tests' user may write anything.
void SetSupportWriteCheck(bool (*check)(const platform::FolderItem&));

// The score page "saveit.htm" filled from the template and opened in the browser.
void ShowQuizScorePage(const QString& title, int correct, int possible);
// The results page "showit.htm" opened in the browser.
void ShowSavedQuizData();
// A book's local HTML quiz or test page prepared into the support folder and opened (a
// "-QuizMe" page through its start page).
void PrepareLocalHTMLQuiz(const platform::FolderItem& source);
