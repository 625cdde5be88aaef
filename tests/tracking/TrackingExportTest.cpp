// The CSV export of the tracking data: its cells, skip rules, digest and the command's
// dialog, messages and file.

#include <QCryptographicHash>
#include <QProcess>
#include <QTemporaryDir>

#include "TrackingFixture.h"
#include "app/Settings.h"
#include "tracking/TrackingExport.h"
#include "tracking/TrackingReport.h"
#include "window/Pages.h"

namespace {

// The header order is first name, last name, ID, section; the CSV turns it into section, ID, last
// name, first name.
const QString kHeader = QStringLiteral("|Ann|Lee|S1|3|");

// A record such as Quiz 1 with 7 correct of 10 becomes 3,S1,Lee,Ann,Quiz 1,1/2/24,9:05 AM,10,7,70%
// with its trailing blank kept: the two counts change places and the score is copied as text, not
// computed.
TEST(CsvExport, CellsColumnsAndSkipRules) {
  const struct {
    const char* name;
    QString records;
    QStringList lines;  // entry lines without their CR LF
  } cases[] = {
      {"correct before possible, score as stored",
       QStringLiteral("Quiz 1|1/2/24|9:05 AM|7|10|70% |"),
       {QStringLiteral("3,S1,Lee,Ann,Quiz 1,1/2/24,9:05 AM,10,7,70% ")}},
      {"issue answers and the tissue lab are left out",
       QStringLiteral("Issue: Page 4|1/2/24|9:05|1|1|100%|Tissue lab|1/2/24|9:06|1|1|100%|Quiz|1/2/24|9:07|1|2|50%|"),
       {QStringLiteral("3,S1,Lee,Ann,Quiz,1/2/24,9:07,2,1,50%")}},
      {"a section row is left out", QStringLiteral("Row| 3 |x|0|0|0|Quiz|d|t|1|2|50%|"),
       {QStringLiteral("3,S1,Lee,Ann,Quiz,d,t,2,1,50%")}},
      {"a comma quotes its cell and an inner quote is doubled",
       QStringLiteral("Rocks, \"hard\" ones|1/2/24|9:05|1|2|50%|"),
       {QStringLiteral("3,S1,Lee,Ann,\"Rocks, \"\"hard\"\" ones\",1/2/24,9:05,2,1,50%")}},
      {"a quote without a comma also quotes its cell", QStringLiteral("The \"big\" quiz|d|t|1|2|50%|"),
       {QStringLiteral("3,S1,Lee,Ann,\"The \"\"big\"\" quiz\",d,t,2,1,50%")}},
      {"so does a quote at the start", QStringLiteral("\"Open|d|t|1|2|50%|"),
       {QStringLiteral("3,S1,Lee,Ann,\"\"\"Open\",d,t,2,1,50%")}},
      {"and a line end", QStringLiteral("Two\r\nlines|d|t|1|2|50%|"),
       {QStringLiteral("3,S1,Lee,Ann,\"Two\r\nlines\",d,t,2,1,50%")}},
      {"an incomplete last record is not written", QStringLiteral("Quiz|d|t|1|2|50%|Half|d|"),
       {QStringLiteral("3,S1,Lee,Ann,Quiz,d,t,2,1,50%")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const tracking::CsvExport e = tracking::BuildCsvExport(kHeader + c.records);
    // The expected text ends each line with CR LF, the last one included, so a missing or doubled
    // line end at the end fails as well.
    QString expected;
    for (const QString& l : c.lines) expected += l + QStringLiteral("\r\n");
    EXPECT_EQ(e.entryText, expected);
    EXPECT_EQ(e.entries, c.lines.size());
  }
  // A comma in the header would add a column: that cell is quoted.
  const tracking::CsvExport named = tracking::BuildCsvExport(QStringLiteral("|Ann|Lee, Jr.|S1|3|Q|d|t|1|2|50%|"));
  EXPECT_EQ(named.entryText, QStringLiteral("3,S1,\"Lee, Jr.\",Ann,Q,d,t,2,1,50%\r\n"));
  // Quoting belongs to the CSV cells alone: the file name carries the plain last name, comma and
  // all.
  EXPECT_EQ(tracking::SuggestedCsvName(named), QStringLiteral("TK4-S1-Lee, Jr.-Ann.csv"));
  // Nothing to export.
  EXPECT_EQ(tracking::BuildCsvExport(kHeader).entries, 0);
  // A file whose records are all skipped counts as empty, the same as one with a header and no
  // records.
  EXPECT_EQ(tracking::BuildCsvExport(kHeader + QStringLiteral("Issue: Page 2|d|t|1|1|100%|")).entries, 0);
}

TEST(CsvExport, TheHeadingCarriesTheDigestOfTheEntryLines) {
  const tracking::CsvExport e = tracking::BuildCsvExport(kHeader + QStringLiteral("Quiz|d|t|1|2|50%|"));
  // The digest is the MD5 of the UTF-8 entry lines, line ends included, in upper-case hex. It
  // cannot cover the heading, because it is itself written there.
  const QString digest = QString::fromLatin1(
      QCryptographicHash::hash(e.entryText.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
  EXPECT_EQ(e.digest, digest);
  EXPECT_EQ(e.text, QStringLiteral("Section,Student ID,Lastname,Firstname,Title,Date,Time,Possible,Correct,Score,MD5:") +
                        digest + QStringLiteral("\r\n") + e.entryText);
  EXPECT_EQ(tracking::BuildCsvExport(kHeader + QStringLiteral("Quiz|d|t|1|2|50%|")).text, e.text);
  // One changed digit in a score must change the digest; this is what lets an edited export be
  // told from an untouched one.
  EXPECT_NE(tracking::BuildCsvExport(kHeader + QStringLiteral("Quiz|d|t|1|2|51%|")).digest, e.digest);
}

// A real CSV reader (Python's csv module) reads the exported file back into the cells of
// the tracking report's rows, whatever the titles hold.
TEST(CsvExport, ACsvReaderGetsTheReportsRowsBack) {
  // The titles cover what breaks simple CSV: commas, paired and single quotes, CR LF, a lone line
  // feed and a lone carriage return. The comma in the last name puts a quoted cell in each row
  // too.
  const QString text = QStringLiteral("|Ann|Lee, Jr.|S1|3|") +
                       QStringLiteral("Rocks, hard ones|3/15/24|2:05 PM|1|2|50.00%|"
                                      "\"Big\" quiz|3/15/24|2:06 PM|2|2|100.00%|"
                                      "\"Unclosed quiz|3/15/24|2:07 PM|0|2|.00%|"
                                      "Say \"hi\", then go|3/15/24|2:08 PM|1|3|33.33% |"
                                      "Issue: Page 4|3/15/24|2:09 PM|||12|"
                                      "Two\r\nlines|3/15/24|2:10 PM|3|4|75.00%|"
                                      "Lone\nfeed, and \r return|3/15/24|2:11 PM|1|1|100.00%|"
                                      "Quiz 3|3/15/24|2:12 PM|4|5|80.00%|");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const tracking::CsvExport e = tracking::BuildCsvExport(text);
  // Eight records go in and seven come out, because the issue answer is skipped. The script
  // expects the report to skip it as well.
  ASSERT_EQ(e.entries, 7);
  // As the command writes it.
  QFile csvFile(dir.filePath(QStringLiteral("out.csv")));
  ASSERT_TRUE(csvFile.open(QIODevice::WriteOnly));
  // The extra line feed after the last CR LF reads as an empty row, which the script filters out.
  csvFile.write((e.text + QLatin1Char('\n')).toUtf8());
  csvFile.close();
  QFile report(dir.filePath(QStringLiteral("report.htm")));
  ASSERT_TRUE(report.open(QIODevice::WriteOnly));
  report.write(TrackingReportLines(text, QStringLiteral("Book"), QStringLiteral("/t.tk4"), QDateTime(), Settings())
                   .join(QLatin1Char('\n'))
                   .toUtf8());
  report.close();
  // The script pairs the rows by position and swaps correct and possible, which the report lists
  // the other way round. Both files are opened with newline='' so that Python does not alter line
  // ends inside titles, and re.S lets a title span lines.
  const QString script = QStringLiteral(R"(
import csv, html, re, sys
rows = list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8')))
head = rows[0]
assert head[:10] == 'Section,Student ID,Lastname,Firstname,Title,Date,Time,Possible,Correct,Score'.split(','), head
entries = [r for r in rows[1:] if r]
cell = '</TD><TD WIDTH = 75 HEIGHT = 15>'
pattern = re.compile('<TR ALIGN=LEFT VALIGN=BOTTOM><TD WIDTH = 25 HEIGHT = 15>\\d+</TD><TD  WIDTH = 300 HEIGHT = 15>'
                     '(.*?)' + (re.escape(cell) + '(.*?)') * 5 + '</TD></TR>', re.S)
report = [[html.unescape(v) for v in m.groups()] for m in pattern.finditer(open(sys.argv[2], encoding='utf-8', newline='').read())]
assert len(entries) == len(report), (len(entries), len(report))
for e, r in zip(entries, report):
    assert len(e) == 10, e
    assert e[:4] == ['3', 'S1', 'Lee, Jr.', 'Ann'], e
    title, date, time, correct, possible, score = r
    assert [e[4], e[5], e[6], e[7], e[8], e[9]] == [title, date, time, possible, correct, score], (e, r)
print('rows', len(entries))
)");
  QProcess python;
  python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, csvFile.fileName(), report.fileName()});
  // The test needs python3 on the path; if it cannot be started, the wait returns false and the
  // test stops here.
  ASSERT_TRUE(python.waitForFinished(30000));
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  // The printed count guards against an empty success: with no rows on either side the script's
  // loop would check nothing and still exit with 0.
  EXPECT_EQ(python.readAllStandardOutput().trimmed(), QByteArray("rows 7"));
}

class CsvCommand : public TrackingTest {
 protected:
  void SetUp() override {
    TrackingTest::SetUp();
    pages = std::make_unique<Pages>();
  }
  void TearDown() override {
    // The pages go before the base class takes down what it set up, the reverse of the order in
    // SetUp.
    pages.reset();
    TrackingTest::TearDown();
  }
  std::unique_ptr<Pages> pages;
};

TEST_F(CsvCommand, WritesTheChosenFileAndOffersToOpenIt) {
  CurrentFile(QStringLiteral("ann.tk4"), kHeader + QStringLiteral("Quiz|d|t|1|2|50%|"));
  const QString out = Path(QStringLiteral("out.csv"));
  host.host.saveFileAnswers << out;
  // The one message box of a successful export asks whether to open the file; Yes leads to the
  // opened URL checked at the end.
  host.host.msgBoxAnswers << platform::Answer::Yes;
  tracking::SaveTrackingDataAsText(*pages);
  ASSERT_EQ(host.host.fileDialogs.size(), 1);
  EXPECT_EQ(host.host.fileDialogs[0].caption, QStringLiteral("Export to CSV file."));
  EXPECT_EQ(host.host.fileDialogs[0].suggestedName, QStringLiteral("TK4-S1-Lee-Ann.csv"));
  const tracking::CsvExport e = tracking::BuildCsvExport(kHeader + QStringLiteral("Quiz|d|t|1|2|50%|"));
  // The file is the export text plus one line feed, in UTF-8, so the digest covers neither the
  // heading nor that last character.
  EXPECT_EQ(Bytes(out), (e.text + QStringLiteral("\n")).toUtf8());
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_EQ(host.host.messages[0].caption, QStringLiteral("CSV export complete"));
  EXPECT_EQ(host.host.messages[0].text,
            QStringLiteral("Current data view exported to: ") + QFileInfo(out).absoluteFilePath() +
                QStringLiteral("\nClick Yes to view the file in your default CSV viewer. Click No to continue."));
  EXPECT_EQ(host.host.openedUrls, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(out).absoluteFilePath())});
}

TEST_F(CsvCommand, ATrackingFileNameIsShortenedAndAnExistingFileIsAskedAbout) {
  const QString tk4 = CurrentFile(QStringLiteral("ann.tk4"), kHeader + QStringLiteral("Quiz|d|t|1|2|50%|"));
  // The bytes are kept to prove that choosing the tracking file's own name cannot overwrite the
  // student's results.
  const QByteArray before = Bytes(tk4);
  const QString shortened = Path(QStringLiteral("ann"));
  Put(shortened, "older");
  // Chosen "ann.TK4": the export would go to "ann", which exists; No keeps it.
  host.host.saveFileAnswers << Path(QStringLiteral("ann.TK4"));
  // The save dialog was asked about ann.TK4, not about the shortened name, so the command has to
  // put the question for ann itself.
  host.host.msgBoxAnswers << platform::Answer::No;
  tracking::SaveTrackingDataAsText(*pages);
  EXPECT_EQ(Bytes(shortened), QByteArray("older"));
  EXPECT_EQ(Bytes(tk4), before);
  // Yes replaces it, and the tracking file still stays as it was.
  host.host.saveFileAnswers << Path(QStringLiteral("ann.TK4"));
  // The answers are used in order: Yes replaces the older file, No declines to open the finished
  // export.
  host.host.msgBoxAnswers << platform::Answer::Yes << platform::Answer::No;
  tracking::SaveTrackingDataAsText(*pages);
  EXPECT_TRUE(Bytes(shortened).startsWith("Section,Student ID"));
  EXPECT_EQ(Bytes(tk4), before);
  EXPECT_TRUE(host.host.openedUrls.isEmpty());
}

TEST_F(CsvCommand, ReportsWhatItCannotExport) {
  // Nothing exists at this path, so the first run fails on reading; the second reads well but
  // finds just an issue answer, which is skipped.
  settings().TrackingFilePath = QStringLiteral("/media/gone/ann.tk4");
  tracking::SaveTrackingDataAsText(*pages);
  CurrentFile(QStringLiteral("empty.tk4"), kHeader + QStringLiteral("Issue: Page 2|d|t|1|1|100%|"));
  tracking::SaveTrackingDataAsText(*pages);
  EXPECT_EQ(Texts(), (QStringList{QStringLiteral("Cannot read Tracking data from: /media/gone/ann.tk4\nCheck that the "
                                                 "media is correctly inserted into the drive and try again."),
                                  QStringLiteral("No results to output.")}));
  // Both failures are found before a file name is asked for, so no save dialog appears.
  EXPECT_TRUE(host.host.fileDialogs.isEmpty());
}

}  // namespace
