// The page-area control groups (the first six): the page panel, the cover and page
// canvases, and the controls on the page. Every Left and Top below is a window coordinate.

#include <QLabel>

#include "app/App.h"
#include "authoring/AuthoringMode.h"
#include "hotspots/HotspotActions.h"
#include "media/InPageMedia.h"
#include "menus/MenuHandlers.h"
#include "questions/InPageQuestions.h"
#include "study/StudyAids.h"
#include "window/ControlDesign.h"
#include "window/ControlGroups.h"
#include "window/Controls.h"
#include "display/PageDisplay.h"
#include "window/Pages.h"

#include <QCursor>

using namespace design;

namespace {

struct FieldPlace {
  int index;
  int left;
  int top;
};

// The three answer arrays share one design and one set of handlers per array; only the
// array's handlers differ.
enum class AnswerSet { A, B, C };

EditFieldTag* MakeAnswerField(Pages& p, AnswerSet set, int index, int left, int top) {
  auto* f = new EditFieldTag(p.Page);
  InPageQuestions& q = p.questions();
  switch (set) {
    case AnswerSet::A:
      p.txtAnswer[index] = f;
      DesignAnswerField(f, index != 0);
      Place(f, QStringLiteral("txtAnswer"), index, left, top, 80, 22);
      f->events.MouseExit = [&q, index] { q.txtAnswer_MouseExit(index); };
      f->events.GotFocus = [&q, index] { q.txtAnswer_GotFocus(index); };
      f->events.MouseEnter = [&q, index] { q.txtAnswer_MouseEnter(index); };
      f->events.KeyDown = [&q, index](const QString& key) { return q.txtAnswer_KeyDown(index, key); };
      f->events.LostFocus = [&q, index] { q.txtAnswer_LostFocus(index); };
      break;
    case AnswerSet::B:
      p.txtAnswerB[index] = f;
      DesignAnswerField(f, true);
      Place(f, QStringLiteral("txtAnswerB"), index, left, top, 80, 22);
      f->events.MouseExit = [&q, index] { q.txtAnswerB_MouseExit(index); };
      f->events.GotFocus = [&q, index] { q.txtAnswerB_GotFocus(index); };
      f->events.MouseEnter = [&q, index] { q.txtAnswerB_MouseEnter(index); };
      f->events.KeyDown = [&q, index](const QString& key) { return q.txtAnswerB_KeyDown(index, key); };
      f->events.LostFocus = [&q, index] { q.txtAnswerB_LostFocus(index); };
      break;
    case AnswerSet::C:
      p.txtAnswerC[index] = f;
      DesignAnswerField(f, true);
      Place(f, QStringLiteral("txtAnswerC"), index, left, top, 80, 22);
      f->events.GotFocus = [&q, index] { q.txtAnswerC_GotFocus(index); };
      f->events.KeyDown = [&q, index](const QString& key) { return q.txtAnswerC_KeyDown(index, key); };
      f->events.MouseEnter = [&q, index] { q.txtAnswerC_MouseEnter(index); };
      f->events.MouseExit = [&q, index] { q.txtAnswerC_MouseExit(index); };
      f->events.LostFocus = [&q, index] { q.txtAnswerC_LostFocus(index); };
      break;
  }
  return f;
}

void MakeAnswerFields(Pages& p, AnswerSet set, std::initializer_list<FieldPlace> places) {
  for (const FieldPlace& f : places) MakeAnswerField(p, set, f.index, f.left, f.top);
}

// A check or save button: a transparent label over the page picture.
StaticTextTag* MakePageButton(Pages& p, const QString& name, const QString& caption, int left, int top) {
  auto* b = new StaticTextTag(p.Page);
  Place(b, name, -1, left, top, 100, 20);
  b->setText(caption);
  SetTextColour(b, QColor(0, 0, 0));
  b->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  b->SetTransparent(true);
  return b;
}

template <class Enter, class Exit, class Down, class Up, class Wheel>
void BindPageButton(StaticTextTag* b, Enter enter, Exit exit, Down down, Up up, Wheel wheel) {
  b->events.MouseEnter = enter;
  b->events.MouseExit = exit;
  b->events.MouseDown = down;
  b->events.MouseUp = up;
  b->events.MouseWheel = wheel;
}

// The hotspot labels share the same row of Lefts in the earlier groups; the later groups
// give their own places.
constexpr int kHotSpotLefts[10] = {35, 54, 75, 95, 118, 139, 159, 180, 220, 241};

void MakeHotSpotRow(Pages& p, int first, int last, int top) {
  for (int i = first; i <= last; ++i) MakeHotSpot(p, i, kHotSpotLefts[i % 10], top, i == 29 ? 27 : 28);
}

// The place of each radio triple inside its issue canvas (Yes, No, Not sure; left, top).
struct TriplePlace {
  int yesLeft, yesTop, noLeft, noTop, notSureLeft, notSureTop;
};
constexpr TriplePlace kTriplePlaces[10] = {
    {1, 2, 48, 2, 97, 2},  {1, 3, 48, 3, 97, 3}, {1, 3, 48, 3, 97, 3}, {1, 3, 48, 3, 97, 4},
    {1, 3, 48, 3, 97, 3},  {1, 3, 44, 3, 94, 3}, {1, 3, 44, 3, 94, 3}, {1, 3, 44, 3, 94, 3},
    {1, 1, 44, 1, 94, 2},  {1, 3, 44, 3, 94, 3}};

// room: the width up to the next button of the triple, or to the canvas's right edge.
RadioButton* MakeRadio(Pages& p, const QString& name, int index, const QString& caption, int dx, int dy, int width,
                       int room) {
  // All thirty start in the first issue canvas, each at the place it takes inside its own
  // canvas; the hotspot loader moves every triple into its canvas before a page shows them.
  CanvasTag* first = p.Issues[0];
  auto* rb = new RadioButton(first);
  Place(rb, name, index, WindowLeft(first) + dx, WindowTop(first) + dy, width, 20);
  rb->setText(caption);
  SetFont(rb, 12, false);
  rb->setChecked(false);
  // Where this system's font needs more than the design width, the button takes it.
  FitCaption(rb, room);
  return rb;
}

}  // namespace

// 1st group: the page panel, the page canvas and the first hotspot labels.
void CreateControls0(Pages& p) {
  auto* panel = new PagePanel(2, p.content());
  p.ppMenu = panel;
  Place(panel, QStringLiteral("ppMenu"), -1, 4, 21, 633, 456);
  panel->SetValue(0);
  panel->setVisible(false);
  PageDisplay& d = p.display();
  panel->events.MouseWheel = [&d](int x, int y, int dx, int dy) { return d.ppMenu_MouseWheel(x, y, dx, dy); };

  auto* page = new Canvas(panel->Panel(2));
  p.Page = page;
  Place(page, QStringLiteral("Page"), -1, 24, 29, 555, 404);
  page->setVisible(false);
  page->setMouseTracking(true);  // the page's mouse-move handler follows the pointer unpressed
  AuthoringMode& a = p.authoring();
  page->events.Paint = [&d](QPainter& g) { d.Page_Paint(g); };
  page->events.MouseDown = [&a](int x, int y) { return a.Page_MouseDown(x, y); };
  page->events.MouseMove = [&a](int x, int y) { a.Page_MouseMove(x, y); };
  page->events.MouseDrag = [&a](int x, int y) { a.Page_MouseDrag(x, y); };
  page->events.MouseUp = [&a](int x, int y) { a.Page_MouseUp(x, y); };
  page->events.MouseEnter = [&a] { a.Page_MouseEnter(); };
  page->events.MouseWheel = [&d](int x, int y, int dx, int dy) { return d.Page_MouseWheel(x, y, dx, dy); };

  MakeHotSpotRow(p, 26, 29, 209);
  p.HotSpot[26]->SetTransparent(true);
  MakeHotSpotRow(p, 0, 9, 169);
}

// 2nd group: hotspot labels 10 to 25.
void CreateControls1(Pages& p) {
  MakeHotSpotRow(p, 10, 19, 189);
  MakeHotSpotRow(p, 20, 25, 209);
}

// 3rd group: the cover, the controls that no later group places (issue canvases and their
// radio triples, key-term lists, the page border, the in-page web box frame and viewers,
// the icon canvas) and the first answer fields of set A.
void CreateControls2(Pages& p) {
  auto* cover = new Canvas(p.ppMenu->Panel(1));
  p.Cover = cover;
  Place(cover, QStringLiteral("Cover"), -1, 10, 30, 623, 428);
  cover->Transparent = true;

  for (int i = 0; i < PageAreaControls::kIssueCount; ++i) {
    auto* c = new CanvasTag(p.Page);
    p.Issues[i] = c;
    Place(c, QStringLiteral("Issues"), i, 30, 40 + 32 * i, 180, 30);
    c->Transparent = true;
    c->setVisible(false);
  }
  for (int i = 0; i < PageAreaControls::kIssueCount; ++i) {
    const TriplePlace& t = kTriplePlaces[i];
    const int canvasWidth = p.Issues[i]->width();
    p.rbYes[i] = MakeRadio(p, QStringLiteral("rbYes"), i, QStringLiteral("&Yes"), t.yesLeft, t.yesTop, 40,
                           t.noLeft - t.yesLeft);
    p.rbNo[i] = MakeRadio(p, QStringLiteral("rbNo"), i, QStringLiteral("&No"), t.noLeft, t.noTop, 40,
                          t.notSureLeft - t.noLeft);
    p.rbNotsure[i] = MakeRadio(p, QStringLiteral("rbNotsure"), i, QStringLiteral("Not &Sure"), t.notSureLeft,
                               t.notSureTop, 67, canvasWidth - t.notSureLeft);
  }

  StudyAids& s = p.study();
  for (int i = 0; i < PageAreaControls::kKeyTermListCount; ++i) {
    auto* list = new ListBox(p.Page);
    p.lstKeyTermsA[i] = list;
    Place(list, QStringLiteral("lstKeyTermsA"), i, 30 + 100 * i, 100, 90, 200);
    list->setVisible(false);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->events.CellClick = [&s, list, i](int row, int column) {
      const QPoint at = list->viewport()->mapFromGlobal(QCursor::pos());
      if (s.lstKeyTermsA_CellClick(i, row, column, at.x(), at.y())) list->clearSelection();
    };
    list->events.MouseDown = [&s, i](int x, int y) { return s.lstKeyTermsA_MouseDown(i, x, y); };
    list->events.MouseEnter = [&s, i] { s.lstKeyTermsA_MouseEnter(i); };
    list->events.MouseExit = [&s, i] { s.lstKeyTermsA_MouseExit(i); };
    list->events.MouseWheel = [&s, i](int x, int y, int dx, int dy) {
      return s.lstKeyTermsA_MouseWheel(i, x, y, dx, dy);
    };
  }

  auto* border = new Rectangle(p.ppMenu->Panel(2));
  p.recBorder = border;
  Place(border, QStringLiteral("recBorder"), -1, 394, 417, 47, 45);
  border->SetBorder(1);
  // The frame is drawn around the page and lies above it: clicks go through to the page.
  border->setAttribute(Qt::WA_TransparentForMouseEvents);

  // The in-page web box off the Mac: a frame of the window with its viewer inside.
  InPageMedia& m = p.inPageMedia();
  auto* frame = new Canvas(p.content());
  p.cnFlashWin = frame;
  Place(frame, QStringLiteral("cnFlashWin"), -1, 513, 110, 120, 135);
  frame->Transparent = true;
  frame->setVisible(false);
  frame->events.MouseDown = [&m](int x, int y) { return m.cnFlashWin_MouseDown(x, y); };
  auto* frameView = new WebView(frame);
  p.IP_FlashWin = frameView;
  Place(frameView, QStringLiteral("IP_FlashWin"), -1, 519, 116, 108, 122);

  auto* html = new WebView(p.content());
  p.IP_HTML = html;
  Place(html, QStringLiteral("IP_HTML"), -1, 25, 63, 46, 29);

  MenuHandlers& menus = p.menus();
  auto* icon = new Canvas(p.content());
  p.cnIcon.push_back(icon);
  Place(icon, QStringLiteral("cnIcon"), 0, 0, -77, 34, 28);
  icon->events.MouseDown = [&menus](int x, int y) { return menus.cnIcon_MouseDown(0, x, y); };

  MakeAnswerFields(p, AnswerSet::A, {{0, 329, 372}, {1, 340, 372}, {2, 354, 372}});
}

// 4th group: answer fields A 3-19 and B 0-12.
void CreateControls3(Pages& p) {
  MakeAnswerFields(p, AnswerSet::A,
                   {{3, 369, 372},  {4, 378, 372},  {5, 389, 372},  {6, 398, 372},  {7, 406, 372},  {8, 411, 372},
                    {9, 420, 384},  {10, 420, 372}, {11, 429, 372}, {12, 441, 372}, {13, 452, 372}, {14, 461, 372},
                    {15, 472, 372}, {16, 481, 372}, {17, 491, 372}, {18, 490, 384}, {19, 491, 393}});
  MakeAnswerFields(p, AnswerSet::B,
                   {{0, 170, 111}, {1, 179, 127}, {2, 191, 111}, {3, 199, 127}, {4, 211, 111},
                    {5, 220, 127}, {6, 229, 111}, {7, 257, 120}, {8, 248, 111}, {9, 262, 127},
                    {10, 271, 111}, {11, 282, 111}, {12, 291, 111}});
}

// 5th group: answer fields B 13-19, the hint label, answer fields C, check buttons A and B.
void CreateControls4(Pages& p) {
  MakeAnswerFields(p, AnswerSet::B,
                   {{13, 303, 111}, {14, 314, 127}, {15, 323, 111}, {16, 333, 111}, {17, 332, 120},
                    {18, 333, 131}, {19, 330, 143}});

  // The hint label sits just below toolbar buttons, outside the page canvas, so it lies on
  // the window itself, where the page canvas cannot clip it.
  auto* tip = new QLabel(p.content());
  p.TIpText = tip;
  Place(tip, QStringLiteral("TIpText"), -1, 35, 99, 500, 20);
  tip->setText(QStringLiteral("TipText"));
  SetFont(tip, 0, true);
  SetTextColour(tip, QColor(25, 25, 25));
  tip->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  tip->setAutoFillBackground(true);
  tip->setVisible(false);

  constexpr int kCLefts[20] = {32, 43, 52, 63, 74, 86, 96, 107, 126, 141,
                               154, 167, 177, 189, 206, 223, 238, 248, 265, 276};
  for (int i = 0; i < PageAreaControls::kFieldCount; ++i) MakeAnswerField(p, AnswerSet::C, i, kCLefts[i], 69);

  InPageQuestions& q = p.questions();
  p.cmdCheck = MakePageButton(p, QStringLiteral("cmdCheck"), QStringLiteral("cmdCheck"), 297, 340);
  BindPageButton(
      p.cmdCheck, [&q] { q.cmdCheck_MouseEnter(); }, [&q] { q.cmdCheck_MouseExit(); },
      [&q](int x, int y) { return q.cmdCheck_MouseDown(x, y); }, [&q](int x, int y) { q.cmdCheck_MouseUp(x, y); },
      [&q](int x, int y, int dx, int dy) { return q.cmdCheck_MouseWheel(x, y, dx, dy); });
  p.cmdCheckB = MakePageButton(p, QStringLiteral("cmdCheckB"), QStringLiteral("cmdCheck"), 369, 331);
  BindPageButton(
      p.cmdCheckB, [&q] { q.cmdCheckB_MouseEnter(); }, [&q] { q.cmdCheckB_MouseExit(); },
      [&q](int x, int y) { return q.cmdCheckB_MouseDown(x, y); }, [&q](int x, int y) { q.cmdCheckB_MouseUp(x, y); },
      [&q](int x, int y, int dx, int dy) { return q.cmdCheckB_MouseWheel(x, y, dx, dy); });
}

// 6th group: check button C, the save button, the in-place box, the definitions list, the
// Flash canvas, the in-page video strip, hotspot labels 30-39 and QCM fields 0-9.
void CreateControls5(Pages& p) {
  InPageQuestions& q = p.questions();
  p.cmdCheckC = MakePageButton(p, QStringLiteral("cmdCheckC"), QStringLiteral("cmdCheck"), 308, 315);
  BindPageButton(
      p.cmdCheckC, [&q] { q.cmdCheckC_MouseEnter(); }, [&q] { q.cmdCheckC_MouseExit(); },
      [&q](int x, int y) { return q.cmdCheckC_MouseDown(x, y); }, [&q](int x, int y) { q.cmdCheckC_MouseUp(x, y); },
      [&q](int x, int y, int dx, int dy) { return q.cmdCheckC_MouseWheel(x, y, dx, dy); });
  p.cmdSave = MakePageButton(p, QStringLiteral("cmdSave"), QStringLiteral("cmdSave"), 457, 340);
  BindPageButton(
      p.cmdSave, [&q] { q.cmdSave_MouseEnter(); }, [&q] { q.cmdSave_MouseExit(); },
      [&q](int x, int y) { return q.cmdSave_MouseDown(x, y); }, [&q](int x, int y) { q.cmdSave_MouseUp(x, y); },
      [&q](int x, int y, int dx, int dy) { return q.cmdSave_MouseWheel(x, y, dx, dy); });

  auto* inPlace = new Rectangle(p.Page);
  p.recInPlace = inPlace;
  Place(inPlace, QStringLiteral("recInPlace"), -1, 144, 127, 15, 27);
  DesignRectangle(inPlace, QColor(255, 255, 0), 1, QColor(255, 255, 255));
  inPlace->setVisible(false);

  auto* defs = new HiddenList(3, p.Page);
  p.lbDefs = defs;
  Place(defs, QStringLiteral("lbDefs"), -1, 54, 36, 380, 21);

  InPageMedia& m = p.inPageMedia();
  auto* flash = new Canvas(p.Page);
  p.cnFlash = flash;
  Place(flash, QStringLiteral("cnFlash"), -1, 30, 60, 58, 31);
  flash->Transparent = true;
  flash->setVisible(false);
  flash->events.MouseDown = [&m](int x, int y) { return m.cnFlash_MouseDown(x, y); };

  auto* background = new Rectangle(p.Page);
  p.recVideoBackground = background;
  Place(background, QStringLiteral("recVideoBackground"), -1, 269, 42, 37, 22);
  DesignRectangle(background, QColor(0, 0, 0), 1, QColor(255, 255, 255));
  background->setVisible(false);

  auto* strip = new Rectangle(p.Page);
  p.cnVideoControls = strip;
  Place(strip, QStringLiteral("cnVideoControls"), -1, 349, 49, 136, 22);
  DesignRectangle(strip, QColor(0, 0, 0), 0, QColor(192, 192, 192));
  strip->setVisible(false);
  strip->events.MouseDown = [&m](int x, int y) { return m.cnVideoControls_MouseDown(x, y); };

  auto* slider = new Slider(strip);
  p.slMovie = slider;
  Place(slider, QStringLiteral("slMovie"), -1, 385, 50, 94, 18);
  slider->setRange(0, 100);
  slider->setValue(0);
  slider->setSingleStep(1);
  slider->setPageStep(10);
  slider->setTracking(false);
  slider->setTickPosition(QSlider::NoTicks);
  slider->setEnabled(false);
  slider->events.ValueChanged = [&m] { m.slMovie_ValueChanged(); };
  slider->events.MouseDown = [&m](int x, int y) { return m.slMovie_MouseDown(x, y); };

  auto* pause = new StaticTextTag(strip);
  p.cnPause = pause;
  Place(pause, QStringLiteral("cnPause"), -1, 369, 50, 11, 14);
  pause->setText(QStringLiteral("||"));
  SetFont(pause, 11, true);
  SetTextColour(pause, QColor(0, 0, 0));
  pause->SetTransparent(true);
  pause->events.MouseDown = [&m](int x, int y) { return m.cnPause_MouseDown(x, y); };

  auto* start = new StaticTextTag(strip);
  p.cnStart = start;
  Place(start, QStringLiteral("cnStart"), -1, 351, 50, 11, 12);
  start->setText(QStringLiteral(">"));
  SetFont(start, 14, true);
  SetTextColour(start, QColor(0, 0, 0));
  start->SetTransparent(true);
  start->events.MouseDown = [&m](int x, int y) { return m.cnStart_MouseDown(x, y); };

  constexpr int kTops[10] = {229, 229, 232, 229, 229, 229, 232, 229, 229, 229};
  for (int i = 30; i <= 39; ++i) MakeHotSpot(p, i, kHotSpotLefts[i - 30], kTops[i - 30]);

  constexpr int kQCMLefts[10] = {37, 57, 78, 100, 118, 139, 168, 189, 211, 238};
  for (int i = 0; i <= 9; ++i) MakeQCMField(p, i, kQCMLefts[i]);
}
