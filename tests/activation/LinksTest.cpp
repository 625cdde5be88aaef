// Page jumps, definitions, web links and the local HTML pages they lead to.

#include <gtest/gtest.h>

#include "study/Defbox.h"
#include "ActivationFixture.h"
#include "quizzes/LocalHtmlPages.h"
#include "quizzes/QuizLaunchers.h"
#include "display/PageDisplay.h"
#include "web/WebEdition.h"

namespace {

class Links : public ActivationFixture {
 public:
  void WritePages(int count) {
    for (int n = 1; n <= count; ++n) WriteBookFile(QStringLiteral("page%1.pag").arg(n), Png(QSize(300, 400)));
    p().LastPage = count;
  }
  FlashRolvy& Player() { return p().media().FlashRolvyWindow(); }
};

TEST_F(Links, PageJumpsStayWithinTheBook) {
  WritePages(20);
  p().FMPages = 2;
  p().OrientationPageStart = 3;
  p().CurPage = 4;
  p().btnGoBack->setVisible(false);
  Click(QStringLiteral("ii.pag"));
  EXPECT_EQ(p().CurPage, 2);
  EXPECT_EQ(p().JumpBackPage, 4);
  EXPECT_FALSE(p().btnGoBack->isHidden());
  EXPECT_FALSE(settings().PageJumpBusy);

  Click(QStringLiteral("999.pag"));  // past the last page: the last page
  EXPECT_EQ(p().CurPage, 20);
  Click(QStringLiteral("o1.pag"));
  EXPECT_EQ(p().CurPage, 5);

  // Below the first page nothing is loaded, and the page shown stays the current one.
  p().FMPages = 0;
  Click(QStringLiteral("abc.pag"));
  EXPECT_EQ(p().CurPage, 5);
  EXPECT_EQ(p().JumpBackPage, 5);
  EXPECT_TRUE(Texts().isEmpty());
}

TEST_F(Links, DefinitionsShowTheFirstMatchAndAreSpokenWhenConfigured) {
  p().lbDefs->AddRow(QStringList{QStringLiteral("CELL"), QStringLiteral("first")});
  p().lbDefs->AddRow(QStringList{QStringLiteral("cell"), QStringLiteral("second")});
  Click(QStringLiteral("Cell.def"));
  ASSERT_NE(OpenDefbox(), nullptr);
  EXPECT_EQ(OpenDefbox()->Term->text(), QStringLiteral("Cell"));
  EXPECT_EQ(OpenDefbox()->Def->text(), QStringLiteral("first"));
  EXPECT_TRUE(Texts().isEmpty());
  EXPECT_TRUE(fakemedia::log().said.isEmpty());
  CloseDefbox();

  // A term the list lacks: no pop-up, but spoken (speech in progress silenced first).
  settings().SpeakDefs = true;
  Click(QStringLiteral("Mitosis.def"));
  EXPECT_EQ(OpenDefbox(), nullptr);
  EXPECT_TRUE(Texts().isEmpty());
  EXPECT_EQ(fakemedia::log().said, QStringList{QStringLiteral("Mitosis")});
  EXPECT_GE(fakemedia::log().silenced, 1);
  EXPECT_TRUE(settings().IsSpeaking);
  EXPECT_EQ(Activities(), (QStringList{QStringLiteral("Cell|"), QStringLiteral("Mitosis|")}));

  // Elsewhere than on the systems that speak terms, speech is only silenced.
  fakemedia::log().said.clear();
  const int silenced = fakemedia::log().silenced;
  settings().WindowsVersion = QStringLiteral("Unknown");
  Click(QStringLiteral("Mitosis.def"));
  EXPECT_TRUE(fakemedia::log().said.isEmpty());
  EXPECT_EQ(fakemedia::log().silenced, silenced + 1);
}

TEST_F(Links, WebLinksOpenAddressesOrTheBooksOwnFiles) {
  Click(QStringLiteral("HTTP://Example.org/A.web"));
  EXPECT_EQ(h().openedUrls.value(0), QUrl(QStringLiteral("http://Example.org/A")));
  EXPECT_EQ(Activities().value(0), QStringLiteral("HTTP://Example.org/A|"));

  // A local target, with either separator, opens the book's file in the browser.
  QDir(dir.path()).mkpath(QStringLiteral("Book/sub"));
  WriteBookFile(QStringLiteral("sub/a.htm"));
  WriteBookFile(QStringLiteral("files.htm"));
  h().openedUrls.clear();
  Click(QStringLiteral("sub\\a.htm.web"));
  Click(QStringLiteral("sub//a.htm.web"));
  Click(QStringLiteral("files.htm.web"));
  const QUrl a = QUrl::fromLocalFile(BookPath(QStringLiteral("sub/a.htm")));
  EXPECT_EQ(h().openedUrls, (QList<QUrl>{a, a, QUrl::fromLocalFile(BookPath(QStringLiteral("files.htm")))}));
  // The activity names a local page with ":" between its folders.
  EXPECT_EQ(Activities().mid(1), (QStringList{QStringLiteral("sub:a.htm|"), QStringLiteral("sub:a.htm|"),
                                              QStringLiteral("files.htm|")}));

  // An address the desktop would run is not handed to it.
  WriteBookFile(QStringLiteral("tool.sh"), "#!/bin/sh\n");
  QFile::setPermissions(BookPath(QStringLiteral("tool.sh")), QFile::ReadOwner | QFile::ExeOwner);
  h().openedUrls.clear();
  Click(QStringLiteral("file://") + BookPath(QStringLiteral("tool.sh")) + QStringLiteral(".web"));
  EXPECT_TRUE(h().openedUrls.isEmpty());
  EXPECT_EQ(Texts().size(), 1);
}

TEST_F(Links, BookPagesOpenInTheWebViewOrTheBrowserForAVideoSite) {
  p().resize(1000, 700);
  Click(QStringLiteral("missing.htm"));
  const WebEdition::MyHTMLRequest& r = p().web().lastMyHTML;
  EXPECT_EQ(QSize(r.Width, r.Height), QSize(800, 600));
  EXPECT_EQ(r.Left, ReaderLeft() + (p().display().WindowWidth() - 800) / 2);
  EXPECT_EQ(r.Top, WindowTop(p().buttonbar) + p().buttonbar->height() + 100);
  EXPECT_EQ(r.Title, QStringLiteral("BK1"));
  EXPECT_TRUE(r.source.isEmpty());
  EXPECT_EQ(r.baseFolder, platform::TemporaryFolder());

  WriteBookFile(QStringLiteral("tube.htm"), "<iframe src=\"https://WWW.YouTube.com/embed/1\"></iframe>");
  Click(QStringLiteral("tube.htm"));
  EXPECT_EQ(h().openedUrls, QList<QUrl>{QUrl::fromLocalFile(BookPath(QStringLiteral("tube.htm")))});
  EXPECT_EQ(p().web().myHTMLShown, 1);
}

TEST_F(Links, LocalQuizPagesGoToTheirBuilders) {
  WriteBookFile(QStringLiteral("Lab1.htm"));
  WriteBookFile(QStringLiteral("Lab1-StartMe.htm"));
  // The program's support folder, which the prepared quiz page goes into.
  QDir(settings().ProgramFolder.Path()).mkpath(QStringLiteral("pbrowser"));
  settings().SaveResultsAsHTML = true;
  Click(QStringLiteral("Lab1-StartMe.htm.web"));
  settings().SaveResultsAsHTML = false;
  Click(QStringLiteral("VLP_640x480_S.htm.web"));
  // The quiz page prepared into the support folder is opened; the sized test page plays
  // in the activity player.
  EXPECT_TRUE(Texts().isEmpty());
  ASSERT_EQ(h().openedUrls.size(), 1);
  EXPECT_EQ(h().openedUrls[0], QUrl::fromLocalFile(LocateSupportFolder().Child(QStringLiteral("Lab1.htm")).AbsolutePath()));
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].file, QStringLiteral("VLP_640x480_S.htm"));
  EXPECT_TRUE(p().media().FlashRolvyExists());
}

TEST_F(Links, SizedPagesFitThePlayerWindowToTheReaderAndTheScreen) {
  p().resize(900, 700);
  WriteBookFile(QStringLiteral("VLP_640x480.htm"));
  Click(QStringLiteral("VLP_640x480.htm.web"));
  FlashRolvy& w = Player();
  EXPECT_EQ(w.HTMLV->size(), QSize(640, 480));
  EXPECT_EQ(QSize(w.Width(), w.Height()), QSize(641, 481));
  EXPECT_EQ(w.Top(), ReaderTop());
  EXPECT_TRUE(w.vscroll->isHidden());
  EXPECT_TRUE(w.isVisible());
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].file, QStringLiteral("VLP_640x480.htm"));

  settings().CenterDialogBoxes = true;
  Click(QStringLiteral("VLP_640x480.htm.web"));
  EXPECT_EQ(w.Top(), ReaderTop() + (p().display().WindowHeight() - 481) / 2);
  settings().CenterDialogBoxes = false;

  // A screen 400 high: the window runs from 20 to the bottom, with its scroll bar.
  h().setScreenGeometry(QRect(0, 0, 1280, 400), QRect(0, 0, 1280, 400));
  settings().ScreenAvailHeight = 400;
  Click(QStringLiteral("VLP_640x480.htm.web"));
  EXPECT_FALSE(w.vscroll->isHidden());
  EXPECT_EQ(w.Top(), 20);
  EXPECT_EQ(w.Height(), 380);
  EXPECT_EQ(w.Width(), 662);
  EXPECT_EQ(w.vscroll->maximum(), 98);
  EXPECT_EQ(w.vscroll->value(), 98);
  EXPECT_EQ(w.HTMLV->y(), -98);

  // A name without a usable size keeps the viewer as it was.
  WriteBookFile(QStringLiteral("VLP_0x480.htm"));
  h().setScreenGeometry(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 1024));
  settings().ScreenAvailHeight = 1024;
  Click(QStringLiteral("VLP_0x480.htm.web"));
  EXPECT_EQ(w.HTMLV->size(), QSize(640, 480));
  EXPECT_EQ(w.Width(), 641);
}

TEST_F(Links, OnAScreen800WideTheTooTallWindowTakesItsWholeWidth) {
  p().LastScreenResHorizontal = 800;
  h().setScreenGeometry(QRect(0, 0, 800, 400), QRect(0, 0, 800, 400));
  settings().ScreenAvailHeight = 400;
  WriteBookFile(QStringLiteral("VLP_640x480.htm"));
  WriteBookFile(QStringLiteral("lVLP_640x480.htm"));
  Click(QStringLiteral("VLP_640x480.htm.web"));
  FlashRolvy& w = Player();
  EXPECT_EQ(w.Width(), 800);
  EXPECT_EQ(w.vscroll->x(), 779);
  EXPECT_EQ(w.HTMLV->width(), 779);
  EXPECT_EQ(h().quitCount, 0);

  // A name beginning with "l" keeps the width grown by the scroll bar.
  w.HTMLV->resize(640, 480);
  Click(QStringLiteral("lVLP_640x480.htm.web"));
  EXPECT_EQ(w.Width(), 662);
}

}  // namespace
