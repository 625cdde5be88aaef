// Activity statements: the identity's completion, the form's fields and the post to a
// loopback learning-record service; nothing when the book leaves the feature off.

#include <QElapsedTimer>
#include <QUrlQuery>

#include "LoopbackServer.h"
#include "TrackingFixture.h"
#include "tracking/ActivityStatements.h"
#include "window/Pages.h"

namespace {

// Checks two steps in a row: a student ID becomes an address, and the address is then completed.
// An ID that already contains "mailto" skips the first step, as the last case does.
TEST(ActivityAddress, CompletesTheStudentsAddress) {
  const struct {
    const char* id;
    const char* address;
  } cases[] = {{"s123", "mailto:s123@example.edu"},
               {"a@b@school.edu", "mailto:abschool.edu@example.edu"},
               {"ann@school.edu", "mailto:ann@school.edu"},
               {"ann lee@school.edu", "mailto:ann_lee@school.edu"},
               {"ann@school.e", "mailto:ann@school.com"},
               {"ann@school.", "mailto:ann@school.com"},
               {"ann@s", "mailto:ann.com"},
               {"MAILTO:ann@school.edu", "MAILTO:ann@school.edu"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const QString id = QString::fromLatin1(c.id);
    const QString address = id.contains(QLatin1String("mailto"), Qt::CaseInsensitive)
                                ? id
                                : tracking::AddressFromStudentID(id, QStringLiteral("example.edu"));
    EXPECT_EQ(tracking::CompletedActivityAddress(address), QString::fromLatin1(c.address));
  }
  // Seconds are dropped, not rounded: 09:05:47 gives 09:05:00. The hour is written as given, with
  // no shift for a time zone.
  EXPECT_EQ(tracking::ActivityDateTime(QDateTime(QDate(2024, 3, 5), QTime(9, 5, 47))),
            QStringLiteral("2024-03-05T09:05:00Z"));
  EXPECT_EQ(tracking::ActivityDateTime(QDateTime(QDate(2024, 3, 5), QTime(21, 5))), QStringLiteral("2024-03-05T21:05:00Z"));
}

// Opens the reader window with the feature on and the post address pointing at the loopback
// server, so that each test can read back what was really sent.
class Statements : public TrackingTest {
 protected:
  void SetUp() override {
    TrackingTest::SetUp();
    // A fatal failure in SetUp skips the test body, which could only wait in vain without a
    // server.
    ASSERT_TRUE(server.IsListening());
    Settings& s = settings();
    s.conf_ActivityTracking = true;
    s.conf_MiddlewarePostURL = server.Url(QStringLiteral("/DexlS3/php2/showpost.php"));
    s.ShowTrackingDialog = true;
    s.ShowTrackingOnOpen = false;
    s.TitleID = QStringLiteral("BIO");
    OpenWindow();
    // The clock is fixed so that TC_DateTime can be compared exactly.
    host.host.setNow(QDateTime(QDate(2024, 3, 5), QTime(9, 5, 47)));
  }
  // The fields of the last statement the service received.
  QUrlQuery Received() {
    // Client and server share this thread, so the wait has to run the event loop. It compares with
    // seen, the count at the end of the previous call, so a post that arrived before this call is
    // noticed too. After 5 seconds without a new post it returns the fields of the body before, or
    // none if there was none.
    const QString path = QStringLiteral("/DexlS3/php2/showpost.php");
    QElapsedTimer t;
    t.start();
    const int before = seen;
    while (server.Requests(path) == before && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    seen = server.Requests(path);
    return QUrlQuery(QString::fromLatin1(server.LastBody(path)));
  }
  static QString F(const QUrlQuery& q, const char* key) {
    // Full decoding turns an encoded "@" back into the character; a field that was not sent reads
    // as empty.
    return q.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
  }
  LoopbackServer server;
  int seen = 0;
};

TEST_F(Statements, AStatementNamesTheStudentFromTheTrackingFile) {
  // The header holds first name, last name, student ID and section. The blank in "s 1" is there to
  // show the underscore in TC_ID, and the ID has no "@", so the default domain is added.
  CurrentFile(QStringLiteral("ann.tk4"), QStringLiteral("|Ann|Lee|s 1|3|Quiz|d|t|1|2|50%|"));
  settings().ActivityInstructorID = QStringLiteral("prof1");
  tracking::ActivityTracking(*pages, QStringLiteral("opened: BIO"), QString());
  const QUrlQuery q = Received();
  EXPECT_EQ(F(q, "TUTOR_ID"), QStringLiteral("prof1"));
  EXPECT_EQ(F(q, "TC_Name"), QStringLiteral("Ann Lee"));
  EXPECT_EQ(F(q, "TC_ID"), QStringLiteral("mailto:s_1@") + settings().DefaultStudentDomain);
  EXPECT_EQ(F(q, "TC_ActivityID"), QStringLiteral("BIO"));
  EXPECT_EQ(F(q, "TC_ActivityName"), QStringLiteral("opened: BIO"));
  EXPECT_EQ(F(q, "TC_ActivityDescription"), QStringLiteral("BIO"));
  EXPECT_EQ(F(q, "TC_SectionName"), QStringLiteral("3"));
  EXPECT_EQ(F(q, "TC_SectionDescription"), QStringLiteral("3"));
  // The statement carries full marks of its own; the 50% result in the tracking file plays no
  // part.
  EXPECT_EQ(F(q, "TC_ScaledScore"), QStringLiteral("100.00"));
  EXPECT_EQ(F(q, "TC_MaxScore"), QStringLiteral("100"));
  EXPECT_EQ(F(q, "TC_RawScore"), QStringLiteral("100"));
  EXPECT_EQ(F(q, "TC_DateTime"), QStringLiteral("2024-03-05T09:05:00Z"));
  // The call passed an empty verb, which becomes "experienced"; the second statement's "read" goes
  // out as given.
  EXPECT_EQ(F(q, "TC_Verb"), QStringLiteral("experienced"));

  // A second statement, after the tracking file changed and with the book's activity ID.
  CurrentFile(QStringLiteral("bob.tk4"), QStringLiteral("|||b@x.org||"));
  // Once the book has this ID, TUTOR_ID carries it in place of "prof1".
  settings().conf_DefaultActivityID = QStringLiteral("ACT9");
  tracking::ActivityTracking(*pages, QStringLiteral("page: 7"), QStringLiteral("read"));
  const QUrlQuery second = Received();
  EXPECT_EQ(F(second, "TUTOR_ID"), QStringLiteral("ACT9"));
  // The new header has only an ID, so name and section fall back to their "Unknown" texts. That ID
  // is an address with a domain of its own and only gains "mailto:".
  EXPECT_EQ(F(second, "TC_Name"), QStringLiteral("Unknown User"));
  EXPECT_EQ(settings().ActivityFirstName, QStringLiteral("Unknown"));
  EXPECT_EQ(F(second, "TC_ID"), QStringLiteral("mailto:b@x.org"));
  EXPECT_EQ(F(second, "TC_SectionName"), QStringLiteral("Unknown Section"));
  EXPECT_EQ(F(second, "TC_Verb"), QStringLiteral("read"));
}

TEST_F(Statements, NothingIsSentWhenTheBookLeavesTheFeatureOff) {
  // SetUp switched the feature on, so this alone makes the difference to the test above.
  settings().conf_ActivityTracking = false;
  const QString before = settings().ActivityEmail;
  tracking::ActivityTracking(*pages, QStringLiteral("opened: BIO"), QString());
  // A post that should not come can only be waited for: the loop gives a stray one 200 ms to
  // arrive.
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Counts requests to any path, not just the posting address.
  EXPECT_EQ(server.TotalRequests(), 0);
  // The student's identity is not worked out either while the feature is off.
  EXPECT_EQ(settings().ActivityEmail, before);
}

}  // namespace
