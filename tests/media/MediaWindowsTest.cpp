// Stopping all media, page narration, page speech, the activity score capture and the
// video, picture and sound windows.
#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "../quizzes/PromptingHost.h"
#include "BookFixture.h"
#include "MediaFixture.h"
#include "media/FlashRolvy.h"
#include "media/MediaGeometry.h"
#include "media/PageSpeechText.h"
#include "tracking/TrackingStore.h"

namespace {

class Stopping : public MediaFixture {};

// Each row sets the whole state up afresh, calls the stop once and compares what changed. The fake
// engines and the log keep counting from row to row, so the checks use differences, never totals.
// The rows vary what may survive the stop: the automatic video, the automatic web page, and the
// blank page loads.
TEST_F(Stopping, EverythingThatCanBeRunningStopsExactlyOnce) {
  struct Row {
    const char* name;
    bool autoVideo, autoWeb, shortWindow, web, shutdown;
  } rows[] = {
      {"plain", false, false, false, false, false},
      {"web book", false, false, false, true, false},
      {"local in small letters", false, false, false, false, false},
      {"automatic video", true, false, false, false, false},
      {"automatic video, short window", true, false, true, false, false},
      {"automatic web", false, true, false, false, false},
      {"shutting down", false, false, false, false, true},
  };
  WriteBookFile(QStringLiteral("zrv-stopflash.swf"));
  WriteBookFile(QStringLiteral("v.mp4"));
  WriteBookFile(QStringLiteral("n.mp3"));
  p().show();
  // The height of 700 is what CoverHeight is weighed against below: 100 leaves room for the
  // automatic media, while 2000 does not and makes the window count as short.
  p().display().SetWindowSize(900, 700);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Settings& s = settings();
    p().conf_VLR_AutoLoadIPV = r.autoVideo;
    p().conf_VLR_AutoLoadIPW = r.autoWeb;
    p().CoverHeight = r.shortWindow ? 2000 : 100;
    // The web row points at the local machine, so no outside network is needed. The rows "local"
    // and "Local" must behave alike: both expect StopWebDownload to stay false, so the comparison
    // has to ignore case.
    s.PageLoc = r.web ? QStringLiteral("http://127.0.0.1:9/book/")
                : QByteArray(r.name).startsWith("local in") ? QStringLiteral("local")
                                                             : QStringLiteral("Local");
    s.ShutDownStarted = r.shutdown;
    // The stop sets this flag in the web row and nothing clears it afterwards. Without the reset,
    // the next row would start with it true and fail its check.
    p().StopWebDownload = false;

    // Speech, both players, both watches, the in-page web viewer and the Flash pair.
    media().Speak(QStringLiteral("hello"), false);
    s.IsSpeaking = true;
    s.FocusedFieldCode = 84;
    p().mp->SetMovie(BookPath(QStringLiteral("v.mp4")));
    p().mp->Play();
    p().mp->setVisible(true);
    // A top of 200 differs from the parking place HideMP, so the check further down can tell a
    // player left where it was from one that was moved away.
    SetWindowTop(p().mp, 200);
    p().mp1->SetMovie(BookPath(QStringLiteral("n.mp3")));
    p().mp1->Play();
    p().ClipTimer->SetMode(2);
    p().CheckExitTimer->SetMode(2);
    p().RunningIPSAnim = true;
    p().IP_HTML->setVisible(true);
    p().IP_HTML->setEnabled(true);
    p().cnFlashWin->setVisible(true);
    p().IP_FlashWin->setVisible(true);
    p().recVideoBackground->setVisible(true);
    // The engines are fetched after Play because a player makes its engine when it first plays,
    // not when it is given a movie.
    fakemedia::FakePlayer& mp = Engine(*p().mp);
    fakemedia::FakePlayer& mp1 = Engine(*p().mp1);
    // These readings are taken last before the stop, so that loads, stops and silences caused by
    // setting the row up are not charged to it.
    const int mpStops = mp.stops, mp1Stops = mp1.stops, silenced = fakemedia::log().silenced;
    const int html = p().IP_HTML->LoadCount(), win = p().IP_FlashWin->LoadCount();

    media().StopSoundVideo();

    EXPECT_EQ(fakemedia::log().silenced - silenced, 1);
    EXPECT_FALSE(s.IsSpeaking);
    EXPECT_EQ(mp.stops - mpStops, 1);
    EXPECT_FALSE(p().mp->HasMovie());
    EXPECT_EQ(mp1.stops - mp1Stops, 0);  // the narration plays on
    EXPECT_TRUE(mp1.playing);
    EXPECT_FALSE(p().ClipTimer->IsRunning());
    EXPECT_FALSE(p().CheckExitTimer->IsRunning());
    EXPECT_EQ(s.FocusedFieldCode, 0);
    EXPECT_FALSE(p().IP_HTML->isEnabled());
    // A download is told to stop just for a book read from the web; for a local book the flag
    // keeps the false it was given above.
    EXPECT_EQ(p().StopWebDownload, r.web);
    EXPECT_TRUE(p().recVideoBackground->isHidden());
    EXPECT_EQ(WindowTop(p().recVideoBackground), p().HideMP);

    // The automatic video survives when the window is tall enough for it. In the row "automatic
    // video" this is true and not short, so the player stays visible at 200; with the short window
    // it is hidden and parked at HideMP. Its movie is dropped in both cases.
    const bool keepVideo = r.autoVideo && !r.shortWindow;
    EXPECT_EQ(p().mp->isHidden(), !keepVideo);
    EXPECT_EQ(WindowTop(p().mp), keepVideo ? 200 : p().HideMP);

    const bool keepWeb = r.autoWeb && !r.shortWindow;
    EXPECT_EQ(p().RunningIPSAnim, keepWeb);
    EXPECT_EQ(p().IP_HTML->isHidden(), !keepWeb);  // hidden by its own routine only
    EXPECT_EQ(p().cnFlashWin->isHidden(), !keepWeb);
    // The condition groups as (keepWeb or shutdown), then 0 or 1. A plain row loads one page into
    // each of the two viewers, the automatic web row loads none because its page stays, and the
    // shutdown row hides the viewers without loading anything.
    const int blanks = keepWeb || r.shutdown ? 0 : 1;
    EXPECT_EQ(p().IP_HTML->LoadCount() - html, blanks);
    EXPECT_EQ(p().IP_FlashWin->LoadCount() - win, blanks);
    // The stop leaves the narration running, so the row ends it itself before the next one starts
    // it again.
    p().mp1->Stop();
  }
  // One count for each row also shows that neither the setup nor Speak and Play pass through
  // StopSoundVideo on their own.
  EXPECT_EQ(media().StopSoundVideoCount(), int(std::size(rows)));
}

// One listed file exists and the other never did, so a missing file must not keep the existing one
// from being deleted. The list keeps its two entries afterwards, which makes the second call go
// over files that are already gone.
TEST_F(Stopping, TemporaryMediaFilesAreDeletedLastFirstAndTwiceHarmlessly) {
  const platform::FolderItem a = WriteFile(dir.path() + QStringLiteral("/tmp/a.mp4"));
  const platform::FolderItem gone(dir.path() + QStringLiteral("/tmp/gone.mp4"));
  settings().TempMediaFiles = {a, gone};
  media().DelTempMediaFiles();
  EXPECT_FALSE(a.Exists());
  EXPECT_EQ(settings().TempMediaFiles.size(), 2);
  media().DelTempMediaFiles();
}

// ---- Narration ----

class Narration : public MediaFixture {
 public:
  // With 4 front matter pages, page 9 is the book's page 5, so the tests below write page5.mp3.
  // All the buttons start hidden, which gives the sound controls their default place until a test
  // shows a button.
  void SetUp() override {
    MediaFixture::SetUp();
    p().FMPages = 4;
    p().CurPage = 9;
    // The casts give the list a single element type; the range loop could not deduce one from
    // pointers to different button classes.
    for (QWidget* b : {static_cast<QWidget*>(p().btnGlossary), static_cast<QWidget*>(p().btnQuiz),
                       static_cast<QWidget*>(p().btnTest), static_cast<QWidget*>(p().btnMidterm),
                       static_cast<QWidget*>(p().btnFinal), static_cast<QWidget*>(p().btnAnnotations),
                       static_cast<QWidget*>(p().btnSpeak)})
      b->setVisible(false);
  }
  // Use this after the narration has been started. Until then mp1 may hold a movie but has no
  // engine to return.
  fakemedia::FakePlayer& Mp1() { return Engine(*p().mp1); }
};

// Pages past the front matter are numbered from 1: page 9 with 4 front pages gives 9 - 4 = 5.
// Pages up to and including the last front page get small Roman numerals, so 4 of 4 is "iv". Page
// 51 of 60 front pages has no numeral here and leaves the bare "page.mp3".
TEST_F(Narration, EachPageNamesItsFile) {
  struct Row {
    int fm, page;
    const char* name;
  } rows[] = {{4, 9, "page5.mp3"}, {4, 4, "pageiv.mp3"}, {0, 1, "page1.mp3"}, {60, 51, "page.mp3"}, {3, 3, "pageiii.mp3"}};
  for (const Row& r : rows) EXPECT_EQ(media::NarrationFileName(r.page, r.fm), QString::fromLatin1(r.name)) << r.name;
}

TEST_F(Narration, TheButtonsFollowTheLastVisibleButtonInListOrder) {
  WriteBookFile(QStringLiteral("page5.mp3"));
  media().PositionPageSpeakControls();
  // With no button visible the row of controls begins at 15. Each control then starts 5 after the
  // right edge of the one before it, in the order start, pause, slider.
  EXPECT_EQ(WindowLeft(p().cnStartSound), 15);
  EXPECT_EQ(WindowLeft(p().cnPauseSound), 15 + p().cnStartSound->width() + 5);
  EXPECT_EQ(WindowLeft(p().slMovie1), WindowLeft(p().cnPauseSound) + p().cnPauseSound->width() + 5);
  EXPECT_EQ(WindowTop(p().cnStartSound), 2);

  p().btnQuiz->setVisible(true);
  p().btnSpeak->setVisible(true);
  media().PositionPageSpeakControls();
  // btnSpeak comes after btnQuiz in the list, so with both visible the controls line up behind
  // btnSpeak.
  EXPECT_EQ(WindowLeft(p().cnStartSound), WindowLeft(p().btnSpeak) + p().btnSpeak->width() + 5);

  // The last visible in list order, not the rightmost.
  p().btnSpeak->setVisible(false);
  p().btnGlossary->setVisible(true);
  // At 600 the glossary button lies far to the right, but it comes earlier in the list than
  // btnQuiz, so btnQuiz still decides the place. Choosing by the largest left would fail here.
  SetWindowLeft(p().btnGlossary, 600);
  media().PositionPageSpeakControls();
  EXPECT_EQ(WindowLeft(p().cnStartSound), WindowLeft(p().btnQuiz) + p().btnQuiz->width() + 5);
  EXPECT_TRUE(p().slMovie1->isHidden());
}

TEST_F(Narration, StartPauseSliderAndPageChange) {
  const QString file = WriteBookFile(QStringLiteral("page5.mp3")).AbsolutePath();
  // The fake durations are looked up by the file's absolute path, so this entry has to be in place
  // before the narration starts and its length is read.
  fakemedia::durations()[file] = 30;
  media().PageSpeak();
  EXPECT_EQ(p().mp1->Movie(), file);
  EXPECT_FALSE(p().mp1->IsPlaying());
  EXPECT_FALSE(p().mp1->HasEngine());  // nothing is made until the narration plays
  EXPECT_EQ(WindowTop(p().cnStartSound), 2);
  EXPECT_TRUE(p().slMovie1->isHidden());
  EXPECT_EQ(p().slMovie1->maximum(), 100);  // the duration is not known yet
  EXPECT_EQ(p().slMovie1->value(), 0);

  // Starting the narration first stops all other media, which is why the count rises by one. That
  // stop leaves mp1 alone, so it does not undo the start.
  const int stops = media().StopSoundVideoCount();
  EXPECT_TRUE(media().cnStartSound_MouseDown(1, 1));
  EXPECT_EQ(media().StopSoundVideoCount(), stops + 1);
  EXPECT_TRUE(Mp1().playing);
  EXPECT_EQ(p().slMovie1->maximum(), 30);  // taken once the duration is known
  EXPECT_TRUE(p().tmrVideoUpdate1->IsRunning());
  EXPECT_FALSE(p().slMovie1->isHidden());

  // The timer moves the slider; that is no seek.
  Mp1().position = 12.6;
  const int plays = Mp1().plays;
  media().tmrVideoUpdate1_Action();
  // The position 12.6 is cut to the whole second 12. Had the slider's change been taken as a seek,
  // the engine would have been moved back to 12, and the unchanged position below would fail.
  EXPECT_EQ(p().slMovie1->value(), 12);
  EXPECT_EQ(Mp1().plays, plays);
  EXPECT_EQ(Mp1().position, 12.6);

  // Pause keeps the place and the timer; start again resumes from it.
  media().cnPauseSound_MouseDown(1, 1);
  EXPECT_FALSE(Mp1().playing);
  EXPECT_TRUE(p().tmrVideoUpdate1->IsRunning());
  media().cnStartSound_MouseDown(1, 1);
  EXPECT_EQ(Mp1().position, 12.6);
  // At the end the timer stops itself, and start plays from the beginning.
  Mp1().position = 30;
  media().tmrVideoUpdate1_Action();
  EXPECT_FALSE(p().tmrVideoUpdate1->IsRunning());
  media().cnStartSound_MouseDown(1, 1);
  EXPECT_EQ(Mp1().position, 0);

  // Dragging the slider while paused plays from the new place.
  media().cnPauseSound_MouseDown(1, 1);
  // The press has to come before the new value: it marks the change as the person's own. A change
  // without it is treated like the timer's and does not seek.
  media().slMovie1_MouseDown(1, 1);
  p().slMovie1->setValue(20);
  EXPECT_TRUE(Mp1().playing);
  EXPECT_EQ(Mp1().position, 20);
  EXPECT_TRUE(p().tmrVideoUpdate1->IsRunning());

  // A page without narration parks the controls and stops the narration.
  p().CurPage = 10;
  media().PageSpeak();
  EXPECT_FALSE(Mp1().playing);
  // The player and its controls are parked at different tops: -5000 for mp1, HideMP for the two
  // buttons and the slider.
  EXPECT_EQ(WindowTop(p().mp1), -5000);
  for (QWidget* w : {static_cast<QWidget*>(p().cnStartSound), static_cast<QWidget*>(p().cnPauseSound),
                     static_cast<QWidget*>(p().slMovie1)})
    EXPECT_EQ(WindowTop(w), p().HideMP);
}

// Calls the slider's handler directly on a stopped narration with three durations. Below zero
// means not known yet and costs one play and one stop to find out; zero is a known length and
// starts nothing.
TEST_F(Narration, AValueChangeReadsAnUnknownDurationAndAlwaysTakesItAsTheMaximum) {
  const QString file = WriteBookFile(QStringLiteral("page5.mp3")).AbsolutePath();
  const struct {
    double duration;
    bool playedAndStopped;  // a duration below 0 is read by playing and stopping at once
    int maximum;            // never below the slider's minimum, 0
  } cases[] = {{-1, true, 0}, {0, false, 0}, {5000, false, 5000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    media().PageSpeak();
    media().cnStartSound_MouseDown(1, 1);
    media().cnPauseSound_MouseDown(1, 1);
    // The old maximum of 100 differs from all three expected values, so each case shows that the
    // handler has really replaced it.
    p().slMovie1->setMaximum(100);
    p().slMovie1->setValue(0);
    Mp1().duration = c.duration;
    // Counted after the slider has been reset, so that whatever the reset sets off is not mistaken
    // for the work of the call below.
    const int plays = Mp1().plays;
    const int stops = Mp1().stops;
    p().SliderControlFlag1 = false;  // moved by the program: no seek
    media().slMovie1_ValueChanged();
    EXPECT_EQ(Mp1().plays, plays + (c.playedAndStopped ? 1 : 0));
    EXPECT_EQ(Mp1().stops, stops + (c.playedAndStopped ? 1 : 0));
    EXPECT_FALSE(Mp1().playing);
    EXPECT_EQ(p().slMovie1->maximum(), c.maximum);
    // Qt lowers a slider's minimum when the maximum is set below it. Passing a duration of -1
    // straight through would therefore show up here as a minimum of -1.
    EXPECT_EQ(p().slMovie1->minimum(), 0);
    EXPECT_EQ(Mp1().source, file);
  }
}

TEST_F(Narration, AShortNarrationNeverShowsItsSliderAndSpeechParksTheControls) {
  const QString file = WriteBookFile(QStringLiteral("page5.mp3")).AbsolutePath();
  // Half a second is cut to 0 whole seconds. That gives the slider a range from 0 to 0, so it
  // stays hidden even while the sound plays.
  fakemedia::durations()[file] = 0.5;
  media().PageSpeak();
  media().cnStartSound_MouseDown(1, 1);
  EXPECT_TRUE(Mp1().playing);
  EXPECT_TRUE(p().slMovie1->isHidden());
  // Start and pause take the duration as it reads, under a second too.
  EXPECT_EQ(p().slMovie1->maximum(), 0);
  media().cnPauseSound_MouseDown(1, 1);
  EXPECT_EQ(p().slMovie1->maximum(), 0);
  media().cnStartSound_MouseDown(1, 1);

  // The page still has its narration file. The flag alone makes PageSpeak move the controls away,
  // so that narration is not offered over running speech.
  settings().IsSpeaking = true;
  media().PageSpeak();
  EXPECT_EQ(WindowTop(p().cnStartSound), p().HideMP);
}

// ---- Speech ----

class Speech : public MediaFixture {};

TEST_F(Speech, APagesTextComesFromTheSearchTextBetweenItsMarkers) {
  // The marker stands in front of each page's text. Searching for it splits the index: what
  // precedes the first marker belongs to no page, and the number after the marker is not part of
  // the text.
  const QString m = QStringLiteral("%----------------------- Page");
  // Page 1 mixes the kinds of line that matter. "12" is a bare number and is dropped, as is the
  // empty line, while "0 apples" begins with a digit but is kept. Each kept line is joined on with
  // a space in front, which is why the expected texts begin with one.
  const QString index = QStringLiteral("before\r\n") + m + QStringLiteral(" 1\r\nfirst line\r\n12\r\n\r\n0 apples\r\n") +
                        m + QStringLiteral(" 2\r\nsecond\r\n");
  struct Row {
    const char* vlf;
    int first, page;
    const char* text;
  } rows[] = {
      {"Book.vlf", 0, 1, " first line 0 apples"},
      {"Book.vlf", 0, 2, " second"},
      {"Book.vlf", -1, 1, " second"},  // a cover page: page 1 follows the second marker
      {"Book.vlf", 0, 3, ""},
      {"Book.VLF3", 0, 1, ""},  // this book cuts at "<[Page"
  };
  for (const Row& r : rows)
    EXPECT_EQ(media::PageTextFromSearchIndex(index, QString::fromLatin1(r.vlf), r.first, r.page),
              QString::fromLatin1(r.text))
        << r.vlf << r.page;
  // Both the book's extension and its marker are matched without regard to case: "b.vlf3" selects
  // the other marker, and "<[page" is found although it is written small.
  EXPECT_EQ(media::PageTextFromSearchIndex(QStringLiteral("<[page 1\r\nhi\r\n"), QStringLiteral("b.vlf3"), 0, 1),
            QStringLiteral(" hi"));
}

// SpeakRoutine works as a switch on IsSpeaking: when it is false the page is spoken, and the
// button pressed while it is true silences instead. The count of spoken texts staying at 1 shows
// that the second press did not start the page again.
TEST_F(Speech, APressSpeaksTheNextOneSilences) {
  Settings& s = settings();
  s.Text2Speech = true;
  s.SearchIndex = QStringLiteral("%----------------------- Page 1\r\nThe cell.\r\n");
  p().CurPage = 1;
  media().SpeakRoutine();
  EXPECT_EQ(fakemedia::log().said, QStringList{QStringLiteral(" The cell.")});
  EXPECT_TRUE(s.IsSpeaking);
  const int silenced = fakemedia::log().silenced;
  media().btnSpeak_MouseDown(1, 1);
  EXPECT_EQ(fakemedia::log().said.size(), 1);
  EXPECT_FALSE(s.IsSpeaking);
  EXPECT_GT(fakemedia::log().silenced, silenced);

  // The recorded speech wins over the text.
  const QString recorded = WriteBookFile(QStringLiteral("sp_page1.mp3")).AbsolutePath();
  media().SpeakRoutine();
  EXPECT_EQ(p().mp->Movie(), recorded);
  EXPECT_TRUE(p().mp->IsPlaying());
  EXPECT_EQ(fakemedia::log().said.size(), 1);
  // Turning the page silences everything.
  media().StopSoundVideo();
  EXPECT_FALSE(s.IsSpeaking);
  EXPECT_FALSE(p().mp->IsPlaying());
}

// The stock sentence does not set IsSpeaking. That is why two calls in a row speak it twice; if it
// were set, the second call would silence instead. Prepared text does set the flag, although
// Text2Speech is off.
TEST_F(Speech, WithoutSpeechOnlyThePreparedTextIsSpoken) {
  Settings& s = settings();
  s.Text2Speech = false;
  media().SpeakRoutine();
  media().SpeakRoutine();
  EXPECT_EQ(fakemedia::log().said, QStringList(2, QStringLiteral("There's nothing to say!")));
  EXPECT_FALSE(s.IsSpeaking);
  s.PageSpeakText = QStringLiteral("Prepared words.");
  media().SpeakRoutine();
  EXPECT_EQ(fakemedia::log().said.last(), QStringLiteral("Prepared words."));
  EXPECT_TRUE(s.IsSpeaking);
}

// ---- The activity score capture ----

class Capture : public MediaFixture {
 public:
  static constexpr const char* kHeader = "|Ann|Lee|S100|B2|";
  // Runs once before the tests of this suite, ahead of the first SetUp, instead of being repeated
  // for each test.
  static void SetUpTestSuite() { ASSERT_TRUE(BookFixture::BindCipher()); }
  void SetUp() override {
    MediaFixture::SetUp();
    // Qt's default locale otherwise follows the machine. The results below use dates and times in
    // the American form, such as 3/15/24 and 10:30 AM.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    tracking::SetWriteCheck(nullptr);
    // The pointer file is reached without naming the test's own folder, so one left from before
    // would carry over. It is deleted here and again in TearDown.
    tracking::PointerFile().Delete();
    settings().StudentHeader = QString::fromUtf8(kHeader);
    settings().TrackingEnabled = true;
  }
  void TearDown() override {
    tracking::PointerFile().Delete();
    MediaFixture::TearDown();
  }
  // Writes a tracking file holding just the header and makes both the pointer and the setting name
  // it. Calling it again starts the file over, which the table test relies on to begin each row
  // clean.
  QString CurrentFile() {
    const QString path = dir.path() + QStringLiteral("/t.tk4");
    WriteTrackingFile(QString::fromUtf8(kHeader), path);
    EXPECT_TRUE(tracking::WritePointer(path));
    settings().TrackingFilePath = path;
    return path;
  }
  // Joins the texts with a separator, so a single comparison checks both the wording and the
  // number of messages. No message at all gives an empty string.
  QString Messages() const {
    QStringList texts;
    for (const auto& m : host.host.messages) texts << m.text;
    return texts.join(QStringLiteral("\n--\n"));
  }
};

TEST_F(Capture, AResultIsRecordedOnceInTheMessagesFormAndTheWindowCloses) {
  const QString path = CurrentFile();
  FlashRolvy& w = media().FlashRolvyWindow();
  // The activity sends the possible score before the correct one, here 10 and then 7. The record
  // turns them round to 7|10 and puts the book's name before the title, while the message reads 7
  // out of 10. The prefix is accepted in small letters too.
  h().clipboard = QStringLiteral("zrv|Cells|03/15/2024|10:30|10|7|70%|");
  // This single tick takes the result, saves it and closes the window, so w must not be used after
  // it.
  w.CheckExitTimer_Action();
  EXPECT_TRUE(h().clipboard.isEmpty());
  EXPECT_FALSE(media().FlashRolvyExists());
  EXPECT_FALSE(settings().FlashRolvyOpen);
  ASSERT_EQ(h().messages.size(), 1);
  EXPECT_EQ(h().messages[0].caption, QStringLiteral("Your Results"));
  EXPECT_EQ(h().messages[0].text, QStringLiteral("You correctly answered 7 out of 10 questions.\n\nYour score is: 70%\n\n"
                                                 "Your data has been saved in:\n") +
                                      path);
  EXPECT_EQ(ReadTrackingFile(QString(), path),
            QString::fromUtf8(kHeader) + QStringLiteral("BK1 Cells|03/15/2024|10:30|7|10|70%|"));
}

// A second result that the activity leaves while the first one's message is open starts no
// save inside that one: each result is recorded once.
TEST_F(Capture, ASecondResultDuringTheMessageStartsNoNestedSave) {
  const QString path = CurrentFile();
  ScopedPromptingHost prompting;
  PromptingHost& ph = prompting.host;
  // As the click on the activity's hotspot leaves it: only the player watches the clipboard.
  p().ClipTimer->SetMode(0);
  // The window closes during the test. The guarded pointer then turns null, so the callback can
  // ask whether the window is still there before reading its timer.
  QPointer<FlashRolvy> w = &media().FlashRolvyWindow();
  // At 10 ms the watch would get many ticks during the 300 ms wait below, enough to pick up the
  // second result if it were still running.
  w->CheckExitTimer->SetPeriod(10);
  ASSERT_TRUE(w->CheckExitTimer->IsRunning());
  // Starts as true, so the check that the watch had stopped also fails if the callback never runs.
  bool watching = true;
  ph.promptText = QStringLiteral("You correctly answered 7");
  ph.whileOpen = [&] {
    watching = w && w->CheckExitTimer->IsRunning();
    ph.clipboard = QStringLiteral("ZRV|Rocks|3/15/24|10:31 AM|4|4|100.00%|");
    // Many periods of the watch, as the message's own event loop would give it.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  };
  ph.clipboard = QStringLiteral("ZRV|Cells|3/15/24|10:30 AM|10|7|70%|");
  w->CheckExitTimer_Action();
  EXPECT_TRUE(ph.ranWhileOpen);
  EXPECT_FALSE(watching);
  EXPECT_EQ(ph.scoresWhileOpen, 1);
  // The window's close takes the second result after the first message: each once.
  EXPECT_EQ(ph.Scores(), 2);
  EXPECT_EQ(ReadTrackingFile(QString(), path),
            QString::fromUtf8(kHeader) + QStringLiteral("BK1 Cells|3/15/24|10:30 AM|7|10|70%|"
                                                        "BK1 Rocks|3/15/24|10:31 AM|4|4|100.00%|"));
  EXPECT_FALSE(media().FlashRolvyExists());
}

// No row changes the tracking file; the rows differ in what the student is told. A possible score
// that is zero, empty, negative or no number is dropped silently, as are control characters and
// hand-offs. A valid 3 out of 4 that cannot be saved still brings a message.
TEST_F(Capture, WhatEachMessageAndTrackingStateLeads) {
  struct Row {
    const char* name;
    const char* clipboard;
    const char* trackingPath;  // "" for the current file
    bool pointer;
    bool recorded;
    const char* box;  // "" for none; "lines" for the score lines alone; "not saved" for them and the cause
  } rows[] = {
      {"possible 0", "ZRV|A|d|t|0|0|0%|", "", true, false, ""},
      {"possible empty", "ZRV|A|d|t||1|1|", "", true, false, ""},
      {"possible not a number", "ZRV|A|d|t|x|1|1|", "", true, false, ""},
      {"negative possible", "ZRV|A|d|t|-3|1|1|", "", true, false, ""},
      {"tracking off", "ZRV|A|d|t|4|3|75%|", "None", true, false, "lines"},
      {"no pointer: the student is told to choose a tracking file", "ZRV|A|d|t|4|3|75%|", "", false, false,
       "not saved"},
      {"a control character", "ZRV|A\x01|d|t|4|3|75%|", "", true, false, ""},
      {"pointer to a missing drive", "ZRV|A|d|t|4|3|75%|", "", true, false, "cannot"},
      {"the reader's hand-off", "ZRVIPS|140|130|251|316|a.kts|", "", true, false, ""},
      {"a hand-off by its file", "ZRV|A|d|t|4|3|x.KTS", "", true, false, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    h().messages.clear();
    const QString path = CurrentFile();
    // Has to follow CurrentFile, which sets this path itself. "None" turns tracking off while the
    // pointer stays in place, so the score is shown with no word about saving.
    if (*r.trackingPath) settings().TrackingFilePath = QString::fromLatin1(r.trackingPath);
    if (!r.pointer) tracking::PointerFile().Delete();
    // The pointer itself can be written, but it names a folder that does not exist, so the failure
    // comes when the tracking file is read.
    if (QString::fromLatin1(r.box) == QLatin1String("cannot"))
      ASSERT_TRUE(tracking::WritePointer(dir.path() + QStringLiteral("/no such drive/t.tk4")));
    FlashRolvy& w = media().FlashRolvyWindow();
    h().clipboard = QString::fromLatin1(r.clipboard);
    // A tick passes over what the capture does not take as a result.
    if (!*r.box) {
      w.CheckExitTimer_Action();
      if (QByteArray(r.name).contains("hand-off")) EXPECT_TRUE(media().FlashRolvyExists());
    }
    // Asked first because FlashRolvyWindow would make a new window if none were open. The
    // clipboard is filled again since the tick may have emptied it.
    if (media().FlashRolvyExists()) {
      h().clipboard = QString::fromLatin1(r.clipboard);
      media().FlashRolvyWindow().CloseAndSave();
    }
    EXPECT_FALSE(media().FlashRolvyExists());
    EXPECT_TRUE(h().clipboard.isEmpty());
    // Some rows deleted the pointer or sent it elsewhere, so it is set back to this row's file
    // before the file is read.
    ASSERT_TRUE(tracking::WritePointer(path));
    EXPECT_EQ(ReadTrackingFile(QString(), path) != QString::fromUtf8(kHeader), r.recorded);
    const QString box = QString::fromLatin1(r.box);
    if (box.isEmpty()) {
      EXPECT_EQ(Messages(), QString());
    } else if (box == QLatin1String("lines")) {
      EXPECT_EQ(Messages(), QStringLiteral("You correctly answered 3 out of 4 questions.\n\nYour score is: 75%\n\n"));
    } else if (box == QLatin1String("not saved")) {
      EXPECT_EQ(Messages(), QStringLiteral("You correctly answered 3 out of 4 questions.\n\nYour score is: 75%\n\n"
                                           "Your data could not be saved. No tracking file is remembered; choose one "
                                           "in Tracking Options."));
    } else {
      EXPECT_EQ(Messages(), QStringLiteral("Cannot read Tracking data from: ") + settings().TrackingFilePath +
                                QStringLiteral("\nCheck that the media is correctly inserted into the drive or select "
                                               "a Tracking file."));
    }
    App::DoEvents();
  }
}

// Closing clears the clipboard whatever it holds, even text that is no result, but neither shows a
// message nor adds to the file, which still holds its header alone.
TEST_F(Capture, ClosingWithoutAResultEmptiesTheClipboardAndRecordsNothing) {
  const QString path = CurrentFile();
  FlashRolvy& w = media().FlashRolvyWindow();
  h().clipboard = QStringLiteral("the student's own text");
  w.close();
  EXPECT_TRUE(h().clipboard.isEmpty());
  EXPECT_TRUE(h().messages.isEmpty());
  EXPECT_EQ(ReadTrackingFile(QString(), path), QString::fromUtf8(kHeader));
  // The watch runs only while a player window shows an activity.
  FlashRolvy& next = media().FlashRolvyWindow();
  EXPECT_TRUE(next.CheckExitTimer->IsRunning());
  next.hide();
  EXPECT_FALSE(next.CheckExitTimer->IsRunning());
}

// ---- Windows ----

class Windows : public MediaFixture {};

TEST_F(Windows, ThePictureWindowKeepsWithinItsSizeLimitsAndNeverRescales) {
  wImage& w = media().wImageWindow();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Image"));
  EXPECT_EQ(w.size(), QSize(600, 400));
  // Each side is limited on its own to between 64 and 32000: 10 by 5 becomes 64 by 64, while 40000
  // by 700 loses width but keeps its height.
  for (const auto& [asked, got] : {std::pair{QSize(10, 5), QSize(64, 64)}, std::pair{QSize(40000, 700), QSize(32000, 700)},
                                   std::pair{QSize(640, 480), QSize(640, 480)}}) {
    w.SetWidth(asked.width());
    w.SetHeight(asked.height());
    EXPECT_EQ(w.size(), got);
  }
  QImage picture(50, 40, QImage::Format_ARGB32);
  w.SetBackdrop(picture);
  w.resize(300, 300);
  EXPECT_EQ(w.Backdrop().size(), QSize(50, 40));
  EXPECT_EQ(&media().wImageWindow(), &w);  // the same window while it is open
  // The fixture's RunModal just notes the object name, so this call returns at once instead of
  // waiting for someone to close the window.
  media().ShowImageWindowModal();
  EXPECT_EQ(modal, QStringList{QStringLiteral("wImage")});
}

// LEFT puts the window 10 inside the reader's left edge, RIGHT 10 inside its right edge (100 +
// 1000 - 650 - 10 = 440), and any other word centres it (100 + 350 / 2 = 275). Case does not
// matter. A result too far left becomes 10: RIGHT with a reader at 20 and 500 wide gives -140, so
// 10.
TEST(MediaGeometry, FloatingWindowsGoBesideTheReaderAndStayOnTheScreen) {
  struct Row {
    const char* position;
    int readerLeft, readerWidth, width, available, left;
  } rows[] = {
      {"LEFT", 100, 1000, 650, 1280, 110},   {"left", 100, 1000, 650, 1280, 110},
      {"RIGHT", 100, 1000, 650, 1280, 440},  {"CENTER", 100, 1000, 650, 1280, 275},
      {"", 100, 1000, 650, 1280, 275},       {"middle", 100, 1000, 650, 1280, 275},
      {"LEFT", 0, 1000, 650, 1280, 10},      {"LEFT", 490, 800, 650, 1024, 364},  // computed 500
      {"LEFT", 364, 800, 650, 1024, 374},    // right edge exactly at the screen's
      {"CENTER", 0, 1000, 1100, 1024, -86},  {"RIGHT", 20, 500, 650, 1280, 10},
      // The video window's rows: its design width beside a reader at 40.
      {"LEFT", 40, 1000, 768, 1280, 50},     {"RIGHT", 40, 1000, 768, 1280, 262},
      {"", 40, 1000, 768, 1280, 156},
  };
  // A window passing the screen's right edge is set 10 inside it: 500 + 650 is beyond 1024, so
  // 1024 - 650 - 10 = 364, while 374 + 650 = 1024 just fits. This rule outranks the lower limit of
  // 10, so a window 1100 wide ends at 1024 - 1100 - 10 = -86.
  for (const Row& r : rows)
    EXPECT_EQ(media::FloatingLeft(QString::fromLatin1(r.position), r.readerLeft, r.readerWidth, r.width, r.available),
              r.left)
        << r.position << " " << r.readerLeft << " " << r.width;
}

TEST_F(Windows, TheActivityPlayerOpensPlacesScrollsAndResizes) {
  Settings& s = settings();
  p().display().SetWindowSize(1000, 700);
  struct Open {
    int readerTop, top;
  } opens[] = {{40, 40}, {10, 10}, {-30, 10}};
  for (const Open& o : opens) {
    p().move(100, o.readerTop);
    App::DoEvents();
    // Read back after the events have run, because the window system may place the window
    // elsewhere than asked. The expected values follow from where it really is.
    const QRect reader = p().geometry();
    // Text left from earlier must be gone once the player opens, or its watch could take an old
    // result for a new one.
    h().clipboard = QStringLiteral("left over");
    FlashRolvy& w = media().FlashRolvyWindow();
    EXPECT_EQ(w.Top(), std::max(10, reader.y())) << o.readerTop;
    EXPECT_EQ(w.Left(), reader.x() + (1000 - 650) / 2);
    EXPECT_TRUE(h().clipboard.isEmpty());
    EXPECT_TRUE(s.FlashRolvyOpen);
    w.close();
    App::DoEvents();
  }
  EXPECT_FALSE(s.FlashRolvyOpen);

  // Placement beside the reader window, from the player's width at that moment.
  p().move(100, 40);
  App::DoEvents();
  const int R = p().geometry().x();
  FlashRolvy& w = media().FlashRolvyWindow();
  for (const auto& [position, left] : {std::pair{"LEFT", R + 10}, std::pair{"right", R + 1000 - 650 - 10},
                                       std::pair{"", R + 175}}) {
    s.PagePosition = QString::fromLatin1(position);
    // Placing the player again changes its left alone; the top and the size of 650 by 490 stay as
    // they were.
    const int top = w.Top();
    media().PostionFlashRolvy();
    EXPECT_EQ(w.Left(), left) << position;
    EXPECT_EQ(w.Top(), top);
    EXPECT_EQ(w.size(), QSize(650, 490));
  }

  // The scroll bar moves the page when released, and a new size puts the page back on top.
  EXPECT_FALSE(w.vscroll->hasTracking());
  // The maximum comes first, since Qt limits a value to the range it has at that moment and could
  // cut 120 down.
  w.vscroll->setMaximum(500);
  w.vscroll->setVisible(true);
  w.vscroll->setValue(120);
  EXPECT_EQ(w.HTMLV->y(), -120);
  w.SetSize(700, 600);
  EXPECT_EQ(w.HTMLV->y(), 0);
  // The bar keeps to the right edge and follows the window's growth: 700 - 650 moves it by 50, and
  // 600 - 490 makes it 110 taller.
  EXPECT_EQ(w.vscroll->geometry(), QRect(627 + 50, 0, 21, 490 + 110));
  // No smaller than 64 each way, and never resizable by the person.
  w.SetSize(10, 5);
  EXPECT_EQ(w.size(), QSize(64, 64));
  EXPECT_EQ(w.minimumSize(), w.maximumSize());
  EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  w.close();
  App::DoEvents();
}

// Counts the presses that reach the widgets of one window (a press a child ignores is
// offered to its parent as well).
class PressCounter : public QObject {
 public:
  explicit PressCounter(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
  ~PressCounter() override { qApp->removeEventFilter(this); }
  int presses = 0;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // The filter sits on the application and sees events for all objects, windows that are not
    // widgets among them, so the type is tested before the cast.
    if (e->type() == QEvent::MouseButtonPress && o->isWidgetType() && static_cast<QWidget*>(o)->window() == window_)
      ++presses;
    // False passes the event on, so counting does not change what the press does.
    return false;
  }

 private:
  QWidget* window_;
};

TEST_F(Windows, ThePictureOfAnImageHotspotBlocksTheReaderUntilItCloses) {
  // Replaces the fixture's recorder with a real modal run, which does not return until the window
  // closes.
  media().RunModal = [](QDialog& d) { d.exec(); };
  p().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p()));
  wImage& w = media().wImageWindow();  // shown at once when made
  ASSERT_TRUE(w.isVisible());
  PressCounter counter(&p());
  bool checked = false;
  // Must be set up before the modal call, which blocks. The timer fires inside the dialog's own
  // event loop, and the close at its end is what lets that call return.
  QTimer::singleShot(0, &w, [&] {
    EXPECT_EQ(QApplication::activeModalWidget(), &w);
    // A click on the reader window, as the window system delivers it, reaches nothing.
    QTest::mouseClick(p().windowHandle(), Qt::LeftButton, {}, QPoint(p().width() / 2, p().height() / 2));
    EXPECT_EQ(counter.presses, 0);
    checked = true;
    w.close();
  });
  media().ShowImageWindowModal();
  // Without this flag the checks in the callback could be skipped unnoticed if it never ran.
  EXPECT_TRUE(checked);
  EXPECT_FALSE(media().wImageExists());
  // Closed, the reader takes clicks again.
  QTest::mouseClick(p().windowHandle(), Qt::LeftButton, {}, QPoint(p().width() / 2, p().height() / 2));
  EXPECT_GT(counter.presses, 0);
}

TEST_F(Windows, TheVideoWindowCannotBeResized) {
  // An empty size falls back on the window's own; both ways of sizing must end with the limits
  // fixed to the actual size.
  for (const char* size : {"", "640x360"}) {
    settings().conf_VLR_FloatVideoSize = QString::fromLatin1(size);
    Video& v = media().VideoWindow();
    EXPECT_EQ(v.minimumSize(), v.size()) << size;
    EXPECT_EQ(v.maximumSize(), v.size()) << size;
    v.close();
    App::DoEvents();
  }
}

TEST_F(Windows, TheCoverShowsCentredAndClosesAfterTheDialog) {
  QImage cover(200, 300, QImage::Format_RGB32);
  cover.fill(Qt::darkGreen);
  cover.save(BookPath(QStringLiteral("cover.png")));
  p().setWindowTitle(QStringLiteral("Sample Book"));
  // The cover window takes its size from the page, not from the picture: it becomes 500 by 700
  // while the 200 by 300 picture keeps its own size.
  p().Page->resize(500, 700);
  media().ShowCoverWindow();
  // Stops the test here if no window was opened, because wImageWindow below would otherwise make
  // one and hide the failure.
  ASSERT_TRUE(media().wImageExists());
  wImage& w = media().wImageWindow();
  EXPECT_EQ(w.Backdrop().size(), QSize(200, 300));
  EXPECT_EQ(w.Top(), 50);
  EXPECT_EQ(w.size(), QSize(500, 700));
  EXPECT_EQ(w.Left(), (h().ScreenGeometry().width() - 500) / 2);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Sample Book"));
  EXPECT_TRUE(w.isVisible());
  media().CloseCoverWindow();
  EXPECT_FALSE(media().wImageExists());
}

TEST_F(Windows, TheVideoWindowSizesAndPlacesItself) {
  Settings& s = settings();
  p().display().SetWindowSize(1000, 700);
  p().move(100, 40);
  struct Row {
    const char* position;
    const char* size;
    int left;  // from the reader's left
  } rows[] = {
      {"left", "640x360", 10},
      {"RIGHT", "640x360", 1000 - 640 - 10},
      {"", "768x494", (1000 - 768) / 2},
  };
  for (const Row& r : rows) {
    s.PagePosition = QString::fromLatin1(r.position);
    s.conf_VLR_FloatVideoSize = QString::fromLatin1(r.size);
    // Offsets are counted from the reader's real place. For a width of 640 the right position is
    // 1000 - 640 - 10 = 350, and the centred 768 gives 116.
    const int R = p().geometry().x();
    Video& v = media().VideoWindow();
    EXPECT_EQ(v.geometry().x(), R + r.left) << r.position;
    // Sized by the book: the person cannot resize it.
    EXPECT_EQ(v.minimumSize(), v.maximumSize());
    EXPECT_EQ(v.geometry().y(), std::max(10, p().geometry().y()));
    v.close();
    App::DoEvents();
  }

  // The Mac layout: the bar at the bottom, the player above it, the book's title.
  s.PlatformName = QStringLiteral("Mac");
  s.conf_VLR_FloatVideoSize = QStringLiteral("640x360");
  Video& mac = media().VideoWindow();
  EXPECT_EQ(mac.size(), QSize(640, 360));
  // The player gets 338 of the 360, and the bar begins right where it ends, with 22 left for it.
  EXPECT_EQ(mac.MP1->geometry(), QRect(0, 0, 640, 338));
  EXPECT_EQ(mac.cnbar->y(), 338);
  EXPECT_EQ(mac.windowTitle(), QStringLiteral("VelmoraReader"));
  mac.close();
  App::DoEvents();

  // Elsewhere: playback a second later; a ".mov" fills the window when it starts.
  s.PlatformName = QStringLiteral("Linux");
  // The extension is in capitals, so filling the window at the start must not depend on case.
  s.CurMediaFileName = QStringLiteral("clip.MOV");
  const platform::FolderItem movie = WriteBookFile(QStringLiteral("clip.MOV"));
  Video& other = media().VideoWindow();
  EXPECT_EQ(other.windowTitle(), QStringLiteral("Video"));
  EXPECT_EQ(other.tmrStartVideo->Mode(), 1);
  other.MP1->SetMovie(movie.AbsolutePath());
  EXPECT_TRUE(other.MP1->isHidden());
  // Called directly instead of waiting for the timer. The player stays hidden until this point,
  // and starting is what shows it and stretches it to the window.
  other.tmrStartVideo_Action();
  EXPECT_TRUE(other.MP1->IsPlaying());
  EXPECT_FALSE(other.MP1->isHidden());
  EXPECT_EQ(other.MP1->size(), other.size());
  other.close();
  EXPECT_FALSE(Engine(*other.MP1).playing);  // closing stops the movie
}

TEST_F(Windows, TheSoundWindowRemembersWhereTheCloseBoxLeftIt) {
  Settings& s = settings();
  const QString sound = WriteBookFile(QStringLiteral("song.mp3")).AbsolutePath();
  s.CurMediaFileName = sound;
  const QRect reader = p().geometry();
  PlaySound& first = media().PlaySoundWindow();
  // With nothing remembered, the window is centred over the reader by its width of 350 and sits
  // 100 above the reader's top.
  EXPECT_EQ(first.Left(), reader.x() + (p().display().WindowWidth() - 350) / 2);
  EXPECT_EQ(first.Top(), reader.y() - 100);
  EXPECT_EQ(first.windowTitle(), QStringLiteral("BK1"));
  EXPECT_EQ(first.MPSnd->Movie(), sound);
  EXPECT_TRUE(first.MPSnd->IsPlaying());
  EXPECT_TRUE(p().PlaySoundOpen);

  // Moved away from its computed place, so the remembered 300 and 200 can come from nowhere but
  // the window itself.
  first.setGeometry(300, 200, 350, 177);
  first.close();
  EXPECT_EQ(s.SoundWindowLeft, 300);
  EXPECT_EQ(s.SoundWindowTop, 200);
  PlaySound& second = media().PlaySoundWindow();
  EXPECT_EQ(second.Left(), 300);
  // Continuing, unlike the close box, forgets the place: both values return to 0, which stands for
  // nothing remembered.
  second.pbContinue_Action();
  EXPECT_EQ(s.SoundWindowLeft, 0);
  EXPECT_EQ(s.SoundWindowTop, 0);

  // Only the top remembered: the left is worked out again.
  s.SoundWindowTop = 150;
  PlaySound& third = media().PlaySoundWindow();
  EXPECT_EQ(third.Top(), 150);
  EXPECT_EQ(third.Left(), reader.x() + (p().display().WindowWidth() - 350) / 2);
  // Closing at shutdown never opens a window to do it.
  media().ClosePlaySoundWindow();
  EXPECT_FALSE(media().PlaySoundExists());
  // The second call finds no window open and must leave it that way.
  media().ClosePlaySoundWindow();
  EXPECT_FALSE(media().PlaySoundExists());
}

}  // namespace
