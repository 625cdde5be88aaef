#include "LocalHtmlPages.h"

#include <QUrl>

#include "app/App.h"
#include "platform/Host.h"
#include "platform/PathGuard.h"
#include "platform/SpecialFolders.h"
#include "platform/TextEncodings.h"

namespace quizzes {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QChar kQ = QLatin1Char('"');

}  // namespace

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

QString ReplaceAll(const QString& text, const QString& before, const QString& after) {
  QString t = text;
  return t.replace(before, after, Qt::CaseInsensitive);
}

QString FillScoreTemplate(const QString& templ, const QString& title, int correct, int possible, bool byTitleID,
                          const QString& titleID) {
  QString t = ReplaceAll(templ, QStringLiteral("#QuizTitle#"), NeutralisedText(title));
  t = ReplaceAll(t, QStringLiteral("#qcTotalCorrect#"), QString::number(correct));
  t = ReplaceAll(t, QStringLiteral("#qcTotalPoints#"), QString::number(possible));
  if (byTitleID)
    t = ReplaceAll(t, QStringLiteral("Scores-LocalHTML"), QStringLiteral("Scores-") + NeutralisedText(titleID));
  return t;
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

QuizPageKind KindOfQuizPage(const QString& pageName) {
  if (pageName.contains(QLatin1String("-TST.htm"), Qt::CaseInsensitive)) return QuizPageKind::Test;
  if (pageName.contains(QLatin1String("-QuizMe.htm"), Qt::CaseInsensitive)) return QuizPageKind::QuizWithStartPage;
  return QuizPageKind::Quiz;
}

QString StartPageOf(const QString& pageName) { return pageName.left(pageName.size() - 4) + QStringLiteral("-StartMe.htm"); }

QString PrepareQuizPageText(const QString& text, const QString& pageName, const QString& folderUrl, bool byTitleID,
                            const QString& titleID) {
  const QuizPageKind kind = KindOfQuizPage(pageName);
  QString t = text;
  if (t.contains(QLatin1String("function loadLocalData()"), Qt::CaseInsensitive))
    t = ReplaceAll(t, QStringLiteral("qcresult ="), QStringLiteral("loadLocalData();") + kCrLf +
                                                        QStringLiteral("qcresult = "));
  if (kind == QuizPageKind::QuizWithStartPage)
    t = ReplaceAll(t, QStringLiteral("QuizMe-submit.htm"), QStringLiteral("showit.htm"));
  t = ReplaceAll(t, QStringLiteral("saveLocalData(qcresult);"),
                 QStringLiteral("qcresult = qcresult + cachedResults;") + kCrLf +
                     QStringLiteral("saveLocalData(qcresult);"));
  t = ReplaceAll(t, pageName.left(pageName.size() - 4) + QStringLiteral("-submit.htm"), QStringLiteral("showit.htm"));
  t = ReplaceAll(t, QStringLiteral("Send data to your instructor"), QStringLiteral("Show saved data"));
  if (byTitleID)
    t = ReplaceAll(t, QStringLiteral("Scores-LocalHTML"), QStringLiteral("Scores-") + NeutralisedText(titleID));
  return RewriteMediaSources(t, kind == QuizPageKind::Test, folderUrl);
}

QString RewriteTestPageText(const QString& text, const QString& pageName, const QString& url) {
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
  if (!url.endsWith(QLatin1Char('/'))) url += QLatin1Char('/');
  return url;
}

}  // namespace quizzes

// ---- The support folder ----

namespace {

platform::FolderItem& baseOverride() {
  static platform::FolderItem base;
  return base;
}

// The folder that holds the program (a program in a "bin" folder counts from its parent).
platform::FolderItem baseFolder() {
  if (!baseOverride().IsNull()) return baseOverride();
  platform::FolderItem app = platform::FolderItem::ApplicationFolder();
  if (app.Name() == QLatin1String("bin") && !app.Parent().IsNull()) app = app.Parent();
  return app;
}

const QString kSupportMissing =
    QStringLiteral("Product configuration error. Missing support folder required to run local HTML with local storage.");

}  // namespace

namespace quizzes {

QString ReadPageText(const platform::FolderItem& file) {
  if (file.IsNull() || !file.Exists() || file.IsFolder()) return {};
  return platform::DecodeText(file.ReadAll(), platform::Encoding::Raw);
}

bool WritePageText(const platform::FolderItem& file, const QString& text) {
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
  const platform::FolderItem target = destination.Child(source.Name());
  if (!target.Exists()) target.CreateAsFolder();
  for (const platform::FolderItem& item : source.Items()) {
    if (item.IsFolder())
      CopyFolderTree(item, target);
    else
      item.CopyFileTo(target.Child(item.Name()));
  }
}

platform::FolderItem LocateSupportFolder() {
  const platform::FolderItem home = baseFolder().Child(QStringLiteral("pbrowser"));
  if (home.Exists() && home.IsFolder() && home.IsWriteable()) return home;
  const platform::FolderItem temp = platform::TemporaryFolder().Child(QStringLiteral("pbrowser"));
  if (temp.Exists()) return temp;
  if (!temp.CreateAsFolder()) return {};
  if (home.Exists() && home.IsFolder()) {
    for (const platform::FolderItem& item : home.Items()) {
      if (item.IsFolder())
        CopyFolderTree(item, temp);
      else
        item.CopyFileTo(temp.Child(item.Name()));
    }
  }
  return temp;
}

void ShowQuizScorePage(const QString& title, int correct, int possible) {
  const Settings& s = settings();
  const platform::FolderItem support = LocateSupportFolder();
  const QString templ = ReadPageText(support.IsNull() ? platform::FolderItem() : support.Child(QStringLiteral("saveitORG.htm")));
  const QString text = quizzes::FillScoreTemplate(templ, title, correct, possible, s.WebStorageByTitleID, s.TitleID);
  const platform::FolderItem page = support.IsNull() ? platform::FolderItem() : support.Child(QStringLiteral("saveit.htm"));
  if (page.IsNull() || !support.IsFolder()) {
    platform::host().MsgBox(kSupportMissing);
    return;
  }
  // A page that could not be written would show the previous score as this one.
  if (!WritePageText(page, text)) {
    platform::host().MsgBox(QStringLiteral("Could not prepare the score page: ") + page.AbsolutePath());
    return;
  }
  OpenPage(page);
}

void ShowSavedQuizData() {
  const platform::FolderItem support = LocateSupportFolder();
  if (support.IsNull() || !support.IsFolder()) {
    platform::host().MsgBox(kSupportMissing);
    return;
  }
  OpenPage(support.Child(QStringLiteral("showit.htm")));
}

void PrepareLocalHTMLQuiz(const platform::FolderItem& source) {
  const Settings& s = settings();
  const QString name = source.Name();
  QString text = ReadPageText(source);
  const quizzes::QuizPageKind kind = quizzes::KindOfQuizPage(name);
  const QString folderUrl = source.IsNull() ? QString() : quizzes::FolderUrl(source.Parent());
  text = quizzes::PrepareQuizPageText(text, name, folderUrl, s.WebStorageByTitleID, s.TitleID);
  const platform::FolderItem support = LocateSupportFolder();
  const platform::FolderItem prepared =
      support.IsNull() || name.isEmpty() ? platform::FolderItem() : support.Child(name);
  if (prepared.IsNull() || !support.IsFolder()) {
    platform::host().MsgBox(kSupportMissing);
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
      if (start->CopyFileTo(copy)) {
        OpenPage(copy);
        return;
      }
    }
  }
  // A quiz page whose start page is missing opens itself.
  OpenPage(prepared);
}
