#include "NavToolbarLayout.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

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

constexpr int kGap = 10;

// The first earlier control of the list that c lies over, or null.
const Item* firstOver(const Item& c, const std::vector<Item*>& earlier) {
  for (const Item* e : earlier)
    if (overlap(c, *e)) return e;
  return nullptr;
}

// A button that cannot be clicked for the one over it is of no use: wherever two shown
// controls would lie over each other, the later of the two (in the order the toolbar is
// built) moves away from the earlier one, the left group rightwards and the right group
// leftwards, with the toolbar's usual gap. Places that lie over nothing stay as they are.
void sweep(const std::vector<Item*>& group, bool rightwards) {
  std::vector<Item*> done;
  for (Item* c : group) {
    if (c->visible) {
      // Each move passes the control it lay over, so this ends within the group's size.
      while (const Item* e = firstOver(*c, done)) c->left = rightwards ? e->Right() + kGap : e->left - c->width - kGap;
    }
    done.push_back(c);
  }
}

bool anyOver(const std::vector<Item*>& a, const std::vector<Item*>& b) {
  for (const Item* x : a)
    for (const Item* y : b)
      if (overlap(*x, *y)) return true;
  return false;
}

bool outside(const std::vector<Item*>& group, int windowWidth) {
  for (const Item* c : group)
    if (c->visible && (c->left < 0 || c->Right() > windowWidth)) return true;
  return false;
}

// Where the two groups still meet (a button left at an earlier place, or one that moved),
// each group closes up: the left group from the glossary button's place rightwards, side
// by side as the chapter step and the speech button's place put them; the right group from
// the navigation group leftwards, each with the gap.
void closeUp(Bar& b, const std::vector<Item*>& left, const std::vector<Item*>& right) {
  int edge = b.glossary.left;
  bool first = true;
  for (Item* c : left) {
    if (!c->visible) continue;
    // The chapter buttons and the speech button stand directly beside each other, as the
    // layout puts them; the annotations button keeps the gap.
    const bool chained = c != &b.annotations;
    c->left = first ? edge : edge + (chained ? 0 : kGap);
    edge = c->Right();
    first = false;
  }
  int front = b.goBack.left;
  if (b.process.visible) front = std::min(front, b.process.left);
  bool pastFixed = false;
  for (Item* c : right) {
    pastFixed = pastFixed || c == &b.process;
    if (!pastFixed || !c->visible || c == &b.process) continue;
    c->left = front - kGap - c->width;
    front = c->left;
  }
}

void keepApart(Bar& b, int windowWidth) {
  // The navigation group and the HotLinks button have fixed places at the right end; the
  // annotations button belongs to the side it was anchored on.
  const bool annotationsRight = firstVisible({&b.pipit, &b.search, &b.process, &b.goBack}) != nullptr;
  std::vector<Item*> left = {&b.glossary, &b.quiz, &b.test, &b.midterm, &b.final_};
  if (!annotationsRight) left.push_back(&b.annotations);
  left.push_back(&b.speak);
  std::vector<Item*> right = {&b.next, &b.prev, &b.goToPage, &b.efPage, &b.goToPageText,
                              &b.goBack, &b.process, &b.search, &b.pipit, &b.notes, &b.zoom};
  if (annotationsRight) right.push_back(&b.annotations);
  sweep(right, false);
  sweep(left, true);
  if (!anyOver(left, right) && !outside(left, windowWidth) && !outside(right, windowWidth)) return;
  closeUp(b, left, right);
  if (!anyOver(left, right) || !b.search.visible) return;
  // Still too little room: the search field, whose text scrolls, gives what is missing, up
  // to half its width.
  int leftEnd = b.glossary.left, rightFront = windowWidth;
  for (const Item* c : left)
    if (c->visible) leftEnd = std::max(leftEnd, c->Right());
  for (const Item* c : right)
    if (c->visible) rightFront = std::min(rightFront, c->left);
  b.search.width -= std::min(leftEnd + kGap - rightFront, b.search.width / 2);
  closeUp(b, left, right);
}

}  // namespace

void Layout(Bar& b, const Context& ctx, const ChapterStep& chapterStep) {
  const int W = ctx.windowWidth;
  if (ctx.searchWidth > 0) b.search.width = ctx.searchWidth;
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
  keepApart(b, W);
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
