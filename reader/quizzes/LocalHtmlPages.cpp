/*
 * Fills the score page and rewrites a book's own quiz and test pages by plain text replacement,
 * writes the results into a support folder and hands them to the browser. The functions in
 * namespace quizzes work on text alone, apart from the small page helpers; the global ones find
 * the folder, read, write and open. ShowQuizScorePage, ShowSavedQuizData and PrepareLocalHTMLQuiz
 * each ask LocateSupportFolder first and show its refusal when it gives none. The same folder has
 * to come back on every run, because the scores the browser keeps depend on where the page lies. A
 * page is opened after its write has succeeded, so old content is not shown as new.
 */
#include "LocalHtmlPages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QUrl>

#include <unistd.h>

#include "app/App.h"
#include "platform/DamagedFiles.h"
#include "platform/FileCeilings.h"
#include "platform/Host.h"
#include "platform/PathGuard.h"
#include "platform/SpecialFolders.h"
#include "platform/TextEncodings.h"

namespace quizzes {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QChar kQ = QLatin1Char('"');

}  // namespace

// Works in one pass over the input, so the "&" and ";" it inserts are not looked at again: a"b<c
// gives a&quot;b&lt;c. Since "&" passes through, text that already holds character references
// keeps them, which FillScorePage relies on.
QString NeutralisedText(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    if (c == QLatin1Char('<'))
      out += QLatin1String("&lt;");
    else if (c == QLatin1Char('"'))
      out += QLatin1String("&quot;");
    else if (c == QLatin1Char('\''))
      out += QLatin1String("&#39;");
    else if (c == QLatin1Char('\\'))
      out += QLatin1String("&#92;");
    else
      out += c;
  }
  return out;
}

// Works on a copy, so the caller's text is unchanged. Several callers insert text that contains
// the searched text itself; that ends only because the replacement goes on after what it inserted.
QString ReplaceAll(const QString& text, const QString& before, const QString& after) {
  QString t = text;
  return t.replace(before, after, Qt::CaseInsensitive);
}

// Title and titleID are neutralised in here, so callers pass them without doing it themselves.
// With byTitleID and the identifier BIO1 the storage name becomes "Scores-BIO1";
// PrepareQuizPageText makes the same change, and the two must stay alike or the score page and the
// quiz pages would use different storage names.
QString FillScoreTemplate(const QString& templ, const QString& title, int correct, int possible, bool byTitleID,
                          const QString& titleID) {
  QString t = ReplaceAll(templ, QStringLiteral("#QuizTitle#"), NeutralisedText(title));
  t = ReplaceAll(t, QStringLiteral("#qcTotalCorrect#"), QString::number(correct));
  t = ReplaceAll(t, QStringLiteral("#qcTotalPoints#"), QString::number(possible));
  if (byTitleID)
    t = ReplaceAll(t, QStringLiteral("Scores-LocalHTML"), QStringLiteral("Scores-") + NeutralisedText(titleID));
  return t;
}

// Goes by code points, not by QChar, so a character stored as a surrogate pair gives one
// reference: U+1F600 becomes "&#128512;" and not two halves.
QString NonAsciiAsReferences(const QString& text) {
  QString out;
  for (const char32_t c : text.toUcs4()) {
    if (c < 0x80)
      out += QChar(char16_t(c));
    else
      out += QStringLiteral("&#") + QString::number(uint(c)) + QLatin1Char(';');
  }
  return out;
}

QByteArray FillScorePage(const QByteArray& templ, const QString& title, int correct, int possible, bool byTitleID,
                         const QString& titleID) {
  // The conversion to QString on the next line is what runs the decoder, so hasError() has a
  // meaning only after it.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString asUtf8 = decoder.decode(templ);
  // Pure ASCII decodes as UTF-8 without error and so proves nothing about the template. It counts
  // as UTF-8 only with a byte of 0x80 or above, or with a declared character set.
  bool nonAscii = false;
  for (const char b : templ)
    if (uchar(b) >= 0x80) nonAscii = true;
  // Matches charset=utf-8 as well as charset = "UTF-8". It is static so that the pattern is built
  // once.
  static const QRegularExpression declared(QStringLiteral("charset\\s*=\\s*[\"']?utf-8"),
                                           QRegularExpression::CaseInsensitiveOption);
  const bool utf8 = !decoder.hasError() && (nonAscii || QString::fromLatin1(templ).contains(declared));
  if (utf8) return FillScoreTemplate(asUtf8, title, correct, possible, byTitleID, titleID).toUtf8();
  // References are made before FillScoreTemplate neutralises the title. That order works because
  // neutralising leaves "&", "#" and ";" alone: "í" arrives as "&#237;" and stays so. After this
  // the inserted title is ASCII.
  const QString text = platform::DecodeText(templ, platform::Encoding::Raw);
  return platform::EncodeText(FillScoreTemplate(text, NonAsciiAsReferences(title), correct, possible, byTitleID,
                                                NonAsciiAsReferences(titleID)),
                              platform::Encoding::Raw);
}

QString RewriteMediaSources(const QString& text, bool testPage, const QString& url) {
  struct Rule {
    QString before;
    QString after;
    bool testOnly;
  };
  const QString sq = QStringLiteral("'");
  const Rule rules[] = {
      {QStringLiteral("<img src='"), QStringLiteral("<img src='") + url, false},
      {QStringLiteral("<source src='"), QStringLiteral("<source src='") + url, false},
      {QStringLiteral("<source src=") + kQ, QStringLiteral("<source src=") + kQ + url, false},
      {QStringLiteral("<img src=") + kQ, QStringLiteral("<img src=") + kQ + url, true},
      {QStringLiteral("<img src = '"), QStringLiteral("<img src='") + url, false},
      {QStringLiteral("<source src = '"), QStringLiteral("<source src='") + url, false},
      {QStringLiteral("<source src = ") + kQ, QStringLiteral("<source src=") + kQ + url, false},
      {QStringLiteral("<img src = ") + kQ, QStringLiteral("<img src=") + kQ + url, true},
  };
  QString t = text;
  for (const Rule& r : rules)
    if (testPage || !r.testOnly) t = ReplaceAll(t, r.before, r.after);
  return t;
}

// The test mark is looked for first, so a name holding both marks is a test. The marks may stand
// anywhere in the name, so a longer ending such as "-TST.html" matches too.
QuizPageKind KindOfQuizPage(const QString& pageName) {
  if (pageName.contains(QLatin1String("-TST.htm"), Qt::CaseInsensitive)) return QuizPageKind::Test;
  if (pageName.contains(QLatin1String("-QuizMe.htm"), Qt::CaseInsensitive)) return QuizPageKind::QuizWithStartPage;
  return QuizPageKind::Quiz;
}

// Cuts the last four characters without looking at them, so the name must end in ".htm":
// "Ch1-QuizMe.htm" gives "Ch1-QuizMe-StartMe.htm".
QString StartPageOf(const QString& pageName) { return pageName.left(pageName.size() - 4) + QStringLiteral("-StartMe.htm"); }

QString PrepareQuizPageText(const QString& text, const QString& pageName, const QString& folderUrl, bool byTitleID,
                            const QString& titleID) {
  const QuizPageKind kind = KindOfQuizPage(pageName);
  QString t = text;
  // The call is put in only where the page defines the function, else the script would call
  // something unknown. This step must come before the saveLocalData one, which inserts a "qcresult
  // =" of its own that would otherwise get a loadLocalData() call in front of it.
  if (t.contains(QLatin1String("function loadLocalData()"), Qt::CaseInsensitive))
    t = ReplaceAll(t, QStringLiteral("qcresult ="), QStringLiteral("loadLocalData();") + kCrLf +
                                                        QStringLiteral("qcresult = "));
  if (kind == QuizPageKind::QuizWithStartPage)
    t = ReplaceAll(t, QStringLiteral("QuizMe-submit.htm"), QStringLiteral("showit.htm"));
  // Adds the cached results to the new ones just before they are saved. The inserted text ends
  // with the searched call, and ReplaceAll does not search it again, so each save is extended
  // once.
  t = ReplaceAll(t, QStringLiteral("saveLocalData(qcresult);"),
                 QStringLiteral("qcresult = qcresult + cachedResults;") + kCrLf +
                     QStringLiteral("saveLocalData(qcresult);"));
  // For a page "Ch1.htm" this turns "Ch1-submit.htm" into "showit.htm", the page ShowSavedQuizData
  // opens, so submitting leads to the saved results in the same folder.
  t = ReplaceAll(t, pageName.left(pageName.size() - 4) + QStringLiteral("-submit.htm"), QStringLiteral("showit.htm"));
  t = ReplaceAll(t, QStringLiteral("Send data to your instructor"), QStringLiteral("Show saved data"));
  if (byTitleID)
    t = ReplaceAll(t, QStringLiteral("Scores-LocalHTML"), QStringLiteral("Scores-") + NeutralisedText(titleID));
  return RewriteMediaSources(t, kind == QuizPageKind::Test, folderUrl);
}

QString RewriteTestPageText(const QString& text, const QString& pageName, const QString& url) {
  // The pattern ends just after the opening quote of the jump's target, so putting url behind it
  // makes the relative page name that follows absolute.
  const QString start = QStringLiteral("value=") + kQ + QStringLiteral("Start New Test") + kQ +
                        QStringLiteral(" onClick=") + kQ + QStringLiteral("window.location.href = '");
  QString t = ReplaceAll(text, start, start + url);
  t = ReplaceAll(t, QStringLiteral("window.location.href = ") + kQ + QStringLiteral("QuizMe-submit.htm") + kQ +
                        QLatin1Char(';'),
                 QStringLiteral("window.location.href = ") + kQ + url + QStringLiteral("QuizMe-submit.htm") + kQ +
                     QLatin1Char(';'));
  return RewriteMediaSources(t, pageName.contains(QLatin1String("-TST.htm"), Qt::CaseInsensitive), url);
}

QString FolderUrl(const platform::FolderItem& folder) {
  QString url = QUrl::fromLocalFile(folder.AbsolutePath()).toString(QUrl::FullyEncoded);
  // Callers put this text straight in front of relative names, so the closing slash is needed:
  // without it "pics" and "a.png" would run together as "picsa.png".
  if (!url.endsWith(QLatin1Char('/'))) url += QLatin1Char('/');
  return url;
}

}  // namespace quizzes

// ---- The support folder ----

namespace {

// A function-local static is built on first use, so it does not depend on the order in which
// globals are initialised. Null means that no folder was set.
platform::FolderItem& baseOverride() {
  static platform::FolderItem base;
  return base;
}

// Null means that the folder itself is asked, through IsWriteable() in mayWriteHome.
bool (*g_supportWriteCheck)(const platform::FolderItem&) = nullptr;

// The folder beside the program (a program in a "bin" folder counts from its parent).
platform::FolderItem besideProgram() {
  platform::FolderItem app = platform::FolderItem::ApplicationFolder();
  // A "bin" folder without a parent is kept as it is, so the result does not turn null here.
  if (app.Name() == QLatin1String("bin") && !app.Parent().IsNull()) app = app.Parent();
  return app;
}

// The home copy: "pbrowser" in the program folder (which a folder named on the command
// line sets), else the one beside the program; the program folder's when neither is there.
platform::FolderItem homeCopy() {
  const QString name = QStringLiteral("pbrowser");
  // A set base folder is final: neither the program folder nor the one beside the program is
  // tried, and the child is returned even when it does not exist. LocateSupportFolder checks for
  // that.
  if (!baseOverride().IsNull()) return baseOverride().Child(name);
  const platform::FolderItem program = settings().ProgramFolder;
  const platform::FolderItem inProgram = program.IsNull() ? platform::FolderItem() : program.Child(name);
  if (!inProgram.IsNull() && inProgram.IsFolder()) return inProgram;
  const platform::FolderItem beside = besideProgram().Child(name);
  if (!beside.IsNull() && beside.IsFolder()) return beside;
  return inProgram.IsNull() ? beside : inProgram;
}

bool mayWriteHome(const platform::FolderItem& home) {
  return g_supportWriteCheck ? g_supportWriteCheck(home) : home.IsWriteable();
}

// A copy made by this user for this user alone: another user's folder, or one that others
// may write in, could hold pages that are not the book's. Empty when the folder may be
// used, else why not.
QString whyNotPrivate(const QString& path) {
  const QFileInfo info(path);
  // The link test must come first, since the directory test follows links and would accept a link
  // that leads to a folder.
  if (info.isSymLink()) return QStringLiteral("it is a link");
  if (!info.isDir()) return QStringLiteral("it is not a folder");
  if (info.ownerId() != ::getuid()) return QStringLiteral("it belongs to another user");
  const QFile::Permissions others = QFile::WriteGroup | QFile::WriteOther | QFile::ReadGroup | QFile::ReadOther;
  // One read or write bit for group or others is enough to refuse. Mode 0700 passes and 0750 fails
  // on the group's read bit; execute bits are not looked at, so 0711 passes.
  if (info.permissions() & others) return QStringLiteral("other users may read or write in it");
  return QString();
}

const QString kSupportMissing =
    QStringLiteral("Product configuration error. Missing support folder required to run local HTML with local storage.");

// The message, with the folder that was refused and why when one was.
void tellSupportMissing(const QString& refused) {
  platform::host().MsgBox(refused.isEmpty() ? kSupportMissing : kSupportMissing + QLatin1Char('\n') + refused);
}

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

namespace quizzes {

QString ReadPageText(const platform::FolderItem& file, bool* damaged) {
  if (damaged) *damaged = false;
  // A page that is not there is kept apart from a damaged one: the text is empty, no message is
  // shown and damaged stays false.
  if (file.IsNull() || !file.Exists() || file.IsFolder()) return {};
  bool read = false;
  const QByteArray bytes = file.ReadAll(platform::ceilings::LocalPage, &read);
  if (!read) {
    platform::TellDamagedFile(file);
    if (damaged) *damaged = true;
  }
  return platform::DecodeText(bytes, platform::Encoding::Raw);
}

bool WritePageText(const platform::FolderItem& file, const QString& text) {
  // Pages are read and written under the same Raw encoding, so what the rewriting leaves alone
  // goes back as it was read.
  return !file.IsNull() &&
         file.WriteAllAtomic(platform::EncodeText(text + QLatin1Char('\n'), platform::Encoding::Raw));
}

void OpenPage(const platform::FolderItem& file) { platform::host().OpenUrl(QUrl::fromLocalFile(file.AbsolutePath())); }

}  // namespace quizzes

using quizzes::OpenPage;
using quizzes::ReadPageText;
using quizzes::WritePageText;

void SetSupportBaseFolder(const platform::FolderItem& folder) { baseOverride() = folder; }

void CopyFolderTree(const platform::FolderItem& source, const platform::FolderItem& destination) {
  // The copy lands in a child of destination that has the source's name: copying "a/img" into "b"
  // fills "b/img". The recursion passes target on as the next destination, so the tree keeps its
  // shape.
  const platform::FolderItem target = destination.Child(source.Name());
  if (!target.Exists()) target.CreateAsFolder();
  for (const platform::FolderItem& item : source.Items()) {
    if (item.IsFolder())
      CopyFolderTree(item, target);
    else
      item.CopyFileTo(target.Child(item.Name()));
  }
}

void SetSupportWriteCheck(bool (*check)(const platform::FolderItem&)) { g_supportWriteCheck = check; }

platform::FolderItem SupportCacheFolder() {
  const QString path = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  return path.isEmpty() ? platform::FolderItem() : platform::FolderItem(path);
}

platform::FolderItem SupportCopyParent(QString* why) {
  const platform::FolderItem cache = SupportCacheFolder();
  // The null test stands before mkpath, so a missing cache location is not asked for its path. The
  // message below makes the same distinction.
  if (cache.IsNull() || !QDir().mkpath(cache.Path())) {
    if (why)
      *why = cache.IsNull() ? QStringLiteral("There is no cache folder for a copy of the support folder.")
                            : QStringLiteral("The folder ") + native(cache.AbsolutePath()) +
                                  QStringLiteral(" could not be made.");
    return {};
  }
  // The book's own identifier names its folder: one book's copy is never another's.
  QString refused;
  // SafeChild decides whether the identifier can name a folder inside the cache folder. The folder
  // itself is not made here; LocateSupportFolder makes it when it needs a new copy.
  const std::optional<platform::FolderItem> folder = platform::SafeChild(cache, settings().TitleID, &refused);
  if (!folder) {
    if (why)
      *why = QStringLiteral("The book's title identifier \"") + settings().TitleID +
             QStringLiteral("\" cannot name a folder in ") + native(cache.AbsolutePath()) + QStringLiteral(": ") +
             refused;
    return {};
  }
  return *folder;
}

// Tries three things in order: a home copy that can be written, this book's existing private copy,
// and a new private copy filled from the home copy. On failure refused holds a full sentence for
// the user, or stays empty when the home copy is simply not there.
platform::FolderItem LocateSupportFolder(QString* refused) {
  if (refused) refused->clear();
  const platform::FolderItem home = homeCopy();
  const bool homeThere = !home.IsNull() && home.Exists() && home.IsFolder();
  if (homeThere && mayWriteHome(home)) return home;
  // The copy stays where it is from run to run: the browser keeps the scores of a page
  // by the page's place.
  QString why;
  const platform::FolderItem parent = SupportCopyParent(&why);
  if (parent.IsNull()) {
    if (refused) *refused = why;
    return {};
  }
  const platform::FolderItem temp = parent.Child(QStringLiteral("pbrowser"));
  const QString path = native(temp.AbsolutePath());
  // exists() follows links and is false for a link whose target is gone, so the link is asked for
  // separately. Such a link then goes to whyNotPrivate and is refused, instead of being taken for
  // a free place.
  if (QFileInfo(temp.Path()).exists() || QFileInfo(temp.Path()).isSymLink()) {
    why = whyNotPrivate(temp.Path());
    // An existing copy is used as it stands and is not refreshed from the home copy, so the pages
    // written into it earlier stay.
    if (why.isEmpty()) return temp;
    if (refused) *refused = QStringLiteral("The folder ") + path + QStringLiteral(" is not used: ") + why + QLatin1Char('.');
    return {};
  }
  // An empty copy would stand for the book's support folder in every later run.
  if (!homeThere) return {};
  // mkpath accepts a parent that is already there, but mkdir fails when the folder exists. A
  // "pbrowser" that appeared since the check above is therefore not taken as one's own.
  if (!QDir().mkpath(parent.Path()) || !QDir().mkdir(temp.Path())) {
    if (refused) *refused = QStringLiteral("The folder ") + path + QStringLiteral(" could not be made.");
    return {};
  }
  // Done before the files are copied in, so others cannot read the folder while it fills. It is
  // also needed for later runs: a folder left at a common default such as 0755 would be refused by
  // whyNotPrivate.
  QFile::setPermissions(temp.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  for (const platform::FolderItem& item : home.Items()) {
    if (item.IsFolder())
      CopyFolderTree(item, temp);
    else
      item.CopyFileTo(temp.Child(item.Name()));
  }
  return temp;
}

void ShowQuizScorePage(const QString& title, int correct, int possible) {
  const Settings& s = settings();
  QString refused;
  const platform::FolderItem support = LocateSupportFolder(&refused);
  // The template "saveitORG.htm" is only read and the result goes to "saveit.htm", so the
  // placeholders are still there for the next score.
  const platform::FolderItem templFile =
      support.IsNull() ? platform::FolderItem() : support.Child(QStringLiteral("saveitORG.htm"));
  const QByteArray templ = templFile.IsNull() || !templFile.Exists() || templFile.IsFolder() ? QByteArray()
                                                                                             : templFile.ReadAll(platform::ceilings::LocalPage, nullptr);
  const QByteArray bytes = quizzes::FillScorePage(templ, title, correct, possible, s.WebStorageByTitleID, s.TitleID);
  const platform::FolderItem page = support.IsNull() ? platform::FolderItem() : support.Child(QStringLiteral("saveit.htm"));
  // This check must come before the write: without a support folder the bytes above were made from
  // an empty template and are dropped here.
  if (page.IsNull() || !support.IsFolder()) {
    tellSupportMissing(refused);
    return;
  }
  // A page that could not be written would show the previous score as this one.
  if (!page.WriteAllAtomic(bytes + '\n')) {
    platform::host().MsgBox(QStringLiteral("Could not prepare the score page: ") + page.AbsolutePath());
    return;
  }
  OpenPage(page);
}

void ShowSavedQuizData() {
  QString refused;
  const platform::FolderItem support = LocateSupportFolder(&refused);
  if (support.IsNull() || !support.IsFolder()) {
    tellSupportMissing(refused);
    return;
  }
  // Opened from the folder that also holds the prepared quiz and score pages, so that the browser
  // finds the scores they saved.
  OpenPage(support.Child(QStringLiteral("showit.htm")));
}

void PrepareLocalHTMLQuiz(const platform::FolderItem& source) {
  const Settings& s = settings();
  const QString name = source.Name();
  bool damaged = false;
  QString text = ReadPageText(source, &damaged);
  // ReadPageText has already told the user, so nothing more is shown and no page is written.
  if (damaged) return;
  const quizzes::QuizPageKind kind = quizzes::KindOfQuizPage(name);
  // Media are pointed back to the book's folder because the page will be opened from the support
  // folder, where its relative sources lead nowhere. Only the page, and perhaps its start page, is
  // copied there.
  const QString folderUrl = source.IsNull() ? QString() : quizzes::FolderUrl(source.Parent());
  text = quizzes::PrepareQuizPageText(text, name, folderUrl, s.WebStorageByTitleID, s.TitleID);
  QString refused;
  const platform::FolderItem support = LocateSupportFolder(&refused);
  // A null source has an empty name and so ends in the message below instead of naming the support
  // folder itself as the page to write.
  const platform::FolderItem prepared =
      support.IsNull() || name.isEmpty() ? platform::FolderItem() : support.Child(name);
  if (prepared.IsNull() || !support.IsFolder()) {
    tellSupportMissing(refused);
    return;
  }
  if (!WritePageText(prepared, text)) {
    platform::host().MsgBox(QStringLiteral("Could not prepare the quiz page: ") + prepared.AbsolutePath());
    return;
  }
  if (kind == quizzes::QuizPageKind::QuizWithStartPage) {
    const std::optional<platform::FolderItem> start =
        platform::SafeChild(source.Parent(), quizzes::StartPageOf(name));
    if (start && start->Exists() && !start->IsFolder()) {
      const platform::FolderItem copy = support.Child(start->Name());
      // A failed copy is treated like a missing start page: control falls through to the end and
      // the quiz page opens directly.
      if (start->CopyFileTo(copy)) {
        OpenPage(copy);
        return;
      }
    }
  }
  // A quiz page whose start page is missing opens itself.
  OpenPage(prepared);
}
