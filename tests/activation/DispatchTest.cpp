// The click dispatch: one release per type code and what it led to, the gates that make a
// release do nothing, the guard against a second launch of the same link, and the common
// end that every launch passes through.

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>

#include "study/Defbox.h"
#include "ActivationFixture.h"
#include "tracking/ActivityStatements.h"
#include "BookFixture.h"
#include "app/BuiltInKeys.h"
#include "app/CipherTable.h"
#include "app/ScrambledText.h"
#include "platform/Base64Forms.h"
#include "web/WebEdition.h"

namespace {

// Keeps a book folder stocked with the files its links name, so that a row's outcome comes from
// the dispatch and not from an absent file. What is left out counts too: there is no anim.swf, so
// anim.kts ends at the outside program.
class Dispatch : public ActivationFixture {
 public:
  void SetUp() override {
    ActivationFixture::SetUp();
    // The cipher is bound before the two quiz banks below are encoded. A fatal failure here ends
    // SetUp, and Google Test then skips the test body.
    ASSERT_TRUE(BookFixture::BindCipher());
    Settings& s = settings();
    s.WRF_URL = QStringLiteral("https://ref.example.org/wiki/");
    // Spelled with a capital while the link says osmosis.def, so finding this definition also
    // shows that the lookup ignores case.
    p().lbDefs->AddRow(QStringList{QStringLiteral("Osmosis"), QStringLiteral("Water through a membrane.")});
    WriteBookFile(QStringLiteral("page.htm"), "<p>hello</p>");
    WriteBookFile(QStringLiteral("act.swf"));
    WriteBookFile(QStringLiteral("lab1.lab"));
    WriteBookFile(QStringLiteral("box.ipv"), "IPV|10|10|100|80|clip.mp4|\n");
    WriteBookFile(QStringLiteral("clip.mp4"));
    // The definition names lesson.kts, but only lesson.swf is written; the row for lesson.ips
    // expects the .swf to be loaded in its place.
    WriteBookFile(QStringLiteral("lesson.ips"), "IPS|10|10|100|80|lesson.kts|\n");
    WriteBookFile(QStringLiteral("lesson.swf"));
    WriteBookFile(QStringLiteral("web1.ipw"), "IPW|10|10|100|80|page.htm|\n");
    QByteArray scrambled;
    ASSERT_TRUE(EncodeScrambledText("|SA|Q1|A1|", 3, &scrambled));
    WriteBookFile(QStringLiteral("u1.qiz"), scrambled);
    // Unlike the scrambled .qiz bank, a .tst bank is encrypted with the quiz password and then
    // Base64-encoded. The row checks that the plain text comes back.
    WriteBookFile(QStringLiteral("u1.tst"), platform::EncodeBase64Line(Encrypt("|MC|Q1|A1|", keys::QuizDataPassword())));
    WriteBookFile(QStringLiteral("ding.wav"));
    WriteBookFile(QStringLiteral("song.mp3"));
    WriteBookFile(QStringLiteral("tune.mid"));
    WriteBookFile(QStringLiteral("notes.txt"), "notes");
    WriteBookFile(QStringLiteral("pic.png"), Png(QSize(40, 30)));
    for (int n = 1; n <= 3; ++n) WriteBookFile(QStringLiteral("page%1.pag").arg(n), Png(QSize(300, 400)));
    p().LastPage = 3;
    // Vol2 lies beside the Book folder, not in it, because a .vlp link names a sibling of the open
    // book.
    QDir(dir.path()).mkpath(QStringLiteral("Vol2"));
    QDir(dir.path()).mkpath(QStringLiteral("copies"));
    h().folderAnswers << dir.path() + QStringLiteral("/copies");
  }

  // Accepts the text as either a message or a recorded modal window, so it does not tell which of
  // the two appeared.
  bool Shown(const QString& text) const { return Texts().contains(text) || windows.contains(text); }
  // Compares whole log entries: "osmosis" matches the entry "osmosis|" but not "osmosis.def|".
  bool Reported(const QString& name) const { return Activities().contains(name + QLatin1Char('|')); }
};

// The rows run in order in one fixture, so whatever the loop does not reset carries over from row
// to row. A new type code needs a row here and a higher count in the next test.
TEST_F(Dispatch, EveryTypeCodeRunsItsBranchAndEndsInTheCommonEnd) {
  struct Row {
    const char* link;
    // An ASSERT inside a check returns from that lambda only; the common-end checks and the later
    // rows still run.
    std::function<void(Dispatch&)> check;
  };
  const QString book = dir.path() + QStringLiteral("/Book/");
  const Row rows[] = {
      {"osmosis.def",
       [](Dispatch& t) {
         ASSERT_NE(OpenDefbox(), nullptr);
         EXPECT_EQ(OpenDefbox()->Term->text(), QStringLiteral("osmosis"));
         EXPECT_EQ(OpenDefbox()->Def->text(), QStringLiteral("Water through a membrane."));
         // The box is closed within the row, since the loop does not close it and it would stay
         // open under the rows that follow.
         CloseDefbox();
         EXPECT_TRUE(t.Reported(QStringLiteral("osmosis")));
       }},
      {"page.htm", [](Dispatch& t) { EXPECT_EQ(t.p().web().lastMyHTML.source, QStringLiteral("<p>hello</p>")); }},
      {"http://example.org/x.web",
       [](Dispatch& t) { EXPECT_EQ(t.h().openedUrls.value(0), QUrl(QStringLiteral("http://example.org/x"))); }},
      {"cell.wrf",
       [](Dispatch& t) {
         EXPECT_EQ(t.h().openedUrls.value(0), QUrl(QStringLiteral("https://ref.example.org/wiki/cell")));
       }},
      {"Read chapter 2 first.msg",
       [](Dispatch& t) {
         ASSERT_EQ(t.h().messages.size(), 1);
         EXPECT_EQ(t.h().messages[0].text, QStringLiteral("Read chapter 2 first"));
         EXPECT_EQ(t.h().messages[0].caption, QStringLiteral("BK1"));
         EXPECT_EQ(t.h().messages[0].icon, platform::Icon::Note);
         EXPECT_TRUE(t.Activities().isEmpty());
       }},
      {"act.swf",
       [](Dispatch& t) {
         ASSERT_EQ(t.loads.size(), 1u);
         // A .swf link plays in the separate player window's viewer, while the .ips row further
         // down must load into IP_FlashWin.
         EXPECT_EQ(t.loads[0].viewer, QStringLiteral("HTMLV"));
         EXPECT_EQ(t.loads[0].file, QStringLiteral("act.swf"));
         EXPECT_TRUE(t.p().media().FlashRolvyWindow().isVisible());
         EXPECT_EQ(settings().FlashWindowTitle, QStringLiteral("VelmoraPublish"));
       }},
      {"anim.kts",
       [book](Dispatch& t) {
         ASSERT_EQ(t.h().startedPrograms.size(), 1);
         EXPECT_EQ(t.h().startedPrograms[0].program, book + QStringLiteral("MacXRolvy"));
         EXPECT_EQ(t.h().startedPrograms[0].arguments, QStringList{QStringLiteral("anim.kts")});
         EXPECT_EQ(t.h().clipboard, QStringLiteral("anim.kts"));
         EXPECT_TRUE(t.p().ClipTimer->IsRunning());
       }},
      {"lab1.lab",
       [book](Dispatch& t) {
         ASSERT_EQ(t.h().startedPrograms.size(), 1);
         EXPECT_EQ(t.h().startedPrograms[0].program, book + QStringLiteral("MacFerlow"));
         EXPECT_EQ(t.h().startedPrograms[0].arguments, QStringList{QStringLiteral("lab1.lab")});
         EXPECT_TRUE(t.p().ClipTimer->IsRunning());
         EXPECT_TRUE(t.Activities().isEmpty());
       }},
      {"box.ipv",
       [book](Dispatch& t) {
         // The path comes from the last field of box.ipv, joined to the book folder. The bare
         // clip.mp4 link in the next row opens a modal video window instead.
         EXPECT_EQ(t.movie, book + QStringLiteral("clip.mp4"));
         EXPECT_EQ(t.plays, 1);
         EXPECT_FALSE(t.p().mp->isHidden());
       }},
      {"clip.mp4", [](Dispatch& t) { EXPECT_TRUE(t.Shown(QStringLiteral("Video window: clip.mp4"))); }},
      {"lesson.ips",
       [](Dispatch& t) {
         ASSERT_EQ(t.loads.size(), 1u);
         EXPECT_EQ(t.loads[0].viewer, QStringLiteral("IP_FlashWin"));
         EXPECT_EQ(t.loads[0].file, QStringLiteral("lesson.swf"));
         EXPECT_TRUE(t.p().CheckExitTimer->IsRunning());
       }},
      {"web1.ipw",
       [](Dispatch& t) {
         EXPECT_FALSE(t.p().cnFlashWin->isHidden());
         EXPECT_FALSE(t.p().IP_FlashWin->isHidden());
         EXPECT_TRUE(t.p().RunningIPSAnim);
         // The address ties the viewer to this row: it must be the page named in web1.ipw,
         // whatever an earlier row loaded there.
         EXPECT_EQ(t.p().IP_FlashWin->LastUrl(), QUrl::fromLocalFile(t.BookPath(QStringLiteral("page.htm"))));
       }},
      {"3.pag",
       [](Dispatch& t) {
         EXPECT_EQ(t.p().CurPage, 3);
         // The loop sets CurPage to 1 before the release, so 1 is the page to jump back to.
         EXPECT_EQ(t.p().JumpBackPage, 1);
         EXPECT_TRUE(t.Activities().isEmpty());
       }},
      {"u1.qiz",
       [](Dispatch& t) {
         // The loop does not clear quizWindows, so this is a running total: 1 here and 2 after
         // u1.tst. Another quiz row placed before these would shift both numbers.
         EXPECT_EQ(t.quizWindows.size(), 1);
         EXPECT_EQ(settings().QuizBankText, QStringLiteral("|SA|Q1|A1|"));
       }},
      {"u1.tst",
       [](Dispatch& t) {
         EXPECT_EQ(t.quizWindows.size(), 2);
         // The marked bank opened the quiz window, whose opening drops the marker and title.
         EXPECT_EQ(settings().QuizBankText, QStringLiteral("|MC|Q1|A1|"));
       }},
      {"ding.wav", [book](Dispatch& t) { EXPECT_EQ(t.movie, book + QStringLiteral("ding.wav")); }},
      {"song.mp3a",
       [book](Dispatch& t) {
         ASSERT_TRUE(t.p().media().PlaySoundExists());
         EXPECT_EQ(t.p().media().PlaySoundWindow().MPSnd->Movie(), settings().CurMediaFileName);
         EXPECT_EQ(settings().CurMediaFileName, book + QStringLiteral("song.mp3"));
         // The link's extra "a" sends song.mp3 to the sound window, so the GiveMovie hook that
         // ding.wav and tune.mid pass through must stay unused.
         EXPECT_TRUE(t.movie.isEmpty());
       }},
      {"tune.mid", [book](Dispatch& t) { EXPECT_EQ(t.movie, book + QStringLiteral("tune.mid")); }},
      {"notes.txt.cpy",
       [](Dispatch& t) {
         EXPECT_TRUE(QFile::exists(t.dir.path() + QStringLiteral("/copies/notes.txt")));
         EXPECT_TRUE(t.Reported(QStringLiteral("notes.txt")));
       }},
      {"Vol2^LEFT.vlp",
       [](Dispatch& t) {
         ASSERT_EQ(t.h().startedPrograms.size(), 1);
         EXPECT_EQ(t.h().startedPrograms[0].program, QCoreApplication::applicationFilePath());
         // The caret splits the link: Vol2 is the folder and LEFT the position word, and only the
         // folder is reported.
         EXPECT_TRUE(t.Reported(QStringLiteral("Vol2")));
       }},
      {"pic.png.img",
       [](Dispatch& t) {
         EXPECT_TRUE(t.Shown(QStringLiteral("Picture window: pic.png")));
         // This is the picture's own size. The window around it may be larger, as small pictures
         // get a minimum window size.
         EXPECT_EQ(t.picture.backdrop, QSize(40, 30));
       }},
      {"notes.xyz",
       [](Dispatch& t) {
         // The message quotes what follows the dot. The next link has no dot and is quoted whole.
         EXPECT_EQ(t.Texts(), QStringList{QStringLiteral("Unsupported hotspot type: xyz")});
         EXPECT_TRUE(t.Activities().isEmpty());
       }},
      {"ab", [](Dispatch& t) { EXPECT_EQ(t.Texts(), QStringList{QStringLiteral("Unsupported hotspot type: ab")}); }},
  };

  for (const Row& row : rows) {
    SCOPED_TRACE(row.link);
    // Each recorder a row reads is emptied first, or a launch from an earlier row could satisfy or
    // break the check of a later one.
    h().messages.clear();
    h().openedUrls.clear();
    h().startedPrograms.clear();
    h().clipboard.clear();
    tracking::ActivityLog().clear();
    loads.clear();
    movie.clear();
    windows.clear();
    plays = 0;
    p().CurPage = 1;
    p().ClipTimer->SetMode(2);
    p().CheckExitTimer->SetMode(2);
    h().folderAnswers = QStringList{dir.path() + QStringLiteral("/copies")};
    // The act.swf row leaves the player window visible, so it is hidden again before the next
    // release.
    if (p().media().FlashRolvyExists()) p().media().FlashRolvyWindow().setVisible(false);

    StaticTextTag* e = Hotspot(QString::fromUtf8(row.link), 3);
    // Starting from the hand makes the arrow expected below proof that the launch reset the
    // cursor.
    p().setCursor(Qt::PointingHandCursor);
    act().HotSpot_MouseUp(3, 5, 5);
    row.check(*this);

    // The common end.
    EXPECT_TRUE(e->isEnabled());
    EXPECT_EQ(p().cursor().shape(), Qt::ArrowCursor);
    // DefinitionTerm is the guard against a second launch. Left filled, it would make the next
    // release of the same link do nothing.
    EXPECT_TRUE(settings().DefinitionTerm.isEmpty());
  }
}

TEST_F(Dispatch, EachTypeCodeStandsInOneRowAndTheCaseOfTheCodeIsFree) {
  QStringList seen;
  for (const auto& row : HotspotActions::DispatchTable())
    for (const QString& code : row.codes) {
      EXPECT_FALSE(seen.contains(code)) << code.toStdString();
      seen << code;
    }
  // Duplicates are appended as well, so this counts table entries. Adding or removing a code means
  // changing the number.
  EXPECT_EQ(seen.size(), 29);
  Click(QStringLiteral("Read this.MSG"));
  // The guard ignores case, so this second message appears only because the first launch cleared
  // the guard when it ended.
  Click(QStringLiteral("Read this.msg"));
  EXPECT_EQ(Texts(), (QStringList{QStringLiteral("Read this"), QStringLiteral("Read this")}));

  // A message of a megabyte shows its first 4000 characters and "…".
  h().messages.clear();
  Click(QString(1 << 20, QLatin1Char('m')) + QStringLiteral(".msg"));
  ASSERT_EQ(Texts().size(), 1);
  EXPECT_EQ(Texts()[0], QString(4000, QLatin1Char('m')) + QChar(0x2026));
  // A refused web link of that length is quoted the same way in its message.
  h().messages.clear();
  Click(QStringLiteral("../") + QString(1 << 20, QLatin1Char('w')) + QStringLiteral(".web"));
  ASSERT_EQ(Texts().size(), 1);
  // The quoted part takes 4003 characters: 4000 of the link, the ellipsis and two quotation marks.
  // That leaves at most 96 for the words around it.
  EXPECT_LT(Texts()[0].size(), 4100);
  // The "../" counts towards the limit: 3 + 3997 = 4000.
  EXPECT_TRUE(Texts()[0].contains(QStringLiteral("\"../") + QString(3997, QLatin1Char('w')) + QChar(0x2026) + QLatin1Char('"')));
}

TEST_F(Dispatch, GatesIgnoreTheReleaseWithoutTouchingTheHotspot) {
  // Authoring mode: nothing at all, media keeps playing.
  settings().AuthoringMode = true;
  Click(QStringLiteral("hi.msg"));
  EXPECT_TRUE(Texts().isEmpty());
  // Still running, so the authoring gate comes before the step that stops media; the toolbar gate
  // below comes after it.
  EXPECT_TRUE(p().ClipTimer->IsRunning());
  settings().AuthoringMode = false;

  // A release on the part of a hotspot scrolled under the toolbar: media stopped, no launch.
  StaticTextTag* e = Hotspot(QStringLiteral("hi.msg"));
  // The label's top is 10 above the strip's lower edge. A release at y 5 is therefore 5 above the
  // edge and ignored, while y 15 is 5 below it and launches.
  SetWindowTop(e, WindowTop(p().buttonbar) + p().buttonbar->height() - 10);
  act().HotSpot_MouseUp(0, 5, 5);
  EXPECT_TRUE(Texts().isEmpty());
  EXPECT_FALSE(p().ClipTimer->IsRunning());
  EXPECT_TRUE(e->isEnabled());
  act().HotSpot_MouseUp(0, 5, 15);  // the same label, below the strip's edge
  EXPECT_EQ(Texts(), QStringList{QStringLiteral("hi")});

  // While a page jump loads its page.
  h().messages.clear();
  settings().PageJumpBusy = true;
  Click(QStringLiteral("hi.msg"));
  // Cleared before the timer tag is tried, or the busy gate would swallow that click and hide what
  // the tag itself does.
  settings().PageJumpBusy = false;
  // A page-advance timer tag is no link: no click, no finger.
  Click(QStringLiteral("5-3.TmR"));
  // Covers both clicks since the messages were cleared. Even an "Unsupported hotspot type" message
  // for the timer tag would fail here.
  EXPECT_TRUE(Texts().isEmpty());
  p().setCursor(Qt::ArrowCursor);
  act().HotSpot_MouseEnter(0);
  EXPECT_EQ(p().cursor().shape(), Qt::ArrowCursor);
  // Only the Tag of label 0 changes, so the finger that now appears is due to the link text alone.
  Hotspot(QStringLiteral("hi.msg"));
  act().HotSpot_MouseEnter(0);
  EXPECT_EQ(p().cursor().shape(), Qt::PointingHandCursor);
  act().HotSpot_MouseExit(0);
  EXPECT_EQ(p().cursor().shape(), Qt::ArrowCursor);
  EXPECT_TRUE(act().HotSpot_MouseDown(0, 1, 1));
  EXPECT_FALSE(act().HotSpot_MouseWheel(0, 1, 1, 0, 120));
}

TEST_F(Dispatch, AReleaseDuringTheLaunchOfTheSameLinkTextIsIgnoredAndLeavesItsLabelUsable) {
  // The launch of term.def is running (its link held as the guard); a second label on the
  // page carries the same link text.
  settings().DefinitionTerm = QStringLiteral("Osmosis.DEF");
  Hotspot(QStringLiteral("osmosis.def"), 0);
  StaticTextTag* second = Hotspot(QStringLiteral("osmosis.def"), 1);
  act().HotSpot_MouseUp(1, 5, 5);
  EXPECT_EQ(OpenDefbox(), nullptr);
  EXPECT_TRUE(second->isEnabled());
  // The ignored release must leave the running launch's guard in place. If it cleared it, another
  // release could start the same link again.
  EXPECT_EQ(settings().DefinitionTerm, QStringLiteral("Osmosis.DEF"));

  // Once it has ended, the second label works.
  settings().DefinitionTerm.clear();
  act().HotSpot_MouseUp(1, 5, 5);
  ASSERT_NE(OpenDefbox(), nullptr);
  EXPECT_EQ(OpenDefbox()->Term->text(), QStringLiteral("osmosis"));
  CloseDefbox();
  EXPECT_TRUE(second->isEnabled());
}

TEST_F(Dispatch, LinkTextsThatLeaveTheBookFolderAreRefusedWithAMessage) {
  // The file really exists one level above Book, so a refusal cannot be mistaken for a missing
  // file.
  const QString outside = dir.path() + QStringLiteral("/secret.txt");
  QFile f(outside);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("secret");
  f.close();
  // Each link has a different type code, because every launch path has to refuse on its own.
  // Upward, absolute and backslash paths are all tried.
  for (const char* link : {"../secret.txt.cpy", "/etc/passwd.img", "../secret.htm", "..\\..\\x.lab", "../Vol2^X.vlp",
                           "../../u1.qiz", "../secret.kts"}) {
    SCOPED_TRACE(link);
    h().messages.clear();
    Click(QString::fromLatin1(link));
    ASSERT_EQ(Texts().size(), 1);
    EXPECT_TRUE(Texts()[0].contains(QStringLiteral("was not opened"))) << Texts()[0].toStdString();
    // These records are not cleared between links, so one wrong launch also fails the links after
    // it; the first trace names the culprit.
    EXPECT_TRUE(h().startedPrograms.isEmpty());
    EXPECT_TRUE(h().fileDialogs.isEmpty());
    EXPECT_TRUE(loads.empty());
    EXPECT_TRUE(p().web().lastMyHTML.source.isEmpty());
  }
  // A web link's local target may name a subfolder of the book, but not climb out of it.
  h().messages.clear();
  // One step down and two up ends at secret.txt beside the Book folder, so looking only at the
  // start of the path would miss it.
  Click(QStringLiteral("sub/../../secret.txt.web"));
  EXPECT_EQ(Texts().size(), 1);
  EXPECT_TRUE(h().openedUrls.isEmpty());
}

}  // namespace
