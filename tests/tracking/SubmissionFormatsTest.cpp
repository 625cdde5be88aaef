// The submission's texts: settings file, server address, learning-record fields, the
// tracking data page, digest and marks.

#include <gtest/gtest.h>

#include <limits>

#include "tracking/SubmissionPages.h"

using namespace submission;

TEST(SubmissionFormats, SettingsFile) {
  const QString def = QStringLiteral("http://book.example/aspfiles/ambrel_Check_Addressx.asp");
  struct Row {
    QString text;
    QString submit;
    int type;
  };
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
    QString submit = QStringLiteral("previous");
    int type = 7;
    ApplySettingsText(r.text, def, submit, type);
    EXPECT_EQ(submit, r.submit);
    EXPECT_EQ(type, r.type);
  }
}

TEST(SubmissionFormats, InstructorAsServerAddress) {
  QString address;
  EXPECT_TRUE(IsServerAddress(QStringLiteral("http://127.0.0.1"), &address));
  EXPECT_EQ(address, QStringLiteral("http://127.0.0.1:8080/special/"));
  for (const char* id : {"1.2", "a@b.com", "j.smith@mail.uni.edu", "01.2.3.4", "1..3", "-1.2.3"})
    EXPECT_FALSE(IsServerAddress(QString::fromLatin1(id))) << id;
}

TEST(SubmissionFormats, TimeStampsAndScores) {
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
  const QList<QStringList> scores = {{"85.00%", "85.00"}, {".00%", "0.00"},  {"7%", "7.00"},     {"150%", "100.00"},
                                     {"-3%", "0.00"},     {"NaN%", "0.00"},  {"", "0.00"},       {".50%", ".50"},
                                     {"85,00%", "85,00.00"}};
  for (const QStringList& s : scores) EXPECT_EQ(ScaledScore(s[0]), s[1]) << s[0].toStdString();
}

TEST(SubmissionFormats, LearnerAddress) {
  struct Row {
    Header h;
    QString domain;
    QString address;
  };
  const QList<Row> rows = {
      {{"Ann Marie", "Lee", "S1", "B"}, "pub.example", "mailto:Ann_Marie.Lee@pub.example"},
      {{"A", "L", " a b@uni.edu", "B"}, "pub.example", "mailto:_a_b@uni.edu"},
      {{"A", "L", "MAILTO:x@y.com", "B"}, "d", "MAILTO:x@y.com"},
      {{"A", "L", "a@b.c", "B"}, "d", "mailto:a@b.com"},
      {{"A", "L", "a@b.c.d", "B"}, "d", "mailto:a@b.c.d"},
      {{"f", "l", "", "B"}, "", "mailto:f.l.com"},
  };
  for (const Row& r : rows) EXPECT_EQ(LearnerAddress(r.h, r.domain), r.address);
  EXPECT_EQ(LearnerName({" ", "", "x", "y"}), QStringLiteral("Unknown User"));
  EXPECT_EQ(LearnerName({"Ann", "", "x", "y"}), QStringLiteral("Ann "));
}

TEST(SubmissionFormats, LearningRecordPageEscapesAndCounts) {
  PageInput in;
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
  EXPECT_TRUE(page.html.contains(QStringLiteral("name=\"TC_RawScore_1\" size=\"100\" value=\".00\"")));
  EXPECT_TRUE(page.html.contains(QStringLiteral("name=\"TC_ScaledScore_2\" size=\"20\" value=\"75.00\"")));
  EXPECT_TRUE(page.html.contains(QStringLiteral("name=\"TC_ActivityID_2\" size=\"100\" value=\"Quiz,_two\"")));
  EXPECT_FALSE(page.html.contains(QStringLiteral("TC_Name_3")));
  EXPECT_TRUE(page.html.endsWith(QStringLiteral("Completed\"></span></td></tr>\r\n<input type=\"submit\" value=\"Submit\" "
                                                "name=\"B1\"></form></body></html>")));
  // With "Ambrel" the submitted mark is trimmed away and the old result goes again.
  in.trackingSystem = QStringLiteral("AMBREL");
  EXPECT_EQ(BuildLearningRecordPage(in).sent.size(), 3);
}

TEST(SubmissionFormats, TrackingDataPageDigestAndScramble) {
  EXPECT_EQ(Digest(QStringLiteral("a"), QStringLiteral("bc")), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
  PageInput in;
  in.working = QStringLiteral("Ann|Lee|S1|Period 3|T<1>|3/7/24|2:05 PM|3|4|75.00%");
  in.instructorID = QStringLiteral("prof@school.example");
  in.action = QStringLiteral("http://h.example/ambrel_Check_AddressX.ASP");
  in.formType = 1;
  QString html = BuildTrackingDataPage(in);
  EXPECT_TRUE(html.contains(QStringLiteral("value=\"") + Digest("S1", in.working) + "\""));
  EXPECT_TRUE(html.contains(QStringLiteral("name=\"Section_Number\" size=\"20\" value=\"Period 3\"")));
  EXPECT_TRUE(html.contains(QStringLiteral("cols=\"62\">|") + Scramble(in.working).toHtmlEscaped() + "|</textarea>"));
  in.backup = true;
  EXPECT_TRUE(BuildTrackingDataPage(in).contains(QStringLiteral(">|Ann|Lee|S1|Period 3|T&lt;1&gt;|")));
  in.formType = 2;
  html = BuildTrackingDataPage(in);
  EXPECT_FALSE(html.contains(QStringLiteral("MD5String")));
  EXPECT_FALSE(html.contains(QStringLiteral("Tracking_Data")));
  EXPECT_TRUE(html.contains(QStringLiteral("</textarea>")));
  EXPECT_TRUE(html.contains(QStringLiteral("value=\"tk2\"")));
  EXPECT_FALSE(html.contains(QStringLiteral("</form>")));
}

TEST(SubmissionFormats, ResultText) {
  const QString head = QStringLiteral("InstructorID,Section,StudentID,FirstName,LastName,Title,Date,Time,Correct,Possible,Score");
  EXPECT_EQ(ResultText(QStringLiteral("A|L|S|B"), QStringLiteral("i")), head);
  EXPECT_EQ(ResultText(QStringLiteral("A|L, Jr|S|B|Quiz, \"one\"|1/1/24|1:00|3|4|75.00% |tissue|1/1/24|1:00|1|1|1%"),
                       QStringLiteral("i")),
            head + "|i,B,S,A,\"L, Jr\",\"Quiz, \"\"one\"\"\",1/1/24,1:00,3,4,75.00%");
  // A quote alone also quotes its cell, so that the service's reader keeps the columns.
  EXPECT_EQ(ResultText(QStringLiteral("A|L|S|B|\"Big\" quiz|1/1/24|1:00|3|4|75.00%"), QStringLiteral("i")),
            head + "|i,B,S,A,L,\"\"\"Big\"\" quiz\",1/1/24,1:00,3,4,75.00%");
}

TEST(SubmissionFormats, MarksOnlyTheScoresThatWereSent) {
  const QString tracking = QStringLiteral("|A|L|S|B|Up 5%|1/1/24|1:00|1|2|50.00%|Q2|1/1/24|2:00|1|1|100.00%|New|1/2/24|1:00|0|1|.00%|");
  const QList<Result> sent = {{"Up 5%", "1/1/24", "1:00", "1", "2", "50.00%"}};
  EXPECT_EQ(MarkSubmitted(tracking, sent),
            QStringLiteral("|A|L|S|B|Up 5%|1/1/24|1:00|1|2|50.00% |Q2|1/1/24|2:00|1|1|100.00%|New|1/2/24|1:00|0|1|.00%|"));
  EXPECT_EQ(MarkSubmitted(QStringLiteral("|A|L|S|B|"), {}), QStringLiteral("|A|L|S|B|"));
}
