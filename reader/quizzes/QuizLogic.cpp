/*
 * Turns a bank's text into numbered questions and judges, words and lays out the results. PlanQuiz
 * cuts the text into records; QuizFeedback and ScoreQuizQuestion then each take one record with
 * the person's answer, and both rely on ShortAnswerAccepted so that they cannot disagree on a
 * short answer. Questions count from 1, with a blank record at 0, and StudyGuideLines expects its
 * lists numbered the same way. Interface texts come from the settings, an unset one giving way to
 * built-in English; StudyGuideLines also writes such defaults back into the settings.
 */
#include "QuizLogic.h"

#include "app/App.h"
#include "quizzes/TestSelection.h"

namespace quizzes {

namespace {

// Compares without regard to case, so type codes and T or F answers may be stored in either case.
bool same(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// The fields of a piece whose bars have already been stripped.
TestBankRecord fieldsOf(const QString& r) {
  // The values fill TestBankRecord by position, so the order of its members must stay the order of
  // the fields in the bank. Missing fields become "": "a|b|c" gives three filled fields and seven
  // empty ones. Fields after the tenth are ignored.
  const QStringList f = r.split(QLatin1Char('|'));
  const auto at = [&f](int i) { return i < f.size() ? f[i] : QString(); };
  return {at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8), at(9)};
}

// Takes at most one bar off each end, so an empty field at the edge survives: "|a||" becomes "a|",
// which splits into "a" and "".
TestBankRecord recordOf(QString r) {
  if (r.startsWith(QLatin1Char('|'))) r.remove(0, 1);
  if (r.endsWith(QLatin1Char('|'))) r.chop(1);
  return fieldsOf(r);
}

// The text from the settings wins; the built-in wording is used only when that text is empty.
QString orText(const QString& set, const QString& builtIn) { return set.isEmpty() ? builtIn : set; }

QString esc(const QString& s) { return s.toHtmlEscaped(); }

}  // namespace

// Builds the question list in one of two ways. A marked bank keeps each piece in its order, while
// any other bank is cleaned of short pieces, shuffled unless it is a pre-test, and cut to a
// maximum number of questions.
QuizPlan PlanQuiz(const QString& bankText, bool preTest) {
  QuizPlan plan;
  // Only CR LF ends the title. A text without one is taken as the title whole.
  const int eol = bankText.indexOf(QLatin1String("\r\n"));
  plan.title = eol < 0 ? bankText : bankText.left(eol);
  // The blank record at 0 lets question n be read as questions[n]; qTotal() subtracts it again.
  plan.questions.append(TestBankRecord{});
  if (bankText.startsWith(QLatin1String("_TST_"))) {
    plan.marked = true;
    const int bar = bankText.indexOf(QLatin1Char('|'));
    // The text is kept from the first bar on, and recordOf later strips that bar from the first
    // record. A marked bank without a bar has no records, so the plan returns with no questions.
    plan.bankText = bar < 0 ? QString() : bankText.mid(bar);
    if (plan.bankText.isEmpty()) return plan;
    for (const QString& piece : plan.bankText.split(RecordSeparator())) plan.questions.append(recordOf(piece));
    return plan;
  }
  plan.bankText = bankText;
  if (bankText.isEmpty()) return plan;
  const QStringList pieces = bankText.split(RecordSeparator());
  qsizetype c = 0;
  // Looks from the end for the last piece longer than 5 characters and drops what follows it, such
  // as the scrap after a final separator. Pieces of 120, 90 and 2 characters give c = 1, so two
  // remain. Stopping at i == 0 keeps at least one piece, which makes list[0] below valid.
  for (qsizetype i = pieces.size() - 1; i >= 0; --i)
    if (pieces[i].size() > 5 || i == 0) {
      c = i;
      break;
    }
  QStringList list = pieces.mid(0, c + 1);
  // The first piece still has the title in front of its record, so everything up to and including
  // its first bar goes. Without a bar it stays whole.
  const int bar = list[0].indexOf(QLatin1Char('|'));
  if (bar >= 0) list[0] = list[0].mid(bar + 1);
  QStringList kept;
  // Pieces under 5 characters are dropped, except the last, which stays whatever its length.
  // Lengths 80, 3 and 60 leave the first and third. kept is therefore never empty and m is at
  // least 1.
  for (qsizetype i = 0; i < list.size(); ++i)
    if (i == list.size() - 1 || list[i].size() >= 5) kept << list[i];
  const int m = int(kept.size());
  // A pre-test asks the first 15 in bank order; one with fewer asks what it has.
  int qTotal = preTest ? std::min(15, m) : std::min(10, m);
  // Shuffled before the front is taken, so the questions come from the whole bank: with 23 usable
  // records any 10 of them may be asked. A pre-test must skip this to keep its bank order.
  if (!preTest) Shuffle(kept);
  for (int q = 0; q < qTotal; ++q) {
    QString r = kept[q];
    if (r.startsWith(QLatin1Char('|'))) r.remove(0, 1);
    if (r.endsWith(QLatin1Char('|'))) r.chop(1);
    // Written back so that randQ holds the asked records in the same stripped form as questions.
    // Records past qTotal stay in randQ with their bars.
    kept[q] = r;
    // Stripped once only: a record whose first fields are empty keeps them.
    plan.questions.append(fieldsOf(r));
  }
  plan.randQ = kept;
  return plan;
}

QuizTexts QuizTextsFromSettings() {
  const Settings& s = settings();
  // Filled by position: the order here must match the member order of QuizTexts. All are strings,
  // so a swapped pair would still compile and only show up as wrong wording.
  return {s.Msg_Quiz_ReviewCorrect, s.Msg_Quiz_ReviewIncorrect, s.Msg_Quiz_ReviewOr, s.Msg_Quiz_True,
          s.Msg_Quiz_False, s.Msg_QuizGuide_NoAnswer, s.Msg_QuizGuide_CorrectAnswer, s.Msg_QuizGuide_IncorrectAnswer,
          s.Msg_Quiz_YouCorrectlyAnswered, s.Msg_Quiz_OutOf, s.Msg_Quiz_Questions, s.Msg_Quiz_YourScoreIs,
          s.Message_QC_YourDataHasBeenSavedIn};
}

QStringList AcceptedShortAnswers(const QString& key) {
  QStringList accepted;
  // Pieces that are empty after trimming are left out, so "red~ ~ blue" gives "red" and "blue".
  for (const QString& piece : key.split(QLatin1Char('~'))) {
    const QString a = piece.trimmed();
    if (!a.isEmpty()) accepted << a;
  }
  return accepted;
}

bool ShortAnswerAccepted(const QString& key, const QString& answer) {
  // Both sides are upper-cased in full instead of compared without case, which is what lets one
  // letter match two, as with a sharp s and "SS".
  const QString typed = answer.trimmed().toUpper();
  if (typed.isEmpty()) return false;
  for (const QString& a : AcceptedShortAnswers(key))
    if (a.toUpper() == typed) return true;
  return false;
}

// Picks the text by question type: the praise for a right answer, otherwise a heading followed by
// what should have been answered. An unknown type, or an answer its type cannot have, gives "".
QString QuizFeedback(const TestBankRecord& q, const QString& a, const QuizTexts& t) {
  const QString right = orText(t.reviewCorrect, QStringLiteral("Correct!"));
  // The built-in headings end in their own blanks, so x is joined on directly; a text from the
  // settings gets one blank in between.
  const auto wrong = [&t](const QString& x, const QString& builtInHead) {
    return t.reviewIncorrect.isEmpty() ? builtInHead + x : t.reviewIncorrect + QLatin1Char(' ') + x;
  };
  const QString head1 = QStringLiteral("Incorrect! You should have answered: ");
  const QString head2 = QStringLiteral("Incorrect! You should have answered:  ");
  if (same(q.type, "SA")) {
    const QString& k = q.saAnswers;
    if (ShortAnswerAccepted(k, a)) return right;
    // A key of one piece is shown as stored, blanks and all.
    if (!k.isEmpty() && !k.contains(QLatin1Char('~'))) return wrong(k, head1);
    // Reached by keys with a "~" and by an empty key. For the empty key the list stays empty and
    // the heading stands alone.
    const QStringList alts = AcceptedShortAnswers(k);
    QString list;
    const qsizetype n = alts.size();
    // Puts commas between the pieces and the "or" word before the last: "a~b~c" reads "a, b or c"
    // and "a~b" reads "a or b". With one piece n - 2 is -1, so no separator is added; this needs
    // the signed type of n.
    for (qsizetype i = 0; i < n; ++i) {
      list += alts[i];
      if (i < n - 2)
        list += QStringLiteral(", ");
      else if (i == n - 2)
        list += t.reviewOr.isEmpty() ? QStringLiteral(" or ") : QLatin1Char(' ') + t.reviewOr + QLatin1Char(' ');
    }
    return wrong(list, head1);
  }
  if (same(q.type, "TF")) {
    // These two name the right answer, not the one given, so an answer of T that is wrong leads to
    // showFalse and the other way round.
    const auto showTrue = [&] {
      return t.reviewIncorrect.isEmpty() ? head2 + QStringLiteral("True")
                                         : t.reviewIncorrect + QLatin1Char(' ') + orText(t.trueWord, QStringLiteral("True"));
    };
    const auto showFalse = [&] {
      return t.reviewIncorrect.isEmpty() ? head2 + QStringLiteral("False")
                                         : t.reviewIncorrect + QLatin1Char(' ') + orText(t.falseWord, QStringLiteral("False"));
    };
    if (same(a, "T")) return same(q.tfAnswer, "T") ? right : showFalse();
    if (same(a, "F")) return same(q.tfAnswer, "F") ? right : showTrue();
    // A question left blank is told the right answer too, provided the key is T or F; otherwise it
    // falls through to no feedback.
    if (a.isEmpty()) {
      if (same(q.tfAnswer, "T")) return showTrue();
      if (same(q.tfAnswer, "F")) return showFalse();
    }
    return {};
  }
  if (same(q.type, "MC")) {
    static const char* const letters[] = {"A", "B", "C", "D"};
    const QString& key = q.mcAnswer;
    // Guards the lookup below: only a single character from 1 to 4 becomes an index, so key "3"
    // gives letters[2], "C". Any other key leaves the letter empty, and the heading is then shown
    // with nothing after it.
    const bool keyOk = key.size() == 1 && key[0] >= QLatin1Char('1') && key[0] <= QLatin1Char('4');
    const QString letter = keyOk ? QString::fromLatin1(letters[key.toInt() - 1]) : QString();
    const bool answered = a.size() == 1 && a[0] >= QLatin1Char('1') && a[0] <= QLatin1Char('4');
    // Answer and key are compared as the stored digits; the letter serves only for display.
    if (answered) return a == key ? right : wrong(letter, head2);
    if (a.isEmpty()) return wrong(letter, head2);
    return {};
  }
  return {};
}

QColor FeedbackColour(const QString& v) {
  // Only the first four characters count, in any case. "Correct!" is green, and a text from the
  // settings that begins with neither word is black.
  const QString head = v.left(4);
  if (same(head, "Corr")) return QColor(0, 128, 64);
  if (same(head, "Inco")) return QColor(255, 0, 0);
  return QColor(0, 0, 0);
}

// Sets the answer as it will be reported, the verdict and the verdict's wording. An unknown type
// matches no branch and keeps the starting values, an empty report and incorrect.
QuizVerdict ScoreQuizQuestion(const TestBankRecord& q, const QString& a, const QuizTexts& t) {
  QuizVerdict v;
  const QString noAnswer = orText(t.guideNoAnswer, QStringLiteral("No answer"));
  if (same(q.type, "SA")) {
    const QString typed = a.trimmed();
    // The trimmed answer is reported, so blanks alone count as no answer.
    v.reported = typed.isEmpty() ? noAnswer : typed;
    v.correct = ShortAnswerAccepted(q.saAnswers, typed);
  } else if (same(q.type, "TF")) {
    // The words for true and false replace the stored letter in the report. Anything other than T,
    // F or blank leaves the report empty and cannot be correct.
    if (same(a, "T"))
      v.reported = orText(t.trueWord, QStringLiteral("True"));
    else if (same(a, "F"))
      v.reported = orText(t.falseWord, QStringLiteral("False"));
    else if (a.isEmpty())
      v.reported = noAnswer;
    v.correct = (same(a, "T") && same(q.tfAnswer, "T")) || (same(a, "F") && same(q.tfAnswer, "F"));
  } else if (same(q.type, "MC")) {
    static const char* const letters[] = {"A", "B", "C", "D"};
    // The range check protects the index into letters. Answer "2" is reported as "B", and anything
    // outside 1 to 4 is reported as no answer.
    const bool answered = a.size() == 1 && a[0] >= QLatin1Char('1') && a[0] <= QLatin1Char('4');
    v.reported = answered ? QString::fromLatin1(letters[a.toInt() - 1]) : noAnswer;
    // The temporary byte array lives until the end of this statement, so its pointer is valid
    // during the comparison but must not be stored.
    v.correct = answered && same(q.mcAnswer, a.toLatin1().constData());
  }
  if (v.correct)
    v.scored = t.reviewCorrect.isEmpty() ? QStringLiteral("Correct") : t.guideCorrect;
  else
    v.scored = t.reviewIncorrect.isEmpty() ? QStringLiteral("Incorrect") : t.guideIncorrect;
  return v;
}

// Whether youCorrectlyAnswered is set decides the wording of the whole message, so built-in and
// configured phrases are not mixed. With c = 7 and p = 10 the built-in form starts "You correctly
// answered 7 out of 10 questions."
QString QuizReport(int c, int p, const QString& score, bool saved, const QString& path, const QuizTexts& t,
                   const QString& notSaved) {
  const QString eol = QStringLiteral("\n");
  const QString C = QString::number(c), P = QString::number(p);
  if (t.youCorrectlyAnswered.isEmpty()) {
    QString text = QStringLiteral("You correctly answered ") + C + QStringLiteral(" out of ") + P +
                   QStringLiteral(" questions.") + eol + eol + QStringLiteral("Your score is: ") + score + eol + eol;
    // notSaved takes the place of the line with the path, and when it is empty the message ends
    // after the score.
    text += saved ? QStringLiteral("Your data has been saved in:") + path : notSaved;
    return text;
  }
  const QChar b(' ');
  QString text = t.youCorrectlyAnswered + b + C + b + t.outOf + b + P + b + t.questions + eol + eol + t.yourScoreIs + b +
                 score + eol + eol;
  text += saved ? t.yourDataHasBeenSavedIn + b + path : notSaved;
  return text;
}

// Places the window at the left, the right or the middle of the reader window r, 10 pixels in from
// the edge at either side. For r from 0 to 1000 and a window 600 wide, left is 10, 390 or 200.
QPoint PlaceQuizWindow(const QRect& r, const QSize& w, const QString& pagePosition, bool centre, int s) {
  const QString pos = pagePosition.toUpper();
  int left = r.x() + (r.width() - w.width()) / 2;
  if (pos == QLatin1String("LEFT"))
    left = r.x() + 10;
  else if (pos == QLatin1String("RIGHT"))
    left = r.x() + r.width() - w.width() - 10;
  // The order of these limits matters, the last one deciding. With s = 800 and a window 795 wide,
  // left is at least 10, which would end at 805, so it becomes -5 and then 0: a window too wide
  // for the margins still shows its left edge.
  if (left < 10) left = 10;
  if (left + w.width() > s) left = s - w.width() - 10;
  if (left < 0) left = 0;
  const int top = centre ? r.y() + (r.height() - w.height()) / 2 : r.y();
  return {left, top};
}

// Builds the page from top to bottom: the head, the title, a table of results, then either a table
// of questions or, for a pre-test, a paragraph of advice on each question.
QStringList StudyGuideLines(const StudyGuide& g) {
  Settings& s = settings();
  const QString DQ = QStringLiteral("\"");
  const QString W44 = DQ + QStringLiteral("44%") + DQ;
  const QString W56 = DQ + QStringLiteral("56%") + DQ;
  const QString eol = QStringLiteral("\n");
  // Takes the setting by reference and writes into it, so a default filled in here stays in the
  // settings for later callers.
  const auto fill = [](QString& setting, const char* value) {
    if (setting.isEmpty()) setting = QString::fromLatin1(value);
  };
  // The student labels are filled only when a student is shown. The branch without a student
  // therefore brings its own fallback for each label it uses.
  if (g.hasStudent) {
    fill(s.Msg_QuizGuide_Name, "Name:");
    fill(s.Msg_QuizGuide_StudentID, "Student ID:");
    fill(s.Msg_QuizGuide_Section, "Section:");
    fill(s.Msg_QuizGuide_TrackingFile, "Tracking file:");
    fill(s.Msg_QuizGuide_ResultsCorrect, "Correct:");
    fill(s.Msg_QuizGuide_ResultsPointsPossible, "Points Possible:");
    fill(s.Msg_QuizGuide_ResultsScore, "Score:");
  }
  fill(s.Msg_QuizGuide_HeadingQuestion, "Question");
  fill(s.Msg_QuizGuide_HeadingReviewPage, "Review Page");
  fill(s.Msg_QuizGuide_HeadingScoredAs, "Scored As");
  fill(s.Msg_QuizGuide_HeadingYourAnswer, "Your Answer");

  // Escaped once here and inserted twice below, in the page's title and its heading; escaping it
  // again there would show the entities as text.
  const QString title = esc(g.title);
  const QString C = QString::number(g.totalCorrect), P = QString::number(g.totalPossible);
  const QString S = esc(g.percentScore);
  QStringList L;
  L << QStringLiteral("<html>") << QStringLiteral("<head>")
    << QStringLiteral("<title>") + title + QStringLiteral("</title>") + eol + QStringLiteral("<meta http-equiv=") + DQ +
           QStringLiteral("Content-Type") + DQ + QStringLiteral(" content=") + DQ +
           QStringLiteral("text/html; charset=UTF-8") + DQ + QStringLiteral("/>")
    << QStringLiteral("</head>") << QStringLiteral("<body>")
    << QStringLiteral("<TABLE><TR><TH><TD align=left width=500><SMALL>") + esc(g.longDate) +
           QStringLiteral("</SMALL></TD><TD align=right><SMALL>") + esc(g.longTime) +
           QStringLiteral("</SMALL></TD></TR></TABLE>")
    << QStringLiteral("<TABLE BORDER=0><TR ALIGN=LEFT VALIGN=BOTTOM><TH WIDTH = 625 HEIGHT = 20></TH></TR>")
    << QString() << QStringLiteral("<TR><TD align=center><big>") + title + QStringLiteral("</big></TD></TR></TABLE><br>");

  // The rows are chained: cellA closes a label cell and opens the value cell, and rowEnd closes
  // the row and opens the label cell of the next. A row added below must keep that pattern, and
  // the last one closes the cell left open.
  const QString cellA = QStringLiteral("</TD><TD WIDTH=") + W56 + QStringLiteral("VALIGN=TOP><P>");
  const QString rowEnd = QStringLiteral("</TD></TR><TR><TD WIDTH=") + W44 + QStringLiteral("VALIGN=TOP>");
  if (g.hasStudent) {
    L << QStringLiteral("<TABLE CELLSPACING=0 BORDER=0 CELLPADDING=1 WIDTH=397><TR><TD WIDTH=") + W44 +
             QStringLiteral("VALIGN=TOP>")
      << QStringLiteral("<P>") + s.Msg_QuizGuide_Name + cellA + esc(g.first) + QLatin1Char(' ') + esc(g.last) + rowEnd
      << QStringLiteral("<P>") + s.Msg_QuizGuide_StudentID + cellA + esc(g.id) + rowEnd
      << QStringLiteral("<P>") + s.Msg_QuizGuide_Section + cellA + esc(g.section) + rowEnd
      << QStringLiteral("<P>") + s.Msg_QuizGuide_ResultsCorrect + cellA + C + rowEnd
      << QStringLiteral("<P>") + s.Msg_QuizGuide_ResultsPointsPossible + cellA + P + rowEnd
      << QStringLiteral("<P>") + s.Msg_QuizGuide_ResultsScore + cellA + S + QStringLiteral("</TD></TR><TR><TD WIDTH=") +
             W44 + QStringLiteral("VALIGN=TOP></TD>")
      << QString();
  } else {
    const QString tr = QStringLiteral("<TR><TD WIDTH=") + W44 + QStringLiteral("VALIGN=TOP><P>");
    const QString td = QStringLiteral("</TD><TD WIDTH=") + W56 + QStringLiteral("VALIGN=TOP>");
    L << QStringLiteral("<TABLE CELLSPACING=0 BORDER=0 CELLPADDING=1 WIDTH=397>") << QStringLiteral("<P>")
      << QStringLiteral("<P>") << QStringLiteral("<P>");
    // The label may still be unset here, because the filling above was skipped, so each of these
    // three rows chooses between the setting and built-in wording.
    L << (s.Msg_QuizGuide_ResultsCorrect.isEmpty()
              ? tr + QStringLiteral("Correct:") + td + QStringLiteral("<P>") + C + QStringLiteral("</TD></TR><TR>")
              : tr + s.Msg_QuizGuide_ResultsCorrect + td + C + QStringLiteral("</TD></TR>"));
    L << (s.Msg_QuizGuide_ResultsPointsPossible.isEmpty()
              ? tr + QStringLiteral("Points Possible:") + td + QStringLiteral("<P>") + P + QStringLiteral("</TD></TR>")
              : tr + s.Msg_QuizGuide_ResultsPointsPossible + td + QStringLiteral("<P>") + P +
                    QStringLiteral("</TD></TR><TR>"));
    L << (s.Msg_QuizGuide_ResultsScore.isEmpty()
              ? tr + QStringLiteral("Score:") + td + QStringLiteral("<P>") + S + QStringLiteral("</TD></TR>")
              : tr + s.Msg_QuizGuide_ResultsScore + td + QStringLiteral("<P>") + S + QStringLiteral("</TD></TR>"));
    L << QStringLiteral("<TR><TD WIDTH=") + W44 + QStringLiteral("VALIGN=TOP></TD>");
  }

  const QString hr = QStringLiteral("<hr style=") + DQ + QStringLiteral("width: 100%; height: 2px;") + DQ +
                     QStringLiteral("><br>");
  // Leaves out the blank record at 0: eleven elements mean ten questions. An empty list gives -1,
  // and the loops below then do not run.
  const int n = int(g.questions.size()) - 1;
  if (!g.preTest) {
    QString head = QStringLiteral("<TABLE BORDER=1 width=") + DQ + QStringLiteral("571") + DQ +
                   QStringLiteral(" ><TR ALIGN=LEFT VALIGN=BOTTOM><TH WIDTH = 18 HEIGHT = 15>#</TH><TH  WIDTH = 253 "
                                  "HEIGHT = 15>") +
                   s.Msg_QuizGuide_HeadingQuestion + QStringLiteral("</TH><TH WIDTH = 94 HEIGHT = 15>") +
                   s.Msg_QuizGuide_HeadingYourAnswer + QStringLiteral("</TH><TH WIDTH = 77 HEIGHT = 15>") +
                   s.Msg_QuizGuide_HeadingScoredAs;
    // The heading and the rows test the same flag, so the review column is present in both or in
    // neither.
    if (g.showPageRefs)
      head += QStringLiteral("</TH><TH WIDTH = 95 HEIGHT = 15>") + s.Msg_QuizGuide_HeadingReviewPage;
    L << head + QStringLiteral("</TH></TR>");
    for (int i = 1; i <= n; ++i) {
      // n bounds only questions. fAnswer and scored are read with value(), which gives "" when a
      // list is shorter, so a missing entry leaves an empty cell.
      QString row = QStringLiteral("<TR ALIGN=LEFT VALIGN=BOTTOM><TD WIDTH = 25 HEIGHT = 15>") + QString::number(i) +
                    QStringLiteral("</TD><TD  WIDTH = 300 HEIGHT = 15>") + esc(g.questions[i].question) +
                    QStringLiteral("</TD><TD WIDTH = 75 HEIGHT = 15>") + esc(g.fAnswer.value(i)) +
                    QStringLiteral("</TD><TD WIDTH = 75 HEIGHT = 15>") + esc(g.scored.value(i));
      if (g.showPageRefs) row += QStringLiteral("</TD><TD WIDTH = 75 HEIGHT = 15>") + esc(g.questions[i].reviewTopic);
      L << row + QStringLiteral("</TD></TR>");
    }
  } else {
    // A pre-test gets no table of answers; its page tells the person which topics to study.
    L << QStringLiteral("<TABLE BORDER=0 width=") + DQ + QStringLiteral("571") + DQ +
             QStringLiteral(" ><TR ALIGN=LEFT VALIGN=BOTTOM><TH WIDTH = 18 HEIGHT = 15></TH></TR>");
    L << QStringLiteral("<P>") + hr
      << QStringLiteral("To assess your knowlege of the topics covered in each section, you were asked the questions "
                        "listed below. These questions are representative of the topics covered in the chapter, but  "
                        "quizzes and exams might  include questions on additional topics.<br><br>")
      << hr;
    for (int i = 1; i <= n; ++i) {
      // Bank line ends are CR LF or LF alike; an empty line starts a new paragraph.
      QString topic = g.questions[i].reviewTopic;
      // CR LF must be turned into LF before the lone CR is. The other way round each CR LF would
      // become two line feeds, and every plain line end would look like an empty line.
      topic.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
      // Escaped first, so that the tags put in afterwards stay tags. "A", an empty line and "B"
      // become "A.<br><br>B"; a single line end is left alone.
      topic = esc(topic).replace(QLatin1String("\n\n"), QLatin1String(".<br><br>"));
      // A question without an entry in correct counts as answered wrongly, so the advice to study
      // its topic is still given.
      const bool right = i < g.correct.size() && g.correct[i];
      const QString bold = QStringLiteral("<span style=") + DQ + QStringLiteral("font-weight: bold;") + DQ +
                           QStringLiteral(">");
      L << QStringLiteral("<P>") + bold + QStringLiteral(" Question: ") + QString::number(i) + QStringLiteral(": ") +
               esc(g.questions[i].question) + QStringLiteral("</span>");
      L << QStringLiteral("<br><br> ") +
               (right ? QStringLiteral("Your") + bold +
                            QStringLiteral("  correct</span> answer to this question indicates that you already have "
                                           "some background knowledge of the material in ") +
                            topic
                      : QStringLiteral("Your answer to this question was ") + bold +
                            QStringLiteral(" incorrect</span>. You should carefully study ") + topic);
      L << QStringLiteral("<P>") + hr;
    }
  }
  // The empty last element adds one more line end after the closing tag when the lines are written
  // out.
  L << QStringLiteral("</body>") << QStringLiteral("</html>") << QString();
  return L;
}

}  // namespace quizzes
