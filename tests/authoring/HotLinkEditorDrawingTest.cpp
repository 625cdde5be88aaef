// A hotspot drawn on the page and given its link in the full hot-link editor: the
// hand-back becomes the hot list's row, the hot list's writer saves it into the page's
// hotspot file, and the reader's loader and link-text parser read back what a click runs.

#include <QApplication>
#include <QMouseEvent>

#include "AuthoringFixture.h"
#include "authoring/GetLink.h"
#include "authoring/GetLinkVLF.h"
#include "hotspots/HotSpotRecord.h"
#include "hotspots/LinkText.h"

namespace {

class EditorDrawing : public AuthoringFixture {
 protected:
  void SetUp() override {
    AuthoringFixture::SetUp();
    AuthoringOnPage("", true);
    // The picker must not open for a reader started by the authoring tool.
    p().authoring().AnswerLinkDialog = [](GetLink&) { ADD_FAILURE() << "the link-kind picker opened"; };
  }
  void TearDown() override {
    AnswerHotLinkEditor = nullptr;
    AuthoringFixture::TearDown();
  }
  void Send(QEvent::Type type, int x, int y, Qt::MouseButtons buttons) {
    const QPointF at(x, y);
    QMouseEvent e(type, at, p().Page->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, Qt::NoModifier);
    QApplication::sendEvent(p().Page, &e);
  }
  void Draw(int x, int y, int w, int h) {
    Send(QEvent::MouseButtonPress, x, y, Qt::LeftButton);
    Send(QEvent::MouseMove, x + w / 2, y + h / 2, Qt::LeftButton);
    p().authoring().tmrDrawHot_Action();
    Send(QEvent::MouseMove, x + w, y + h, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, x + w, y + h, Qt::NoButton);
  }
};

TEST_F(EditorDrawing, WhatTheEditorHandsBackIsSavedAndReadBackAsTheLinkAClickRuns) {
  struct Case {
    int kind;
    std::function<void(GetLinkVLF&)> fill;
    const char* stored;
    std::function<void(const QString&)> readBack;
  };
  const Case cases[] = {
      {1, [](GetLinkVLF& g) { g.efLinkGotPage->setText("12"); }, "12.pag",
       [](const QString& l) { EXPECT_EQ(hotspots::PageOfLink(l, 0, 0), 12); }},
      {3, [](GetLinkVLF& g) { g.efWebLink->setText("www.example.org/a"); }, "http://www.example.org/a.web",
       [](const QString& l) { EXPECT_TRUE(hotspots::IsWebAddress(hotspots::LinkTarget(l))); }},
      {21, [](GetLinkVLF& g) { g.cbxSelectWav->setEditText("theme.wav"); }, "theme.wav",
       [](const QString& l) { EXPECT_EQ(hotspots::TypeCode(l).toUpper(), "WAV"); }},
      {30, [](GetLinkVLF& g) { g.cbxSecondaryVLF->setEditText("Bio"); g.rbSVLPPOS[2]->setChecked(true); }, "Bio^RIGHT.vlp",
       [](const QString& l) {
         EXPECT_EQ(hotspots::ParseSecondBookLink(l).book, "Bio");
         EXPECT_EQ(hotspots::ParseSecondBookLink(l).position, "RIGHT");
       }},
      {32, [](GetLinkVLF& g) { g.efAutoPage->setText("12"); g.efAutoTime->setText("5"); }, "5-12.tmr",
       [](const QString& l) {
         ASSERT_TRUE(hotspots::ParseTimedLink(l));
         EXPECT_EQ(hotspots::ParseTimedLink(l)->page, 12);
       }},
      {27, [](GetLinkVLF& g) { g.efMsg->setText("Look closely"); }, "Look closely.msg",
       [](const QString& l) { EXPECT_EQ(hotspots::LinkTarget(l), "Look closely"); }},
  };
  int row = 0;
  for (const Case& c : cases) {
    AnswerHotLinkEditor = [&c](GetLinkVLF& g) {
      g.SelectKind(c.kind);
      c.fill(g);
      g.cbxStamp->setEditText("star.png");
      g.pbOK->click();
    };
    Draw(100, 40 + 40 * row, 80, 30);
    ++row;
  }
  // Cancelled: no row is added.
  AnswerHotLinkEditor = [](GetLinkVLF& g) { g.pbCancel->click(); };
  Draw(300, 300, 40, 40);
  ASSERT_EQ(list().lbHot->ListCount(), int(std::size(cases)));
  // A page at the hotspot limit beeps instead of opening the editor.
  const int count = settings().HotSpotCount;
  settings().HotSpotCount = settings().MaxHotSpotIndex;
  AnswerHotLinkEditor = [](GetLinkVLF&) { ADD_FAILURE() << "the editor opened at the limit"; };
  Draw(300, 300, 40, 40);
  EXPECT_EQ(host.host.beepCount, 1);
  ASSERT_EQ(list().lbHot->ListCount(), int(std::size(cases)));
  settings().HotSpotCount = count;

  p().authoring().SwitchbtnProcess();  // leaving saves the page's hotspot file
  const QList<hotspots::HotSpotRecord> records = hotspots::ParseRecords(QString::fromUtf8(ReadBookFile("page4.dat")).trimmed());
  ASSERT_EQ(records.size(), int(std::size(cases)));
  for (int i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].Type, "HOT");
    EXPECT_EQ(records[i].Link, cases[i].stored);
    EXPECT_EQ(records[i].Stamp, "star.png");
    cases[i].readBack(records[i].Link);
    // Read back as a reader loads the page.
    EXPECT_EQ(p().HotSpot[i]->Tag, cases[i].stored);
  }
}


TEST_F(EditorDrawing, AStampedHotspotIsSavedWithThePicturesSizeOnceOnRelease) {
  QImage star(24, 18, QImage::Format_ARGB32);
  star.fill(Qt::yellow);
  ASSERT_TRUE(star.save(BookPath(QStringLiteral("star.png")), "PNG"));
  AnswerHotLinkEditor = [](GetLinkVLF& g) {
    g.SelectKind(1);
    g.efLinkGotPage->setText("12");
    g.cbxStamp->setEditText("star.png");
    g.pbOK->click();
  };
  Draw(100, 40, 80, 30);
  // The release saved the page's file, the stamp's row taking the picture's size.
  const QList<hotspots::HotSpotRecord> records =
      hotspots::ParseRecords(QString::fromUtf8(ReadBookFile("page4.dat")).trimmed());
  ASSERT_EQ(records.size(), 1);
  EXPECT_EQ(records[0].Stamp, "star.png");
  EXPECT_EQ(records[0].Width, "24");
  EXPECT_EQ(records[0].Height, "18");
  EXPECT_TRUE(p().CurStampFile.isEmpty());
  EXPECT_TRUE(settings().AuthoringMode);
  // A later release saves nothing more.
  book.WriteBookFile(QStringLiteral("page4.dat"), "changed");
  p().authoring().tmrDrawHot_Action();
  EXPECT_EQ(ReadBookFile("page4.dat"), QByteArray("changed"));
}

}  // namespace
