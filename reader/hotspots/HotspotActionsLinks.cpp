// The link branches: definitions, web pages and references, messages, in-place web boxes,
// page jumps, and the local HTML pages (book pages, sized pages, the iframe wrapper page).
#include <QFileInfo>
#include <QUrl>

#include "app/App.h"
#include "hotspots/HotSpotRecord.h"
#include "hotspots/HotspotActions.h"
#include "hotspots/LinkText.h"
#include "media/FlashRolvy.h"
#include "media/InPageMedia.h"
#include "media/MediaWindows.h"
#include "platform/DamagedFiles.h"
#include "platform/FileCeilings.h"
#include "platform/Host.h"
#include "platform/MessageText.h"
#include "platform/Wait.h"
#include "platform/PathGuard.h"
#include "platform/SpecialFolders.h"
#include "quizzes/QuizLaunchers.h"
#include "study/StudyAids.h"
#include "web/WebEdition.h"
#include "window/Controls.h"
#include "display/PageDisplay.h"
#include "window/Pages.h"
#include "window/WebView.h"

namespace {

// The operating systems on which a definition's term is spoken.
bool speaksTerms(const QString& windowsVersion) {
  // The whole string has to match, with case ignored: "win7" counts as "Win7", while a version
  // outside this list gives false and leaves the term unspoken.
  for (const char* name : {"WXP", "Mac", "Vista", "Win7", "Win8"})
    if (windowsVersion.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

// The first row of lbDefs whose first cell equals the term, ignoring case, supplies the
// definition, so a duplicate further down is not reached. Without a match the definition stays
// empty and no box opens, but the term can still be spoken and is still reported.
void HotspotActions::Definition(const Click& c) {
  Pages& p = pages_;
  Settings& s = settings();
  const QString term = hotspots::LinkTarget(c.link);
  QString definition;
  for (int row = 0; row < p.lbDefs->ListCount(); ++row) {
    if (p.lbDefs->Cell(row, 0).compare(term, Qt::CaseInsensitive) == 0) {
      definition = p.lbDefs->Cell(row, 1);
      break;
    }
  }
  if (!definition.isEmpty()) p.study().ShowDefbox(term, definition);
  if (s.SpeakDefs) {
    MediaWindows& media = p.media();
    media.Speak(QString(), true);
    if (speaksTerms(s.WindowsVersion)) {
      if (!term.isEmpty()) {
        // The flag is raised before the term is handed to Speak, and only for a term that is not
        // empty; an empty term is spoken as a single space and leaves the flag as it was.
        s.IsSpeaking = true;
        media.Speak(term, true);
      } else {
        media.Speak(QStringLiteral(" "), true);
      }
    }
    App::DoEvents();
  }
  App::DoEvents();
  Report(term);
}

// A web address goes to the host's browser, and everything else is taken as a path inside the book
// folder. Both refusals tell the person and return before Report, so a refused link is not
// reported as visited.
void HotspotActions::WebLink(const Click& c) {
  const QString target = hotspots::LinkTarget(c.link);
  if (hotspots::IsWebAddress(target)) {
    const QUrl url(target);
    if (!url.isValid() || platform::WouldRunWhenOpened(url)) {
      platform::host().MsgBox(QStringLiteral("The link \"") +
                              platform::QuotedForMessage(target, platform::kBookTextInMessage) +
                              QStringLiteral("\" does not name a page that can be shown, so it was not opened."));
      return;
    }
    platform::host().OpenUrl(url);
    Report(target);
    return;
  }
  const QString path = hotspots::LocalWebPath(target);
  QString why;
  const std::optional<platform::FolderItem> file = platform::SafeSubPath(BookFolder(), path, &why);
  if (!file) {
    platform::host().MsgBox(QStringLiteral("The link \"") +
                            platform::QuotedForMessage(target, platform::kBookTextInMessage) +
                            QStringLiteral("\" does not name a file of this book, so it was not opened."));
    return;
  }
  // A web-served book fetches a page of its own folder, or of a folder inside it, that the
  // cache lacks.
  if (!IsLocalBook()) FetchIntoBookFolder(path, *file, false);
  ShowSizedLocalHTML(*file);
  Report(hotspots::WebLinkActivityName(target));
}

void HotspotActions::WebReference(const Click& c) {
  const QString address = hotspots::ReferenceAddress(c.link, settings().WRF_URL);
  platform::host().OpenUrl(QUrl(address));
  Report(address);
}

void HotspotActions::Message(const Click& c) {
  platform::host().MsgBox(platform::QuotedForMessage(hotspots::LinkTarget(c.link), platform::kBookTextInMessage),
                          platform::Icon::Note, platform::Buttons::Ok,
                          settings().TitleID);
}

void HotspotActions::InPlaceWeb(const Click& c) {
  pages_.curPagename = c.link;
  pages_.inPageMedia().DisplayIPW();
  Report(c.link);
}

void HotspotActions::PageJump(const Click& c) {
  Pages& p = pages_;
  Settings& s = settings();
  // The page is remembered before CurPage is overwritten. It serves twice: as the page to go back
  // to, and to restore CurPage below when the link yields no page.
  p.JumpBackPage = p.CurPage;
  p.btnGoBack->setVisible(true);
  p.CurPage = hotspots::PageOfLink(c.link, p.FMPages, p.OrientationPageStart);
  // A page below 1 means there is nothing to load. A page past the end is brought back to the last
  // one: with LastPage 40, a link to 55 loads page 40. PageJumpBusy is set just for the length of
  // LoadPage.
  if (p.CurPage >= 1) {
    s.PageJumpBusy = true;
    if (p.CurPage > p.LastPage) p.CurPage = p.LastPage;
    p.display().LoadPage();
    s.PageJumpBusy = false;
  } else {
    // Nothing is loaded: the page shown is still the one the reader came from.
    p.CurPage = p.JumpBackPage;
  }
}

// A missing file is no error here: the text stays empty and the window opens with an empty source.
// A file that exists but cannot be read ends the method before Report. A page recognised as a
// video site's is opened in the browser from its file instead of being passed on as text.
void HotspotActions::HtmlPage(const Click& c) {
  Pages& p = pages_;
  const Settings& s = settings();
  const std::optional<platform::FolderItem> file = BookFile(c.link);
  if (!file) return;
  QString text;
  if (file->Exists()) {
    bool read = false;
    const QByteArray bytes = file->ReadAll(platform::ceilings::LocalPage, &read);
    // One that is there but does not read (too large, no regular file) is told, not shown.
    if (!read) {
      platform::TellDamagedFile(*file);
      return;
    }
    text = hotspots::DecodeHotspotText(bytes);
  }
  Report(c.link);
  if (hotspots::IsVideoSitePage(text)) {
    OpenInBrowser(QUrl::fromLocalFile(file->AbsolutePath()));
    return;
  }
  WebEdition::MyHTMLRequest r;
  r.Width = 800;
  r.Height = 600;
  // Centres the 800 wide box on the reader: with the window at x 100 and 1000 wide, the left edge
  // is 100 + (1000 - 800) / 2 = 200. In a reader narrower than 800 the offset turns negative and
  // the box sticks out equally on both sides.
  r.Left = p.geometry().x() + (p.display().WindowWidth() - r.Width) / 2;
  r.Top = WindowTop(p.buttonbar) + p.buttonbar->height() + 100;
  r.Title = s.TitleID;
  r.source = text;
  r.baseFolder = platform::TemporaryFolder();
  r.pageName = file->Name();
  p.web().ShowMyHTML(r);
}

// The kind is decided from the file's name alone, before anything is read. Start pages and quiz
// pages go to the quiz launchers, plain pages to the browser, and the remaining kinds to the
// activity player.
void HotspotActions::ShowSizedLocalHTML(const platform::FolderItem& file) {
  Pages& p = pages_;
  const Settings& s = settings();
  if (file.IsNull()) return;
  const QString name = file.Name();
  const hotspots::LocalHtmlKind kind = hotspots::KindOfLocalHtml(name);
  platform::FolderItem page = file;
  // A start page stands for another file in the same folder. If that name is refused, page becomes
  // a null item, and that is what the launchers below receive.
  if (kind == hotspots::LocalHtmlKind::StartPage)
    page = platform::SafeChild(file.Parent(), hotspots::StartPageTarget(name)).value_or(platform::FolderItem());
  if (kind == hotspots::LocalHtmlKind::StartPage || kind == hotspots::LocalHtmlKind::QuizPage) {
    if (s.SaveResultsAsHTML)
      p.quizzes().PrepareLocalHTMLQuiz(page);
    else
      p.quizzes().ShowLocalHTMLTest(page, file);
    return;
  }
  if (kind == hotspots::LocalHtmlKind::PlainPage) {
    OpenInBrowser(QUrl::fromLocalFile(file.AbsolutePath()));
    return;
  }

  // Here page is still the file passed in, because only a start page replaces it and that case has
  // already returned.
  ShowInActivityPlayer(page, name);
}

void HotspotActions::ShowInActivityPlayer(const platform::FolderItem& file, const QString& name) {
  FlashRolvy& w = pages_.media().FlashRolvyWindow();
  // Closed while it opened: nothing more is done with it.
  if (!pages_.media().FlashRolvyExists()) return;
  SizeAndPlacePlayer(w, hotspots::NameSize(name));
  // Fitting is tried only when the player is taller than the available screen. If it is declined,
  // the method ends with the viewer not loaded and the window not shown.
  if (settings().ScreenAvailHeight < w.Height() && !FitPlayerToScreen(w, name)) return;
  LoadViewer(*w.HTMLV, file);
  // The player's wait: a close meanwhile leaves it closed.
  if (!platform::LetEventsRun(&w)) return;
  w.setVisible(true);
}

bool HotspotActions::FitPlayerToScreen(FlashRolvy& w, const QString& fileName) {
  const Settings& s = settings();
  if (!pages_.display().CheckScreenRes()) return false;
  w.vscroll->setVisible(true);
  w.SetWidth(w.Width() + 21);
  // On a screen 800 wide the window takes the full width, the scroll bar moves to its right edge
  // and the viewer gets the rest: a bar 16 wide starts at 784, which is also the viewer's width.
  // Names beginning with l, in either case, keep the size they had.
  if (s.ScreenAvailWidth == 800 && !fileName.startsWith(QLatin1Char('l'), Qt::CaseInsensitive)) {
    w.SetWidth(800);
    w.vscroll->move(w.Width() - w.vscroll->width(), w.vscroll->y());
    w.HTMLV->resize(w.vscroll->x(), w.HTMLV->height());
  }
  // The top has to be set before the height, which is worked out from it: with 600 available the
  // height is 600 - 20 = 580, so the window ends at the screen's lower limit.
  w.SetTop(20);
  w.SetHeight(s.ScreenAvailHeight - w.Top());
  // With the height just set, the sum is 600 - 580 + 20 + 58 = 98; the screen height cancels out,
  // so another screen gives the same maximum.
  w.vscroll->setMaximum(s.ScreenAvailHeight - w.Height() + w.Top() + 58);
  w.vscroll->setValue(w.vscroll->maximum());
  return true;
}

// The page has one fixed name, so each call replaces the page written before. If the folder is not
// writable or the write fails, no browser is opened, which keeps an older page from being shown in
// its place.
void HotspotActions::WriteAndOpenWrapperPage(int width, int height, const platform::FolderItem& framed) {
  const Settings& s = settings();
  if (!s.TempFolderWritable) return;
  const platform::FolderItem page = platform::TemporaryFolder().Child(QStringLiteral("study.htm"));
  if (!page.WriteAllAtomic(hotspots::IframeWrapperPage(width, height, s.TitleID, framed.AbsolutePath()))) return;
  OpenInBrowser(QUrl::fromLocalFile(page.AbsolutePath()));
}
