/*
 * Turns the text of a tracking file into the HTML forms and the text that carry results to a
 * server, and marks results as sent. WorkingText first strips the outer bars; HeaderOf and
 * ResultsOf then cut the rest into a student header and groups of six fields. The page builders
 * depend on those fixed positions. A blank after a score's percent sign is the submit mark:
 * MarkSubmitted adds it, and BuildLearningRecordPage skips scores that end in one. Apart from
 * settings addresses and form types, values pass through as text, escaped where they enter the
 * pages.
 */
#include "tracking/SubmissionPages.h"

#include <cmath>
#include <limits>

#include <QCryptographicHash>
#include <QDateTime>
#include <QUrl>

#include "app/ServiceHosts.h"
#include "tracking/TrackingExport.h"

namespace submission {

namespace {

const QChar Q(u'"');
const QString CRLF = QStringLiteral("\r\n");

QString esc(const QString& v) { return v.toHtmlEscaped(); }

bool endsWithCI(const QString& s, const QString& tail) { return s.endsWith(tail, Qt::CaseInsensitive); }

// Positions count from 1, as in the tracking format. A position past the end gives an empty
// string, so short texts need no check by the caller.
QString field(const QStringList& f, int oneBased) { return oneBased - 1 < f.size() ? f[oneBased - 1] : QString(); }

// One hidden text field of the learning-record page.
QString hiddenRow(const QString& name, const QString& size, const QString& value) {
  // The field is hidden by style, yet a browser still submits it with the form. Name and value are
  // escaped; size is inserted as given, so it must be a plain number.
  return QStringLiteral("<tr><td width=") + Q + "32%" + Q + " height=" + Q + "23" + Q + "></td><td width=" + Q +
         "68%" + Q + " height=" + Q + "23" + Q + "><span style=" + Q + "visibility: hidden" + Q +
         "><input type=" + Q + "text" + Q + " name=" + Q + esc(name) + Q + " size=" + Q + size + Q + " value=" + Q +
         esc(value) + Q + "></span></td></tr>";
}

QString csvCell(const QString& v) { return tracking::CsvCell(v); }

QString md5Hex(const QByteArray& bytes) {
  // Gives 32 hexadecimal digits in capitals; a receiver comparing the text sees that letter case.
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

}  // namespace

bool IsQueryReplyOk(const QString& reply) {
  return reply.contains(QStringLiteral("Ambrel Server Response: OK"), Qt::CaseInsensitive);
}

// Accepts http and https addresses that name a host. A relative path, an empty text or another
// scheme such as ftp is refused.
bool IsFormAction(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
         !url.host().isEmpty();
}

// Reads "address" or "address|type" from a settings file. Empty text changes neither output; text
// beginning with "<" is taken for a web page rather than settings and gives the default address
// with form type 1.
void ApplySettingsText(const QString& text, const QString& submitDefault, QString& submit, int& formType) {
  if (text.isEmpty()) return;
  if (text.startsWith(QLatin1Char('<'))) {
    formType = 1;
    submit = submitDefault;
    return;
  }
  QString address = text;
  // Without a bar the caller's form type stays as it was. Anything after a second bar is ignored.
  if (text.contains(QLatin1Char('|'))) {
    const QStringList f = text.split(QLatin1Char('|'));
    address = f[0];
    // A number past the range of int counts as the nearest end of it, not as garbage.
    const double type = LeadingNumber(f[1]);
    // The range tests come before the cast because converting a double outside int's range is
    // undefined. A fraction is cut off, so "1.9" gives 1, and text without a number gives 0.
    formType = type >= double(std::numeric_limits<int>::max())   ? std::numeric_limits<int>::max()
               : type <= double(std::numeric_limits<int>::min()) ? std::numeric_limits<int>::min()
               : std::isnan(type)                                ? 0
                                                                 : static_cast<int>(type);
  }
  // A line end or blank around the address would also defeat the "x.asp" test.
  address = address.trimmed();
  // A refused address falls back to the default, while the form type read above is kept.
  submit = IsFormAction(address) ? address : submitDefault;
}

// Recognises an instructor ID made of dotted decimal numbers, at least three of them, and builds
// the server's address from it. The output is written only on success and may be null when just
// the answer is wanted.
bool IsServerAddress(const QString& instructorID, QString* address) {
  QString copy = instructorID;
  // The prefix is removed in all-lowercase or all-capital spelling; in mixed case it stays and
  // makes the number test fail.
  copy.remove(QStringLiteral("http://"));
  copy.remove(QStringLiteral("HTTP://"));
  const QStringList parts = copy.split(QLatin1Char('.'));
  if (parts.size() < 3) return false;
  for (const QString& part : parts) {
    bool ok = false;
    const qulonglong n = part.toULongLong(&ok);
    // Plain decimal only: digits, no sign, no leading zero.
    if (!ok || part != QString::number(n)) return false;
  }
  if (address) *address = QStringLiteral("http://") + copy + QStringLiteral(":8080/special/");
  return true;
}

double LeadingNumber(const QString& text) {
  int i = 0;
  while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
  const int start = i;
  if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) ++i;
  while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) ++i;
  if (i < text.size() && text[i] == QLatin1Char('.')) {
    ++i;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) ++i;
  }
  // A lone sign or an empty piece does not convert, and the result is then 0.
  bool ok = false;
  const double v = text.mid(start, i - start).toDouble(&ok);
  return ok ? v : 0.0;
}

// Takes away at most one bar at each end: "|A|B|" becomes "A|B". Further bars must stay, because
// they delimit empty fields and removing them would shift every later position.
QString WorkingText(const QString& tracking) {
  QString t = tracking;
  if (t.endsWith(QLatin1Char('|'))) t.chop(1);
  if (t.startsWith(QLatin1Char('|'))) t.remove(0, 1);
  return t;
}

Header HeaderOf(const QString& working) {
  const QStringList f = working.split(QLatin1Char('|'));
  // The header is fields 1 to 4; a shorter text gives empty parts instead of failing.
  return Header{field(f, 1), field(f, 2), field(f, 3), field(f, 4)};
}

QString IncompleteMessage(const Header& h) {
  return QStringLiteral("Tracking data for student ") + h.first + " " + h.last + " using ID " + h.id +
         " from section " + h.section + " is incomplete and cannot be sent.";
}

QList<Result> ResultsOf(const QString& working) {
  const QStringList f = working.split(QLatin1Char('|'));
  QList<Result> out;
  // p is the 1-based position of a title: 5, 11, 17 and so on. With 10 fields there is one result,
  // with 16 there are two; with 15 the second group lacks a field and is left out.
  for (int p = 5; p + 5 <= f.size(); p += 6)
    out << Result{f[p - 1], f[p], f[p + 1], f[p + 2], f[p + 3], f[p + 4]};
  return out;
}

// The word counts anywhere in the title and in any letter case, inside a longer word too.
bool IsIssue(const QString& title) { return title.toUpper().contains(QStringLiteral("ISSUE")); }

namespace {

// Digits only (ASCII), between min and max of them.
bool digits(const QString& s, int min, int max) {
  // With a minimum of 1 or more, an empty string is refused here, so callers can convert without
  // another test.
  if (s.size() < min || s.size() > max) return false;
  for (const QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// A record date exactly in the writer's form, month/day/two-digit year ("3/7/24"), with a
// real month and day; year is given in four digits. A form the writer never makes (a
// four-digit year, a day or month with a leading zero) came from elsewhere, an earlier
// build's locale among them, where "07/03/2024" may be 7 March: it is not read.
bool readDate(const QString& text, int* year, int* month, int* day) {
  const QStringList d = text.trimmed().split(QLatin1Char('/'));
  if (d.size() != 3 || !digits(d[0], 1, 2) || !digits(d[1], 1, 2) || !digits(d[2], 2, 2)) return false;
  if (d[0].startsWith(QLatin1Char('0')) || d[1].startsWith(QLatin1Char('0'))) return false;
  *month = d[0].toInt();
  *day = d[1].toInt();
  *year = 2000 + d[2].toInt();
  // Catches days the month does not have, such as 2/30/24. The outputs are already filled at this
  // point, so they mean something only when true is returned.
  return QDate(*year, *month, *day).isValid();
}

// A record time: hours ":" minutes, seconds allowed, then an AM or PM marker (any case)
// or none; hour gets the 24-hour clock.
bool readTime(const QString& text, int* hour, int* minute) {
  // "3:05 pm" loses its marker, leaves "3:05" and gives hour 15, minute 5.
  QString t = text.trimmed();
  int marker = 0;  // 1 AM, 2 PM
  const QString tail = t.right(2).toUpper();
  if (tail == QLatin1String("AM") || tail == QLatin1String("PM")) {
    marker = tail == QLatin1String("AM") ? 1 : 2;
    t = t.left(t.size() - 2).trimmed();
  }
  const QStringList f = t.split(QLatin1Char(':'));
  if (f.size() < 2 || f.size() > 3 || !digits(f[0], 1, 2) || !digits(f[1], 2, 2)) return false;
  // Seconds are checked for their two digits and then dropped; their value is not tested.
  if (f.size() == 3 && !digits(f[2], 2, 2)) return false;
  const int h = f[0].toInt();
  *minute = f[1].toInt();
  if (*minute > 59) return false;
  if (marker == 0) {
    if (h > 23) return false;
    *hour = h;
  } else {
    // With a marker the hour must lie between 1 and 12, so "15:05 PM" is refused. Without one, 0
    // to 23 is accepted.
    if (h < 1 || h > 12) return false;
    *hour = (h % 12) + (marker == 2 ? 12 : 0);  // 12 AM is midnight, 12 PM noon
  }
  return true;
}

}  // namespace

// Date "3/7/24" with time "3:05 PM" gives "2024-03-07T15:05:00Z". The hour is taken as written and
// the seconds are always 00.
QString TimeStamp(const QString& date, const QString& time) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  // A date or time in a form that cannot be read surely (an earlier build wrote the
  // locale's forms) goes as written: a stamp made up from its pieces would be a wrong date.
  if (!readDate(date, &year, &month, &day) || !readTime(time, &hour, &minute))
    return (date + QLatin1Char(' ') + time).trimmed();
  // Pads to two digits with a zero, so 7 becomes "07".
  const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
  return QString::number(year) + "-" + two(month) + "-" + two(day) + "T" + two(hour) + ":" + two(minute) + ":00Z";
}

// Brings a score into the range 0 to 100 as text with a decimal point: "85%" becomes "85.00",
// "120%" becomes "100.00", and "-5" or an empty score becomes "0.00". Digits after an existing
// point are not padded, so "7.5" stays "7.5".
QString ScaledScore(const QString& score) {
  QString s = score;
  if (s.endsWith(QLatin1Char('%'))) s.chop(1);
  if (s.compare(QLatin1String("NaN"), Qt::CaseInsensitive) == 0) s = QStringLiteral("0.00");
  if (LeadingNumber(s) == 0) s = QStringLiteral("0.00");
  // Comes before the limits below, which put in complete texts of their own and need no point
  // added.
  if (!s.contains(QLatin1Char('.'))) s += QStringLiteral(".00");
  if (LeadingNumber(s) > 100) s = QStringLiteral("100.00");
  if (LeadingNumber(s) <= 0) s = QStringLiteral("0.00");
  return s;
}

// Only a name with both parts blank is replaced. If one part is missing, the joining blank stays
// in the result.
QString LearnerName(const Header& h) {
  const QString joined = h.first + " " + h.last;
  return joined.trimmed().isEmpty() ? QStringLiteral("Unknown User") : joined;
}

// An ID containing "@" is used as the address; otherwise one is built from first name, last name
// and the publisher's domain. The "mailto:" prefix is added unless it is there in any letter case,
// and blanks become underscores.
QString LearnerAddress(const Header& h, const QString& publisherDomain) {
  QString a = h.id.contains(QLatin1Char('@')) ? h.id : h.first + "." + h.last + "@" + publisherDomain;
  if (a.left(7).toLower() != QLatin1String("mailto:")) a = QStringLiteral("mailto:") + a;
  a.replace(QLatin1Char(' '), QLatin1Char('_'));
  const qsizetype at = a.indexOf(QLatin1Char('@'));
  if (at < 0) return a;
  const QString tail = a.mid(at);
  const qsizetype dot = tail.indexOf(QLatin1Char('.'));
  const QString ending = dot < 0 ? tail : tail.mid(dot);
  // The ending runs from the first dot after the "@". One shorter than three characters is
  // replaced, so ".b" becomes ".com", while ".org" is kept.
  if (ending.size() < 3) a = a.left(a.size() - ending.size()) + QStringLiteral(".com");
  return a;
}

// Builds the form and also reports what went into it: visited counts the results looked at, fresh
// those not yet marked as sent, and sent lists the ones written to the page. The caller needs that
// list for MarkSubmitted.
LearningRecordPage BuildLearningRecordPage(const PageInput& in) {
  const Header h = HeaderOf(in.working);
  const QString vt = QStringLiteral("VALIGN=TOP>");
  LearningRecordPage page;
  QString html = QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">") + "<html>" +
                 "<head>" + "<meta http-equiv=" + Q + "Content-Type" + Q + " content=" + Q +
                 "text/html; charset=UTF-8" + Q + " />" + "<title>SendData</title>" + "</head>" + "<body>";
  html += QStringLiteral("<TABLE BORDER=0><TR ALIGN=LEFT VALIGN=BOTTOM><TH WIDTH = 625 HEIGHT = 20></TH></TR>");
  html += QStringLiteral("<TABLE CELLSPACING=0 BORDER=0 CELLPADDING=1 WIDTH=614><TR><TD WIDTH=") + Q + "140" + Q + vt;
  html += QStringLiteral("Tracking file:</TD><TD WIDTH=") + Q + "466" + Q + " VALIGN=" + Q + "TOP" + Q + ">" +
          esc(in.trackingPath) + "</TD></TR><TR><TD WIDTH=" + Q + "140" + Q + " VALIGN=" + Q + "TOP" + Q + ">";
  html += QStringLiteral("<P>Name:</TD><TD WIDTH=") + Q + "466" + Q + vt + "<P>" + esc(h.first) + " " + esc(h.last) +
          "</TD></TR><TR><TD WIDTH=" + Q + "140" + Q + vt;
  html += QStringLiteral("<P>Student ID:</TD><TD WIDTH=") + Q + "466" + Q + vt + "<P>" + esc(h.id) +
          "</TD></TR><TR><TD WIDTH=" + Q + "140" + Q + vt;
  html += QStringLiteral("<P>Class Section:</TD><TD WIDTH=") + Q + "466" + Q + vt + "<P>" + esc(h.section) +
          "</TD></TR><TR><TD WIDTH=" + Q + "140" + Q + vt;
  html += QStringLiteral("<P>Submit to:</TD><TD WIDTH=") + Q + "466" + Q + " VALIGN=" + Q + "TOP" + Q + ">" +
          esc(in.instructorID) + "</TD></TR><TR><TD WIDTH=" + Q + "140" + Q + " VALIGN=" + Q + "TOP" + Q +
          ">&nbsp;</TD>";
  html += QStringLiteral("</TD></TR></TABLE>") + "</table>" + "<br>";
  // The address is escaped because it stands inside a quoted attribute, where a quotation mark
  // would end it early.
  html += QStringLiteral("<form enctype=\"multipart/form-data\" method=\"post\" action=") + Q + esc(in.action) + Q +
          " name=\"Post Test\">";
  html += QStringLiteral("<P>To cancel, close this window.<br>") + "<table border=" + Q + "0" + Q + " width=" + Q +
          "78%" + Q + " height=" + Q + "241" + Q + ">" + hiddenRow(QStringLiteral("TUTOR_ID"), "100", in.instructorID);

  const bool ambrel = in.trackingSystem.compare(QLatin1String("Ambrel"), Qt::CaseInsensitive) == 0;
  int number = 0;
  for (Result r : ResultsOf(in.working)) {
    // Trimming removes the submit mark, so for this system results that were already sent are
    // included again.
    if (ambrel) r.score = r.score.trimmed();
    ++page.visited;
    if (r.score.endsWith(QLatin1Char(' '))) continue;
    ++page.fresh;
    // Such a title counts as fresh but is neither written nor listed as sent, so it will not be
    // marked later.
    if (IsIssue(r.title)) continue;
    // The number rises only for results that are written, which keeps the field names without
    // gaps. If the first of three results is marked and the second is an issue, the third gets
    // TC_Name_1, with visited 3 and fresh 2.
    const QString n = QString::number(++number);
    QString activityID = r.title;
    activityID.replace(QLatin1Char(' '), QLatin1Char('_'));
    // Exactly "0" is sent as ".00"; other values, an empty one included, go as they are.
    const QString raw = r.correct == QLatin1String("0") ? QStringLiteral(".00") : r.correct;
    const QStringList rows = {
        hiddenRow("TC_Name_" + n, "100", LearnerName(h)),
        hiddenRow("TC_ID_" + n, "100", LearnerAddress(h, in.publisherDomain)),
        hiddenRow("TC_ActivityID_" + n, "100", activityID),
        hiddenRow("TC_ActivityName_" + n, "100", r.title),
        hiddenRow("TC_ActivityDescription_" + n, "100", r.title),
        hiddenRow("TC_SectionName_" + n, "100", h.section),
        hiddenRow("TC_SectionDescription_" + n, "100", h.section),
        hiddenRow("TC_MaxScore_" + n, "100", r.possible),
        hiddenRow("TC_RawScore_" + n, "100", raw),
        hiddenRow("TC_DateTime_" + n, "100", TimeStamp(r.date, r.time)),
        hiddenRow("TC_ScaledScore_" + n, "20", ScaledScore(r.score)),
        hiddenRow("TC_Verb_" + n, "20", QStringLiteral("Completed")),
    };
    html += rows.join(CRLF) + CRLF;
    // Kept in file order and with its fields unchanged apart from the trimming above, because
    // MarkSubmitted finds these results again by comparing them whole.
    page.sent << r;
  }
  html += QStringLiteral("<input type=\"submit\" value=\"Submit\" name=\"B1\">") + "</form>" + "</body>" + "</html>";
  page.html = html;
  return page;
}

// Makes comma-separated rows with a bar in place of a line end, beginning with a row of column
// names. Student and instructor are repeated in each row. Submit marks are not looked at, so
// results sent before are included.
QString ResultText(const QString& working, const QString& instructorID) {
  const Header h = HeaderOf(working);
  QString text = QStringLiteral("InstructorID,Section,StudentID,FirstName,LastName,Title,Date,Time,Correct,Possible,Score|");
  for (const Result& r : ResultsOf(working)) {
    if (IsIssue(r.title)) continue;
    const QStringList cells = {instructorID, h.section, h.id, h.first, h.last, r.title,
                               r.date,       r.time,    r.correct, r.possible, r.score};
    QStringList out;
    for (const QString& c : cells) out << csvCell(c);
    text += out.join(QLatin1Char(',')) + "|";
  }
  if (text.startsWith(QLatin1Char('|'))) text.remove(0, 1);
  // Removes the bar after the last row; with no results just the column names remain.
  // BuildTrackingDataPage takes the digest of the text returned here, so a change to this trimming
  // changes the digest too.
  if (text.endsWith(QLatin1Char('|'))) text.chop(1);
  if (text.startsWith(QLatin1Char(','))) text.remove(0, 1);
  if (text.endsWith(QLatin1Char(','))) text.chop(1);
  return text.trimmed();
}

// The ID goes directly in front of the payload with nothing between them, and the joined text is
// hashed as UTF-8. A receiver has to join them the same way to get the same digits.
QString Digest(const QString& studentID, const QString& payload) { return md5Hex((studentID + payload).toUtf8()); }

QString Scramble(const QString& text) {
  // Works on whole code points, so a character stored as two UTF-16 units is shifted as one.
  QList<uint> codes = text.toUcs4();
  for (uint& c : codes) {
    const uint lowered = c - kScrambleShift;
    // A character below the shift stays as it is, because the unsigned subtraction has wrapped
    // around for it. One that would land among the surrogates, D800 to DFFF, also stays, since
    // those are not characters and would be lost in the conversion back.
    if (c >= uint(kScrambleShift) && !(lowered >= 0xD800 && lowered <= 0xDFFF)) c = lowered;
  }
  return QString::fromUcs4(codes.constData(), codes.size());
}

// Fills numbered slots with pieces of HTML and joins them in order. Instructor, section and
// student ID go into the page for every form type; digest and tracking data are added for types 0
// and 1.
QString BuildTrackingDataPage(const PageInput& in) {
  const Header h = HeaderOf(in.working);
  const QString vt = QStringLiteral("VALIGN=TOP>");
  const QString span = QStringLiteral("<span style=") + Q + "visibility: hidden" + Q + "><input type=" + Q + "text" + Q;
  auto valued = [](const QString& v) { return QStringLiteral("\"") + esc(v) + QStringLiteral("\""); };
  // Slots that are never assigned stay empty and add nothing, so a slot can be filled
  // conditionally without moving the others.
  QStringList p(31);
  p[0] = QStringLiteral("<!DOCTYPE html>") + CRLF + "<html xmlns=" + Q + " http://www.w3.org/1999/xhtml" + Q +
         "  xml:lang=" + Q + " en" + Q + " >";
  p[1] = QStringLiteral("<head><meta http-equiv=") + Q + "Content-Type" + Q + " content=" + Q +
         "text/html; charset=UTF-8" + Q + " />";
  p[2] = QStringLiteral("<title>Submit Tracking Data</title>");
  p[3] = QStringLiteral("</head>");
  p[4] = QStringLiteral("<body>");
  p[6] = QStringLiteral("<TABLE BORDER=0><TR ALIGN=LEFT VALIGN=BOTTOM><TH WIDTH = 625 HEIGHT = 20></TH></TR>");
  p[7] = QStringLiteral("<TABLE CELLSPACING=0 BORDER=0 CELLPADDING=1 WIDTH=614><TR><TD WIDTH=") + Q + "140" + Q + vt;
  p[8] = QStringLiteral("Tracking file:</TD><TD WIDTH=") + Q + "466" + Q + " VALIGN=" + Q + "TOP" + Q + ">" +
         esc(in.trackingPath) + "</TD></TR><TR><TD WIDTH=" + Q + "140" + Q + " VALIGN=" + Q + "TOP" + Q + ">";
  p[9] = QStringLiteral("Name:</TD><TD WIDTH=") + Q + "466" + Q + vt + esc(h.first) + " " + esc(h.last) +
         "</TD></TR><TR><TD WIDTH=" + Q + "140" + Q + vt;
  p[10] = QStringLiteral("Student ID:</TD><TD WIDTH=") + Q + "466" + Q + vt + esc(h.id) + "</TD></TR><TR><TD WIDTH=" +
          Q + "140" + Q + vt;
  p[11] = QStringLiteral("Class Section:</TD><TD WIDTH=") + Q + "466" + Q + vt + esc(h.section) +
          "</TD></TR><TR><TD WIDTH=" + Q + "140" + Q + vt;
  p[12] = QStringLiteral("Submit to:</TD><TD WIDTH=") + Q + "466" + Q + " VALIGN=" + Q + "TOP" + Q + ">" +
          esc(in.instructorID) + "</TD></TR><TR><TD WIDTH=" + Q + "140" + Q + " VALIGN=" + Q + "TOP" + Q +
          ">&nbsp;</TD>";
  p[13] = QStringLiteral("</TD></TR></TABLE>");
  p[14] = QStringLiteral("</table>");
  p[15] = QStringLiteral("<form method=") + Q + "POST" + Q + " action=" + Q + esc(in.action) + Q + ">";
  p[16] = QStringLiteral("Send Tracking data now:") + QStringLiteral("&nbsp;").repeated(9) + " <input type=" + Q +
          "submit" + Q + " value=" + Q + "Submit" + Q + " name=" + Q + "B1" + Q + ">";
  p[17] = QStringLiteral("<P>To cancel, close this window.");
  p[18] = QStringLiteral("<table border=") + Q + "0" + Q + " width=" + Q + "78%" + Q + " height=" + Q + "241" + Q + ">";
  p[19] = QStringLiteral("<tr><td width=") + Q + "32%" + Q + " height=" + Q + "23" + Q + "></td><td width=" + Q +
          "68%" + Q + " height=" + Q + "23" + Q + ">" + span + " name=" + Q + "Instructor_Email" + Q + " size=" + Q +
          "20" + Q + " value=" + valued(in.instructorID) + "></span></td></tr>";
  p[20] = QStringLiteral("<tr><td width=") + Q + "32%" + Q + " height=" + Q + "23" + Q + ">&nbsp;</td><td width=" +
          Q + "68%" + Q + " height=" + Q + "23" + Q + ">" + span + " name=" + Q + "Section_Number" + Q + " size=" +
          Q + "20" + Q + " value=" + valued(h.section) + "></span></td></tr>";
  p[22] = QStringLiteral(" <tr><td width=") + Q + "32%" + Q + "height=" + Q + "23" + Q + "></td><td width=" + Q +
          "68%" + Q + " height=" + Q + "23" + Q + ">" + span + " name=" + Q + "Student_ID" + Q + " size=" + Q + "20" +
          Q + " value=" + valued(h.id) + "></span></td></tr>";

  QString digest, content;
  bool data = true;
  // Type 0 sends the comma-separated rows, and the digest covers exactly the text that is sent.
  if (in.formType == 0) {
    const QString text = ResultText(in.working, in.instructorID);
    digest = Digest(h.id, text);
    content = text;
  } else if (in.formType == 1) {
    // Type 1 sends the tracking text itself. For "A|B" the digest covers "A|B", while the field
    // holds "|A|B|", so the receiver must strip the outer bars, and undo the shift where it
    // applies, before checking.
    digest = Digest(h.id, in.working);
    // The text is shifted only for an address ending in "x.asp" in any letter case, and not for a
    // backup.
    const bool scramble = !in.backup && endsWithCI(in.action, QStringLiteral("x.asp"));
    content = QStringLiteral("|") + (scramble ? Scramble(in.working) : in.working) + "|";
  } else {
    data = false;
  }
  if (data) {
    p[21] = QStringLiteral("<tr><td width=") + Q + "32%" + Q + " height=" + Q + "23" + Q + ">&nbsp;</td><td width=" +
            Q + "68%" + Q + " height=" + Q + "23" + Q + ">" + span + " name=" + Q + "MD5String" + Q + " size=" + Q +
            "33" + Q + " value=" + valued(digest) + "></span></td></tr>";
    // Leaves the textarea open right after the content; the next slot closes it. Blanks or line
    // ends added in between would become part of the data.
    p[23] = QStringLiteral("<tr><td width=") + Q + "32%" + Q + " height=" + Q + "148" + Q + "></td><td width=" + Q +
            "68%" + Q + " height=" + Q + "300" + Q + " valign=" + Q + "top" + Q + " align=" + Q + "left" + Q +
            "><span style=" + Q + "visibility: hidden" + Q + "><textarea rows=" + Q + "32" + Q + " name=" + Q +
            "Tracking_Data" + Q + " cols=" + Q + "62" + Q + ">" + esc(content);
  }
  p[24] = QStringLiteral("</textarea></span></td></tr>");
  p[25] = QStringLiteral("<tr><td width=") + Q + "32%" + Q + " height=" + Q + "23" + Q + "></td><td width=" + Q +
          "68%" + Q + " height=" + Q + "23" + Q + " valign=" + Q + "top" + Q + " align=" + Q + "left" + Q + ">" +
          span + " name=" + Q + "TrackingType" + Q + " size=" + Q + "20" + Q + " value=" + Q + "tk2" + Q +
          "></span></td></tr></table>";
  p[26] = QStringLiteral("</body>");
  p[27] = QStringLiteral("</html>");
  return p.join(QString());
}

QString BuiltInBulkPostAddress() {
  return QStringLiteral("http://") + hosts::LearningRecordHost() + QStringLiteral("/deruverir/php2/showbulkpost.php");
}

// Adds the submit mark to the results that were sent and returns the text with one bar at each
// end, the form WorkingText takes apart again.
QString MarkSubmitted(const QString& tracking, const QList<Result>& sent) {
  const QString working = WorkingText(tracking);
  QStringList f = working.split(QLatin1Char('|'));
  // A working copy, used up as matches are found. If the file holds two equal results and one was
  // sent, only the first of them is marked.
  QList<Result> left = sent;
  for (int p = 5; p + 5 <= f.size(); p += 6) {
    const Result r{f[p - 1], f[p], f[p + 1], f[p + 2], f[p + 3], f[p + 4]};
    const qsizetype i = left.indexOf(r);
    if (i < 0) continue;
    left.removeAt(i);
    // "85%" becomes "85% ". A score already marked no longer ends in the percent sign, so it never
    // gets a second blank; one without a percent sign is left unmarked.
    if (f[p + 4].endsWith(QLatin1Char('%'))) f[p + 4] += QLatin1Char(' ');
  }
  return QStringLiteral("|") + f.join(QLatin1Char('|')) + QStringLiteral("|");
}

QString Version4PostAddress() {
  return QStringLiteral("http://") + hosts::PrimaryTrackingHost() + QStringLiteral("/datazb4/zb4_postdata.asp");
}

// Posts a whole tracking file in one field instead of separate results. The file name is expected
// without its extension: the page shows ".TK4" after it, and the form sends "TK4" in a field of
// its own.
QString BuildVersion4Page(const Header& h, const QString& fileName, const QString& contents,
                          const QString& instructorID) {
  // Only the value is escaped here, so the names passed in must be plain words, as they are below.
  auto row = [](const QString& name, const QString& value) {
    return QStringLiteral("<tr><td width=\"32%\" height=\"23\"></td><td width=\"68%\" height=\"23\"><span "
                          "style=\"visibility: hidden\"><input type=\"text\" name=\"") +
           name + "\" size=\"50\" value=\"" + esc(value) + "\"></span></td></tr>";
  };
  QString html = QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">") +
                 "<html><head><meta content=\"text/html; charset=ISO-8859-1\" http-equiv=\"content-type\">" +
                 "<title>SendData</title></head><body>" +
                 "<TABLE BORDER=0><TR ALIGN=LEFT VALIGN=BOTTOM><TH WIDTH = 625 HEIGHT = 20></TH></TR>" +
                 "<TABLE CELLSPACING=0 BORDER=0 CELLPADDING=1 WIDTH=614><TR><TD WIDTH=\"140\"VALIGN=TOP>" +
                 "Tracking file:</TD><TD WIDTH=\"466\" VALIGN=\"TOP\">" + esc(fileName) + ".TK4" +
                 "</TD></TR><TR><TD WIDTH=\"140\" VALIGN=\"TOP\">" + "<P>Name:</TD><TD WIDTH=\"466\"VALIGN=TOP><P>" +
                 esc(h.first) + " " + esc(h.last) + "</TD></TR><TR><TD WIDTH=\"140\"VALIGN=TOP>" +
                 "<P>Student ID:</TD><TD WIDTH=\"466\"VALIGN=TOP><P>" + esc(h.id) +
                 "</TD></TR><TR><TD WIDTH=\"140\"VALIGN=TOP>" + "<P>Class Section:</TD><TD WIDTH=\"466\"VALIGN=TOP><P>" +
                 esc(h.section) + "</TD></TR><TR><TD WIDTH=\"140\"VALIGN=TOP>" +
                 "<P>Submit to:</TD><TD WIDTH=\"466\" VALIGN=\"TOP\">" + esc(instructorID) +
                 "</TD></TR><TR><TD WIDTH=\"140\" VALIGN=\"TOP\">&nbsp;</TD>" + "</TD></TR></TABLE></table><br>" +
                 "<P>To cancel, close this window.<br>" + "\n" + "<form  method=\"POST\" action=\"" +
                 esc(Version4PostAddress()) + "\" name=\"Post Test\">Sample Post of Form Data<br>" +
                 row("ID", instructorID) + row("FileContents", contents) + row("FileName", fileName) +
                 row("FileExt", "TK4") + "<br><input type=\"submit\" value=\"Submit\" name=\"B1\">" +
                 "</form></body></html>";
  return html;
}

}  // namespace submission
