// Every writer of results (an in-page answer set, the issue responses, the timed test, the
// practice quiz, an activity's clipboard message, the in-place activity's) against the one
// shared writer: which file a result goes
// into, what the student is told when it cannot, and the record's title, date and time.

#include <QFileInfo>

#include <functional>

#include "QuizzesFixture.h"
#include "media/FlashRolvy.h"
#include "media/MediaWindows.h"
#include "questions/InPageQuestions.h"
#include "quizzes/Quiz.h"
#include "quizzes/Test.h"
#include "tracking/SubmissionPages.h"
#include "tracking/TrackingActions.h"
#include "tracking/TrackingText.h"
#include "window/Controls.h"

namespace {

class ResultWritersTest;

struct Writer {
  const char* name;
  // Makes one result titled title (one question, answered right) and its message.
  std::function<void(ResultWritersTest&, const QString& title)> run;
  bool scored = true;          // the record ends in a score (issue responses do not)
  bool ownDateAndTime = true;  // the writer dates the record itself (an activity brings its own)
  bool pathLast = true;        // a saved message ends with the file's path
};

class ResultWritersTest : public QuizzesTest {
 public:
  void InPageSet(const QString& title) {
    p().txtAnswer[0]->Tag = QStringLiteral("Paris");
    p().txtAnswer[0]->setText(QStringLiteral(" paris"));
    p().cmdCheck->Tag = title;
    p().cmdCheck->setEnabled(true);
    p().questions().cmdCheck_MouseUp(0, 0);
  }
  // The book's ID starts the entry's title.
  void IssueResponses(const QString& title) {
    settings().TitleID = title;
    settings().DefinitionTerm.clear();
    p().CurPage = 15;
    p().FMPages = 3;
    p().Issues[0]->setVisible(true);
    p().rbYes[0]->setChecked(true);
    p().cmdSave->setEnabled(true);
    p().questions().cmdSave_MouseUp(0, 0);
  }
  void TimedTest(const QString& title) {
    // A timed test asks all but one of the bank's questions.
    settings().QuizBankText =
        Bank(QStringLiteral("Bank"), {QStringLiteral("SA|Capital?|Paris"), QStringLiteral("SA|Capital?|Paris")});
    auto t = std::make_unique<::Test>(&p());
    t->Event_Open();
    t->QuizTitle = title;
    t->efSA->setText(QStringLiteral("Paris"));
    t->close();
  }
  void PracticeQuiz(const QString& title) {
    settings().QuizBankText = QStringLiteral("_TST_Bank\r\n|SA|Capital?|||||||Paris|topic|");
    auto q = std::make_unique<Quiz>(&p());
    q->Event_Open();
    q->QuizTitle = title;
    q->efSA->setText(QStringLiteral("Paris"));
    q->btnqCheck_MouseDown(0, 0);
    q->btnqClose_MouseDown(0, 0);
  }
  // The activity's own title cannot hold "|" (it splits the message); the book's ID, which
  // the record's title starts with, can.
  void Activity(const QString& title) {
    settings().TitleID = title;
    host.host.clipboard = QStringLiteral("ZRV|Lab|3/15/24|2:05 PM|1|1|100.00%|");
    TrackingActions(&p()).GetClipBoardResults();
  }
  // The in-place player's result, taken as the player closes.
  void InPlaceActivity(const QString& title) {
    settings().TitleID = title;
    FlashRolvy& player = p().media().FlashRolvyWindow();
    host.host.clipboard = QStringLiteral("ZRV|Lab|3/15/24|2:05 PM|1|1|100.00%|");
    player.CloseAndSave();
    App::DoEvents();  // the closed player goes
  }

  static QList<tracking::Result> Results(const QString& path) {
    if (!QFileInfo(path).isFile()) return {};
    return tracking::ResultsOf(tracking::SplitFields(TextAt(path)));
  }
  static QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QString LastText() const { return host.host.messages.isEmpty() ? QString() : host.host.messages.last().text; }
};

const Writer kWriters[] = {
    {"in-page answer set", [](ResultWritersTest& t, const QString& title) { t.InPageSet(title); }},
    {"issue responses", [](ResultWritersTest& t, const QString& title) { t.IssueResponses(title); }, false, true,
     false},
    {"timed test", [](ResultWritersTest& t, const QString& title) { t.TimedTest(title); }},
    {"practice quiz", [](ResultWritersTest& t, const QString& title) { t.PracticeQuiz(title); }},
    {"activity", [](ResultWritersTest& t, const QString& title) { t.Activity(title); }, true, false},
    {"in-place activity", [](ResultWritersTest& t, const QString& title) { t.InPlaceActivity(title); }, true, false},
};

}  // namespace

TEST_F(ResultWritersTest, TheResultGoesWhereThePointerSaysOrTheStudentIsToldWhyNot) {
  const QString header = QString::fromUtf8(kHeader);
  const QString t1 = Path(QStringLiteral("t1.tk4"));
  const QString t2 = Path(QStringLiteral("t2.tk4"));
  struct Target {
    const char* what;
    std::function<QString(ResultWritersTest&)> make;  // the file the pointer names
    bool saved;
  };
  const Target targets[] = {
      {"another tracking file", [&](ResultWritersTest&) { WriteTrackingFile(header, t2); return t2; }, true},
      {"a name ending in tk4 without a dot",
       [&](ResultWritersTest& t) {
         const QString path = t.Path(QStringLiteral("resultstk4"));
         QFile::copy(t1, path);
         return path;
       },
       true},
      {"missing", [](ResultWritersTest& t) { return t.Path(QStringLiteral("gone.tk4")); }, false},
      {"not a tracking text",
       [](ResultWritersTest& t) {
         const QString path = t.Path(QStringLiteral("bad.tk4"));
         QFile f(path);
         f.open(QIODevice::WriteOnly);
         f.write("these are notes, not results\n");
         return path;
       },
       false},
      {"wrong extension",
       [&](ResultWritersTest& t) {
         const QString path = t.Path(QStringLiteral("results.txt"));
         QFile::copy(t1, path);
         return path;
       },
       false},
      {"a folder",
       [](ResultWritersTest& t) {
         QDir(t.dir.path()).mkpath(QStringLiteral("folder.tk4"));
         return t.Path(QStringLiteral("folder.tk4"));
       },
       false},
  };
  for (const Writer& w : kWriters) {
    for (const Target& target : targets) {
      SCOPED_TRACE(std::string(w.name) + ", " + target.what);
      host.host.messages.clear();
      WriteTrackingFile(header, t1);
      const QString pointed = target.make(*this);
      ASSERT_TRUE(tracking::WritePointer(pointed));
      settings().TrackingFilePath = t1;
      settings().TitleID = QStringLiteral("GEO");
      const QByteArray t1Before = Bytes(t1), pointedBefore = Bytes(pointed);
      const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);

      w.run(*this, QStringLiteral("Rocks"));

      ASSERT_FALSE(host.host.messages.isEmpty());
      const QString message = LastText();
      EXPECT_EQ(Bytes(t1), t1Before) << "the setting's file is not the one written";
      if (target.saved) {
        const QList<tracking::Result> results = Results(pointed);
        ASSERT_EQ(results.size(), 1);
        EXPECT_TRUE(results[0].title.contains(QStringLiteral("Rocks"))) << results[0].title.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("saved in:"))) << message.toStdString();
        EXPECT_TRUE(w.pathLast ? message.endsWith(pointed) : message.contains(QLatin1Char('\n') + pointed + QLatin1Char('\n')))
            << message.toStdString();
      } else {
        EXPECT_EQ(Bytes(pointed), pointedBefore);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), filesBefore);
        EXPECT_TRUE(message.contains(QStringLiteral("Your data could not be saved. ") +
                                     tracking::TargetRefusal(pointed).left(4)))
            << message.toStdString();
        EXPECT_TRUE(message.contains(pointed)) << message.toStdString();  // the cause names the file
        EXPECT_FALSE(message.contains(QStringLiteral("saved in:"))) << message.toStdString();
      }
      QDir(dir.path()).removeRecursively();
      QDir().mkpath(dir.filePath(QStringLiteral("Book")));
    }
  }
}

TEST_F(ResultWritersTest, ATitleWithBarsAndLineEndsStaysOneRecord) {
  const QString header = QString::fromUtf8(kHeader);
  for (const Writer& w : kWriters) {
    SCOPED_TRACE(w.name);
    const QString path = CurrentFile(header);
    w.run(*this, QStringLiteral("A|B\r\nC"));
    const QString text = TextAt(path);
    ASSERT_TRUE(text.startsWith(header)) << text.toStdString();
    const QString record = text.mid(header.size());
    EXPECT_EQ(record.count(QLatin1Char('|')), 6) << record.toStdString();
    const QList<tracking::Result> results = Results(path);
    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results[0].title.contains(QStringLiteral("A B  C"))) << results[0].title.toStdString();
    if (w.scored) EXPECT_TRUE(results[0].score.endsWith(QLatin1Char('%')));
  }
}

// Every writer of its own date and time uses one form whatever the locale, and the
// submission reads it back as the moment it was written.
TEST_F(ResultWritersTest, OneDateAndTimeFormUnderEveryLocale) {
  host.host.setNow(QDateTime(QDate(2024, 3, 15), QTime(14, 5, 33)));
  const QLocale locales[] = {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                             QLocale(QLocale::English, QLocale::UnitedKingdom),
                             QLocale(QLocale::English, QLocale::UnitedStates)};
  for (const QLocale& locale : locales) {
    QLocale::setDefault(locale);
    for (const Writer* w = kWriters; w != std::end(kWriters); ++w) {
      if (!w->ownDateAndTime) continue;
      SCOPED_TRACE(locale.name().toStdString() + ", " + w->name);
      const QString path = CurrentFile();
      w->run(*this, QStringLiteral("Rocks"));
      const QList<tracking::Result> results = Results(path);
      ASSERT_EQ(results.size(), 1);
      EXPECT_EQ(results[0].date, QStringLiteral("3/15/24"));
      EXPECT_EQ(results[0].time, QStringLiteral("2:05 PM"));
      EXPECT_EQ(submission::TimeStamp(results[0].date, results[0].time), QStringLiteral("2024-03-15T14:05:00Z"));
    }
  }
  QLocale::setDefault(QLocale::c());
}

// A title with control characters (a TAB typed into a hotspot's title, bytes a book's file
// brought along): each writer saves it as a record that reads, and the next result goes
// in after it.
TEST_F(ResultWritersTest, ATitleWithControlCharactersKeepsTheFileReadable) {
  const struct {
    const char* title;
    const char* stored;  // what the record's title holds of it
  } titles[] = {
      {"Check:\tThe Rock Cycle", "Check: The Rock Cycle"},
      {"A\x01" "B\x1f" "C\x7f", "A B C "},
      {"a|b\r\nc", "a b  c"},
  };
  for (const Writer* w = kWriters; w != std::end(kWriters); ++w) {
    for (const auto& t : titles) {
      SCOPED_TRACE(std::string(w->name) + ", " + t.stored);
      const QString path = CurrentFile();
      host.host.messages.clear();
      w->run(*this, QString::fromLatin1(t.title));
      w->run(*this, QStringLiteral("Second"));
      EXPECT_EQ(tracking::ReadTrackingText(path).status, tracking::ReadStatus::Ok);
      const QList<tracking::Result> results = Results(path);
      ASSERT_EQ(results.size(), 2) << TextAt(path).toStdString();
      EXPECT_TRUE(results[0].title.contains(QString::fromLatin1(t.stored))) << results[0].title.toStdString();
      EXPECT_TRUE(results[1].title.contains(QStringLiteral("Second"))) << results[1].title.toStdString();
      for (const tracking::Result& r : results)
        for (const QChar c : r.title) EXPECT_EQ(tracking::ClassOf(c), tracking::TextChar::Plain);
      for (const auto& m : host.host.messages)
        EXPECT_FALSE(m.text.contains(QStringLiteral("could not be saved"))) << m.text.toStdString();
    }
  }
}
