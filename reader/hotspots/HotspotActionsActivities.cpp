// The activity branches: Flash activities and their player window, animations in the
// outside player, labs, and practice quizzes and tests.
#include <QUrl>

#include "app/App.h"
#include "hotspots/HotspotActions.h"
#include "hotspots/LinkText.h"
#include "media/FlashRolvy.h"
#include "media/MediaWindows.h"
#include "platform/DamagedFiles.h"
#include "platform/FileCeilings.h"
#include "platform/Host.h"
#include "platform/Wait.h"
#include "platform/TextEncodings.h"
#include "quizzes/QuizLaunchers.h"
#include "display/PageDisplay.h"
#include "window/Pages.h"
#include "window/Timer.h"
#include "window/WebView.h"

void HotspotActions::Activity(const Click& c) {
  Pages& p = pages_;
  Settings& s = settings();
  const QString& T = c.link;
  p.curPagename = hotspots::FlashFileName(T);
  s.FlashWindowTitle = QStringLiteral("VelmoraPublish");

  const std::optional<platform::FolderItem> flash = BookFile(p.curPagename);
  if (!flash) return;
  std::optional<platform::FolderItem> target = *flash;
  bool downloaded = false;
  if (!IsLocalBook()) {
    p.LocalFile = *flash;
    if (!flash->Exists() && s.TempFolderWritable) {
      Download(p.curPagename, p.LocalFile);
      downloaded = true;
    }
  }
  if (downloaded && p.SWFNotFound) {
    ActivityNotFound(T);
    target.reset();
  } else if (s.MediaDatExists) {
    target = ArchiveCopy(p.curPagename);
  }

  // A transfer stopped by a click elsewhere launches nothing.
  const bool stopped = downloaded && p.StopWebDownload;
  if (!stopped) {
    if (!target) target = BookFolder().Child(QStringLiteral("nosuchfile"));
    if (target->Exists()) {
      if (target->AbsolutePath().toUpper().endsWith(QLatin1String("SWF"))) ShowActivityPlayer(*target);
    } else {
      p.curPagename = QLatin1String(kActivityPlayer);
      const platform::FolderItem player = BookFolder().Child(p.curPagename);
      platform::host().SetClipboardText(T);
      DoEventsTwice();
      p.ClipTimer->SetMode(2);
      StartBookProgram(player, {T});
    }
  }
  p.StopWebDownload = false;
  Report(T);
  c.element->setEnabled(true);
}

// A web-served book whose Flash file could not be fetched: the animation file and the
// media it names are fetched for the outside player.
void HotspotActions::ActivityNotFound(const QString& link) {
  Pages& p = pages_;
  const Settings& s = settings();
  p.curPagename = link;
  const std::optional<platform::FolderItem> file = BookFile(link);
  if (!file) return;
  FetchIntoBookFolder(link, *file, true);
  bool read = false;
  const QByteArray bytes = file->ReadAll(platform::ceilings::ActivityFile, &read);
  // One that is there but does not read (too large, no regular file) is told.
  if (!read && file->Exists()) platform::TellDamagedFile(*file);
  const QString text = platform::DecodeText(bytes, platform::Encoding::MacRoman);
  const QStringList names = hotspots::ActivityMediaNames(text, [&p] { return p.StopWebDownload; });
  for (const QString& name : names) {
    const std::optional<platform::FolderItem> media = BookFile(name);
    if (!media) continue;
    p.LocalFile = *media;
    if (media->Exists() && media->Length() == 0) media->Delete();
    if (!media->Exists() && s.TempFolderWritable && !p.StopWebDownload) Download(name, *media);
  }
}

void HotspotActions::ShowActivityPlayer(const platform::FolderItem& flashFile) {
  Pages& p = pages_;
  const Settings& s = settings();
  FlashRolvy& w = p.media().FlashRolvyWindow();
  // Closed while it opened: nothing more is done with it.
  if (!p.media().FlashRolvyExists()) return;
  w.setVisible(false);
  const QString name = flashFile.Name();
  const QSize nameSize = hotspots::NameSize(name);
  w.HTMLV->resize(hotspots::PlayerSizeFor(name, s.PlatformName, s.TitleID));
  SizeAndPlacePlayer(w, nameSize);

  if (s.PlatformName == QLatin1String("Mac")) {
    const platform::FolderItem companion = BookFolder().Child(hotspots::WithCode(name, QStringLiteral("htm")));
    if (companion.Exists()) {
      OpenInBrowser(QUrl::fromLocalFile(companion.AbsolutePath()));
      return;
    }
    const QSize frame = nameSize.width() > 0 ? nameSize : w.HTMLV->size();
    WriteAndOpenWrapperPage(frame.width(), frame.height(), flashFile);
    return;
  }
  if (s.ScreenAvailHeight < w.Height() && !FitPlayerToScreen(w, name)) return;
  LoadViewer(*w.HTMLV, flashFile);
  // The player's wait: a close meanwhile leaves it closed.
  if (!platform::LetEventsRun(&w)) return;
  w.setVisible(true);
}

void HotspotActions::Lab(const Click& c) {
  Pages& p = pages_;
  p.curPagename = c.link;
  const std::optional<platform::FolderItem> lab = BookFile(c.link);
  if (lab && lab->Exists()) {
    p.curPagename = QLatin1String(kLabProgram);
    const platform::FolderItem program = BookFolder().Child(p.curPagename);
    platform::host().SetClipboardText(c.link);
    DoEventsTwice();
    p.ClipTimer->SetMode(2);
    StartBookProgram(program, {c.link});
  }
  p.StopWebDownload = false;
}

void HotspotActions::ScrambledQuiz(const Click& c) { OpenQuiz(c, false); }
void HotspotActions::EncipheredQuiz(const Click& c) { OpenQuiz(c, true); }

void HotspotActions::OpenQuiz(const Click& c, bool enciphered) {
  Pages& p = pages_;
  Settings& s = settings();
  s.PreTestFlag = false;
  const hotspots::QuizLink link = hotspots::ParseQuizLink(c.link);
  s.PreTestFlag = link.preTest;
  const std::optional<platform::FolderItem> bank = BookFile(link.fileName);
  if (!bank) return;
  if (!IsLocalBook()) {
    p.LocalFile = *bank;
    if (!bank->Exists()) Download(link.fileName, *bank);
  }
  // A bank that cannot be read opens no window: the text of an earlier bank must not be
  // read again in its place.
  QString text;
  const quizzes::BankRead read = QuizLaunchers::ReadBankFile(
      *bank, enciphered ? quizzes::BankForm::Enciphered : quizzes::BankForm::Scrambled, &text);
  text = text.trimmed();
  Report(c.link);
  if (read == quizzes::BankRead::Damaged) {
    QuizLaunchers::ReportDamagedBank(link.fileName);
    return;
  }
  if (text.isEmpty()) {
    // A bank that is there but holds nothing is no missing one.
    if (bank->Exists())
      QuizLaunchers::ReportDamagedBank(link.fileName);
    else
      platform::host().MsgBox(QStringLiteral("The quiz file ") + link.fileName + QStringLiteral(" is missing."));
    return;
  }
  if (enciphered && c.code.toUpper() == QLatin1String("TST")) text = QStringLiteral("_TST_") + text;
  s.QuizBankText = text;
  p.quizzes().ShowQuizWindow(link.fileName);
}

void HotspotActions::SizeAndPlacePlayer(FlashRolvy& w, const QSize& nameSize) {
  Pages& p = pages_;
  if (nameSize.width() > 0 && nameSize.height() > 0) w.HTMLV->resize(nameSize);
  w.SetSize(w.HTMLV->width() + 1, w.HTMLV->height() + 1);
  p.media().PostionFlashRolvy();
  if (settings().CenterDialogBoxes)
    w.SetTop(p.geometry().y() + (p.display().WindowHeight() - w.Height()) / 2);
  else
    w.SetTop(p.geometry().y());
}
