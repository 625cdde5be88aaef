// The tracking text and the clipboard result message as plain formats.

#include <gtest/gtest.h>

#include "tracking/ResultMessage.h"
#include "tracking/TrackingText.h"

using namespace tracking;

// Checks the tracking text and the result message as plain string functions, without files or
// windows. A tracking text is a bar, four student fields and then six fields per result;
// SplitFields feeds StudentOf and ResultsOf, and HeaderText and RecordText put the same text
// together again. A message goes through ParseResultMessage and CarriesResult, and ResultOf turns
// it into a record with a title given by its caller. A message has the points possible before the
// correct ones, a record the other way round.
TEST(TrackingText, TrailingCut) {
  // The cut falls after the last bar, so |a|b|xyz keeps |a|b|. Without a bar the first character
  // alone stays: abc gives a.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"|a|b|xyz", "|a|b|"}, {"abc", "a"}, {"|abc", "|"}, {"", ""}, {"x", "x"}, {"|A|B|C|D|", "|A|B|C|D|"},
  };
  for (const auto& c : cases) EXPECT_EQ(TrailingCut(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(TrackingText, HeaderAndResultsSplitByField) {
  const QString text = QStringLiteral("|Ann|Lee|S100|B2|BIO Quiz|3/15/24|10:30 AM|3|4|75.00%|Lab|d|t|1|2|50.00% |");
  // The blank after 50.00% is data: it marks the second score as submitted, so splitting and
  // joining must keep it.
  const QStringList fields = SplitFields(text);
  const Student s = StudentOf(fields);
  EXPECT_EQ(HeaderText(s), QStringLiteral("|Ann|Lee|S100|B2|"));
  const QList<Result> results = ResultsOf(fields);
  ASSERT_EQ(results.size(), 2);
  EXPECT_EQ(results[0].title, QStringLiteral("BIO Quiz"));
  EXPECT_EQ(results[0].correct, QStringLiteral("3"));
  EXPECT_EQ(results[0].possible, QStringLiteral("4"));
  EXPECT_FALSE(IsSubmittedScore(results[0].score));
  EXPECT_EQ(results[1].score, QStringLiteral("50.00% "));
  EXPECT_TRUE(IsSubmittedScore(results[1].score));
  EXPECT_EQ(HeaderText(s) + RecordText(results[0]) + RecordText(results[1]), text);

  // A two-field header gives two empty fields; a text that starts with a result takes
  // the result's first fields for the student.
  EXPECT_EQ(HeaderText(StudentOf(SplitFields(QStringLiteral("|Ann|Lee|")))), QStringLiteral("|Ann|Lee|||"));
  EXPECT_EQ(HeaderText(StudentOf(SplitFields(QStringLiteral("Quiz|d|t|3|4|75.00%|")))),
            QStringLiteral("|Quiz|d|t|3|"));
}

TEST(TrackingText, IssueTitlesAndSubmitReset) {
  // The word counts in any letter case and inside other words, so Tissue samples is taken for an
  // issue too.
  for (const char* t : {"BIOIssue: Page 12", "ISSUE 3", "Tissue samples"}) EXPECT_TRUE(IsIssueTitle(t)) << t;
  EXPECT_FALSE(IsIssueTitle(QStringLiteral("Cells quiz")));
  EXPECT_EQ(ResetSubmitMarks(QStringLiteral("|A|B|C|D|q|d|t|1|2|50.00% |r|d|t|2|2|100.00%|s|d|t|0|2|.00% |")),
            QStringLiteral("|A|B|C|D|q|d|t|1|2|50.00%|r|d|t|2|2|100.00%|s|d|t|0|2|.00%|"));
}

TEST(ResultMessageFormat, AcceptedAndRefused) {
  // The points possible decide whether there is a result: a number above zero must lead the field,
  // so 10 pts and 2.5 pass while 0.0, -3 and pts 10 do not. The correct count may be empty or a
  // mere letter. The ZRVIPS text meets all three tests, with 316 read as the points possible, so
  // the order in which a caller asks matters.
  const struct {
    const char* text;
    bool message;  // recognised as a result message
    bool handOff;  // the reader's own hand-off text
    bool result;   // carries a result to record
  } cases[] = {
      {"ZRV|Lab 1|3/15/24|10:30|10|7|70%|", true, false, true},
      {"zrv|Lab 1|d|t|10|7|70%", true, false, true},
      {"ZRVX| Lab 1 | d | t | 4 | 4 | 100% |extra|fields", true, false, true},
      {"ZRV|Lab 1|d|t|0|0|0%|", true, false, false},
      {"ZRV|Lab 1|d|t||3|75%|", true, false, false},
      {"ZRV|Lab 1|d|t|abc|3|75%|", true, false, false},
      {"ZRV|Lab 1|d|t|-3|1|75%|", true, false, false},
      {"ZRV|Lab 1|d|t|2.5|1|75%|", true, false, true},
      {"ZRV|Lab 1|d|t|4|5|125%|", true, false, true},     // more correct than possible: as sent
      {"ZRV|Lab 1|d|t|4||75%|", true, false, true},       // no correct count: stored empty
      {"ZRV|Lab 1|d|t|10.0|7|70%|", true, false, true},
      {"ZRV|Lab 1|d|t|10 pts|7 pts|70%|", true, false, true},
      {"ZRV|Lab 1|d|t|  +4|x|75%|", true, false, true},
      {"ZRV|Lab 1|d|t|0.0|3|75%|", true, false, false},
      {"ZRV|Lab 1|d|t|pts 10|3|75%|", true, false, false}, // no leading number
      {"ZRV|Lab 1|d|t|4|3\t|75%|", true, false, true},
      {"ZRV|Lab 1|d|t|4|3\x7f|75%|", true, false, false},  // control character in a count
      {"ZRV|Lab\x01 1|d|t|4|3|75%|", true, false, false}, // control character
      {"ZRV|intro.kts quiz|d|t|4|3|75%|", true, false, true},
      {"ZRVIPS|140|130|251|316|lesson3.kts|", true, true, true},  // passed over as a hand-off first
      {"zrvlesson.kts", true, true, false},
      {"lesson3.kts", false, true, false},
      {"Some text the student copied", false, false, false},
      {"", false, false, false},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(IsResultMessage(text), c.message) << c.text;
    EXPECT_EQ(IsHandOffText(text), c.handOff) << c.text;
    EXPECT_EQ(CarriesResult(ParseResultMessage(text)), c.result) << c.text;
  }
  const QString longTitle(201, QLatin1Char('x'));
  EXPECT_FALSE(CarriesResult(ParseResultMessage(QStringLiteral("ZRV|") + longTitle + QStringLiteral("|d|t|4|3|75%|"))));
}

TEST(ResultMessageFormat, RecordHasCorrectBeforePossibleAndTitleRules) {
  const ResultMessage m = ParseResultMessage(QStringLiteral("ZRV| Lab 1 |3/15/24|10:30|10|7| 70% |"));
  // 10 and 7 in the message become 7 and 10 in the record. The blanks around 70% must go, because
  // one left at the end would mark the score as submitted.
  EXPECT_EQ(RecordText(ResultOf(m, QStringLiteral("BIO Lab 1"))), QStringLiteral("BIO Lab 1|3/15/24|10:30|7|10|70%|"));

  // With the ID BIO the clipboard title gets the ID unless it is there already, as in bio Lab 1.
  // The in-place title gets the ID and a blank in each row, even when the ID is empty.
  const struct {
    const char* title;
    const char* id;
    const char* clipboard;
    const char* inPlace;
  } titles[] = {
      {"Lab 1", "BIO", "BIO Lab 1", "BIO Lab 1"},
      {"bio Lab 1", "BIO", "bio Lab 1", "BIO bio Lab 1"},
      {"Lab 1", "qx7r", "Lab 1", "qx7r Lab 1"},
      {"Lab 1", "", "Lab 1", " Lab 1"},
  };
  for (const auto& t : titles) {
    EXPECT_EQ(ClipboardResultTitle(t.title, t.id), QString::fromUtf8(t.clipboard)) << t.title << "/" << t.id;
    EXPECT_EQ(InPlaceResultTitle(t.title, t.id), QString::fromUtf8(t.inPlace)) << t.title << "/" << t.id;
  }
}
