/*
 * Builds the tracking report as a list of HTML lines from the tracking text, for the caller to
 * write out. The text is split into fields, which yield the student and the results; the results
 * are filtered, then numbered and turned into table rows below a heading with the date, book title
 * and student. Labels come from the settings, so FillReportLabelDefaults has to run beforehand if
 * empty ones are to show a default.
 */
#include "TrackingReport.h"

#include <QLocale>

#include "app/Settings.h"
#include "tracking/TrackingText.h"

namespace {

// Turns the characters that HTML treats as markup into entities, so a title such as "a < b"
// appears literally. Any new value taken from the tracking text must pass through here before it
// enters a line.
QString esc(const QString& text) { return text.toHtmlEscaped(); }

// A label that already has a text is left alone, so a second call changes nothing and the book's
// own wording wins over the default.
void fill(QString& setting, const char* value) {
  if (setting.isEmpty()) setting = QString::fromLatin1(value);
}

}  // namespace

void FillReportLabelDefaults(Settings& s) {
  fill(s.Msg_QuizGuide_Name, "Name:");
  fill(s.Msg_QuizGuide_StudentID, "Student ID:");
  fill(s.Msg_QuizGuide_Section, "Section:");
  fill(s.Msg_QuizGuide_TrackingFile, "Tracking file:");
  fill(s.Msg_QuizGuide_HeadingQuestion, "Question");
  fill(s.Msg_QuizGuide_HeadingReviewPage, "Review Page");
  fill(s.Msg_QuizGuide_HeadingScoredAs, "Scored As");
  fill(s.Msg_QuizGuide_HeadingYourAnswer, "Your Answer");
  fill(s.Msg_QuizGuide_Activity, "Activity");
  fill(s.Msg_QuizGuide_Date, "Date");
  fill(s.Msg_QuizGuide_Time, "Time");
  fill(s.Msg_QuizGuide_ResultsCorrect, "Correct:");
  fill(s.Msg_QuizGuide_ResultsPointsPossible, "Points Possible:");
  fill(s.Msg_QuizGuide_ResultsScore, "Score:");
}

QStringList TrackingReportLines(const QString& trackingText, const QString& bookTitle, const QString& trackingPath,
                                const QDateTime& now, const Settings& l) {
  const QStringList fields = tracking::SplitFields(trackingText);
  const tracking::Student student = tracking::StudentOf(fields);
  // Trimmed and put in upper case like the dates below, the same comparison BuildCsvExport makes,
  // so report and export leave out the same section rows. With an empty section, entries with a
  // blank date are left out as well.
  const QString section = student.section.trimmed().toUpper();

  // Issue responses, and entries dated like the section, are left out before numbering.
  QList<tracking::Result> kept;
  for (const tracking::Result& r : tracking::ResultsOf(fields))
    if (r.date.trimmed().toUpper() != section && !tracking::IsIssueTitle(r.title)) kept.append(r);

  // A default-constructed QLocale follows the application's default locale, so the wording of the
  // date and time in the page heading depends on it. The dates of the results are shown as
  // recorded.
  const QLocale locale;
  const QString q = QStringLiteral("\"");
  QStringList lines;
  // The page opens with three layout tables: date and time, book title, and the student's details.
  // In the details table each line that starts with a paragraph fills a cell opened at the end of
  // the line before, so these lines cannot be reordered or dropped singly. The last line of the
  // statement starts the results table with its seven headings, whose order the rows below must
  // follow.
  lines << QStringLiteral("<html>") << QStringLiteral("<head>")
        << QStringLiteral("<title>Tracking Data</title><meta http-equiv=") + q + QStringLiteral("Content-Type") + q +
               QStringLiteral(" content=") + q + QStringLiteral("text/html; charset=UTF-8") + q + QStringLiteral("/>")
        << QStringLiteral("</head>") << QStringLiteral("<body>")
        << QStringLiteral("<TABLE><TR><TH><TD align=left width=500><SMALL>") +
               esc(locale.toString(now.date(), QLocale::LongFormat)) +
               QStringLiteral("</SMALL></TD><TD align=right><SMALL>") +
               esc(locale.toString(now.time(), QLocale::LongFormat)) + QStringLiteral("</SMALL></TD></TR></TABLE>")
        << QStringLiteral("<TABLE BORDER=0><TR ALIGN=LEFT VALIGN=BOTTOM><TH WIDTH = 625 HEIGHT = 20></TH></TR>")
        << QString()
        << QStringLiteral("<TR><TD align=center><font size=") + q + QStringLiteral("6") + q + QStringLiteral(">") +
               esc(bookTitle) + QStringLiteral("</TD></TR></TABLE><br>")
        << QStringLiteral("<TABLE CELLSPACING=0 BORDER=0 CELLPADDING=1 WIDTH=397><TR><TD WIDTH=") + q +
               QStringLiteral("44%") + q + QStringLiteral("VALIGN=TOP>")
        << QStringLiteral("<P>") + l.Msg_QuizGuide_Name + QStringLiteral("</TD><TD WIDTH=") + q +
               QStringLiteral("60%") + q + QStringLiteral("VALIGN=TOP><P>") + esc(student.first) + QLatin1Char(' ') +
               esc(student.last) + QStringLiteral("</TD></TR><TR><TD WIDTH=") + q + QStringLiteral("40%") + q +
               QStringLiteral("VALIGN=TOP>")
        << QStringLiteral("<P>") + l.Msg_QuizGuide_StudentID + QStringLiteral("</TD><TD WIDTH=") + q +
               QStringLiteral("60%") + q + QStringLiteral("VALIGN=TOP><P>") + esc(student.id) +
               QStringLiteral("</TD></TR><TR><TD WIDTH=") + q + QStringLiteral("40%") + q + QStringLiteral("VALIGN=TOP>")
        << QStringLiteral("<P>") + l.Msg_QuizGuide_Section + QStringLiteral("</TD><TD WIDTH=") + q +
               QStringLiteral("60%") + q + QStringLiteral("VALIGN=TOP><P>") + esc(student.section) +
               QStringLiteral("</TD></TR><TR><TD WIDTH=") + q + QStringLiteral("80%") + q + QStringLiteral("VALIGN=TOP>")
        << QStringLiteral("<P>") + l.Msg_QuizGuide_TrackingFile + QStringLiteral("</TD></table>") +
               esc(trackingPath)
        << QString() << QString() << QString()
        << QStringLiteral("<TABLE BORDER=1><TR ALIGN=LEFT VALIGN=BOTTOM><TH WIDTH = 25 HEIGHT = 15>#</TH><TH  WIDTH = "
                          "300 HEIGHT = 15>") +
               l.Msg_QuizGuide_Activity + QStringLiteral("</TH><TH WIDTH = 75 HEIGHT = 15>") +
               l.Msg_QuizGuide_Date + QStringLiteral("</TH><TH WIDTH = 35 HEIGHT = 15>") +
               l.Msg_QuizGuide_Time + QStringLiteral("</TH><TH WIDTH = 75 HEIGHT = 15>") +
               l.Msg_QuizGuide_ResultsCorrect + QStringLiteral("</TH><TH WIDTH = 75 HEIGHT = 15>") +
               l.Msg_QuizGuide_ResultsPointsPossible + QStringLiteral("</TH><TH WIDTH = 75 HEIGHT = 15>") +
               l.Msg_QuizGuide_ResultsScore + QStringLiteral("</TH></TR>");

  // Ends one cell and starts the next; it stands before each of the five values that follow the
  // title.
  const QString cell = QStringLiteral("</TD><TD WIDTH = 75 HEIGHT = 15>");
  // The number comes from the position in the filtered list, not from a count of the rows shown:
  // of three kept entries with the second untitled, the page shows 1 and 3.
  for (int i = 0; i < kept.size(); ++i) {
    const tracking::Result& r = kept[i];
    // An untitled entry keeps its number but shows no row.
    if (r.title.isEmpty()) continue;
    // Correct comes before possible here, as in the headings above, whereas the CSV export has
    // them the other way round. Values are shown as recorded, with no score worked out.
    lines << QStringLiteral("<TR ALIGN=LEFT VALIGN=BOTTOM><TD WIDTH = 25 HEIGHT = 15>") + QString::number(i + 1) +
                 QStringLiteral("</TD><TD  WIDTH = 300 HEIGHT = 15>") + esc(r.title) + cell + esc(r.date) + cell +
                 esc(r.time) + cell + esc(r.correct) + cell + esc(r.possible) + cell + esc(r.score) +
                 QStringLiteral("</TD></TR>");
  }
  // The empty last element gives the page a closing line end when the lines are joined with a
  // separator.
  lines << QStringLiteral("</body>") << QStringLiteral("</html>") << QString();
  return lines;
}
