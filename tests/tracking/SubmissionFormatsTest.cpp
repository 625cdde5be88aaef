// The submission's texts: settings file, server address, learning-record fields, the
// tracking data page, digest and marks.

#include <gtest/gtest.h>

#include <limits>

#include "tracking/SubmissionPages.h"

using namespace submission;

// ApplySettingsText changes submit and type in place. Both start from recognisable values,
// "previous" and 7, so a row that still shows them proves that the text left them alone.
TEST(SubmissionFormats, SettingsFile) {
  const QString def = QStringLiteral("http://book.example/aspfiles/ambrel_Check_Addressx.asp");
  struct Row {
    QString text;
    QString submit;
    int type;
  };
  // The part before the bar is the address, the part after it the form type. "3.9" is cut to 3 and
  // "abc" counts as 0, while a text without a bar keeps the type 7. An empty text changes nothing,
  // and a page of HTML in place of the settings gives the book's address and type 1.
  const QList<Row> rows = {
      {"http://h.example/recv.asp|3", "http://h.example/recv.asp", 3},
      {"http://h.example/recv.asp|abc", "http://h.example/recv.asp", 0},
      {"http://h.example/recv.asp|3.9\r\n", "http://h.example/recv.asp", 3},
      {"http://h.example/only\r\n", "http://h.example/only", 7},  // trimmed; type kept
      {"", "previous", 7},
      {"<html>not found</html>", def, 1},
      {"javascript:alert(1)|3", def, 3},  // not a web address: the book's
      {"file:///etc/passwd", def, 7},
      // Beyond the range of a form type: the highest, so the command refuses it.
      {"http://h.example/recvx.asp|99999999999", "http://h.example/recvx.asp", std::numeric_limits<int>::max()},
      {"http://h.example/recvx.asp|-99999999999", "http://h.example/recvx.asp", std::numeric_limits<int>::min()},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text.toStdString());
    // Set anew for each row, since the call before may have overwritten both.
    QString submit = QStringLiteral("previous");
    int type = 7;
    ApplySettingsText(r.text, def, submit, type);
    EXPECT_EQ(submit, r.submit);
    EXPECT_EQ(type, r.type);
  }
}

TEST(SubmissionFormats, InstructorAsServerAddress) {
  QString address;
  // The address comes back completed with port and folder, ready to post to, not as it was typed.
  EXPECT_TRUE(IsServerAddress(QStringLiteral("http://127.0.0.1"), &address));
  EXPECT_EQ(address, QStringLiteral("http://127.0.0.1:8080/special/"));
  // Instructor IDs that only resemble a numeric address are refused: too few numbers, an empty
  // part, a leading zero or a sign. Ordinary mail addresses are refused as well.
  for (const char* id : {"1.2", "a@b.com", "j.smith@mail.uni.edu", "01.2.3.4", "1..3", "-1.2.3"})
    EXPECT_FALSE(IsServerAddress(QString::fromLatin1(id))) << id;
}

TEST(SubmissionFormats, TimeStampsAndScores) {
  // Columns are date, time and expected stamp. The year 24 becomes 2024 and seconds are cut to 00.
  // For the 12-hour clock, 2:05 PM gives 14:05, 12:15 PM stays 12:15 and 12:10 AM becomes 00:10;
  // 13:00 PM is no valid time, so it goes as written. Without a time the date stands alone, with
  // no blank after it.
  const QList<QStringList> stamps = {
      {"3/7/24", "2:05 PM", "2024-03-07T14:05:00Z"},   {"11/23/24", "9:41 AM", "2024-11-23T09:41:00Z"},
      {"1/1/24", "12:15 PM", "2024-01-01T12:15:00Z"},  {"1/1/24", "12:10 AM", "2024-01-01T00:10:00Z"},
      {"1/1/24", "9:05:33 pm", "2024-01-01T21:05:00Z"}, {"1/1/24", "14:30", "2024-01-01T14:30:00Z"},
      {"3/15/24", "2:05 PM", "2024-03-15T14:05:00Z"},
      // What cannot be read surely goes as written, never as a made-up date: the forms of
      // other locales that earlier builds wrote among them.
      {"1/1/24", "", "1/1/24"},                        {"1/1/5", "1:00", "1/1/5 1:00"},
      {"1/1/024", "1:00", "1/1/024 1:00"},             {"7", "1:00", "7 1:00"},
      {"2/30/24", "1:00 PM", "2/30/24 1:00 PM"},       {"1/1/24", "13:00 PM", "1/1/24 13:00 PM"},
      {"26 Dec 2026", "21:34:18", "26 Dec 2026 21:34:18"}, {"21.12.24", "00:10", "21.12.24 00:10"},
      {"21/12/2024", "00:10", "21/12/2024 00:10"},
      // Nor a form the writer never makes: a four-digit year, a day or month with a leading
      // zero. "07/03/2024" may be 7 March.
      {"07/03/2024", "14:05", "07/03/2024 14:05"},      {"11/23/2023", "9:41 AM", "11/23/2023 9:41 AM"},
      {"07/3/24", "1:00 PM", "07/3/24 1:00 PM"},        {"7/03/24", "1:00 PM", "7/03/24 1:00 PM"},
  };
  for (const QStringList& s : stamps) EXPECT_EQ(TimeStamp(s[0], s[1]), s[2]) << s[0].toStdString() << s[1].toStdString();
  // The percent sign goes and two decimals are filled in: "7%" gives "7.00". Values are held
  // between 0 and 100, so 150 becomes 100.00 and -3 becomes 0.00, and a text that is no number, or
  // none at all, counts as 0.00.
  const QList<QStringList> scores = {{"85.00%", "85.00"}, {".00%", "0.00"},  {"7%", "7.00"},     {"150%", "100.00"},
                                     {"-3%", "0.00"},     {"NaN%", "0.00"},  {"", "0.00"},       {".50%", ".50"},
                                     {"85,00%", "85,00.00"}};
  for (const QStringList& s : scores) EXPECT_EQ(ScaledScore(s[0]), s[1]) << s[0].toStdString();
}

// An ID with an "@" is the address itself; otherwise it is built from the names and the domain.
TEST(SubmissionFormats, LearnerAddress) {
  struct Row {
    Header h;
    QString domain;
    QString address;
  };
  // In the first row "Ann Marie" and "Lee" give "Ann_Marie.Lee" before the domain, the ID "S1"
  // playing no part. An existing "mailto:" is kept in its own case. A one-letter ending after a
  // single dot is replaced, so "b.c" becomes "b.com", but "b.c.d" stays as it is.
  const QList<Row> rows = {
      {{"Ann Marie", "Lee", "S1", "B"}, "pub.example", "mailto:Ann_Marie.Lee@pub.example"},
      {{"A", "L", " a b@uni.edu", "B"}, "pub.example", "mailto:_a_b@uni.edu"},
      {{"A", "L", "MAILTO:x@y.com", "B"}, "d", "MAILTO:x@y.com"},
      {{"A", "L", "a@b.c", "B"}, "d", "mailto:a@b.com"},
      {{"A", "L", "a@b.c.d", "B"}, "d", "mailto:a@b.c.d"},
      {{"f", "l", "", "B"}, "", "mailto:f.l.com"},
  };
  for (const Row& r : rows) EXPECT_EQ(LearnerAddress(r.h, r.domain), r.address);
  // A first name of one blank counts as missing, so the name falls back. With only the last name
  // missing, the blank between the two names stays at the end.
  EXPECT_EQ(LearnerName({" ", "", "x", "y"}), QStringLiteral("Unknown User"));
  EXPECT_EQ(LearnerName({"Ann", "", "x", "y"}), QStringLiteral("Ann "));
}

// Follows four results through the page: all four are visited, three are fresh because "Old" was
// submitted before, and two are sent because the issue response gets no block.
TEST(SubmissionFormats, LearningRecordPageEscapesAndCounts) {
  PageInput in;
  // Four header fields come first, then six fields for each result. The blank after "100.00%" in
  // "Old" is the mark of a submitted score. The last name carries a quotation mark and a tag to
  // test the escaping.
  in.working = QStringLiteral("Ann|Lee \"><script>|S1|B 2|Quiz 1|3/7/24|2:05 PM|0|4|.00%|Old|1/1/24|1:00|1|1|100.00% |"
                              "Issue: Page 3|1/1/24|1:00|0|0|.00%|Quiz, two|1/2/24|1:00|3|4|75.00%");
  in.instructorID = QStringLiteral("prof@school.example");
  in.action = QStringLiteral("http://lrs.example/bulk");
  in.trackingSystem = QStringLiteral("deruverir");
  const LearningRecordPage page = BuildLearningRecordPage(in);
  EXPECT_EQ(page.visited, 4);
  EXPECT_EQ(page.fresh, 3);  // the issue response counts but gets no block
  ASSERT_EQ(page.sent.size(), 2);
  EXPECT_FALSE(page.html.contains(QStringLiteral("<script>")));
  // Blocks are numbered by what is sent, not by place in the file: "Quiz, two" is the fourth
  // result but has the number 2. Its blank becomes an underscore in the activity ID, and scores go
  // without their percent sign.
  EXPECT_TRUE(page.html.contains(QStringLiteral("name=\"TC_RawScore_1\" size=\"100\" value=\".00\"")));
  EXPECT_TRUE(page.html.contains(QStringLiteral("name=\"TC_ScaledScore_2\" size=\"20\" value=\"75.00\"")));
  EXPECT_TRUE(page.html.contains(QStringLiteral("name=\"TC_ActivityID_2\" size=\"100\" value=\"Quiz,_two\"")));
  EXPECT_FALSE(page.html.contains(QStringLiteral("TC_Name_3")));
  EXPECT_TRUE(page.html.endsWith(QStringLiteral("Completed\"></span></td></tr>\r\n<input type=\"submit\" value=\"Submit\" "
                                                "name=\"B1\"></form></body></html>")));
  // With "Ambrel" the submitted mark is trimmed away and the old result goes again.
  in.trackingSystem = QStringLiteral("AMBREL");
  // The three are "Quiz 1", "Old" and "Quiz, two"; the issue response is still left out.
  EXPECT_EQ(BuildLearningRecordPage(in).sent.size(), 3);
}

TEST(SubmissionFormats, TrackingDataPageDigestAndScramble) {
  // The digest is the MD5 of both texts joined, here "abc", written as upper-case hex digits.
  EXPECT_EQ(Digest(QStringLiteral("a"), QStringLiteral("bc")), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
  PageInput in;
  // The title holds angle brackets to show where the page escapes the text.
  in.working = QStringLiteral("Ann|Lee|S1|Period 3|T<1>|3/7/24|2:05 PM|3|4|75.00%");
  in.instructorID = QStringLiteral("prof@school.example");
  in.action = QStringLiteral("http://h.example/ambrel_Check_AddressX.ASP");
  in.formType = 1;
  QString html = BuildTrackingDataPage(in);
  // The digest is taken over the readable text, although the text area carries the scrambled one.
  EXPECT_TRUE(html.contains(QStringLiteral("value=\"") + Digest("S1", in.working) + "\""));
  EXPECT_TRUE(html.contains(QStringLiteral("name=\"Section_Number\" size=\"20\" value=\"Period 3\"")));
  // Scrambling comes first and escaping second, since scrambled text may itself hold characters
  // that HTML reserves.
  EXPECT_TRUE(html.contains(QStringLiteral("cols=\"62\">|") + Scramble(in.working).toHtmlEscaped() + "|</textarea>"));
  // A backup page carries the same data readable, between bars and only escaped: "T<1>" appears as
  // "T&lt;1&gt;".
  in.backup = true;
  EXPECT_TRUE(BuildTrackingDataPage(in).contains(QStringLiteral(">|Ann|Lee|S1|Period 3|T&lt;1&gt;|")));
  // Type 2 leaves out both the digest and the data field, yet the text area's closing tag and the
  // "tk2" field remain. The backup flag is still set from the step above.
  in.formType = 2;
  html = BuildTrackingDataPage(in);
  EXPECT_FALSE(html.contains(QStringLiteral("MD5String")));
  EXPECT_FALSE(html.contains(QStringLiteral("Tracking_Data")));
  EXPECT_TRUE(html.contains(QStringLiteral("</textarea>")));
  EXPECT_TRUE(html.contains(QStringLiteral("value=\"tk2\"")));
  EXPECT_FALSE(html.contains(QStringLiteral("</form>")));
}

// The whole tracking data page of each form type below 3, as the service reads it: the
// field names it looks for and the page's frame to the blank (values stand quoted and
// escaped, so that a value with a blank or a quotation mark stays one value).
TEST(SubmissionFormats, TheTrackingDataPageOfEachFormTypeWholeAsTheServiceReadsIt) {
  PageInput in;
  in.working = QStringLiteral("Ann|Lee|S1|P 3|Quiz 1|3/7/24|2:05 PM|3|4|75.00%");
  in.trackingPath = QStringLiteral("/home/ann/Ann.tk4");
  in.instructorID = QStringLiteral("prof@x.edu");
  in.action = QStringLiteral("http://h.example/recv.asp");
  // The part that all three form types share, down to the section field. The pages are compared as
  // whole strings, so the odd blanks and missing blanks in these tags are part of the expectation;
  // changing one here means changing the builder too.
  const QString head = QStringLiteral(
      "<!DOCTYPE html>\r\n<html xmlns=\" http://www.w3.org/1999/xhtml\"  xml:lang=\" en\" >"
      "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />"
      "<title>Submit Tracking Data</title></head><body>"
      "<TABLE BORDER=0><TR ALIGN=LEFT VALIGN=BOTTOM><TH WIDTH = 625 HEIGHT = 20></TH></TR>"
      "<TABLE CELLSPACING=0 BORDER=0 CELLPADDING=1 WIDTH=614><TR><TD WIDTH=\"140\"VALIGN=TOP>"
      "Tracking file:</TD><TD WIDTH=\"466\" VALIGN=\"TOP\">/home/ann/Ann.tk4</TD></TR><TR><TD WIDTH=\"140\" VALIGN=\"TOP\">"
      "Name:</TD><TD WIDTH=\"466\"VALIGN=TOP>Ann Lee</TD></TR><TR><TD WIDTH=\"140\"VALIGN=TOP>"
      "Student ID:</TD><TD WIDTH=\"466\"VALIGN=TOP>S1</TD></TR><TR><TD WIDTH=\"140\"VALIGN=TOP>"
      "Class Section:</TD><TD WIDTH=\"466\"VALIGN=TOP>P 3</TD></TR><TR><TD WIDTH=\"140\"VALIGN=TOP>"
      "Submit to:</TD><TD WIDTH=\"466\" VALIGN=\"TOP\">prof@x.edu</TD></TR><TR><TD WIDTH=\"140\" VALIGN=\"TOP\">&nbsp;</TD>"
      "</TD></TR></TABLE></table>"
      "<form method=\"POST\" action=\"http://h.example/recv.asp\">"
      "Send Tracking data now:&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; "
      "<input type=\"submit\" value=\"Submit\" name=\"B1\">"
      "<P>To cancel, close this window."
      "<table border=\"0\" width=\"78%\" height=\"241\">"
      "<tr><td width=\"32%\" height=\"23\"></td><td width=\"68%\" height=\"23\"><span style=\"visibility: hidden\">"
      "<input type=\"text\" name=\"Instructor_Email\" size=\"20\" value=\"prof@x.edu\"></span></td></tr>"
      "<tr><td width=\"32%\" height=\"23\">&nbsp;</td><td width=\"68%\" height=\"23\"><span style=\"visibility: hidden\">"
      "<input type=\"text\" name=\"Section_Number\" size=\"20\" value=\"P 3\"></span></td></tr>");
  // A function because types 0 and 1 both have this field but digest different texts, while type 2
  // has none.
  const auto digestField = [](const QString& digest) {
    return QStringLiteral("<tr><td width=\"32%\" height=\"23\">&nbsp;</td><td width=\"68%\" height=\"23\">"
                          "<span style=\"visibility: hidden\"><input type=\"text\" name=\"MD5String\" size=\"33\" value=\"") +
           digest + QStringLiteral("\"></span></td></tr>");
  };
  // The blank at the start belongs to the page and cannot be trimmed.
  const QString studentField = QStringLiteral(
      " <tr><td width=\"32%\"height=\"23\"></td><td width=\"68%\" height=\"23\"><span style=\"visibility: hidden\">"
      "<input type=\"text\" name=\"Student_ID\" size=\"20\" value=\"S1\"></span></td></tr>");
  const QString textArea = QStringLiteral(
      "<tr><td width=\"32%\" height=\"148\"></td><td width=\"68%\" height=\"300\" valign=\"top\" align=\"left\">"
      "<span style=\"visibility: hidden\"><textarea rows=\"32\" name=\"Tracking_Data\" cols=\"62\">");
  const QString tail = QStringLiteral(
      "</textarea></span></td></tr>"
      "<tr><td width=\"32%\" height=\"23\"></td><td width=\"68%\" height=\"23\" valign=\"top\" align=\"left\">"
      "<span style=\"visibility: hidden\"><input type=\"text\" name=\"TrackingType\" size=\"20\" value=\"tk2\">"
      "</span></td></tr></table></body></html>");
  // Type 0 sends the results as a table: a line of column names, then one line for each result.
  // The bar separates lines and the comma separates cells, and instructor and student are repeated
  // in each line.
  const QString results = QStringLiteral(
      "InstructorID,Section,StudentID,FirstName,LastName,Title,Date,Time,Correct,Possible,Score|"
      "prof@x.edu,P 3,S1,Ann,Lee,Quiz 1,3/7/24,2:05 PM,3,4,75.00%");
  // Type 0 sends the table and digests exactly what it sends. Type 1 sends the tracking text
  // between two bars, but its digest covers the text without them. Type 2 goes straight from the
  // student field to the tail.
  const struct {
    int formType;
    QString page;
  } cases[] = {
      {0, head + digestField(Digest(QStringLiteral("S1"), results)) + studentField + textArea + results + tail},
      {1, head + digestField(Digest(QStringLiteral("S1"), in.working)) + studentField + textArea + "|" + in.working +
              "|" + tail},
      {2, head + studentField + tail},
  };
  for (const auto& c : cases) {
    // Names the form type in a failure, as the long pages would not show at a glance which case
    // broke.
    SCOPED_TRACE(c.formType);
    in.formType = c.formType;
    EXPECT_EQ(BuildTrackingDataPage(in), c.page);
  }
}

TEST(SubmissionFormats, ResultText) {
  const QString head = QStringLiteral("InstructorID,Section,StudentID,FirstName,LastName,Title,Date,Time,Correct,Possible,Score");
  // A header without results gives the line of column names and no bar after it.
  EXPECT_EQ(ResultText(QStringLiteral("A|L|S|B"), QStringLiteral("i")), head);
  // The header A|L|S|B is reordered to instructor, section, ID, first name, last name. A cell with
  // a comma is put in quotation marks and its own marks are doubled. The submitted mark, the blank
  // after "75.00%", is dropped, and the entry titled "tissue" is not listed.
  EXPECT_EQ(ResultText(QStringLiteral("A|L, Jr|S|B|Quiz, \"one\"|1/1/24|1:00|3|4|75.00% |tissue|1/1/24|1:00|1|1|1%"),
                       QStringLiteral("i")),
            head + "|i,B,S,A,\"L, Jr\",\"Quiz, \"\"one\"\"\",1/1/24,1:00,3,4,75.00%");
  // A quote alone also quotes its cell, so that the service's reader keeps the columns.
  EXPECT_EQ(ResultText(QStringLiteral("A|L|S|B|\"Big\" quiz|1/1/24|1:00|3|4|75.00%"), QStringLiteral("i")),
            head + "|i,B,S,A,L,\"\"\"Big\"\" quiz\",1/1/24,1:00,3,4,75.00%");
}

// Marking puts one blank after the percent sign of each score that was sent, the same mark that
// keeps "Old" out of the learning-record page above.
TEST(SubmissionFormats, MarksOnlyTheScoresThatWereSent) {
  // The title "Up 5%" has a percent sign of its own, so a search for the first one would put the
  // mark into the title. "Q2" and "New" were not sent and have to stay unmarked, so that they
  // still count as fresh next time.
  const QString tracking = QStringLiteral("|A|L|S|B|Up 5%|1/1/24|1:00|1|2|50.00%|Q2|1/1/24|2:00|1|1|100.00%|New|1/2/24|1:00|0|1|.00%|");
  const QList<Result> sent = {{"Up 5%", "1/1/24", "1:00", "1", "2", "50.00%"}};
  // Only "50.00%" changes, to "50.00% "; the rest of the text, the outer bars included, comes back
  // character for character.
  EXPECT_EQ(MarkSubmitted(tracking, sent),
            QStringLiteral("|A|L|S|B|Up 5%|1/1/24|1:00|1|2|50.00% |Q2|1/1/24|2:00|1|1|100.00%|New|1/2/24|1:00|0|1|.00%|"));
  // With no results and nothing sent, the header is returned as it came.
  EXPECT_EQ(MarkSubmitted(QStringLiteral("|A|L|S|B|"), {}), QStringLiteral("|A|L|S|B|"));
}
