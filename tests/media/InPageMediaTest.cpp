// In-page media: the second pass over a page's records, hiding the in-page viewers, the
// in-page web box, the automatic in-place boxes and the hidden video strip.
#include <QClipboard>
#include <QCoreApplication>

#include "MediaFixture.h"
#include "authoring/AuthoringMode.h"
#include "authoring/HotList.h"
#include "authoring/HotListTable.h"
#include "hotspots/HotspotLoader.h"
#include "platform/SpecialFolders.h"
#include "platform/Volume.h"
#include "web/HtmlView.h"
#include "web/WebEngineModule.h"

#include <QLabel>
#include <QTest>

namespace {

// Runs the in-page media code over small book files written by each test, then reads back where
// the controls stand, whether they show and what they loaded. SetUp makes page 12 current, so
// records go to page12.dat, and its offsets of 10 and 64 reappear in the expected window
// positions. LoadFlashMedia handles a page's records, DisplayIPW the web box of a link, and the
// AutoPlay calls the boxes that open with a page. Settings and controls carry over between the
// rows of a test, so each loop sets again what its checks depend on.
class InPage : public MediaFixture {
 public:
  void SetUp() override {
    MediaFixture::SetUp();
    p().CurPage = 12;
    p().LeftOffset = 10;
    p().TopOffset = 64;
  }
  // The lines are joined without a final line end. An empty list still writes a file, an empty
  // one, which the loader treats differently from a missing file.
  void Records(const QStringList& lines) { WriteBookFile(QStringLiteral("page12.dat"), lines.join('\n').toUtf8()); }
};

TEST_F(InPage, TheSecondPassPlacesEachRecordKindInItsControl) {
  struct Row {
    const char* record;
    int zoom;
    std::function<QWidget*(Pages&)> control;  // null: the record places nothing
    QRect bounds;
  };
  // Positions are scaled and then offset, with small corrections by kind. An ISU at 100, 50 with
  // zoom 2 lands at 2 * 100 + 10 = 210 and 2 * 50 + 64 - 2 = 162, and is 2 * 30 + 6 = 66 wide.
  // Fractions are cut toward zero: 12.7 becomes 12 and -0.5 becomes 0.
  const Row rows[] = {
      {"ISU|100|50|30|20||", 1, [](Pages& q) { return q.Issues[0]; }, QRect(110, 112, 36, 26)},
      {"ISU|100|50|30|20||", 2, [](Pages& q) { return q.Issues[0]; }, QRect(210, 162, 66, 46)},
      {"SAV|100|50|30|20|save1||", 1, [](Pages& q) { return q.cmdSave; }, QRect(110, 113, 31, 22)},
      {"HOT|10|20|30|40|target.pag||", 2, [](Pages& q) { return q.HotSpot[0]; }, QRect(30, 104, 60, 80)},
      {"HOT|12.7|0|12.7|-0.5|x||", 1, [](Pages& q) { return q.HotSpot[0]; }, QRect(22, 64, 12, 0)},
      {"TXT|1|1|1|1|answer||", 1, nullptr, QRect()},
      {"IPVB|1|1|1|1|movie.swf||", 1, nullptr, QRect()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.record);
    settings().ZoomFactor = row.zoom;
    // The button is hidden again for each row, so that finding it shown proves this row's record
    // did it.
    p().cmdSave->setVisible(false);
    const QRect saveBefore = Bounds(p().cmdSave);
    Records({QString::fromLatin1(row.record)});
    inPage().LoadFlashMedia();
    EXPECT_EQ(p().curPagename, QStringLiteral("page12.dat"));
    EXPECT_EQ(settings().HotSpotPageName, QStringLiteral("page12.dat"));
    ASSERT_EQ(p().lbDat.ListCount(), 1);
    // Records that place nothing are still listed, but they must leave the button and the first
    // mark as they were.
    if (!row.control) {
      EXPECT_TRUE(p().cmdSave->isHidden());
      EXPECT_EQ(Bounds(p().cmdSave), saveBefore);
      EXPECT_TRUE(p().Issues[0]->isHidden());
      continue;
    }
    QWidget* w = row.control(p());
    EXPECT_EQ(Bounds(w), row.bounds);
    EXPECT_FALSE(w->isHidden());
  }
  // The two rows after the last HOT record place nothing, so its tag must still be there.
  EXPECT_EQ(p().HotSpot[0]->Tag, QStringLiteral("x"));
}

TEST_F(InPage, IssueMarksGoInOrderAndLabelsByRow) {
  settings().ZoomFactor = 1;
  QStringList lines{QStringLiteral("HOT|1|1|5|5|first||"), QStringLiteral("ISU|0|0|1|1||"),
                    QStringLiteral("HOT|2|2|5|5|third||"), QStringLiteral("ISU|0|0|1|1||"), QStringLiteral("ISU|0|0|1|1||")};
  // With the three marks above, this makes 13 ISU records for 10 marks. Marks 0 to 2 take the
  // early ones, so mark 3 gets x = 100 and mark 9 gets x = 106; with the offset of 10 these stand
  // at 110 and 116.
  for (int i = 0; i < 10; ++i) lines << QStringLiteral("ISU|%1|0|1|1||").arg(100 + i);
  Records(lines);
  inPage().LoadFlashMedia();
  EXPECT_EQ(p().HotSpot[0]->Tag, QStringLiteral("first"));
  EXPECT_EQ(p().HotSpot[2]->Tag, QStringLiteral("third"));  // row 2 uses label 2
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(p().Issues[i]->isHidden()) << i;
  // The eleventh ISU record moves no mark already placed.
  EXPECT_EQ(WindowLeft(p().Issues[3]), 110);
  EXPECT_EQ(WindowLeft(p().Issues[9]), 116);

  // A page with a single mark must put away the nine left from the page before, both hidden and
  // moved out of the window.
  Records({QStringLiteral("ISU|1|1|1|1||")});
  inPage().LoadFlashMedia();
  EXPECT_FALSE(p().Issues[0]->isHidden());
  for (int i = 1; i < 10; ++i) {
    EXPECT_TRUE(p().Issues[i]->isHidden());
    EXPECT_EQ(WindowTop(p().Issues[i]), -800);
  }
}

TEST_F(InPage, AuthoringListsTheRecordsFillsTheAnswersAndParksTheLabels) {
  settings().AuthoringMode = true;
  settings().SelectedHotSpot = 4;
  QStringList lines;
  // One more TXT record than there are answer boxes. The rows are then 0 to 20 for TXT, 21 for
  // TXTB and 22 for HOT, which makes 23.
  for (int i = 0; i < 21; ++i) lines << QStringLiteral("TXT|1|1|1|1|a%1|s").arg(i);
  lines << QStringLiteral("TXTB|1|1|1|1|b0|") << QStringLiteral("HOT|1|1|1|1|h|");
  Records(lines);
  p().txtAnswer[0]->setText(QStringLiteral("old"));
  inPage().LoadFlashMedia();
  const HotListTable& list = *p().authoring().HotListWindow().lbHot;
  ASSERT_EQ(list.ListCount(), 23);
  // The list shows a row number counted from 1 in front of the record's own fields.
  EXPECT_EQ(list.Row(0), (QStringList{"1", "TXT", "1", "1", "1", "1", "a0", "s"}));
  EXPECT_EQ(p().authoring().HotListWindow().windowTitle(), QStringLiteral("page12.dat"));
  EXPECT_EQ(p().txtAnswer[0]->text(), QStringLiteral("a0"));
  EXPECT_EQ(p().txtAnswer[19]->text(), QStringLiteral("a19"));  // the 21st sets none
  EXPECT_EQ(p().txtAnswerB[0]->text(), QStringLiteral("b0"));
  EXPECT_EQ(settings().SelectedHotSpot, -1);
  // In authoring mode the labels are moved out of the way instead of being laid over the page.
  for (StaticTextTag* h : p().HotSpot) EXPECT_EQ(WindowTop(h), p().HideMP);
  EXPECT_FALSE(p().HotSpot[22]->isHidden());  // parked, visibility kept

  // No page file: an empty list, the highlight kept.
  QFile::remove(BookPath(QStringLiteral("page12.dat")));
  // The selection is set again before this load, so the check can tell whether the load touched
  // it. Only a load that finds a page file resets it to -1.
  settings().SelectedHotSpot = 4;
  inPage().LoadFlashMedia();
  EXPECT_EQ(p().authoring().HotListWindow().lbHot->ListCount(), 0);
  EXPECT_EQ(settings().SelectedHotSpot, 4);
  // An empty file: one empty row.
  Records({});
  inPage().LoadFlashMedia();
  EXPECT_EQ(p().authoring().HotListWindow().lbHot->ListCount(), 1);
  EXPECT_EQ(settings().SelectedHotSpot, -1);
}

TEST_F(InPage, RowsPastTheLastLabelPlaceNothingButStayInTheHotList) {
  settings().ZoomFactor = 1;
  QStringList lines;
  // These fill rows 0 to 45, so the SAV and ISU records land in rows 46 and 47, past the last
  // label.
  for (int i = 0; i < 46; ++i) lines << QStringLiteral("TXT|1|1|1|1|a|");
  lines << QStringLiteral("SAV|100|50|30|20|late|") << QStringLiteral("ISU|100|50|30|20||");
  Records(lines);
  p().cmdSave->setVisible(false);
  // A tag of its own shows whether the late SAV record reached the button, even if its place and
  // visibility did not change.
  p().cmdSave->Tag = QStringLiteral("before");
  const QRect save = Bounds(p().cmdSave);
  inPage().LoadFlashMedia();
  EXPECT_EQ(p().lbDat.ListCount(), 48);
  EXPECT_TRUE(p().cmdSave->isHidden());
  EXPECT_EQ(Bounds(p().cmdSave), save);
  EXPECT_EQ(p().cmdSave->Tag, QStringLiteral("before"));
  EXPECT_TRUE(p().Issues[0]->isHidden());
  // The hot list keeps every row.
  settings().AuthoringMode = true;
  // The same records are loaded again in authoring mode, where the limit on labels must not
  // shorten the list.
  inPage().LoadFlashMedia();
  EXPECT_EQ(p().authoring().HotListWindow().lbHot->ListCount(), 48);
}

TEST_F(InPage, OneSourceOnlyIsRead) {
  Records({QStringLiteral("HOT|1|1|1|1|file||")});
  // The packed file's section: up to an empty line or the next page header.
  p().BulkDAT = true;
  // The section wanted stands between two others and its header is in capitals, so the test covers
  // both ends of the section and matching without regard to case.
  p().BulkDATFile = WriteBookFile(QStringLiteral("Book.dtx"),
                                  "page3.dat\nHOT|1|1|1|1|three|\nPAGE12.DAT\nHOT|1|1|1|1|bulk|\nPage13.dat\nHOT|1|1|1|1|x|\n");
  inPage().LoadFlashMedia();
  EXPECT_EQ(p().lbDat.ListCount(), 1);
  // Column 5 is the link, so this tells the packed file's record from the one in page12.dat.
  EXPECT_EQ(p().lbDat.Cell(0, 5), QStringLiteral("bulk"));
  // The volume wins, and a volume without the page gives nothing.
  settings().HotLinksFileExists = true;
  settings().HotLinksFile = platform::FolderItem(BookPath(QStringLiteral("Hotlinks.dat")));
  {
    // The inner block ends the volume object before the page is loaded from the same file.
    platform::Volume v;
    ASSERT_TRUE(v.Open(settings().HotLinksFile.Path(), true));
    ASSERT_TRUE(v.Write(QStringLiteral("page13.dat"), "HOT|1|1|1|1|vol|"));
  }
  inPage().LoadFlashMedia();
  // Both page12.dat and the packed file still hold a record for this page, so an empty list shows
  // that there is no falling back to them.
  EXPECT_EQ(p().lbDat.ListCount(), 0);
}

// ---- Hiding the viewers ----

TEST_F(InPage, HidingParksTheViewersAndSilencesOnlyThoseThatShowed) {
  struct Row {
    bool blank, shutdown, flashWinShown, flashShown;
    int htmlLoads, flashWinLoads, flashLoads;
  } rows[] = {
      {true, false, false, false, 1, 0, 0},  // both pairs hidden: only the web viewer reloads
      {true, false, true, true, 1, 1, 1},
      {true, true, true, true, 0, 0, 0},     // shutting down: nothing loaded
      {false, false, true, true, 0, 0, 0},   // no blank movie: nothing loaded
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.blank << r.shutdown << r.flashWinShown << r.flashShown);
    // The blank movie is removed first, as a row before may have written it; it then exists only
    // where the row asks for it.
    QFile::remove(BookPath(QStringLiteral("zrv-stopflash.swf")));
    if (r.blank) WriteBookFile(QStringLiteral("zrv-stopflash.swf"));
    settings().ShutDownStarted = r.shutdown;
    // Qt counts a child as visible only while its window is shown, so the window is opened before
    // the viewers are set.
    p().show();
    p().IP_HTML->setVisible(true);
    p().cnFlashWin->setVisible(r.flashWinShown);
    p().IP_FlashWin->setVisible(r.flashWinShown);
    p().cnFlash->setVisible(r.flashShown);
    p().IP_Flash->setVisible(r.flashShown);
    // The counters run on through all the rows, so each row compares against the values from just
    // before hiding.
    const int html = p().IP_HTML->LoadCount(), win = p().IP_FlashWin->LoadCount(), flash = p().IP_Flash->LoadCount();
    inPage().HideHTMLViewer();
    inPage().HideIPFlashViewer();
    EXPECT_EQ(p().IP_HTML->LoadCount() - html, r.htmlLoads);
    EXPECT_EQ(p().IP_FlashWin->LoadCount() - win, r.flashWinLoads);
    EXPECT_EQ(p().IP_Flash->LoadCount() - flash, r.flashLoads);
    EXPECT_TRUE(p().IP_HTML->isHidden());
    // The web viewer and the two Flash pairs are parked at different heights, -1000 and -8000.
    // This holds in every row, whether or not something was loaded.
    EXPECT_EQ(WindowTop(p().IP_HTML), -1000);
    for (QWidget* w : {static_cast<QWidget*>(p().cnFlash), static_cast<QWidget*>(p().IP_Flash),
                       static_cast<QWidget*>(p().cnFlashWin), static_cast<QWidget*>(p().IP_FlashWin)}) {
      EXPECT_TRUE(w->isHidden());
      EXPECT_EQ(WindowTop(w), -8000);
    }
    if (r.htmlLoads) EXPECT_EQ(p().IP_HTML->LastUrl(), InPageMedia::BlankUrl());
  }
}

// ---- The in-page web box ----

TEST_F(InPage, TheWebBoxIsPlacedByPlatformAndZoom) {
  // The link file has two rows: both are listed, but only the first one places the box and names
  // the page.
  WriteBookFile(QStringLiteral("box.ipw"), "IPW|100|50|300|200|pages/x.htm\nIPW|1|1|1|1|other.htm\n");
  QDir(BookPath(QString())).mkpath(QStringLiteral("pages"));
  SetWindowBounds(p().Page, 10, 64, 800, 1000);
  struct Row {
    const char* platform;
    int zoom;
    QRect frame, viewer;
  } rows[] = {
      {"Mac", 2, QRect(210, 164, 600, 400), QRect(212, 166, 560, 396)},
      {"Linux", 2, QRect(210, 164, 560, 400), QRect(206, 160, 600, 400)},
      {"Linux", 1, QRect(110, 114, 280, 200), QRect(108, 112, 300, 200)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.platform);
    settings().PlatformName = QString::fromLatin1(r.platform);
    settings().ZoomFactor = r.zoom;
    // Text in the clipboard and a stopped timer make it visible that showing the box empties the
    // one and starts the other.
    h().clipboard = QStringLiteral("old text");
    p().CheckExitTimer->SetMode(0);
    // DisplayIPW takes the link file's name from here and replaces it with the box's target, so it
    // must be set before every call.
    p().curPagename = QStringLiteral("box.ipw");
    inPage().DisplayIPW();
    const bool mac = settings().PlatformName == QLatin1String("Mac");
    QWidget* frame = mac ? static_cast<QWidget*>(p().cnFlash) : p().cnFlashWin;
    WebView* viewer = mac ? p().IP_Flash : p().IP_FlashWin;
    EXPECT_EQ(Bounds(frame), r.frame);
    EXPECT_EQ(Bounds(viewer), r.viewer);
    EXPECT_FALSE(frame->isHidden());
    EXPECT_FALSE(viewer->isHidden());
    EXPECT_EQ(viewer->LastUrl().toString(), QUrl::fromLocalFile(BookPath(QStringLiteral("pages/x.htm"))).toString());
    EXPECT_EQ(p().lbDat.ListCount(), 2);
    EXPECT_EQ(p().curPagename, QStringLiteral("pages/x.htm"));
    EXPECT_TRUE(h().clipboard.isEmpty());
    EXPECT_TRUE(p().CheckExitTimer->IsRunning());
    EXPECT_TRUE(p().RunningIPSAnim);
    if (!mac) {
      // Here the viewer is a child of the frame, so a viewer larger than the frame is cut to it.
      EXPECT_EQ(viewer->parentWidget(), frame);
    }
    // The pair is put away so that the next row has to show it again by itself.
    p().inPageMedia().HideIPFlashViewer();
  }

  // Scrolled under the toolbar on the Mac: parked, yet loaded and shown.
  settings().PlatformName = QStringLiteral("Mac");
  settings().ZoomFactor = 1;
  // The box's top would come to 50 - 200 = -150, above the window's upper edge.
  SetWindowTop(p().Page, -200);
  p().curPagename = QStringLiteral("box.ipw");
  inPage().DisplayIPW();
  EXPECT_EQ(WindowTop(p().cnFlash), -8000);
  EXPECT_EQ(WindowTop(p().IP_Flash), -8000);
  EXPECT_FALSE(p().IP_Flash->isHidden());
}

TEST_F(InPage, WebBoxTargetsAreAddressesOrFilesOfTheBook) {
  const QString book = BookPath(QString());
  struct Row {
    const char* target;
    QUrl url;
  } rows[] = {
      {"HTTP://Example.org/a", QUrl(QStringLiteral("HTTP://Example.org/a"))},
      {"Https://x.org", QUrl(QStringLiteral("Https://x.org"))},
      {"FTP://files.org/x", QUrl(QStringLiteral("FTP://files.org/x"))},
      {"mailto:a@b.org", QUrl(QStringLiteral("mailto:a@b.org"))},
      {"sub\\page.htm", QUrl::fromLocalFile(book + QStringLiteral("sub/page.htm"))},
      {"sub/page.htm", QUrl::fromLocalFile(book + QStringLiteral("sub/page.htm"))},
      {"../outside.htm", QUrl()},  // would leave the book folder: nothing is loaded
  };
  for (const Row& r : rows) EXPECT_EQ(inPage().TargetUrl(QString::fromLatin1(r.target)), r.url) << r.target;
  // An empty target stands for the book folder itself.
  EXPECT_EQ(inPage().TargetUrl(QString()), QUrl::fromLocalFile(book));
  // Neither ftps nor a blank before the scheme makes an address.
  for (const char* local : {"ftps:x.htm", " http:x.htm"})
    EXPECT_TRUE(inPage().TargetUrl(QString::fromLatin1(local)).toLocalFile().startsWith(book)) << local;

  // File addresses are confined to the book folder like paths.
  struct FileRow {
    QString target;
    QString file;  // empty: refused
  } files[] = {
      {QStringLiteral("file:///etc/passwd"), QString()},
      {QStringLiteral("FILE:") + book + QStringLiteral("/x.htm"), book + QStringLiteral("x.htm")},
      {QUrl::fromLocalFile(book + QStringLiteral("sub/y.htm")).toString(), book + QStringLiteral("sub/y.htm")},
      {QUrl::fromLocalFile(book + QStringLiteral("../BK1x/y.htm")).toString(), QString()},
      {QStringLiteral("file://otherhost/x.htm"), QString()},
  };
  for (const FileRow& r : files) {
    const QUrl url = inPage().TargetUrl(r.target);
    // cleanPath evens out doubled slashes, as in the second row, where the book path is joined to
    // "/x.htm". A refused target gives an invalid address, which is compared as an empty path. The
    // BK1x row names a neighbour folder, which shares only the start of its name with the book
    // folder.
    EXPECT_EQ(url.isValid() ? QDir::cleanPath(url.toLocalFile()) : QString(), QDir::cleanPath(r.file)) << r.target.toStdString();
  }
  // A refused target empties a reused box rather than leaving the last page in it.
  WriteBookFile(QStringLiteral("good.ipw"), "IPW|1|1|10|10|x.htm\n");
  WriteBookFile(QStringLiteral("bad.ipw"), "IPW|1|1|10|10|file:///etc/passwd\n");
  // Both link files go through the same box, one after the other, so the page from the first would
  // still be there if the second did not clear it.
  for (const char* name : {"good.ipw", "bad.ipw"}) {
    p().curPagename = QString::fromLatin1(name);
    inPage().DisplayIPW();
  }
  EXPECT_EQ(p().IP_FlashWin->LastUrl(), InPageMedia::BlankUrl());
  // Both are hidden by hand, so the check after the missing link file shows that the box was not
  // opened again.
  p().cnFlashWin->setVisible(false);
  p().IP_FlashWin->setVisible(false);

  // A missing link file: nothing shown, the name kept, the flag still set.
  p().curPagename = QStringLiteral("none.ipw");
  const int loads = p().IP_FlashWin->LoadCount();
  inPage().DisplayIPW();
  EXPECT_EQ(p().curPagename, QStringLiteral("none.ipw"));
  EXPECT_TRUE(p().RunningIPSAnim);
  EXPECT_EQ(p().IP_FlashWin->LoadCount(), loads);
  EXPECT_TRUE(p().cnFlashWin->isHidden());
}

TEST_F(InPage, EveryFileAddressABoxLoadsIsAnAbsoluteFileOfTheBook) {
  // cleanPath drops a slash at the end, which is why the comparison below adds one before the
  // file.
  const QString book = QDir::cleanPath(BookPath(QString()));
  WriteBookFile(QStringLiteral("sub/page.htm"), "<p>s</p>");
  WriteBookFile(QStringLiteral("page.htm"), "<p>p</p>");
  // A file address without a slash after the scheme counts from the book folder: "file:etc/passwd"
  // means etc/passwd inside the book. With the slash it names the system's own file and is
  // refused. The test writes only two of these files, so the expected address does not depend on
  // the file being there.
  struct Row {
    const char* target;
    const char* file;  // under the book folder; nullptr: nothing is loaded
  } rows[] = {
      {"file:etc/passwd", "etc/passwd"},
      {"FILE:etc/hostname", "etc/hostname"},
      {"file:sub/page.htm", "sub/page.htm"},
      {"file:page.htm", "page.htm"},
      {"File:~/x.htm", "~/x.htm"},
      {"file:/etc/passwd", nullptr},
      {"file:///etc/passwd", nullptr},
      {"file:../../x.htm", nullptr},
  };
  settings().PlatformName = QStringLiteral("Linux");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.target);
    const QString target = QString::fromLatin1(r.target);
    // The web box of a hotspot and the automatic box, each as its viewer is asked.
    WriteBookFile(QStringLiteral("box.ipw"), "IPW|1|1|10|10|" + QByteArray(r.target) + "\n");
    p().curPagename = QStringLiteral("box.ipw");
    inPage().DisplayIPW();
    // The automatic box is given the record without its type code, whereas DisplayIPW reads the
    // whole line from the link file.
    inPage().AutoPlayIPW(QStringLiteral("1|1|10|10|") + target + QLatin1Char('|'));
    // Automatic boxes are appended, so the last entry is the one just made.
    for (const WebView* viewer : {p().IP_FlashWin, p().IP_FlashWinM.back()}) {
      const QUrl loaded = viewer->LastUrl();
      if (!r.file) {
        EXPECT_EQ(loaded, InPageMedia::BlankUrl());
        continue;
      }
      ASSERT_TRUE(loaded.isLocalFile()) << loaded.toString().toStdString();
      const QString path = loaded.toLocalFile();
      EXPECT_TRUE(QDir::isAbsolutePath(path)) << path.toStdString();
      EXPECT_EQ(path, book + QLatin1Char('/') + QLatin1String(r.file));
    }
  }
  // Every row has added an automatic box; this takes them away again.
  p().hotspots().CloseRunTimeMedia();
}

// ---- Automatic in-place boxes ----

TEST_F(InPage, TheAutomaticVideoIsLaidOverItsBoxCuedAndNotPlaying) {
  WriteFile(dir.path() + QStringLiteral("/BK1/clip.mp4"));
  SetWindowTop(p().Page, 40);
  struct Row {
    int zoom;
    // The player reaches 2 * zoom past the box on each side. With zoom 1 the left is 100 + 10 - 2
    // = 108 and the width 200 + 4 = 204; with zoom 2 they are 200 + 10 - 4 = 206 and 400 + 8 =
    // 408.
    QRect player;  // without the controller strip
  } rows[] = {{1, QRect(108, 88, 204, 154)}, {2, QRect(206, 176, 408, 308)}};
  for (const Row& r : rows) {
    settings().ZoomFactor = r.zoom;
    inPage().AutoPlayIPV(QStringLiteral("100|50|200|150|clip.mp4|"));
    MoviePlayer& mp = *p().mp;
    // The controller strip is added below the picture and keeps its height whatever the zoom.
    EXPECT_EQ(Bounds(&mp), QRect(r.player.topLeft(), r.player.size() + QSize(0, mp.ControllerHeight())));
    EXPECT_EQ(mp.ControllerHeight(), MoviePlayer::kControllerHeight);
    EXPECT_FALSE(mp.isHidden());
    EXPECT_EQ(mp.Movie(), dir.path() + QStringLiteral("/BK1/clip.mp4"));
    EXPECT_FALSE(mp.IsPlaying());
    EXPECT_EQ(mp.Position(), 1.0);
    EXPECT_EQ(p().curPagename, QStringLiteral("clip.mp4"));
  }
  // Not a number: 0. A video missing from the title folder leaves the player empty.
  inPage().AutoPlayIPV(QStringLiteral("x|-3.7|10.9|y|gone.mp4|"));
  // The player still held the clip from the rows above, so a missing video must clear it rather
  // than leave the old one.
  EXPECT_FALSE(p().mp->HasMovie());
  EXPECT_TRUE(settings().TempMediaFiles.isEmpty());
}

TEST_F(InPage, TheAutomaticVideoShowsItsPictureAtOneSecondOnceThePageHasPainted) {
  const QString clip = WriteFile(dir.path() + QStringLiteral("/BK1/clip.mp4")).AbsolutePath();
  MoviePlayer& mp = *p().mp;
  inPage().AutoPlayIPV(QStringLiteral("100|50|200|150|clip.mp4|"));
  EXPECT_FALSE(mp.HasEngine());  // the turn itself makes no engine
  // The cue waits in the event loop, so the engine appears only when events are processed.
  QCoreApplication::processEvents();
  ASSERT_TRUE(mp.HasEngine());
  fakemedia::FakePlayer& engine = Engine(mp);
  EXPECT_EQ(engine.source, clip);
  EXPECT_EQ(engine.plays, 1);  // played and stopped, so that a picture is decoded
  EXPECT_GE(engine.stops, 2);
  EXPECT_FALSE(engine.playing);
  EXPECT_EQ(engine.position, 1.0);

  // A page left before it painted, or a movie the reader started, is not cued.
  inPage().AutoPlayIPV(QStringLiteral("100|50|200|150|clip.mp4|"));
  // Stopping before events are processed drops the waiting cue, so the number of plays stays at 1.
  media().StopSoundVideo();
  QCoreApplication::processEvents();
  EXPECT_EQ(engine.plays, 1);
  inPage().AutoPlayIPV(QStringLiteral("100|50|200|150|clip.mp4|"));
  // This is the second play and must be the last. A cue that still ran would make it three, stop
  // the movie and move it back from 4.0 to 1.0.
  mp.Play();
  engine.position = 4.0;
  QCoreApplication::processEvents();
  EXPECT_EQ(engine.plays, 2);
  EXPECT_TRUE(engine.playing);
  EXPECT_EQ(engine.position, 4.0);
}

TEST_F(InPage, AnArchivedVideoIsCopiedIntoThePrivateTemporaryFolderEachTime) {
  settings().MediaDatExists = true;
  {
    // The archive is written in an inner block, so the volume object is gone before the player
    // asks for the video.
    platform::Volume v;
    QDir(dir.path()).mkpath(QStringLiteral("BK1"));
    ASSERT_TRUE(v.Open(dir.path() + QStringLiteral("/BK1/Media.dat"), true));
    ASSERT_TRUE(v.Write(QStringLiteral("intro.mp4"), "movie bytes"));
  }
  inPage().AutoPlayIPV(QStringLiteral("1|1|1|1|intro.mp4|"));
  // The same video is asked for twice and recorded twice, so a copy already in the folder does not
  // spare the second one.
  inPage().AutoPlayIPV(QStringLiteral("1|1|1|1|intro.mp4|"));
  const platform::FolderItem copy = platform::TemporaryFolder().Child(QStringLiteral("intro.mp4"));
  ASSERT_EQ(settings().TempMediaFiles.size(), 2);
  EXPECT_EQ(settings().TempMediaFiles[0], copy);
  EXPECT_EQ(p().mp->Movie(), copy.AbsolutePath());
  bool ok = false;
  EXPECT_EQ(copy.ReadAll(&ok), QByteArray("movie bytes"));
  // A name that would leave the temporary folder is never copied out.
  inPage().AutoPlayIPV(QStringLiteral("1|1|1|1|../intro.mp4|"));
  EXPECT_EQ(settings().TempMediaFiles.size(), 2);
  EXPECT_FALSE(p().mp->HasMovie());
  media().DelTempMediaFiles();
  EXPECT_FALSE(copy.Exists());
  media().DelTempMediaFiles();  // a second pass finds them gone
}

TEST_F(InPage, AutomaticWebBoxesAddOnePairEachUntilTheNextPage) {
  WriteBookFile(QStringLiteral("notes.htm"), "<p>n</p>");
  SetWindowBounds(p().Page, 10, 40, 800, 1000);
  struct Row {
    const char* platform;
    int zoom;
    // Unlike the box of a link, only the size grows with the zoom here: the canvas stays at 100 +
    // 10 = 110 and 50 + 40 = 90, while 200 x 150 becomes 400 x 300. On the Mac the viewer is set
    // in by the zoom and narrowed by 20 * zoom; on Linux the canvas is narrowed instead.
    QRect canvas, viewer;
  } rows[] = {
      {"Mac", 1, QRect(110, 90, 200, 150), QRect(111, 91, 180, 148)},
      {"Mac", 2, QRect(110, 90, 400, 300), QRect(112, 92, 360, 296)},
      {"Linux", 1, QRect(110, 90, 180, 150), QRect(108, 88, 200, 150)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.platform);
    settings().PlatformName = QString::fromLatin1(r.platform);
    settings().ZoomFactor = r.zoom;
    h().clipboard = QStringLiteral("whatever");
    inPage().AutoPlayIPW(QStringLiteral("100|50|200|150|notes.htm|"));
    const bool mac = settings().PlatformName == QLatin1String("Mac");
    Canvas* canvas = mac ? p().cnFlashM.back() : p().cnFlashWinM.back();
    WebView* viewer = mac ? p().IP_FlashM.back() : p().IP_FlashWinM.back();
    EXPECT_EQ(Bounds(canvas), r.canvas);
    EXPECT_EQ(Bounds(viewer), r.viewer);
    EXPECT_EQ(viewer->LastUrl(), QUrl::fromLocalFile(BookPath(QStringLiteral("notes.htm"))));
    EXPECT_EQ(viewer->LoadCount(), mac ? 2 : 1);  // the blank first on the Mac
    EXPECT_TRUE(h().clipboard.isEmpty());
    EXPECT_TRUE(p().CheckExitTimer->IsRunning());
    EXPECT_TRUE(p().RunningIPSAnim);
    // A canvas made at run time must have its mouse handler connected, and the handler must report
    // the press as taken.
    EXPECT_TRUE(canvas->events.MouseDown(1, 1));
  }
  // One pair is there from the start, so two Mac rows make 3 and one Linux row makes 2.
  EXPECT_EQ(p().cnFlashM.size(), 3u);
  EXPECT_EQ(p().cnFlashWinM.size(), 2u);

  // Addresses load as they stand; a missing sub-folder shows nothing.
  settings().PlatformName = QStringLiteral("Linux");
  inPage().AutoPlayIPW(QStringLiteral("1|1|1|1|Https://example.org/x.html|"));
  EXPECT_EQ(p().IP_FlashWinM.back()->LastUrl(), QUrl(QStringLiteral("Https://example.org/x.html")));
  inPage().AutoPlayIPW(QStringLiteral("1|1|1|1|missing\\x.htm|"));
  // The web address added the third pair; the missing folder adds none, though the current name
  // still changes to its target.
  EXPECT_EQ(p().cnFlashWinM.size(), 3u);
  EXPECT_EQ(p().curPagename, QStringLiteral("missing\\x.htm"));

  p().hotspots().CloseRunTimeMedia();
  // Closing removes the added pairs and keeps the first, on which the next page builds.
  EXPECT_EQ(p().cnFlashM.size(), 1u);
  EXPECT_EQ(p().cnFlashWinM.size(), 1u);
}

TEST_F(InPage, TheHiddenStripFollowsThePlayerInWholeSeconds) {
  WriteBookFile(QStringLiteral("v.mp4"));
  p().mp->SetMovie(BookPath(QStringLiteral("v.mp4")));
  EXPECT_FALSE(p().mp->HasEngine());  // made when first played
  // Playing makes the engine and stopping holds it still, so the positions set by hand below are
  // what the update reads.
  p().mp->Play();
  p().mp->Stop();
  // The seconds are cut, not rounded: 12.9 shows as 12 and 0.99 as 0.
  for (const auto& [position, value] : {std::pair{12.9, 12}, std::pair{0.99, 0}}) {
    Engine(*p().mp).position = position;
    inPage().tmrVideoUpdate_Action();
    EXPECT_EQ(p().slMovie->value(), value);
    EXPECT_TRUE(p().SliderControlFlag);
  }
  // Moving the slider from the timer must not start the movie or bring the strip into view.
  EXPECT_FALSE(Engine(*p().mp).playing);
  EXPECT_TRUE(p().cnVideoControls->isHidden());
  EXPECT_TRUE(inPage().cnFlash_MouseDown(0, 0));
}

}  // namespace

// As root the web engine would not start its sandbox and would end the program: without
// QTWEBENGINE_DISABLE_SANDBOX=1 it is never started, and every web box and the web view
// window's viewer say why they show no page.
TEST_F(InPage, AsRootWithoutTheSandboxVariableWebBoxesSayWhyTheyShowNoPage) {
  // Kept apart from the value, because qgetenv returns an empty array both for an unset variable
  // and for one set to nothing.
  const bool had = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
  const QByteArray kept = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
  qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
  webengine::SetRunsAsRootForTest(true);
  media::engines().WebEngines = true;
  web::SetHtmlViewFactory({});
  // A failed ASSERT leaves the test at once, so restoring is left to a destructor, which runs on
  // that way out too. Otherwise later tests would run as if they were root and with the web
  // engines on.
  struct Undo {
    bool had;
    QByteArray kept;
    ~Undo() {
      // If the variable was not set before, nothing needs undoing: it is unset above and again
      // after its use at the end.
      if (had) qputenv("QTWEBENGINE_DISABLE_SANDBOX", kept);
      webengine::SetRunsAsRootForTest(std::nullopt);
      media::engines().WebEngines = false;
    }
  } undo{had, kept};
  EXPECT_TRUE(webengine::RefusedAsRoot());
  EXPECT_FALSE(webengine::Available());

  settings().PlatformName = QStringLiteral("Linux");
  WriteBookFile(QStringLiteral("box.ipw"), "IPW|100|50|300|200|x.htm\n");
  WriteBookFile(QStringLiteral("x.htm"), "<p>x</p>");
  p().curPagename = QStringLiteral("box.ipw");
  inPage().DisplayIPW();
  inPage().AutoPlayIPW(QStringLiteral("100|50|200|150|x.htm|"));
  QTest::qWait(20);  // a viewer makes its engine once the event loop runs
  for (WebView* viewer : {p().IP_FlashWin, p().IP_FlashWinM.back()}) {
    EXPECT_FALSE(viewer->HasView());
    ASSERT_NE(viewer->Refusal(), nullptr);
    EXPECT_EQ(viewer->Refusal()->text(), QStringLiteral("Web pages cannot be shown while this program runs as root."));
    // Visibility is asked relative to the viewer, so the answer does not depend on the window
    // being on the screen.
    EXPECT_TRUE(viewer->Refusal()->isVisibleTo(viewer));
    EXPECT_EQ(viewer->Refusal()->size(), viewer->size());
  }
  // Declared before the view, so it is destroyed after it.
  QWidget parent;
  const std::unique_ptr<web::HtmlView> view = web::MakeHtmlView(&parent);
  auto* label = qobject_cast<QLabel*>(view->widget());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), webengine::RefusedAsRootText());
  bool complete = false;
  // The callback would report a finished page, so the flag staying false shows that the address
  // was not loaded behind the message.
  view->DocumentComplete = [&] { complete = true; };
  view->LoadUrl(QUrl::fromLocalFile(BookPath(QStringLiteral("x.htm"))));
  QTest::qWait(20);
  EXPECT_FALSE(complete);  // nothing was shown

  // The reader goes on: the boxes close as usual, and the next page's box says it again.
  p().hotspots().CloseRunTimeMedia();
  inPage().AutoPlayIPW(QStringLiteral("1|1|100|100|x.htm|"));
  QTest::qWait(20);
  // The earlier boxes were closed, so this is a new viewer, which has to make its own message.
  ASSERT_NE(p().IP_FlashWinM.back()->Refusal(), nullptr);

  // Asked for, or not root, the engine may run.
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  EXPECT_FALSE(webengine::RefusedAsRoot());
  qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
  // With the variable unset again, only the answer about root can change the result here.
  webengine::SetRunsAsRootForTest(false);
  EXPECT_FALSE(webengine::RefusedAsRoot());
}
