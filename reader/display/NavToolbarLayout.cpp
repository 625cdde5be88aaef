#include "NavToolbarLayout.h"

#include <initializer_list>

#include "hotspots/HotSpotRecord.h"

namespace navbar {

namespace {

// The first visible of the controls, in the order given.
const Item* firstVisible(std::initializer_list<const Item*> items) {
  for (const Item* i : items)
    if (i->visible) return i;
  return nullptr;
}

void leftOf(Item& c, const Item& x, int gap) { c.left = x.left - c.width - gap; }
void rightOf(Item& c, const Item& x) { c.left = x.Right(); }

bool overlap(const Item& a, const Item& b) {
  return a.visible && b.visible && a.left < b.Right() && b.left < a.Right();
}

// The speak and annotations buttons are anchored on places that the test and notes buttons
// use too. A button under another cannot be clicked, so when both of a pair show and
// overlap, the second moves beside the first, on the side that stays inside the toolbar:
// right of the chapter buttons on the left, left of the notes and zoom buttons on the right.
void separatePairs(Bar& b) {
  if (overlap(b.speak, b.test)) {
    const Item* last = &b.test;
    for (const Item* i : {&b.midterm, &b.final_})
      if (i->visible && i->Right() > last->Right()) last = i;
    rightOf(b.speak, *last);
  }
  if (overlap(b.annotations, b.notes)) {
    // With the notes button showing, the zoom button stands 10 px left of it.
    leftOf(b.annotations, b.zoom.visible ? b.zoom : b.notes, 10);
  }
}

}  // namespace

void Layout(Bar& b, const Context& ctx, const ChapterStep& chapterStep) {
  const int W = ctx.windowWidth;
  b.strip = QRect(-5, -1, W + 10, b.strip.height());

  b.next.left = W - b.next.width;
  leftOf(b.prev, b.next, 0);
  leftOf(b.goToPage, b.prev, 10);
  leftOf(b.efPage, b.goToPage, 0);
  leftOf(b.goToPageText, b.efPage, 10);
  leftOf(b.goBack, b.goToPageText, 0);

  b.glossary.left = ctx.page.left() >= 0 ? ctx.page.left() : b.strip.left() + 10;
  const int R = chapterStep ? chapterStep(b) : 0;

  b.border = QRect(ctx.page.left() - 1, ctx.page.top() - 1, ctx.page.width() + 2, ctx.page.height() + 2);
  leftOf(b.process, b.goToPageText, 30);

  if (b.search.visible) {
    leftOf(b.search, b.goBack, 10);
    if (b.process.visible) leftOf(b.search, b.process, 10);
  }
  if (b.pipit.visible) {
    const Item* x = firstVisible({&b.search, &b.process});
    leftOf(b.pipit, x ? *x : b.goBack, 10);
  }
  if (ctx.annotation) {
    if (ctx.annotation->isEmpty()) {
      b.annotations.visible = false;
    } else {
      if (const Item* x = firstVisible({&b.pipit, &b.search, &b.process, &b.goBack}))
        leftOf(b.annotations, *x, 0);
      else
        b.annotations.left = R;
      b.annotations.visible = true;
    }
  }
  if (ctx.placeSpeak) {
    if (const Item* x = firstVisible({&b.annotations, &b.quiz, &b.glossary}))
      rightOf(b.speak, *x);
    else
      b.speak.left = b.glossary.left;
  }
  if (ctx.text2Speech) {
    b.speak.visible = true;
    if (const Item* x = firstVisible({&b.quiz, &b.glossary}))
      rightOf(b.speak, *x);
    else
      b.speak.left = b.glossary.left;
  }
  b.search.visible = ctx.textSearch;

  const Item* anchor = firstVisible({&b.pipit, &b.search, &b.process});
  const Item& x = anchor ? *anchor : b.goBack;
  if (b.notes.visible) {
    leftOf(b.notes, x, 10);
    if (b.zoom.visible) leftOf(b.zoom, b.notes, 10);
  } else {
    leftOf(b.zoom, x, 10);
  }
  separatePairs(b);
}

int ChapterOfPage(int curPage, int fmPages, int lastContentPage, const QVector<ChapterItem>& chapters) {
  int n = 0;
  for (int i = 0; i < chapters.size(); ++i) {
    const ChapterItem& c = chapters[i];
    if (c.visible && double(curPage) >= hotspots::Val(c.tag) + fmPages) n = i + 1;
  }
  if (lastContentPage < curPage - fmPages) n = 0;
  return n;
}

int PlaceChapterButtons(Bar& b, int chapter, bool showTestButton, const BankFiles& files,
                        ChapterButtonsState& state) {
  // A chapter button shows only while the next-page button does; the bank is bound anyway.
  auto showAfter = [&b](Item& button, const Item& before) {
    if (!b.next.visible) return;
    rightOf(button, before);
    button.visible = true;
  };
  auto bind = [&](QString& bound, Item& button, const Item& before, const QString& stem) {
    if (chapter < 1) {
      bound.clear();
      button.visible = false;
      return;
    }
    const QString n = QString::number(chapter);
    bound = stem + n + QStringLiteral(".qiz");
    if (files.obtain(bound)) {
      showAfter(button, before);
      return;
    }
    bound = stem + n + QStringLiteral(".qz2");
    if (files.exists(bound)) {
      showAfter(button, before);
      return;
    }
    bound.clear();
    button.visible = false;
  };

  bind(state.quizButtonFile, b.quiz, b.glossary, QStringLiteral("chap"));
  if (!showTestButton) return 0;
  bind(state.testButtonFile, b.test, b.quiz, QStringLiteral("chapt"));
  if (!b.test.visible) return 0;

  int R = 0;
  if (files.exists(QStringLiteral("midterm.qiz"))) state.midtermHelpTag = QStringLiteral("midterm.qiz");
  if (files.exists(QStringLiteral("midterm.qz2"))) state.midtermHelpTag = QStringLiteral("midterm.qz2");
  if (!state.midtermHelpTag.isEmpty() && files.exists(QStringLiteral("btnMidTerm.png"))) {
    rightOf(b.midterm, b.test);
    b.midterm.visible = true;
    R = b.midterm.Right();
  }
  if (files.exists(QStringLiteral("final.qiz"))) state.finalHelpTag = QStringLiteral("final.qiz");
  if (files.exists(QStringLiteral("final.qz2"))) state.finalHelpTag = QStringLiteral("final.qz2");
  if (!state.finalHelpTag.isEmpty() && files.exists(QStringLiteral("btnFinal.png"))) {
    rightOf(b.final_, b.midterm);
    b.final_.visible = true;
    R = b.final_.Right();
  }
  return R;
}

}  // namespace navbar
