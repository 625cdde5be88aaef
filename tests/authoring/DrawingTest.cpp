// Authoring mode on the page: the switch and the refused close, a hotspot drawn with the
// mouse and given its kind in the link-kind picker, each kind against the record it makes,
// in-place link files, and the picker's own lists.

#include <QApplication>
#include <QMouseEvent>

#include "AuthoringFixture.h"
#include "app/App.h"
#include "authoring/GetLink.h"
#include "display/PageDisplay.h"
#include "hotspots/HotspotLoader.h"
#include "menus/MyMenuBar.h"
#include "window/ControlDesign.h"
#include "window/Controls.h"
#include "window/Timer.h"

namespace {

// Every test starts on page 4 in authoring mode with one record already listed, HOT at 10, 10, 50
// x 20 leading to 12.pag. That record is row 0, so the first hotspot a test draws becomes row 1
// and the count goes from 1 to 2.
class Drawing : public AuthoringFixture {
 protected:
  void SetUp() override {
    AuthoringFixture::SetUp();
    AuthoringOnPage();
    // Entering the mode belongs to the setup, so its messages are dropped here and the tests can
    // count their own from zero.
    host.host.messages.clear();
  }
  HotListTable& rows() { return *list().lbHot; }

  void Send(QEvent::Type type, int x, int y, Qt::MouseButtons buttons) {
    const QPointF at(x, y);
    // Qt keeps the button that caused an event apart from the buttons held during it. A move has
    // no causing button and names the held one in buttons; a release names the left button but
    // passes none as held.
    QMouseEvent e(type, at, p().Page->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, Qt::NoModifier);
    QApplication::sendEvent(p().Page, &e);
  }
  // Press, drag and release on the page canvas; the picker is answered by answer.
  void Draw(int x, int y, int w, int h, std::function<void(GetLink&)> answer) {
    // The answer must be in place before the release, because the picker is answered while the
    // release is being handled, not after Draw returns.
    p().authoring().AnswerLinkDialog = std::move(answer);
    Send(QEvent::MouseButtonPress, x, y, Qt::LeftButton);
    Send(QEvent::MouseMove, x + w / 2, y + h / 2, Qt::LeftButton);
    // The timer's action is called by hand between the two moves, so the rubber band is drawn once
    // at half size without the test waiting for a real tick.
    p().authoring().tmrDrawHot_Action();
    Send(QEvent::MouseMove, x + w, y + h, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, x + w, y + h, Qt::NoButton);
  }
  static std::function<void(GetLink&)> Pick(int kind, const QString& text) {
    return [kind, text](GetLink& g) {
      g.rbLinkType[kind]->setChecked(true);
      // isHidden() reads the control's own hide flag, whereas isVisible() would also be false
      // whenever the dialog itself is not on the screen. The flag tells which of the two inputs
      // the chosen kind uses, so the kind has to be checked first.
      if (!g.cbxSelect->isHidden())
        g.cbxSelect->setEditText(text);
      else if (!g.efLink->isHidden())
        g.efLink->setText(text);
      g.pbOK_Action();
    };
  }
};

TEST_F(Drawing, TheSwitchOpensTheListAndTheReaderRefusesToCloseUntilItIsLeft) {
  EXPECT_TRUE(list().isVisible());
  EXPECT_TRUE(settings().KeyPollingOff);
  EXPECT_TRUE(p().display().Event_CancelClose());
  // The same call leaves the mode when it is on and enters it when it is off. Leaving also
  // discards the hot list window and turns key polling back on.
  p().authoring().SwitchbtnProcess();
  EXPECT_FALSE(settings().AuthoringMode);
  EXPECT_FALSE(p().authoring().HotListExists());
  EXPECT_FALSE(settings().KeyPollingOff);
  host.host.messages.clear();
  EXPECT_FALSE(p().display().Event_CancelClose());

  // Nothing switches before the configuration is read, nor for a packed hotspot file.
  settings().LoadDATFlag = false;
  // The mode is off at this point, so each of these calls is an attempt to enter. One condition is
  // broken at a time and put right before the next, so each refusal has a single cause.
  p().authoring().SwitchbtnProcess();
  EXPECT_FALSE(settings().AuthoringMode);
  settings().LoadDATFlag = true;
  p().BulkDAT = true;
  p().authoring().SwitchbtnProcess();
  EXPECT_FALSE(settings().AuthoringMode);
  // At double zoom the button only beeps.
  p().BulkDAT = false;
  settings().ZoomSetting = 2;
  p().authoring().btnProcess_MouseUp(1, 1);
  EXPECT_EQ(host.host.beepCount, 1);
  EXPECT_FALSE(settings().AuthoringMode);
}

// Leaving and entering the mode set the File menu by the tracking file, as start-up does:
// items without text are left as they are, and without a tracking file only the item that
// chooses one shows (disabled while tracking is on).
TEST_F(Drawing, LeavingAndEnteringSetTheFileMenuByTheTrackingFile) {
  Settings& s = settings();
  MyMenuBar& m = AppObject().MyMenu();
  const QString texts[7] = {{}, "Report", "Submit", "Choose", {}, {}, "Save as Text"};
  // Index 0 of the arrays is a filler, since the loops run from 1 to 6. The path is spelled "None"
  // in one case and "none" in another, and both must count as no tracking file.
  const struct {
    const char* name;
    QString trackingPath;
    bool trackingEnabled;
    bool shown[7], enabled[7];  // items 1 to 6; items 4 and 5 have no text and start shown and disabled
  } cases[] = {
      {"a tracking file", "geo.tk4", true, {0, 1, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 0, 0, 1}},
      {"none, tracking on", "None", true, {0, 0, 0, 1, 1, 1, 0}, {0, 0, 0, 0, 0, 0, 0}},
      {"none, tracking off", "none", false, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    // The fixture starts inside the mode, so pass 0 leaves and pass 1 enters. Each case therefore
    // ends where the next one begins, and the order of the passes matters.
    for (int pass = 0; pass < 2; ++pass) {  // leaving, then entering again
      SCOPED_TRACE(std::string(c.name) + (pass ? ", entering" : ", leaving"));
      s.TrackingFilePath = c.trackingPath;
      s.TrackingEnabled = c.trackingEnabled;
      for (int i = 1; i <= 6; ++i) {
        m.mnuFile[i].SetText(texts[i]);
        // Items with text start hidden and disabled, so any of them found shown or enabled
        // afterwards was set by the switch and is not left over from the previous pass.
        m.mnuFile[i].SetVisible(texts[i].isEmpty());
        m.mnuFile[i].SetEnabled(false);
      }
      p().authoring().SwitchbtnProcess();
      EXPECT_EQ(s.AuthoringMode, pass == 1);
      for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(m.mnuFile[i].Visible(), c.shown[i]) << "item " << i;
        // (Qt reports a hidden item as disabled.)
        if (c.shown[i]) EXPECT_EQ(m.mnuFile[i].Enabled(), c.enabled[i]) << "item " << i;
      }
    }
  }
}

TEST_F(Drawing, AHotspotDrawnWithTheMouseIsSavedIntoThePagesFile) {
  Draw(100, 200, 80, 30, Pick(1, QStringLiteral("12")));
  ASSERT_EQ(rows().ListCount(), 2);
  // The cells are the row number, type, left, top, width, height, link and a last one left empty.
  // The typed "12" has become "12.pag".
  EXPECT_EQ(rows().Row(1), (QStringList{"2", "HOT", "100", "200", "80", "30", "12.pag", ""}));
  // The rubber band is gone and the drawing state is at rest.
  EXPECT_FALSE(settings().DrawingHotSpot);
  EXPECT_EQ(settings().DrawWidth, 0);
  // The rubber band is outlined in pure red, so no outline of that colour may remain; the two left
  // are the fixture's hotspot and the new one.
  for (const HotspotLoader::Outline& o : p().hotspots().Outlines()) EXPECT_NE(o.color, QColor(255, 0, 0));
  EXPECT_EQ(p().hotspots().Outlines().size(), 2);

  p().authoring().SwitchbtnProcess();
  // Leaving the mode is what writes the page file. The row number is not stored: a record starts
  // with its type and ends with CRLF, in the order of the list.
  EXPECT_EQ(ReadBookFile("page4.dat"), QByteArray("HOT|10|10|50|20|12.pag||\r\nHOT|100|200|80|30|12.pag||\r\n"));
  // Read back as a reader sees the page, the new hotspot is placed and leads to page 12.
  EXPECT_EQ(p().HotSpot[1]->Tag, QStringLiteral("12.pag"));
  // The page offset is added when the hotspot is placed, while the file keeps the bare 100.
  EXPECT_EQ(WindowLeft(p().HotSpot[1]), 100 + p().LeftOffset);
}

TEST_F(Drawing, SmallRectanglesAndTheCanvasEdgeMakeNoHotspot) {
  int shown = 0;
  auto count = [&shown](GetLink& g) {
    ++shown;
    g.pbOK_Action();
  };
  // The first rectangle is 10 wide and is dropped although it is 40 high; 11 x 11 is enough to
  // ask. The second is large enough but starts at x = 0, on the edge of the canvas.
  Draw(100, 200, 10, 40, count);
  Draw(0, 200, 80, 40, count);
  Draw(100, 200, 11, 11, [&shown](GetLink& g) {
    ++shown;
    g.efLink->setText(QString());
    g.cbxSelect->setEditText(QString());
    g.pbOK_Action();
  });
  EXPECT_EQ(shown, 1);  // only the 11 x 11 one asked, and its empty link withdrew the row
  EXPECT_EQ(rows().ListCount(), 1);
  // Dragged up and to the left, the rectangle is made positive.
  Draw(200, 300, -60, -40, Pick(0, QStringLiteral("note")));
  ASSERT_EQ(rows().ListCount(), 2);
  // The drag starts at 200, 300 and goes 60 left and 40 up, so the corner becomes 200 - 60 = 140
  // and 300 - 40 = 260, with the size 60 x 40.
  EXPECT_EQ(rows().Row(1).mid(2, 4), (QStringList{"140", "260", "60", "40"}));
  EXPECT_TRUE(rows().Cell(1, 1).isEmpty());  // a manual link is listed, and the author told
  EXPECT_EQ(host.host.messages.size(), 1);
}

TEST_F(Drawing, EachKindMakesItsRecord) {
  book.WriteBookFile(QStringLiteral("film.avi"), "x");
  // An extension is added when the typed text lacks it, compared without regard to case: "12"
  // gains ".pag" but "12.PAG" stays as typed, and "x.org" becomes "x.org.web". Where typed is
  // empty, the link comes from the text the picker fills in itself, such as "DidorAridu A" for
  // kind 15.
  const struct {
    int kind;
    const char* typed;
    const char* type;
    const char* link;
  } cases[] = {
      {1, "12", "HOT", "12.pag"},           {1, "12.PAG", "HOT", "12.PAG"},
      {2, "basalt", "HOT", "basalt.def"},   {3, "x.org", "HOT", "x.org.web"},
      {4, "film.avi", "HOT", "film.avi"},   {10, "lab1.lab", "HOT", "lab1.lab"},
      {11, "u2.qz2", "HOT", "u2.qz2"},      {12, "granite^Granite", "TXT", "granite^Granite"},
      {13, "b", "TXTB", "b"},               {14, "c", "TXTC", "c"},
      {15, "", "CHK", "DidorAridu A"},      {17, "", "CHKC", "DidorAridu C"},
      {18, "", "ISU", "ISUNA"},             {19, "", "SAV", "SAV"},
      {20, "", "KEY", "KEY"},               {21, "chime.wav", "HOT", "chime.wav"},
      {5, "quake.ipv", "HOT", "quake.ipv"}, {6, "act.swf", "HOT", "act.swf"},
      {8, "anim.kts", "HOT", "anim.kts"},   {9, "lesson.ips", "HOT", "lesson.ips"},
      {22, "chime.mid", "HOT", "chime.mid"}, {16, "", "CHKB", "DidorAridu B"},
      {7, "https://x.org/a.htm", "IPVB", "https://x.org/a.htm"},
  };
  // The rectangles are 14 high and 22 apart, so none overlaps the one before. With 23 cases the
  // last starts at 20 + 22 * 22 = 504.
  int y = 20;
  for (const auto& c : cases) {
    const int before = rows().ListCount();
    Draw(40, y, 30, 14, [&c](GetLink& g) {
      g.rbLinkType[c.kind]->setChecked(true);
      if (*c.typed) {
        if (!g.cbxSelect->isHidden())
          g.cbxSelect->setEditText(QString::fromUtf8(c.typed));
        else
          g.efLink->setText(QString::fromUtf8(c.typed));
      }
      g.pbOK_Action();
    });
    ASSERT_EQ(rows().ListCount(), before + 1) << c.kind;
    EXPECT_EQ(rows().Cell(before, 1), QLatin1String(c.type)) << c.kind;
    EXPECT_EQ(rows().Cell(before, 6), QString::fromUtf8(c.link)) << c.kind;
    // The kind is remembered after OK, and the next picker opens with it preselected.
    EXPECT_EQ(settings().HotLinkType, c.kind);
    y += 22;
  }
  // The answer field shows its answers over the drawn rectangle; the issue frame is placed.
  EXPECT_FALSE(p().txtAnswer[0]->isHidden());
  // The fields are handed out from index 0, so the first TXT record, kind 12, is found in the
  // first field.
  EXPECT_EQ(p().txtAnswer[0]->Tag, QStringLiteral("granite^Granite"));
  EXPECT_FALSE(p().Issues[0]->isHidden());
  // The in-place web box wrote its link file.
  EXPECT_EQ(ReadBookFile("p4https%3A--x.org-a.htm.ipw").left(4), QByteArray("IPW|"));
  // Saved and read back, every record is there.
  p().authoring().SwitchbtnProcess();
  const QByteArray saved = ReadBookFile("page4.dat");
  // One record for each case, plus the one the fixture put on the page.
  EXPECT_EQ(saved.count("\r\n"), int(std::size(cases)) + 1);
  EXPECT_TRUE(saved.contains("ISU|40|"));
  EXPECT_TRUE(saved.contains("|ISUNA||\r\n"));
}

TEST_F(Drawing, InPlaceLinkFilesAskBeforeReplacingAndStayInTheBookFolder) {
  Settings& s = settings();
  // The sizing mode decides what becomes of the drawn size. Mode 1 turns 333 x 251 into 320 x 240
  // here, and mode 0 further down keeps the 100 x 100 as given. The adjusted size must reach both
  // the link file and the row.
  s.IPSizingMode = 1;
  rows().AddRow({"2", "IPVB", "", "", "", "", "clip.mov", ""});
  s.HotLinkText = QStringLiteral("clip.mov");
  p().authoring().ProcessIPVBox(40, 120, 333, 251);
  EXPECT_EQ(ReadBookFile("clip.ipv"), QByteArray("IPV|40|120|320|240|clip.mov|"));
  EXPECT_EQ(rows().Row(1).mid(2, 4), (QStringList{"40", "120", "320", "240"}));
  EXPECT_TRUE(host.host.messages.isEmpty());

  // An existing file: Cancel keeps it, OK replaces it.
  host.host.msgBoxAnswers = {platform::Answer::Cancel};
  p().authoring().ProcessIPVBox(1, 2, 100, 100);
  EXPECT_EQ(ReadBookFile("clip.ipv"), QByteArray("IPV|40|120|320|240|clip.mov|"));
  // The flag is set even though the question was answered with Cancel, so it does not tell whether
  // the file was replaced.
  EXPECT_TRUE(s.IPVBoxChanged);
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_EQ(host.host.messages[0].caption, QStringLiteral("Overwrite file?"));
  EXPECT_TRUE(host.host.messages[0].text.endsWith("\nClick OK to overwrite the file or Cancel to abort."));
  host.host.msgBoxAnswers = {platform::Answer::Ok};
  s.IPSizingMode = 0;
  p().authoring().ProcessIPVBox(1, 2, 100, 100);
  // The sizing mode is 0 by now, so the new file has the position 1, 2 and the size exactly as
  // passed.
  EXPECT_EQ(ReadBookFile("clip.ipv"), QByteArray("IPV|1|2|100|100|clip.mov|"));

  // Read back by the reader's in-place readers: fields 2 to 5 and the target.
  const QStringList fields = QString::fromUtf8(ReadBookFile("clip.ipv")).split(QLatin1Char('|'));
  EXPECT_EQ(fields.mid(0, 6), (QStringList{"IPV", "1", "2", "100", "100", "clip.mov"}));

  host.host.messages.clear();
  s.HotLinkText = QStringLiteral("../outside.mov");
  p().authoring().ProcessIPVBox(1, 2, 3, 4);
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_TRUE(host.host.messages[0].text.startsWith(QStringLiteral("Could not write file: ")));
  // The page files lie in a folder below book.path(), so "../" would put the link file directly in
  // book.path(). That is the place to look for a stray one.
  EXPECT_FALSE(QFile::exists(book.path() + QStringLiteral("/outside.ipv")));
  EXPECT_EQ(list().windowTitle(), QStringLiteral("page4.dat"));
}

TEST_F(Drawing, ARedrawnRowTakesTheNewRectangleAndAKeptBoxFileKeepsTheOld) {
  Settings& s = settings();
  s.IPSizingMode = 2;  // a fixed 320 x 240 for video boxes
  rows().AddRow({"2", "IPVB", "40", "120", "320", "240", "clip.mov", ""});
  rows().AddRow({"3", "IPVB", "5", "6", "70", "80", "https://x.org/a.htm", ""});
  book.WriteBookFile(QStringLiteral("clip.ipv"), "IPV|40|120|320|240|clip.mov|");
  // Each case names the row to redraw, the answer to the overwrite question, and the state of row
  // and link file afterwards. All draw the same 80 x 30 rectangle at 100, 200, so differences come
  // from the row's kind and the answer.
  struct Row {
    const char* name;
    int row;
    platform::Answer overwrite;
    QStringList cells;   // cells 2 to 5 afterwards
    const char* file;    // the video box's link file afterwards
  } rows_[] = {
      {"a HOT row", 0, platform::Answer::Ok, {"100", "200", "80", "30"}, "IPV|40|120|320|240|clip.mov|"},
      {"a video box, overwritten", 1, platform::Answer::Ok, {"100", "200", "320", "240"},
       "IPV|100|200|320|240|clip.mov|"},
      {"a video box, kept", 1, platform::Answer::Cancel, {"40", "120", "320", "240"}, "IPV|100|200|320|240|clip.mov|"},
      {"a web box keeps the drawn size", 2, platform::Answer::Ok, {"100", "200", "80", "30"},
       "IPV|100|200|320|240|clip.mov|"},
  };
  for (const Row& r : rows_) {
    SCOPED_TRACE(r.name);
    // The video cases set clip.ipv again, so neither depends on what the case before it left on
    // disk.
    if (r.row == 1) book.WriteBookFile(QStringLiteral("clip.ipv"), r.overwrite == platform::Answer::Ok
                                                                      ? "IPV|40|120|320|240|clip.mov|"
                                                                      : "IPV|100|200|320|240|clip.mov|");
    // The overwritten case moves row 1 to 100, 200. Its position is put back before each case, so
    // that the kept case can show the old 40, 120 surviving.
    rows().SetCell(1, 2, QStringLiteral("40"));
    rows().SetCell(1, 3, QStringLiteral("120"));
    const int count = rows().ListCount();
    host.host.messages.clear();
    host.host.msgBoxAnswers = {r.overwrite};
    // A row number here makes the next drawn rectangle replace that row instead of adding one. The
    // old rectangle is handed over with it, in the four fields below.
    s.RedrawHotSpotRow = s.HotListSelectedRow = r.row;
    s.RedrawHotLeft = rows().Cell(r.row, 2).toInt();
    s.RedrawHotTop = rows().Cell(r.row, 3).toInt();
    s.RedrawHotWidth = rows().Cell(r.row, 4).toInt();
    s.RedrawHotHeight = rows().Cell(r.row, 5).toInt();
    bool picker = false;
    Draw(100, 200, 80, 30, [&picker](GetLink&) { picker = true; });
    // The row already has its link, so the picker must not come up. Its answer does nothing but
    // record that it was called.
    EXPECT_FALSE(picker);
    EXPECT_EQ(rows().ListCount(), count);
    EXPECT_EQ(rows().Row(r.row).mid(2, 4), r.cells);
    EXPECT_EQ(ReadBookFile("clip.ipv"), QByteArray(r.file));
    // The question appears just for the video box, whose link file exists. The web box writes a
    // file that is not there yet, and a HOT row has none.
    EXPECT_EQ(host.host.messages.size(), r.row == 1 ? 1 : 0);
    EXPECT_FALSE(s.IPVBoxChanged);
    // -2 stands for no row in both fields. If the redraw row stayed set, the next rectangle drawn
    // would change that row again instead of adding a hotspot.
    EXPECT_EQ(s.RedrawHotSpotRow, -2);
    EXPECT_EQ(s.HotListSelectedRow, -2);
    EXPECT_EQ(p().cursor().shape(), Qt::ArrowCursor);
  }
  // The web box wrote its own link file with the drawn rectangle; nothing else was written.
  EXPECT_TRUE(ReadBookFile("p4https%3A--x.org-a.htm.ipw").startsWith("IPW|100|200|80|30|"));
  EXPECT_EQ(ReadBookFile("page4.dat"), QByteArray("HOT|10|10|50|20|12.pag||\r\n"));
}

TEST_F(Drawing, AnswerFieldsTakeTheReferenceHeightWithinFivePixels) {
  Settings& s = settings();
  // With a reference of 30, answer fields drawn 25 or 35 high become 30, while 36 is six off and
  // stays. With no reference yet, the drawn 24 becomes the reference. A HOT or empty tag neither
  // uses nor changes it.
  const struct {
    int reference;
    const char* tag;  // the kind picked last
    int drawn, height, referenceAfter;
  } cases[] = {
      {0, "TXT", 24, 24, 24},  {30, "TXT", 25, 30, 30},  {30, "TXTB", 35, 30, 30}, {30, "QCM", 24, 24, 30},
      {30, "TXTC", 36, 36, 30}, {30, "HOT", 25, 25, 30}, {30, "", 25, 25, 30},      {0, "HOT", 25, 25, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.reference << " " << c.tag << " " << c.drawn);
    p().LastQCHeight = c.reference;
    // The height is settled before the picker is answered, so the tag left by the previous pick
    // decides whether the new rectangle counts as an answer field.
    s.HotLinkTypeTag = QString::fromLatin1(c.tag);
    s.HotLinkText.clear();
    s.DrawStartX = 40;
    s.DrawStartY = 50;
    s.DrawWidth = 60;
    s.DrawHeight = c.drawn;
    QString listed;
    // The height is read from inside the picker's answer. The row is already the last one listed
    // by then, and it may not outlast the picker if no link is given.
    p().authoring().AnswerLinkDialog = [&](GetLink&) { listed = rows().Cell(rows().ListCount() - 1, 5); };
    p().authoring().NewHotSpot();
    EXPECT_EQ(listed.toInt(), c.height);
    EXPECT_EQ(p().LastQCHeight, c.referenceAfter);
  }
}

TEST_F(Drawing, AWebBoxLinkTooLongForAFileNameSaysSoAndKeepsTheRow) {
  rows().AddRow({"2", "IPVB", "1", "2", "3", "4", "", ""});
  // The file name is built from the link, and 300 letters exceed the 255 that common file systems
  // allow for one name. The write therefore fails, and must leave neither a file nor a changed row
  // type.
  settings().HotLinkText = QStringLiteral("http://x.org/") + QString(300, QLatin1Char('a'));
  p().authoring().ProcessIPVBox(1, 2, 100, 100);
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_TRUE(host.host.messages[0].text.startsWith(QStringLiteral("Could not write file: ")));
  EXPECT_EQ(rows().Cell(1, 1), QStringLiteral("IPVB"));
  EXPECT_EQ(QDir(book.path()).entryList({QStringLiteral("*.ipw")}), QStringList());
}

TEST_F(Drawing, ANewAnswerFieldOrIssueFrameIsPlacedAtTheZoomAndScroll) {
  Settings& s = settings();
  s.ZoomFactor = 2;
  p().LeftOffset = 30;
  p().TopOffset = 64;
  p().PageOriginTop = WindowTop(p().Page);
  // A field that is not visible counts as free, so all are hidden first and placing starts from
  // index 0.
  for (EditFieldTag* f : p().txtAnswer) f->setVisible(false);
  for (CanvasTag* c : p().Issues) c->setVisible(false);
  const auto bounds = [](const QWidget* w) { return QRect(WindowLeft(w), WindowTop(w), w->width(), w->height()); };
  const auto place = [&](const char* tag) {
    // The row is added with its type empty and no link cell, as it is while the picker is open.
    // PlaceNewHotSpot completes it from the tag and the text.
    rows().AddRow({QString::number(rows().ListCount() + 1), QString(), "10", "20", "30", "15"});
    s.HotLinkTypeTag = QString::fromLatin1(tag);
    s.HotLinkText = QStringLiteral("ans");
    s.DrawStartX = 10;
    s.DrawStartY = 20;
    s.DrawWidth = 30;
    s.DrawHeight = 15;
    p().authoring().PlaceNewHotSpot();
  };
  place("TXT");
  // At zoom 2 the left edge is 10 * 2 + 30 = 50 and the top 20 * 2 + 64 - 2 = 102. The size 30 x
  // 15 doubles to 60 x 30 and gains 1 and 2 pixels for the field; the issue frame below gains 6
  // each way.
  EXPECT_EQ(bounds(p().txtAnswer[0]), QRect(20 + 30, 40 + 64 - 2, 61, 32));
  EXPECT_EQ(p().txtAnswer[0]->text(), QStringLiteral("ans"));
  place("ISU");
  EXPECT_EQ(bounds(p().Issues[0]), QRect(50, 102, 66, 36));
  // The page scrolled up by 120: the field follows it.
  SetWindowTop(p().Page, p().PageOriginTop - 120);
  // The first field is visible and so taken, which sends this one to index 1. Its top is 102 - 120
  // = -18, above the window, and must not be clamped.
  place("TXT");
  EXPECT_EQ(bounds(p().txtAnswer[1]), QRect(50, 102 - 120, 61, 32));
  // Every field in use: the row is completed, no field moves.
  QList<QRect> before;
  for (EditFieldTag* f : p().txtAnswer) {
    f->setVisible(true);
    before << bounds(f);
  }
  place("TXT");
  const int last = rows().ListCount() - 1;
  EXPECT_EQ(rows().Cell(last, 1), QStringLiteral("TXT"));
  EXPECT_EQ(rows().Cell(last, 6), QStringLiteral("ans"));
  for (int i = 0; i < int(p().txtAnswer.size()); ++i) EXPECT_EQ(bounds(p().txtAnswer[i]), before[i]) << i;
}

TEST_F(Drawing, TheHotListGoesBesideTheReaderAndTheRefreshFollowsTheMode) {
  Settings& s = settings();
  const int W = list().width();
  const int FW = list().frameGeometry().width();  // the frame stays on the screen too
  const int A = s.ScreenAvailWidth;
  // With the first edge the list fits beside the reader with 100 pixels to spare. With the second
  // it would run 50 past the available width, even without a gap.
  const int fits = A - W - 100, past = A - W + 50;  // right edges of the reader window
  const struct {
    int right;
    int savedLeft;
    const char* version;
    int left;  // 0: the reader's right edge plus the gap
    int gap;
  } cases[] = {
      {fits, 0, "Linux", 0, 10},  {fits, 0, "Win7", 0, 20},  {fits, 0, "Win8", 0, 20},
      {past, 0, "Linux", A - FW, 0},  // pulled back to end at the available width
      {fits, 50, "Linux", 0, 10},    // saved left of the reader, room on its right
      {past, 50, "Win7", 50, 0},     // no room: where it was saved
      {fits, fits + 30, "Linux", fits + 30, 0}, {fits, -5, "Linux", 0, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.right << " " << c.savedLeft << " " << c.version);
    p().authoring().SwitchbtnProcess();  // leave
    ASSERT_FALSE(s.AuthoringMode);
    EXPECT_EQ(p().tmrMacRefresh->Mode(), 0);
    EXPECT_FALSE(s.KeyPollingOff);
    p().setGeometry(c.right - 400, 40, 400, 500);
    // The move has to be processed before the position is read back. R is taken from the window
    // and not from c.right, since the window system may place it differently.
    App::DoEvents();
    const int R = p().x() + p().width();
    s.HotListWindowLeft = c.savedLeft;
    s.HotListWindowTop = 0;
    s.WindowsVersion = QString::fromLatin1(c.version);
    p().authoring().SwitchbtnProcess();  // enter
    ASSERT_TRUE(s.AuthoringMode);
    EXPECT_EQ(list().x(), c.left ? c.left : R + c.gap);
    // Without a saved position the list lines up with the top of the reader.
    if (c.savedLeft <= 0) EXPECT_EQ(list().y(), p().y());
    // The refresh timer runs in mode 2 during authoring and is back at 0 after leaving, as checked
    // above. Both directions are tested in every case.
    EXPECT_EQ(p().tmrMacRefresh->Mode(), 2);
    EXPECT_TRUE(s.KeyPollingOff);
  }
}

TEST_F(Drawing, EachPickerKindHasItsCaptionTagPromptAndInput) {
  enum Input { Field, Choice, None };
  const QString answers = QStringLiteral("Enter the correct answer(s), using ^ between possible correct answers.");
  const struct {
    const char* caption;
    const char* tag;
    const char* extension;
    QString prompt;
    // The place in this table is the kind number, the same index as in rbLinkType and HotLinkType.
    // Texts are compared letter for letter, so a changed caption or prompt must be changed here
    // too.
    Input input;
  } kinds[GetLink::kKinds] = {
      {"Manual", "", "", "Enter the manual link below.", Field},
      {"PAG Goto Page", ".pag", ".pag", "Enter the page number to jump to below.", Field},
      {"DEF Popup", ".def", ".def", "Type the term to link to below.", Choice},
      {"WEB Link", ".web", ".web", "Enter the URL below.", Field},
      {"AVI/WMV Video", "VID", ".avi", "Enter the video filename below.", Choice},
      {"IPV Inplace video", "IPV", ".ipv", "Enter the name of the IPV file below.", Choice},
      {"SWF Flash", "SWF", ".swf", "Enter the name of the SWF file below.", Choice},
      {"IPW Inplace Web", "IPW", ".ipw", "Enter the name of the IPW file below.", Choice},
      {"KTS Anim", "KTS", ".kts", "Enter the name of the KTS file below.", Choice},
      {"IPS Inplace Anim", "IPS", ".ips", "Enter the name of the IPS file below.", Choice},
      {"LAB Lab", "LAB", ".lab", "Enter the LAB file below.", Choice},
      {"QIZ Quiz", "QIZ", ".qiz", "Enter the name of hte QIZ or QZ2 file below.", Choice},
      {"DidorAriduA", "TXT", "TXT", answers, Field},
      {"DidorAriduB", "TXTB", "TXTB", answers, Field},
      {"DidorAriduC", "TXTC", "TXTC", answers, Field},
      {"CheckQCA", "CHK", "CHK", "Enter the result title for DidorAridu A questions.", Field},
      {"CheckQCB", "CHKB", "CHKB", "Enter the result title for DidorAridu B questions.", Field},
      {"CheckQCC", "CHKC", "CHKC", "Enter the result title for DidorAridu C questions.", Field},
      {"IssueAnswer", "ISU", "ISU", "An set of Issue response buttons will be placed in the specified location.", None},
      {"IssueSave", "SAV", "SAV", "This hotspot  will save Issue responses.", None},
      {"KeyTermsPage", "KEY", "KEY", "This page will be formatted as a key terms page.", None},
      {"WAV Audio", "WAV", ".wav", "Enter the name of the WAV file below.", Choice},
      {"MID MIDI Audio", "MID", ".mid", "Enter the name of the MID file below.", Choice},
  };
  GetLink g(p());
  g.Event_Open();
  for (int k = 0; k < GetLink::kKinds; ++k) {
    SCOPED_TRACE(k);
    // Checking the button is enough to update the tag, extension, prompt and input; no OK is
    // needed.
    g.rbLinkType[k]->setChecked(true);
    EXPECT_EQ(g.rbLinkType[k]->text(), QLatin1String(kinds[k].caption));
    EXPECT_EQ(settings().HotLinkTypeTag, QLatin1String(kinds[k].tag));
    EXPECT_EQ(g.LinkExtension, QLatin1String(kinds[k].extension));
    EXPECT_EQ(g.stPrompt->text(), kinds[k].prompt);
    EXPECT_EQ(!g.efLink->isHidden(), kinds[k].input == Field);
    EXPECT_EQ(!g.cbxSelect->isHidden(), kinds[k].input == Choice);
  }
  // Kinds 21 and 22 come after it but take their input from the list, so they leave the field's
  // text alone.
  EXPECT_EQ(g.efLink->text(), QStringLiteral("KEY"));  // kind 20 leaves its text in the hidden field

  // In-place video lists animation boxes too only when Flash is enabled.
  book.WriteBookFile(QStringLiteral("a.ipv"), "x");
  book.WriteBookFile(QStringLiteral("b.ips"), "x");
  for (bool flash : {false, true}) {
    settings().IPFlashEnabled = flash;
    // A new picker is opened for each setting, so its list is built with the flag as it stands and
    // holds nothing from the other turn.
    GetLink picker(p());
    picker.Event_Open();
    picker.rbLinkType[5]->setChecked(true);
    EXPECT_GE(picker.cbxSelect->findText(QStringLiteral("a.ipv")), 0) << flash;
    EXPECT_EQ(picker.cbxSelect->findText(QStringLiteral("b.ips")) >= 0, flash);
  }
}

TEST_F(Drawing, ThePickerPreselectsListsAndHandsBack) {
  // The names are out of order, one has its extension in capitals, and notes.txt is no video and
  // must not be listed.
  for (const char* f : {"b.mov", "a.avi", "c.wmv", "notes.txt", "D.AVI"}) book.WriteBookFile(QString::fromLatin1(f), "x");
  Settings& s = settings();
  s.HotLinkType = 0;
  {
    GetLink g(p());
    g.Event_Open();
    EXPECT_TRUE(g.rbLinkType[2]->isChecked());  // "Manual" is never preselected
    EXPECT_FALSE(g.cbxSelect->isHidden());
    EXPECT_EQ(s.HotLinkTypeTag, QStringLiteral(".def"));
    // Checking the kind a second time must rebuild the list, not append to it, or every file would
    // appear twice.
    g.rbLinkType[4]->setChecked(true);
    g.rbLinkType[4]->setChecked(false);
    g.rbLinkType[4]->setChecked(true);
    QStringList items;
    for (int i = 0; i < g.cbxSelect->count(); ++i) items << g.cbxSelect->itemText(i);
    // Files are grouped by extension, avi before wmv before mov, and sorted inside a group without
    // regard to case: "a.avi" comes before "D.AVI", which plain character order would reverse.
    EXPECT_EQ(items, (QStringList{"a.avi", "D.AVI", "c.wmv", "b.mov"}));
    EXPECT_EQ(g.stPrompt->text(), QStringLiteral("Enter the video filename below."));
    // Return in the list confirms; the keypad's Enter does not.
    g.cbxSelect->setEditText(QStringLiteral("c.wmv"));
    EXPECT_FALSE(g.cbxSelect_KeyDown(QString(QChar(3))));
    // Both key calls return false, so the dialog's result is what tells them apart: 0 while it is
    // still unanswered, Accepted after Return.
    EXPECT_EQ(g.result(), 0);
    EXPECT_FALSE(g.cbxSelect_KeyDown(QString(QChar(13))));
    EXPECT_EQ(s.HotLinkText, QStringLiteral("c.wmv"));
    EXPECT_EQ(g.result(), int(QDialog::Accepted));
  }
  // The kind chosen last is preselected with its own input.
  s.HotLinkType = 1;
  {
    GetLink g(p());
    g.Event_Open();
    EXPECT_FALSE(g.efLink->isHidden());
    EXPECT_TRUE(g.cbxSelect->isHidden());
    g.efLink->setText(QStringLiteral("12"));
    g.efLink_KeyDown(QString(QChar(13)));
    EXPECT_EQ(s.HotLinkText, QStringLiteral("12"));
  }
  // An in-place box opens the in-place kinds.
  s.ExistingHotLink = QStringLiteral("INPLACE|1|2|3|4|");
  {
    GetLink g(p());
    g.Event_Open();
    EXPECT_TRUE(g.cnLinkTypes->isHidden());
    EXPECT_FALSE(g.cnInPlace->isHidden());
    EXPECT_TRUE(g.rbIPSel[3]->isHidden());
    // The count matches the four video files written at the start of the test.
    EXPECT_EQ(g.cbxSelect->count(), 4);
    EXPECT_TRUE(s.HotLinkTypeTag.isEmpty());
    g.efLink->setText(QStringLiteral("kept"));
    // This choice swaps the list for the text field, but keeps what was typed there and the prompt
    // already shown.
    g.rbIPSel[2]->setChecked(true);
    EXPECT_TRUE(g.cbxSelect->isHidden());
    EXPECT_EQ(g.efLink->text(), QStringLiteral("kept"));
    EXPECT_EQ(g.stPrompt->text(), QStringLiteral("Enter the video filename below."));
    // The in-place choices leave the remembered kind alone, so it is still the 1 set for the block
    // before.
    EXPECT_EQ(s.HotLinkType, 1);
  }
}

}  // namespace
