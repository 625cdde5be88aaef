// The tracking report page.

#include <QLocale>

#include "TrackingFixture.h"
#include "platform/SpecialFolders.h"
#include "tracking/TrackingActions.h"
#include "tracking/TrackingReport.h"

namespace {

// Shows the tracking report and reads the page back to compare it. DisplayTrackingData takes the
// current file's text, writes study.htm in the temporary folder and, depending on the platform,
// has the host open it; Page reads that same file, Rows picks out the result lines and Row builds
// what a line should be. SetUp fixes the locale, the book title and the clock, since all three
// show in the page. Student, result, title and path texts are escaped there, while the book's
// labels go in as markup.
class ReportTest : public TrackingTest {
 protected:
  void SetUp() override {
    TrackingTest::SetUp();
    // Long dates and times differ by locale; the C locale gives the same page whatever the machine
    // is set to.
    QLocale::setDefault(QLocale::c());
    settings().BookTitle = QStringLiteral("Cell Biology");
    host.host.setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)));
  }
  QString Page() const { return QString::fromUtf8(Bytes(platform::TemporaryFolder().Child("study.htm").Path())); }
  QStringList Rows() const {
    QStringList rows;
    // The heading row shares its line with the TABLE tag and uses TH cells, so this start matches
    // result rows alone.
    for (const QString& line : Page().split(QLatin1Char('\n')))
      if (line.startsWith(QLatin1String("<TR ALIGN=LEFT VALIGN=BOTTOM><TD"))) rows << line;
    return rows;
  }
  // Repeats the page's markup character for character, down to the two blanks in the title cell.
  // The number is passed in, since the numbers shown can have gaps.
  static QString Row(int n, const QString& title, const QString& date, const QString& time, const QString& correct,
                     const QString& possible, const QString& score) {
    const QString cell = QStringLiteral("</TD><TD WIDTH = 75 HEIGHT = 15>");
    return QStringLiteral("<TR ALIGN=LEFT VALIGN=BOTTOM><TD WIDTH = 25 HEIGHT = 15>") + QString::number(n) +
           QStringLiteral("</TD><TD  WIDTH = 300 HEIGHT = 15>") + title + cell + date + cell + time + cell + correct +
           cell + possible + cell + score + QStringLiteral("</TD></TR>");
  }

  TrackingActions actions{nullptr};
};

}  // namespace

TEST_F(ReportTest, AHeaderAloneGivesTheWholePageWithoutRows) {
  const QString path = CurrentFile(QStringLiteral("t.tk4"), QStringLiteral("|Ann|Lee|12345|B7|"));
  actions.DisplayTrackingData();
  const QLocale c = QLocale::c();
  // The whole page is compared, so a changed blank or attribute in the report has to be changed
  // here too. Date and time come from QLocale instead of fixed words and so follow the long format
  // Qt itself uses.
  const QString expected =
      QStringLiteral("<html>\n<head>\n<title>Tracking Data</title><meta http-equiv=\"Content-Type\" "
                     "content=\"text/html; charset=UTF-8\"/>\n</head>\n<body>\n"
                     "<TABLE><TR><TH><TD align=left width=500><SMALL>") +
      c.toString(QDate(2024, 3, 15), QLocale::LongFormat) + QStringLiteral("</SMALL></TD><TD align=right><SMALL>") +
      c.toString(QTime(10, 30, 0), QLocale::LongFormat) +
      QStringLiteral("</SMALL></TD></TR></TABLE>\n"
                     "<TABLE BORDER=0><TR ALIGN=LEFT VALIGN=BOTTOM><TH WIDTH = 625 HEIGHT = 20></TH></TR>\n\n"
                     "<TR><TD align=center><font size=\"6\">Cell Biology</TD></TR></TABLE><br>\n"
                     "<TABLE CELLSPACING=0 BORDER=0 CELLPADDING=1 WIDTH=397><TR><TD WIDTH=\"44%\"VALIGN=TOP>\n"
                     "<P>Name:</TD><TD WIDTH=\"60%\"VALIGN=TOP><P>Ann Lee</TD></TR><TR><TD WIDTH=\"40%\"VALIGN=TOP>\n"
                     "<P>Student ID:</TD><TD WIDTH=\"60%\"VALIGN=TOP><P>12345</TD></TR><TR><TD WIDTH=\"40%\"VALIGN=TOP>\n"
                     "<P>Section:</TD><TD WIDTH=\"60%\"VALIGN=TOP><P>B7</TD></TR><TR><TD WIDTH=\"80%\"VALIGN=TOP>\n"
                     "<P>Tracking file:</TD></table>") +
      path +
      QStringLiteral("\n\n\n\n<TABLE BORDER=1><TR ALIGN=LEFT VALIGN=BOTTOM><TH WIDTH = 25 HEIGHT = 15>#</TH><TH  "
                     "WIDTH = 300 HEIGHT = 15>Activity</TH><TH WIDTH = 75 HEIGHT = 15>Date</TH><TH WIDTH = 35 HEIGHT = "
                     "15>Time</TH><TH WIDTH = 75 HEIGHT = 15>Correct:</TH><TH WIDTH = 75 HEIGHT = 15>Points "
                     "Possible:</TH><TH WIDTH = 75 HEIGHT = 15>Score:</TH></TR>\n</body>\n</html>\n\n");
  EXPECT_EQ(Page(), expected);
  // Showing the report also copies the student's ID and section from the header into the settings.
  EXPECT_EQ(settings().StudentID, QStringLiteral("12345"));
  EXPECT_EQ(settings().StudentSection, QStringLiteral("B7"));
  // The page does not use this label, yet the settings must hold its text once the report has run.
  EXPECT_EQ(settings().Msg_QuizGuide_HeadingYourAnswer, QStringLiteral("Your Answer"));
  ASSERT_EQ(host.host.openedUrls.size(), 1);
  EXPECT_EQ(host.host.openedUrls[0], QUrl::fromLocalFile(platform::TemporaryFolder().Child("study.htm").AbsolutePath()));
}

TEST_F(ReportTest, RowsLeaveIssuesOutAndKeepTheirNumbers) {
  // Seven records, two rows: three titles contain the word issue, one record has the section as
  // its date (b7 and a blank against B7), and one has no title.
  CurrentFile(QStringLiteral("t.tk4"),
              QStringLiteral("|Ann|Lee|12345|B7|"
                             "BIO Quiz|3/15/24|10:30 AM|3|4|75.00% |"
                             "BIOIssue: Page 12|3/15/24|10:31 AM|||Yes|"
                             "ISSUE 3|3/15/24|10:32 AM|||No|"
                             "Tissue samples|3/15/24|10:33 AM|1|1|100.00%|"
                             "Dated like the section|b7 |10:34 AM|1|2|50.00%|"
                             "|3/16/24|9:00 AM|1|2|50.00%|"
                             "BIO Lab|3/16/24|9:05 AM|7|10|70%|"));
  actions.DisplayTrackingData();
  // The second row is number 3, not 2: one of the five records left out still uses up a number, so
  // the number is not a count of the rows shown.
  EXPECT_EQ(Rows(), (QStringList{Row(1, "BIO Quiz", "3/15/24", "10:30 AM", "3", "4", "75.00% "),
                                 Row(3, "BIO Lab", "3/16/24", "9:05 AM", "7", "10", "70%")}));
}

TEST_F(ReportTest, StudentAndResultTextsStayText) {
  const QString path = CurrentFile(QStringLiteral("a&b.tk4"),
                                   QStringLiteral("|<b>Ann</b>|O'Lee \"&\"|<script>x</script>|B7|"
                                                  "Lab <img src=x onerror=alert(1)>|d&d|t|1|2|50%|"));
  settings().BookTitle = QStringLiteral("Cells & <Tissues>");
  actions.DisplayTrackingData();
  const QString page = Page();
  for (const char* raw : {"<b>", "<script>", "<img", "Cells & <"}) EXPECT_FALSE(page.contains(raw)) << raw;
  // First and last name are joined by a blank and escaped: angle brackets, quotes and the
  // ampersand are replaced, the apostrophe in O'Lee stays.
  EXPECT_TRUE(page.contains(QStringLiteral("<P>&lt;b&gt;Ann&lt;/b&gt; O'Lee &quot;&amp;&quot;</TD>")));
  EXPECT_TRUE(page.contains(QStringLiteral("Lab &lt;img src=x onerror=alert(1)&gt;")));
  EXPECT_TRUE(page.contains(QStringLiteral("Cells &amp; &lt;Tissues&gt;")));
  EXPECT_TRUE(page.contains(path.toHtmlEscaped()));
}

TEST_F(ReportTest, TheBooksLabelsKeepTheirMarkup) {
  Settings labels;
  // Each row pairs a member of Settings, named by a pointer to member, with markup for it; the
  // loop below writes the text into labels through that pointer.
  const struct {
    QString Settings::*label;
    QString text;
  } cases[] = {
      {&Settings::Msg_QuizGuide_Name, QStringLiteral("<b>Name</b>:")},
      {&Settings::Msg_QuizGuide_StudentID, QStringLiteral("<i>ID</i>")},
      {&Settings::Msg_QuizGuide_Section, QStringLiteral("Section&nbsp;:")},
      {&Settings::Msg_QuizGuide_TrackingFile, QStringLiteral("<u>File</u>")},
      {&Settings::Msg_QuizGuide_Activity, QStringLiteral("<font color=red>Activity</font>")},
      {&Settings::Msg_QuizGuide_Date, QStringLiteral("<small>Date</small>")},
      {&Settings::Msg_QuizGuide_Time, QStringLiteral("Zeit &amp; Uhr")},
      {&Settings::Msg_QuizGuide_ResultsCorrect, QStringLiteral("<em>Correct</em>")},
      {&Settings::Msg_QuizGuide_ResultsPointsPossible, QStringLiteral("Points<br>Possible")},
      {&Settings::Msg_QuizGuide_ResultsScore, QStringLiteral("<strong>Score</strong>")},
  };
  for (const auto& c : cases) labels.*c.label = c.text;
  // Builds the lines directly from its own Settings object, so no file is needed and the shared
  // settings keep their labels.
  const QString page = TrackingReportLines(QStringLiteral("|Ann|Lee|S1|B7|Lab <1>|d|t|1|2|50%|"), QStringLiteral("Bio"),
                                           QStringLiteral("/t.tk4"), QDateTime(QDate(2024, 3, 15), QTime(10, 30)), labels)
                           .join(QLatin1Char('\n'));
  for (const auto& c : cases) EXPECT_TRUE(page.contains(c.text)) << c.text.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("Lab &lt;1&gt;")));  // the result's own text stays text
}

TEST_F(ReportTest, NothingToReportOrNowhereToOpen) {
  // The pointer's file is on a medium that is not there.
  settings().TrackingFilePath = QStringLiteral("/media/stick/t.tk4");
  // The pointer decides what is read, while the messages name the path from the settings; the two
  // differ here so that the test can tell them apart.
  tracking::WritePointer(Path(QStringLiteral("gone/t.tk4")));
  actions.DisplayTrackingData();
  // A damaged file and an empty one.
  for (const QByteArray& content : {Bytes(Fixture(QStringLiteral("damaged.tk4"))), QByteArray()}) {
    // The file exists this time, so the message comes without the advice about the media.
    Put(Path(QStringLiteral("t.tk4")), content);
    tracking::WritePointer(Path(QStringLiteral("t.tk4")));
    actions.DisplayTrackingData();
  }
  EXPECT_EQ(Texts(), (QStringList{QStringLiteral("Cannot read Tracking data from: /media/stick/t.tk4\nCheck that the "
                                                 "media is correctly inserted into the drive and try again."),
                                  QStringLiteral("Cannot read Tracking data from: /media/stick/t.tk4"),
                                  QStringLiteral("Cannot read Tracking data from: /media/stick/t.tk4")}));
  EXPECT_TRUE(host.host.openedUrls.isEmpty());

  // Mac asks for its browser by name, with arguments; any other platform only writes.
  CurrentFile(QStringLiteral("t.tk4"), QStringLiteral("|Ann|Lee|1|B|"));
  settings().PlatformName = QStringLiteral("Mac");
  actions.DisplayTrackingData();
  ASSERT_EQ(host.host.startedPrograms.size(), 1);
  EXPECT_EQ(host.host.startedPrograms[0].program, QStringLiteral("open"));
  EXPECT_EQ(host.host.startedPrograms[0].arguments.mid(0, 2), (QStringList{"-a", "Safari"}));
  settings().PlatformName = QStringLiteral("Other");
  // An older page is put in place first, so the check below proves that the page was written again
  // and is not left over from the Mac run.
  Put(platform::TemporaryFolder().Child("study.htm").Path(), "older page");
  actions.DisplayTrackingData();
  EXPECT_TRUE(Page().startsWith(QLatin1String("<html>")));
  // Still the one start from the Mac run: Other neither starts a program nor opens a URL.
  EXPECT_EQ(host.host.startedPrograms.size(), 1);
  EXPECT_TRUE(host.host.openedUrls.isEmpty());
}
