// The navigation toolbar's layout for a few window widths, its anchor chains, and the
// chapter quiz and test buttons.

#include <QSet>

#include <algorithm>

#include <gtest/gtest.h>

#include "display/NavToolbarLayout.h"

using namespace navbar;

namespace {

// The sample book's buttons: widths of their pictures, visibility as the book shows them.
Bar SampleBar() {
  Bar b;
  b.next = {0, 79, true};
  b.prev = {0, 79, true};
  b.goToPage = {0, 20, true};
  b.efPage = {0, 38, true};
  b.goToPageText = {0, 79, true};
  b.goBack = {0, 21, true};
  b.glossary = {0, 64, true};
  b.quiz = {0, 52, false};
  b.test = {0, 52, false};
  b.midterm = {0, 64, false};
  b.final_ = {0, 52, false};
  b.process = {0, 79, false};
  b.search = {0, 100, false};
  b.pipit = {0, 79, false};
  b.annotations = {0, 79, false};
  b.speak = {0, 79, false};
  b.notes = {0, 56, true};
  b.zoom = {0, 52, false};
  b.strip = QRect(0, 0, 1030, 24);
  return b;
}

Context At(int width, int pageLeft = 24) {
  Context c;
  c.windowWidth = width;
  c.page = QRect(pageLeft, 24, 768, 994);
  return c;
}

TEST(NavToolbarLayout, TheNavigationGroupEndsAtTheWindowsRightEdgeForEveryWidth) {
  for (int W : {800, 1000, 1024, 1280}) {
    SCOPED_TRACE(W);
    Bar b = SampleBar();
    // The search field becomes visible in the first layout and is placed in the next.
    Layout(b, At(W), nullptr);
    Layout(b, At(W), nullptr);
    EXPECT_EQ(b.strip, QRect(-5, -1, W + 10, 24));
    EXPECT_EQ(b.next.Right(), W);
    EXPECT_EQ(b.prev.Right(), b.next.left);
    EXPECT_EQ(b.goToPage.Right(), b.prev.left - 10);
    EXPECT_EQ(b.efPage.Right(), b.goToPage.left);
    EXPECT_EQ(b.goToPageText.Right(), b.efPage.left - 10);
    EXPECT_EQ(b.goBack.Right(), b.goToPageText.left);
    EXPECT_EQ(b.process.Right(), b.goToPageText.left - 30);
    // Search on (the book's default): the field sits 10 px left of the go-back button, the
    // notes button 10 px left of the field.
    EXPECT_TRUE(b.search.visible);
    EXPECT_EQ(b.notes.Right(), b.goBack.left - 10 - b.search.width - 10);
    EXPECT_EQ(b.border, QRect(23, 23, 770, 996));
  }
  // The glossary button follows the page unless the page is scrolled off to the left.
  Bar b = SampleBar();
  Layout(b, At(1000, -40), nullptr);
  EXPECT_EQ(b.glossary.left, 5);
  Layout(b, At(1000, 24), nullptr);
  EXPECT_EQ(b.glossary.left, 24);
}

TEST(NavToolbarLayout, OptionalButtonsAnchorOnTheFirstVisibleControlBesideThem) {
  // Every combination of the search field, HotLinks and messages buttons.
  for (int mask = 0; mask < 8; ++mask) {
    const bool search = mask & 1, process = mask & 2, pipit = mask & 4;
    SCOPED_TRACE(mask);
    Bar b = SampleBar();
    b.search.visible = search;
    b.process.visible = process;
    b.pipit.visible = pipit;
    Context c = At(1000);
    c.textSearch = search;
    c.annotation = QStringLiteral("See the syllabus");
    Layout(b, c, nullptr);
    const int goBack = b.goBack.left;
    if (search) EXPECT_EQ(b.search.Right(), (process ? b.process.left : goBack) - 10);
    if (pipit) EXPECT_EQ(b.pipit.Right(), (search ? b.search.left : process ? b.process.left : goBack) - 10);
    const Item* first = pipit ? &b.pipit : search ? &b.search : process ? &b.process : &b.goBack;
    EXPECT_TRUE(b.annotations.visible);
    EXPECT_EQ(b.notes.Right(), (pipit || search || process ? first->left : goBack) - 10);
    // The notes button shows, so the annotations button stands beside it instead of under it.
    EXPECT_EQ(b.annotations.Right(), b.notes.left - 10);
    // Without the notes button it takes its own place, with no gap.
    b.notes.visible = false;
    Layout(b, c, nullptr);
    EXPECT_EQ(b.annotations.Right(), first->left);
  }
}

// The toolbar as the window builds it, before any layout: the sample book's picture widths
// (the messages button has no picture there and keeps its design width) at the design places.
Bar DesignBar() {
  Bar b;
  b.next = {550, 79, true};
  b.prev = {471, 79, true};
  b.goToPage = {445, 20, true};
  b.efPage = {402, 38, true};
  b.goToPageText = {293, 79, true};
  b.goBack = {272, 21, true};
  b.glossary = {73, 64, false};
  b.quiz = {353, 52, false};
  b.test = {378, 52, false};
  b.midterm = {402, 64, false};
  b.final_ = {426, 52, false};
  b.process = {467, 79, false};
  b.search = {566, 100, false};
  b.pipit = {451, 79, false};
  b.annotations = {173, 79, false};
  b.speak = {311, 79, false};
  b.notes = {474, 56, false};
  b.zoom = {396, 52, false};
  b.strip = QRect(0, 0, 1030, 24);
  return b;
}

TEST(NavToolbarLayout, NoShownControlLiesOverAnotherWheneverTheShownButtonsFit) {
  // Every set of optional buttons the configuration, authoring, speech, the messages
  // button, zoom and the banks can show, with the chapter step the window runs; the page
  // is 768 wide and placed as the fit places it.
  enum Bit { Glossary, QuizBank, TestBank, MidtermBank, FinalBank, Speech, Note, HotLinks, Search, Pipit, Notes, Zoom, kBits };
  int fitting = 0;
  for (int W : {783, 1000, 1280}) {
    const int pageLeft = W - 768 - 15 > 0 && (W - 768) / 2 + 768 + 15 <= W ? (W - 768) / 2 : 0;
    for (int mask = 0; mask < (1 << kBits); ++mask) {
      auto on = [mask](Bit bit) { return (mask & (1 << bit)) != 0; };
      Bar b = DesignBar();
      b.glossary.visible = on(Glossary);
      b.process.visible = on(HotLinks);
      b.pipit.visible = on(Pipit);
      b.notes.visible = on(Notes);
      b.zoom.visible = on(Zoom);
      Context c = At(W, pageLeft);
      c.text2Speech = on(Speech);
      c.textSearch = on(Search);
      c.annotation = on(Note) ? QStringLiteral("See the syllabus") : QString();
      QSet<QString> present;
      if (on(QuizBank)) present << QStringLiteral("chap1.qiz");
      if (on(TestBank)) present << QStringLiteral("chapt1.qiz");
      if (on(MidtermBank)) present << QStringLiteral("midterm.qiz") << QStringLiteral("btnMidTerm.png");
      if (on(FinalBank)) present << QStringLiteral("final.qiz") << QStringLiteral("btnFinal.png");
      BankFiles files;
      files.exists = [present](const QString& n) { return present.contains(n); };
      files.obtain = files.exists;
      ChapterButtonsState state;
      const ChapterStep chapterStep = [&](Bar& bar) { return PlaceChapterButtons(bar, 1, true, files, state); };

      // Two page loads: the first shows the search field where it was, the second places it.
      for (int load = 1; load <= 2; ++load) {
        Layout(b, c, chapterStep);
        const std::pair<const char*, const Item*> all[] = {
            {"next", &b.next},         {"prev", &b.prev},     {"goToPage", &b.goToPage}, {"efPage", &b.efPage},
            {"goToPageText", &b.goToPageText}, {"goBack", &b.goBack}, {"glossary", &b.glossary},
            {"quiz", &b.quiz},         {"test", &b.test},     {"midterm", &b.midterm},   {"final", &b.final_},
            {"process", &b.process},   {"search", &b.search}, {"pipit", &b.pipit},       {"annotations", &b.annotations},
            {"speak", &b.speak},       {"notes", &b.notes},   {"zoom", &b.zoom}};
        // Whether the shown buttons fit: the left group side by side from the glossary's
        // place and the right group from the navigation group, each with the usual gap.
        int leftEnd = b.glossary.left - 10;
        for (const Item* i : {&b.glossary, &b.quiz, &b.test, &b.midterm, &b.final_, &b.speak})
          if (i->visible) leftEnd += 10 + i->width;
        int rightStart = W - 79 - 79 - 10 - 20 - 38 - 10 - 79 - 21;
        if (b.process.visible) rightStart = std::min(rightStart, W - 79 - 79 - 10 - 20 - 38 - 10 - 79 - 30 - 79);
        for (const Item* i : {&b.search, &b.pipit, &b.notes, &b.zoom, &b.annotations})
          if (i->visible) rightStart -= 10 + i->width;
        if (leftEnd + 10 > rightStart || leftEnd < 0) continue;
        ++fitting;
        for (size_t i = 0; i < std::size(all); ++i) {
          const Item& x = *all[i].second;
          if (!x.visible) continue;
          EXPECT_TRUE(x.left >= 0 && x.Right() <= W)
              << all[i].first << " outside the window " << W << " in set " << mask << " after load " << load;
          for (size_t j = i + 1; j < std::size(all); ++j) {
            const Item& y = *all[j].second;
            EXPECT_FALSE(y.visible && x.left < y.Right() && y.left < x.Right())
                << all[i].first << " over " << all[j].first << " at " << W << " in set " << mask << " after load "
                << load;
          }
        }
      }
    }
  }
  // The table is not empty at any width.
  EXPECT_GT(fitting, 3000);
}

TEST(NavToolbarLayout, StartedByTheAuthoringToolInItsNarrowWindowTheSearchFieldMakesRoom) {
  // 783 px with HotLinks, speech, the quiz, notes and search: the buttons alone need more
  // than the window has, so the search field gives what is missing, and only then.
  for (bool speech : {true, false}) {
    SCOPED_TRACE(speech);
    Bar b = DesignBar();
    b.glossary.visible = b.process.visible = b.notes.visible = true;
    Context c = At(783, 0);
    c.text2Speech = speech;
    c.searchWidth = 100;
    const ChapterStep quiz = [](Bar& bar) {
      bar.quiz = {bar.glossary.Right(), 52, true};
      return 0;
    };
    Layout(b, c, quiz);
    Layout(b, c, quiz);
    const Item* shown[] = {&b.glossary, &b.quiz, &b.speak, &b.notes, &b.search, &b.process, &b.goBack};
    for (const Item* x : shown)
      for (const Item* y : shown)
        if (x != y && x->visible && y->visible) EXPECT_TRUE(x->Right() <= y->left || y->Right() <= x->left);
    if (speech) {
      EXPECT_LT(b.search.width, 100);
      EXPECT_GE(b.search.width, 50);
      EXPECT_EQ(b.notes.left, b.speak.Right() + 10);
    } else {
      EXPECT_EQ(b.search.width, 100);
      EXPECT_EQ(b.search.Right(), b.process.left - 10);  // its own place
    }
  }
}

TEST(NavToolbarLayout, AButtonOverAnotherMovesAwayWithTheGapAndOtherwiseKeepsItsPlace) {
  struct Case {
    const char* name;
    bool test, midterm, zoom;
  } cases[] = {
      {"test alone", true, false, false},
      {"test and midterm", true, true, false},
      {"zoom beside notes", false, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Bar b = SampleBar();
    b.quiz.visible = b.test.visible = k.test;
    b.zoom.visible = k.zoom;
    Context c = At(1000);
    c.text2Speech = true;
    c.textSearch = false;
    c.annotation = QStringLiteral("note");
    Layout(b, c, [&](Bar& bar) {
      bar.quiz.left = bar.glossary.Right();
      bar.test.left = bar.quiz.Right();
      bar.midterm = {bar.test.Right(), 64, k.midterm};
      return k.midterm ? bar.midterm.Right() : 0;
    });
    // The speech button goes after the last chapter button, the annotations button before
    // the notes and zoom buttons, each with the usual gap.
    EXPECT_EQ(b.speak.left, k.midterm ? b.midterm.Right() + 10 : k.test ? b.test.Right() + 10 : b.glossary.Right());
    EXPECT_EQ(b.annotations.Right(), (k.zoom ? b.zoom.left : b.notes.left) - 10);
  }
  // Only one of a pair showing: it keeps its place.
  Bar b = SampleBar();
  b.quiz = {88, 52, true};
  Context c = At(1000);
  c.text2Speech = true;
  c.textSearch = false;
  Layout(b, c, nullptr);
  EXPECT_EQ(b.speak.left, b.quiz.Right());

  // The final button after a hidden midterm button keeps the midterm's last place while
  // that lies over nothing, and closes up to the test button when it would lie over the
  // right group.
  for (int W : {1280, 783}) {
    SCOPED_TRACE(W);
    Bar f = DesignBar();
    f.glossary.visible = true;
    Context at = At(W, 0);
    at.textSearch = false;
    Layout(f, at, [](Bar& bar) {
      bar.quiz = {bar.glossary.Right(), 52, true};
      bar.test = {bar.quiz.Right(), 52, true};
      bar.final_ = {bar.midterm.Right(), 52, true};
      return bar.final_.Right();
    });
    EXPECT_EQ(f.final_.left, W == 1280 ? 402 + 64 : f.test.Right());
  }
}

TEST(NavToolbarLayout, AnnotationsSpeechSearchAndZoomFollowThePageAndTheBook) {
  Bar b = SampleBar();
  b.goBack.visible = false;
  b.annotations = {333, 79, false};
  Context c = At(1000);
  c.textSearch = false;
  c.annotation = QStringLiteral("note");
  Layout(b, c, [](Bar&) { return 277; });  // R from the chapter buttons
  EXPECT_EQ(b.annotations.left, 277);
  EXPECT_TRUE(b.annotations.visible);

  c.annotation = QString();  // an empty annotation hides the button
  Layout(b, c, nullptr);
  EXPECT_FALSE(b.annotations.visible);
  b.annotations = {333, 79, true};
  c.annotation.reset();  // no entry for the page: left as it is
  Layout(b, c, nullptr);
  EXPECT_EQ(b.annotations.left, 333);
  EXPECT_TRUE(b.annotations.visible);

  // A speak text puts the speech button after the annotations; speech on puts it after the
  // quiz or glossary button instead and shows it.
  c.placeSpeak = true;
  Layout(b, c, nullptr);
  EXPECT_EQ(b.speak.left, b.annotations.Right());
  EXPECT_FALSE(b.speak.visible);
  c.text2Speech = true;
  Layout(b, c, nullptr);
  EXPECT_EQ(b.speak.left, b.glossary.Right());
  EXPECT_TRUE(b.speak.visible);

  // The search field shows as the book says, at its old place until the next layout.
  b.search = {450, 100, false};
  c.textSearch = true;
  Layout(b, c, nullptr);
  EXPECT_TRUE(b.search.visible);
  EXPECT_EQ(b.search.left, 450);
  // Notes hidden: the zoom button moves whatever its own visibility.
  b.notes.visible = false;
  b.zoom = {0, 52, false};
  Layout(b, c, nullptr);
  EXPECT_EQ(b.zoom.Right(), b.search.left - 10);
}

TEST(NavToolbarLayout, APageBelongsToTheLastVisibleChapterAtOrBeforeIt) {
  const QVector<ChapterItem> chapters = {{true, "1"}, {true, "31"}, {false, "40"}, {true, "60"}};
  const struct {
    int page;
    int chapter;
  } cases[] = {{4, 0}, {5, 1}, {34, 1}, {35, 2}, {50, 2} /* chapter 3 hidden */, {64, 4}, {105, 4}, {106, 0}};
  for (const auto& c : cases) EXPECT_EQ(ChapterOfPage(c.page, 4, 101, chapters), c.chapter) << c.page;
}

TEST(NavToolbarLayout, ChapterButtonsShowForTheBanksThatExist) {
  auto filesOf = [](const QSet<QString>& present) {
    BankFiles f;
    f.exists = [present](const QString& n) { return present.contains(n); };
    f.obtain = f.exists;
    return f;
  };
  Bar b = SampleBar();
  b.glossary = {5, 64, true};
  ChapterButtonsState st;
  // .qiz wins over .qz2 for the quiz; .qz2 wins for the midterm's bank.
  const BankFiles all = filesOf({"chap12.qiz", "chap12.qz2", "chapt12.qz2", "midterm.qiz", "midterm.qz2",
                                 "btnMidTerm.png", "final.qiz", "btnFinal.png"});
  int R = PlaceChapterButtons(b, 12, true, all, st);
  EXPECT_EQ(st.quizButtonFile, QStringLiteral("chap12.qiz"));
  EXPECT_EQ(st.testButtonFile, QStringLiteral("chapt12.qz2"));
  EXPECT_EQ(st.midtermHelpTag, QStringLiteral("midterm.qz2"));
  EXPECT_EQ(st.finalHelpTag, QStringLiteral("final.qiz"));
  EXPECT_EQ(b.quiz.left, 69);
  EXPECT_EQ(b.test.left, b.quiz.Right());
  EXPECT_EQ(b.midterm.left, b.test.Right());
  EXPECT_EQ(b.final_.left, b.midterm.Right());
  EXPECT_EQ(R, b.final_.Right());
  EXPECT_TRUE(b.quiz.visible && b.test.visible && b.midterm.visible && b.final_.visible);

  // Without a chapter the quiz and test go; midterm and final stay as they were.
  R = PlaceChapterButtons(b, 0, true, all, st);
  EXPECT_TRUE(st.quizButtonFile.isEmpty());
  EXPECT_FALSE(b.quiz.visible || b.test.visible);
  EXPECT_TRUE(b.midterm.visible && b.final_.visible);
  EXPECT_EQ(R, 0);

  // With the next-page button hidden the bank is bound but the button does not move.
  Bar c = SampleBar();
  c.next.visible = false;
  c.quiz = {400, 52, false};
  ChapterButtonsState st2;
  PlaceChapterButtons(c, 3, false, filesOf({"chap3.qz2", "chapt3.qiz"}), st2);
  EXPECT_EQ(st2.quizButtonFile, QStringLiteral("chap3.qz2"));
  EXPECT_EQ(c.quiz.left, 400);
  EXPECT_FALSE(c.quiz.visible);
  // No tests offered: the test button and its bank are left alone.
  EXPECT_TRUE(st2.testButtonFile.isEmpty());
  EXPECT_FALSE(c.test.visible);
}

}  // namespace
