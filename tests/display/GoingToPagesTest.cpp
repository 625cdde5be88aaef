// Turning, typing and jumping to pages, the page field's keys, going back, the opening
// page, and the scroll bars moving the page.

#include <gtest/gtest.h>

#include "media/MediaWindows.h"
#include "authoring/AuthoringMode.h"
#include "authoring/HotList.h"

#include "DisplayFixture.h"
#include "study/StudyAids.h"
#include "menus/MyMenuBar.h"

namespace {

class GoingToPages : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    WritePages(8);
    p().FMPages = 2;
    p().CurPage = 4;
  }
  void Enter(const QString& text) {
    p().efPage->setText(text);
    d().GoToPage();
  }
};

TEST_F(GoingToPages, APageFieldEntryRemembersWhereTheReaderStood) {
  p().btnGoBack->setVisible(false);
  Enter(QStringLiteral("3"));  // printed page 3
  EXPECT_EQ(p().CurPage, 5);
  EXPECT_EQ(p().JumpBackPage, 4);
  EXPECT_FALSE(p().btnGoBack->isHidden());

  // Text that names no page moves nothing, but the jump back is remembered all the same.
  p().btnGoBack->setVisible(false);
  Enter(QStringLiteral("abc"));
  EXPECT_EQ(p().CurPage, 5);
  EXPECT_EQ(p().JumpBackPage, 5);
  EXPECT_FALSE(p().btnGoBack->isHidden());

  // A sign in front beeps and changes nothing else.
  p().btnGoBack->setVisible(false);
  p().CurPage = 6;
  Enter(QStringLiteral("-1"));
  EXPECT_EQ(host.host.beepCount, 1);
  EXPECT_EQ(p().JumpBackPage, 6);
  EXPECT_TRUE(p().btnGoBack->isHidden());

  // A caller that moved the page first hands over where it came from, once.
  p().OldPageNum = 57;
  Enter(QStringLiteral("ii"));
  EXPECT_EQ(p().CurPage, 2);
  EXPECT_EQ(p().JumpBackPage, 57);
  EXPECT_EQ(p().OldPageNum, 0);

  // An empty field does nothing; in authoring mode the list is saved first anyway.
  settings().AuthoringMode = true;
  p().JumpBackPage = 0;
  p().authoring().HotListWindow().lbHot->AddRow({"1", "KEY", "0", "0", "9", "9", "", ""});
  Enter(QStringLiteral("  "));
  EXPECT_EQ(p().JumpBackPage, 0);
  QFile saved(BookPath(QStringLiteral("page%1.dat").arg(p().CurPage)));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), QByteArray("KEY|0|0|9|9|||\r\n"));
}

TEST_F(GoingToPages, TheTurningButtonsStopAtTheEndsAndGoingBackKeepsWithinTheBook) {
  p().CurPage = 8;
  d().GoToNextPage();
  EXPECT_EQ(p().CurPage, 8);
  p().CurPage = 1;
  d().GoToPrevPage();
  EXPECT_EQ(p().CurPage, 1);
  p().CurPage = 0;
  d().GoToPrevPage();
  EXPECT_EQ(p().CurPage, 1);
  d().GoToNextPage();
  EXPECT_EQ(p().CurPage, 2);
  EXPECT_EQ(p().media().StopSoundVideoCount(), 4);

  p().JumpBackPage = 250;
  d().btnGoBack_MouseDown(0, 0);
  EXPECT_EQ(p().CurPage, 8);
  p().JumpBackPage = 0;
  p().CurPage = 3;
  d().btnGoBack_MouseDown(0, 0);
  EXPECT_EQ(p().CurPage, 3);
  EXPECT_EQ(p().media().StopSoundVideoCount(), 6);  // media stops even with nowhere to go
  EXPECT_EQ(p().cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(GoingToPages, ThePageFieldTakesOnlyTheKeysOfAPageLabel) {
  p().OrientationPageStart = 0;
  const QString enter(QChar(13));
  EXPECT_TRUE(d().efPage_KeyDown(QStringLiteral("O")));  // the book has no orientation pages
  EXPECT_TRUE(d().efPage_KeyDown(QStringLiteral("o")));
  EXPECT_FALSE(d().efPage_KeyDown(QStringLiteral("7")));
  EXPECT_FALSE(d().efPage_KeyDown(QStringLiteral("-")));
  EXPECT_TRUE(d().efPage_KeyDown(QStringLiteral(".")));
  EXPECT_TRUE(d().efPage_KeyDown(QStringLiteral("*")));
  EXPECT_EQ(settings().FocusedFieldCode, 99);
  p().efPage->clear();
  EXPECT_FALSE(d().efPage_KeyDown(enter));  // an empty field lets Return through
  EXPECT_EQ(p().CurPage, 4);
  p().efPage->setText(QStringLiteral("5"));
  EXPECT_TRUE(d().efPage_KeyDown(enter));
  EXPECT_EQ(p().CurPage, 7);
  p().OrientationPageStart = 3;
  EXPECT_FALSE(d().efPage_KeyDown(QStringLiteral("O")));
}

TEST_F(GoingToPages, TheBookOpensAtItsBookmarkOrItsOpenToPageWithinTheBook) {
  Settings& s = settings();
  p().FMPages = 12;
  p().LastPage = 100;
  const struct {
    const char* name;
    bool bookmarks;
    int bookmark;
    int openTo;
    bool openToSet;
    int page;
  } cases[] = {
      {"bookmark within the book", true, 80, 3, false, 80},
      {"bookmark past the end: the open-to page as stored", true, 180, 3, false, 3},
      {"bookmark and open-to page past the end: the last page", true, 180, 500, false, 100},
      {"bookmark past the end, open-to page 0: the first page", true, 180, 0, false, 1},
      {"no bookmark", true, 0, 3, false, 15},
      {"bookmarks off, printed open-to page", false, 80, 3, false, 15},
      {"roman open-to page", false, 0, 3, true, 3},
      {"open-to page past the end", false, 0, 500, false, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.AllowBookmarks = c.bookmarks;
    // The bookmark as the last run left it.
    const std::optional<platform::FolderItem> mark = StudyAids::BookmarkFile();
    ASSERT_TRUE(mark.has_value());
    if (c.bookmark > 0)
      ASSERT_TRUE(mark->WriteAllAtomic(QByteArray::number(c.bookmark) + '\n'));
    else
      mark->Delete();
    s.OpenToPage = c.openTo;
    s.OpenToPageSet = c.openToSet;
    p().FirstPageLoaded = false;
    p().btnGoBack->setVisible(true);
    d().GoOpenToPage();
    EXPECT_EQ(p().CurPage, c.page);
    EXPECT_TRUE(p().FirstPageLoaded);
    EXPECT_EQ(p().ppMenu->Value(), 1);
    EXPECT_TRUE(p().btnGoBack->isHidden());
    EXPECT_TRUE(p().PollTimer->Enabled());
    EXPECT_EQ(p().PollTimer->Mode(), 2);
  }
  for (CanvasTag* issue : p().Issues) EXPECT_EQ(WindowTop(issue), -800);
}

TEST_F(GoingToPages, TheScrollBarsMoveThePageUnlessALoadIsUnderWay) {
  p().PageOriginTop = 24;
  settings().MarginFix = 7;
  p().Cover->resize(600, 5000);  // the window is not taller than the cover: MarginFix applies
  p().vScroll->setMaximum(1000);
  settings().DefinitionTerm = QStringLiteral("term");
  // The page frame, around the page as a page load leaves it, goes with the page.
  SetWindowBounds(p().recBorder, WindowLeft(p().Page) - 1, WindowTop(p().Page) - 1, p().Page->width() + 2,
                  p().Page->height() + 2);
  p().vScroll->setValue(200);
  EXPECT_EQ(WindowTop(p().Page), 24 + 7 - 200);
  EXPECT_TRUE(settings().DefinitionTerm.isEmpty());
  EXPECT_TRUE(p().hScroll->isHidden());

  p().Cover->resize(600, 10);
  p().vScroll->setValue(400);
  EXPECT_EQ(WindowTop(p().Page), 24 - 400);

  p().hScroll->setMaximum(500);
  p().LeftOffset = 33;
  p().hScroll->setValue(120);
  EXPECT_EQ(WindowLeft(p().Page), -120);
  EXPECT_EQ(WindowLeft(p().recBorder), WindowLeft(p().Page) - 1);
  EXPECT_EQ(WindowTop(p().recBorder), WindowTop(p().Page) - 1);
  EXPECT_EQ(p().recBorder->size(), p().Page->size() + QSize(2, 2));

  // During a load neither bar moves the page.
  p().VscrollManualFlag = true;
  p().vScroll->setValue(0);
  p().hScroll->setValue(10);
  EXPECT_EQ(WindowTop(p().Page), 24 - 400);
  EXPECT_EQ(WindowLeft(p().Page), -120);
  p().VscrollManualFlag = false;
}

}  // namespace
