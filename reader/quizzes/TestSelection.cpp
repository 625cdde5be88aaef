/*
 * Turns a bank's text into a ready test and judges its answers. PlanTest cuts the text into
 * records and fixes the size and time; the test window then passes those records through Shuffle
 * and TakeQuestions, in that order, and has each answer scored by ScoreQuestion. The random
 * generator is the one state kept between calls. PlaceTestWindow stands apart and only computes a
 * position.
 */
#include "TestSelection.h"

#include <optional>

#include "quizzes/QuizLogic.h"

namespace quizzes {

namespace {

// Empty until the first use or an explicit seed, which is how QuizRandom knows whether it still
// has to seed from the system.
std::optional<std::mt19937>& source() {
  static std::optional<std::mt19937> rng;
  return rng;
}

bool same(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

}  // namespace

std::mt19937& QuizRandom() {
  if (!source()) source().emplace(std::random_device{}());
  return *source();
}

void SeedQuizRandom(std::uint32_t seed) { source().emplace(seed); }

void Shuffle(QStringList& items) {
  std::mt19937& rng = QuizRandom();
  for (qsizetype i = items.size() - 1; i > 0; --i) {
    std::uniform_int_distribution<qsizetype> pick(0, i);
    items.swapItemsAt(i, pick(rng));
  }
}

TestPlan PlanTest(const QString& bankText) {
  TestPlan plan;
  const int eol = bankText.indexOf(QLatin1String("\r\n"));
  plan.title = eol < 0 ? bankText : bankText.left(eol);
  const QStringList pieces = bankText.split(RecordSeparator());
  qsizetype last = -1;
  // With pieces of 20 (the title), 40, 5, 3, 60 and 5 characters, last becomes 4 and the records
  // are pieces 1, 2 and 4: a piece of exactly five characters counts only ahead of a longer one.
  for (qsizetype i = pieces.size() - 1; i >= 1; --i)
    if (pieces[i].size() > 5) {
      last = i;
      break;
    }
  for (qsizetype i = 1; i <= last; ++i)
    if (pieces[i].size() >= 5) plan.records << pieces[i];
  if (plan.title.contains(QLatin1String("Midterm"), Qt::CaseInsensitive) ||
      plan.title.contains(QLatin1String("Final"), Qt::CaseInsensitive)) {
    plan.testSize = 100;
    plan.maxMinutes = 90;
  }
  // 12 records give 11 questions; 0 or 1 give none, the outer max catching the -1 of an empty
  // list.
  plan.qTotal = std::max<qsizetype>(0, std::min<qsizetype>(plan.testSize, plan.records.size() - 1));
  return plan;
}

QVector<TestBankRecord> TakeQuestions(QStringList& shuffled, int qTotal, bool preTest) {
  QVector<TestBankRecord> questions(qTotal + 1);
  for (int j = 1; j <= qTotal; ++j) {
    // With 12 records a normal test reads positions 1 to 11 and a pre-test 0 to 10.
    const int at = preTest ? j - 1 : j;
    if (at >= shuffled.size()) break;
    QString r = shuffled[at];
    if (r.startsWith(QLatin1Char('|'))) {
      r.remove(0, 1);
      if (r.endsWith(QLatin1Char('|'))) r.chop(1);
    }
    // The caller's list is changed too: it holds the record without its outer bars from here on.
    shuffled[at] = r;
    const QStringList f = r.split(QLatin1Char('|'));
    // A record with fewer than ten fields gets empty strings for the rest.
    const auto field = [&f](int i) { return i < f.size() ? f[i] : QString(); };
    questions[j] = {field(0), field(1), field(2), field(3), field(4),
                    field(5), field(6), field(7), field(8), field(9)};
  }
  return questions;
}

Verdict ScoreQuestion(const TestBankRecord& q, const QString& a) {
  Verdict v;
  if (same(q.type, "SA")) {
    const QString typed = a.trimmed();
    v.reported = typed.isEmpty() ? QStringLiteral("No answer") : typed;
    v.correct = ShortAnswerAccepted(q.saAnswers, typed);
  } else if (same(q.type, "TF")) {
    if (same(a, "T"))
      v.reported = QStringLiteral("True");
    else if (same(a, "F"))
      v.reported = QStringLiteral("False");
    else if (a.isEmpty())
      v.reported = QStringLiteral("No answer");
    v.correct = (same(a, "T") && same(q.tfAnswer, "T")) || (same(a, "F") && same(q.tfAnswer, "F"));
  } else if (same(q.type, "MC")) {
    static const char* const letters[] = {"A", "B", "C", "D"};
    // Answer "3" gives k = 3 and is reported as "C", but it is the digit that is compared with the
    // bank's answer. Anything other than one digit from 1 to 4 gives 0, which counts as no answer.
    const int k = (a.size() == 1 && a[0] >= QLatin1Char('1') && a[0] <= QLatin1Char('4')) ? a.toInt() : 0;
    v.reported = k ? QString::fromLatin1(letters[k - 1]) : QStringLiteral("No answer");
    v.correct = k && q.mcAnswer == a;
  }
  return v;
}

QPoint PlaceTestWindow(const Placement& p) {
  const QRect& r = p.reader;
  const int w = p.window.width();
  int left = r.x() + (r.width() - w) / 2;
  const QString pos = p.pagePosition.toUpper();
  if (pos == QLatin1String("LEFT"))
    left = r.x() + 10;
  else if (pos == QLatin1String("RIGHT"))
    left = r.x() + r.width() - w - 10;
  else if (pos == QLatin1String("CENTER"))
    left = r.x() + (r.width() - w) / 2;
  if (left < 10) left = 10;
  // Runs after the lower limit, so the right edge has the last word. A reader at x 100, 1000 wide,
  // with a 500 wide window at "RIGHT" gives 590; on a screen 1024 wide that reaches 1090, so left
  // becomes 514.
  if (p.availableWidth < left + w) left = p.availableWidth - w - 10;
  const int top = p.centreVertically ? r.y() + (r.height() - p.window.height()) / 2 : r.y();
  return {left, top};
}

}  // namespace quizzes
