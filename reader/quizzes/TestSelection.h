#pragma once
// What the timed test makes of a bank, its answers and its place, as plain functions:
// which records become questions, the test's size and time, the scoring, and where the
// window goes. Random choices come from one seedable source, so tests can repeat them.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include <random>

#include "quizzes/BankFiles.h"

namespace quizzes {

// The one random source of the quiz and test windows. Seeded from the system at first
// use; SeedQuizRandom makes the following choices repeatable.
std::mt19937& QuizRandom();
void SeedQuizRandom(std::uint32_t seed);

// Every order equally likely (Fisher-Yates over QuizRandom).
void Shuffle(QStringList& items);

struct TestPlan {
  QString title;         // the text before the first CR LF
  QStringList records;   // the record pieces, in bank order (the title's piece excluded)
  int testSize = 30;     // 30, or 100 for a midterm or final
  int maxMinutes = 30;   // 30, or 90
  int qTotal = 0;        // the smaller of the test size and the records less one
};
// Cuts a bank text at "|" CR LF "|": the last record is the last piece after the first
// that is longer than five characters, and the records are the pieces from the second to
// that one with at least five characters. A title holding "Midterm" or "Final" in any
// case makes a test of up to 100 questions in 90 minutes.
TestPlan PlanTest(const QString& bankText);

// The questions of a test: qTotal records of the shuffled list, from position 1 (from 0
// for a pre-test), each with its outer "|" dropped. Element 0 of the result is empty.
QVector<TestBankRecord> TakeQuestions(QStringList& shuffled, int qTotal, bool preTest);

// ---- Scoring ----

struct Verdict {
  QString reported;  // FAnswer: "No answer", "True", "A" ..., or "" for an unknown type
  bool correct = false;
};
// One question: its type, the student's answer (SA text, "T"/"F", "1"-"4", "" for none)
// and the bank's answers. Letter case never matters; SA answers are compared trimmed and
// an empty alternative of the "~" list accepts nothing.
Verdict ScoreQuestion(const TestBankRecord& question, const QString& answer);

// ---- Placement ----

struct Placement {
  QRect reader;         // the reader window's frame
  QSize window;         // the test window's size
  QString pagePosition; // "LEFT", "RIGHT", "CENTER" in any case, or anything else
  bool centreVertically = false;
  int availableWidth = 0;  // of the main screen
};
// The test window's top left: centred over the reader, or 10 inside its left or right
// edge; never left of 10, and moved in from the screen's right edge.
QPoint PlaceTestWindow(const Placement& p);

}  // namespace quizzes
