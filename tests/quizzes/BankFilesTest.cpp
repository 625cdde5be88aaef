// The bank forms, the bank text, and what a test makes of a bank: selection, scoring,
// placement.

#include <QSet>

#include <gtest/gtest.h>

#include "BookFixture.h"
#include "app/BuiltInKeys.h"
#include "app/CipherTable.h"
#include "quizzes/BankFiles.h"
#include "quizzes/TestSelection.h"

using namespace quizzes;

namespace {

// One record of each type, ten fields apiece between bars. The last record has no line end, which
// is the exact form BankText() writes, so the text can be compared after a round trip.
const QString kBank = QStringLiteral(
    "Chapter 3 Test\r\n"
    "|MC|Which?|Lustre|Streak|Hardness|Cleavage|3|||1.1|\r\n"
    "|TF|Layers?||||||T||1.2|\r\n"
    "|SA|Family?|||||||igneous~igneous rock|1.2|");

// A bank text titled title with n records after the first (which shares the title's
// piece and which a timed test never asks).
QString BankOf(const QString& title, int n) {
  Bank b;
  b.title = title;
  // Runs to n inclusive, so the bank holds n + 1 records, Q0 to Qn, of which a plan keeps n.
  for (int i = 0; i <= n; ++i)
    b.records << TestBankRecord{QStringLiteral("SA"), QStringLiteral("Q%1").arg(i), {}, {}, {}, {}, {}, {},
                                QStringLiteral("a%1").arg(i), QStringLiteral("t")};
  return BankText(b);
}

class BankForms : public ::testing::Test {
 protected:
  // The cipher table must be bound before enc() and dec() read their functions from it, so this
  // runs once ahead of the suite's tests.
  static void SetUpTestSuite() { ASSERT_TRUE(BookFixture::BindCipher()); }
  static CryptFn enc() { return CipherTable::Current().encrypt; }
  static CryptFn dec() { return CipherTable::Current().decrypt; }
  static QByteArray pw() { return keys::QuizDataPassword(); }
};

}  // namespace

TEST_F(BankForms, BothFormsRoundTripAndTellEmptyFromDamaged) {
  // Letters outside ASCII show that both forms keep the text's encoding, not just its plain
  // characters.
  const QString accented = QStringLiteral("Caf\u00e9 quiz\r\n|SA|Na\u00efve?|||||||oui|x|");
  struct Case {
    BankForm form;
    int shift;
    QString text;
  } cases[] = {{BankForm::Scrambled, 0, kBank},
               {BankForm::Scrambled, 9, kBank},
               {BankForm::Scrambled, 3, accented},
               {BankForm::Enciphered, 0, kBank},
               {BankForm::Enciphered, 0, accented}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.left(12).toStdString() + " shift " + std::to_string(c.shift));
    QByteArray stored;
    // The shift is given only when storing. ReadStoredBank() takes no shift and has to find it in
    // the stored bytes, whose last character is the digit.
    ASSERT_TRUE(StoreBank(c.text, c.form, c.shift, pw(), enc(), &stored));
    QString back;
    EXPECT_EQ(ReadStoredBank(stored, c.form, pw(), dec(), &back), BankRead::Ok);
    EXPECT_EQ(back, c.text);
    // An editor's final line end changes nothing.
    EXPECT_EQ(ReadStoredBank(stored + "\r\n", c.form, pw(), dec(), &back), BankRead::Ok);
    EXPECT_EQ(back, c.text);
  }

  QByteArray scrambled, enciphered;
  ASSERT_TRUE(StoreBank(kBank, BankForm::Scrambled, 4, pw(), enc(), &scrambled));
  ASSERT_TRUE(StoreBank(kBank, BankForm::Enciphered, 0, pw(), enc(), &enciphered));
  QByteArray noDigit;
  // Stored at shift 0 so that losing the digit does no harm: the fallback shift is then the right
  // one. The text stored with shift 4 would not read back this way.
  ASSERT_TRUE(StoreBank(kBank, BankForm::Scrambled, 0, pw(), enc(), &noDigit));
  noDigit.back() = 'x';  // a last character that is not a digit counts as shift 0

  // Empty means that nothing is left once the digit or line end is taken off; Damaged means that
  // bytes are there but do not give a bank. The "cut short" case puts the right digit, 4, back on
  // the half text, so the missing data alone must be noticed.
  struct Bad {
    const char* what;
    QByteArray bytes;
    BankForm form;
    QByteArray password;
    BankRead expected;
  } reads[] = {
      {"empty file", "", BankForm::Scrambled, pw(), BankRead::Empty},
      {"only the digit", "7", BankForm::Scrambled, pw(), BankRead::Empty},
      {"empty enciphered", "\n", BankForm::Enciphered, pw(), BankRead::Empty},
      {"no digit, shift 0", noDigit, BankForm::Scrambled, pw(), BankRead::Ok},
      {"wrong shift digit", scrambled.left(scrambled.size() - 1) + '9', BankForm::Scrambled, pw(), BankRead::Damaged},
      {"broken Base64", "@@@@not base64@@@@3", BankForm::Scrambled, pw(), BankRead::Damaged},
      {"cut short", scrambled.left(scrambled.size() / 2) + '4', BankForm::Scrambled, pw(), BankRead::Damaged},
      {"another password", enciphered, BankForm::Enciphered, QByteArray("Another password entirely"),
       BankRead::Damaged},
      {"scrambled read as enciphered", scrambled, BankForm::Enciphered, pw(), BankRead::Damaged},
  };
  for (const Bad& r : reads) {
    SCOPED_TRACE(r.what);
    // Starts with old content, to prove that a read ending in Empty or Damaged clears the output
    // and does not leave the caller with a former bank.
    QString text = QStringLiteral("stale");
    EXPECT_EQ(ReadStoredBank(r.bytes, r.form, r.password, dec(), &text), r.expected);
    if (r.expected == BankRead::Ok)
      EXPECT_EQ(text, kBank);
    else
      EXPECT_TRUE(text.isEmpty());
  }
}

TEST_F(BankForms, TheFormFollowsTheNameEnding) {
  // The ending is matched whatever its case, and an ending that is not known gives Unknown and no
  // default form.
  EXPECT_EQ(FormOfBankName(QStringLiteral("CHAP3.QIZ")), BankForm::Scrambled);
  EXPECT_EQ(FormOfBankName(QStringLiteral("chapt3.qz2")), BankForm::Enciphered);
  EXPECT_EQ(FormOfBankName(QStringLiteral("final.txt")), BankForm::Unknown);
  EXPECT_EQ(FormOfBankName(QString()), BankForm::Unknown);
  // The mark counts at the start of the name only; the same letters further in do not make a
  // pre-test.
  EXPECT_TRUE(IsPreTestBank(QStringLiteral("pre-u1.qiz")));
  EXPECT_FALSE(IsPreTestBank(QStringLiteral("u1-PRE.qiz")));
}

// A record always comes out with ten fields: missing ones are filled with empty text, and those
// past the tenth are dropped. The leading bar is optional, and the type keeps its case, as "mc"
// shows.
TEST(BankText, RecordsReadAndWriteAsTenFields) {
  struct Case {
    const char* piece;
    TestBankRecord expected;
  } cases[] = {
      {"|mc|Q|a|b|c|d|2|||topic|", {"mc", "Q", "a", "b", "c", "d", "2", "", "", "topic"}},
      {"|TF|Q||||||T||", {"TF", "Q", "", "", "", "", "", "T", "", ""}},                 // nine fields
      {"|SA|Q|||||||x~y|t|extra|more|", {"SA", "Q", "", "", "", "", "", "", "x~y", "t"}},  // twelve
      {"SA|Q", {"SA", "Q", "", "", "", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.piece);
    EXPECT_EQ(ParseRecord(QString::fromUtf8(c.piece)), c.expected);
  }
  const Bank bank = ParseBank(kBank);
  EXPECT_EQ(bank.title, QStringLiteral("Chapter 3 Test"));
  ASSERT_EQ(bank.records.size(), 3);
  EXPECT_EQ(bank.records[0].mcAnswer, QStringLiteral("3"));
  EXPECT_EQ(bank.records[2].saAnswers, QStringLiteral("igneous~igneous rock"));
  // Writing the parsed bank gives back the same text, so parsing and writing must change together.
  EXPECT_EQ(BankText(bank), kBank);
  // A trailing separator and line end add no record.
  EXPECT_EQ(ParseBank(kBank + QStringLiteral("|\r\n|\r\n")).records.size(), 3);
}

// An exam or final title allows 100 questions and 90 minutes, others 30 and 30. "Semifinal" shows
// that the word is found inside another, in any case. The number is also held to one less than the
// plan's records: 12 records give 11 questions, and 1 gives 0.
TEST(TestPlan, SizeAndTimeFollowTheTitleAndTheRecords) {
  struct Case {
    QString title;
    int records;
    int qTotal;
    int minutes;
  } cases[] = {
      {QStringLiteral("Midterm Exam"), 120, 100, 90}, {QStringLiteral("the final review"), 120, 100, 90},
      {QStringLiteral("Semifinal"), 120, 100, 90},    {QStringLiteral("Chapter 2 Test"), 50, 30, 30},
      {QStringLiteral("Chapter 2 Test"), 12, 11, 30}, {QStringLiteral("One"), 1, 0, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title.toStdString() + " " + std::to_string(c.records));
    const TestPlan plan = PlanTest(BankOf(c.title, c.records));
    EXPECT_EQ(plan.title, c.title);
    EXPECT_EQ(plan.qTotal, c.qTotal);
    EXPECT_EQ(plan.maxMinutes, c.minutes);
    // BankOf() wrote one record more than this; the one in the title's piece is gone from the
    // plan.
    EXPECT_EQ(plan.records.size(), c.records);
  }
  // A stray short piece between records is skipped; a trailing separator is ignored.
  const QString stray = QStringLiteral("T\r\n|SA|A|||||||a||\r\n|SA|B|||||||b||\r\n|x|\r\n|SA|C|||||||c||\r\n|\r\n");
  // The text is cut where a bar, a line end and a bar meet. A stays in the title's piece, "x" is
  // too short to be a record, and only B and C remain, without their leading bar.
  const TestPlan plan = PlanTest(stray);
  EXPECT_EQ(plan.records, (QStringList{QStringLiteral("SA|B|||||||b|"), QStringLiteral("SA|C|||||||c|")}));
}

TEST(TestPlan, SeededShuffleRepeatsAndNeverRepeatsAQuestion) {
  // Makes Q0 to Q41. The plan keeps 41 records, and the title allows 30 questions.
  const QString bank = BankOf(QStringLiteral("Test"), 41);
  const auto questionsOf = [&](std::uint32_t seed, bool preTest) {
    TestPlan plan = PlanTest(bank);
    // Seeded directly before the shuffle, so the order depends on the seed and the plan's records
    // alone.
    SeedQuizRandom(seed);
    Shuffle(plan.records);
    QStringList asked;
    const QVector<TestBankRecord> q = TakeQuestions(plan.records, plan.qTotal, preTest);
    // Questions are numbered from 1; element 0 of the result is not a question and is passed over.
    for (int j = 1; j < q.size(); ++j) asked << q[j].question;
    return asked;
  };
  const QStringList a = questionsOf(7, false);
  ASSERT_EQ(a.size(), 30);
  EXPECT_EQ(QSet<QString>(a.begin(), a.end()).size(), 30);
  EXPECT_FALSE(a.contains(QStringLiteral("Q0")));
  EXPECT_EQ(questionsOf(7, false), a);
  EXPECT_NE(questionsOf(8, false), a);

  // A pre-test takes its questions one position earlier in the same order.
  TestPlan plan = PlanTest(bank);
  // Repeats the seed and the shuffle on an equal plan to get at the order that questionsOf() keeps
  // to itself.
  SeedQuizRandom(7);
  Shuffle(plan.records);
  const QStringList order = plan.records;
  const QStringList pre = questionsOf(7, true);
  // A pre-test starts at order[0] and an ordinary test at order[1], so the pre-test's questions 2
  // to 30 are the other's 1 to 29. Skipping order[0] is also why a plan of 12 records can serve
  // only 11 questions.
  EXPECT_EQ(pre.first(), ParseRecord(order[0]).question);
  EXPECT_EQ(pre.mid(1), a.mid(0, 29));
}

TEST(TestScoring, EachTypeAsATable) {
  // The key lists the accepted answers with "~" between them; one match is enough, whatever the
  // case or the spaces around an alternative.
  const auto sa = [](const char* key) { return TestBankRecord{"SA", "q", {}, {}, {}, {}, {}, {}, key, {}}; };
  const TestBankRecord tf{"TF", "q", {}, {}, {}, {}, {}, "t", {}, {}};
  const TestBankRecord mc{"mc", "q", "a", "b", "c", "d", "3", {}, {}, {}};
  const TestBankRecord odd{"XX", "q", {}, {}, {}, {}, {}, {}, {}, {}};
  // The reported text is what the student is shown as the answer given: true or false as a word, a
  // choice number as its letter (3 becomes C), a short answer as typed. Blank input is "No answer"
  // before any comparison, so it cannot match the empty alternative in "Paris~". A choice of 5
  // counts as none, and an unknown type reports nothing and is wrong.
  struct Case {
    const char* what;
    TestBankRecord q;
    QString answer;
    QString reported;
    bool correct;
  } cases[] = {
      {"SA case", sa("Paris~London"), QStringLiteral("london"), QStringLiteral("london"), true},
      {"SA trimmed key", sa(" Paris ~ London "), QStringLiteral("Paris"), QStringLiteral("Paris"), true},
      {"SA none", sa("Paris"), QString(), QStringLiteral("No answer"), false},
      {"SA blank against an empty alternative", sa("Paris~"), QStringLiteral("  "), QStringLiteral("No answer"), false},
      {"SA empty key", sa(""), QStringLiteral("x"), QStringLiteral("x"), false},
      {"SA wrong", sa("Paris"), QStringLiteral("Rome"), QStringLiteral("Rome"), false},
      {"TF right, key lower case", tf, QStringLiteral("T"), QStringLiteral("True"), true},
      {"TF wrong", tf, QStringLiteral("F"), QStringLiteral("False"), false},
      {"TF none", tf, QString(), QStringLiteral("No answer"), false},
      {"MC right", mc, QStringLiteral("3"), QStringLiteral("C"), true},
      {"MC wrong", mc, QStringLiteral("1"), QStringLiteral("A"), false},
      {"MC none", mc, QString(), QStringLiteral("No answer"), false},
      {"MC out of range", mc, QStringLiteral("5"), QStringLiteral("No answer"), false},
      {"unknown type", odd, QStringLiteral("x"), QString(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Verdict v = ScoreQuestion(c.q, c.answer);
    EXPECT_EQ(v.reported, c.reported);
    EXPECT_EQ(v.correct, c.correct);
  }
}

// Centring gives 100 + (1000 - 740) / 2 = 230. On the right, 100 + 1000 - 740 - 10 = 350, but a
// screen 1024 wide limits it to 1024 - 740 - 10 = 274. The narrow reader would give 5 - 70 = -65,
// which is raised to the least left edge, 10.
TEST(TestPlacement, OverTheReaderAndOnTheScreen) {
  struct Case {
    const char* what;
    QRect reader;
    QString position;
    // Centres the height as well: 100 + (700 - 568) / 2 = 166. When false, the window takes the
    // reader's top edge.
    bool centre;
    int available;
    QPoint expected;
  } cases[] = {
      {"centred", {100, 50, 1000, 700}, QString(), false, 1280, {230, 50}},
      {"left at 0", {0, 0, 1000, 700}, QStringLiteral("left"), false, 1280, {10, 0}},
      {"right", {100, 0, 1000, 700}, QStringLiteral("RIGHT"), false, 1280, {350, 0}},
      {"right, narrow screen", {100, 0, 1000, 700}, QStringLiteral("RIGHT"), false, 1024, {274, 0}},
      {"narrow reader", {5, 0, 600, 700}, QStringLiteral("CENTER"), false, 1280, {10, 0}},
      {"centred vertically", {100, 100, 1000, 700}, QString(), true, 1280, {230, 166}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PlaceTestWindow({c.reader, QSize(740, 568), c.position, c.centre, c.available}), c.expected);
  }
}
