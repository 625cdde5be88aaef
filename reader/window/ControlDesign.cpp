/*
 * Builds controls in a fixed design and adjusts them where the system's fonts need more room than
 * the design gives. The makers create a control, store it in its array on Pages, set place, font
 * and colours, and bind its events to the handler object that Pages supplies. The fit functions
 * measure text against the control's current size, so geometry, font and text must be set before
 * they are called. They widen where they may, then hand a test to one shared loop that shrinks the
 * font.
 */
#include "ControlDesign.h"

#include <algorithm>

#include <QAbstractButton>
#include <QFont>
#include <QLabel>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPalette>

#include "hotspots/HotspotActions.h"
#include "questions/InPageQuestions.h"
#include "window/Controls.h"
#include "window/Pages.h"
#include "window/Timer.h"

namespace design {

// The index goes to controls that derive from ControlInfo; for a plain Qt widget the cast gives
// null and the index is dropped. The control needs its parent beforehand, because the window
// coordinates are converted to that parent's.
void Place(QWidget* control, const QString& name, int index, int left, int top, int width, int height) {
  control->setObjectName(name);
  if (auto* info = dynamic_cast<ControlInfo*>(control)) info->Index = index;
  SetWindowBounds(control, left, top, width, height);
}

// Both roles are set because labels draw with WindowText and line edits with Text.
void SetTextColour(QWidget* control, const QColor& colour) {
  QPalette pal = control->palette();
  pal.setColor(QPalette::WindowText, colour);
  pal.setColor(QPalette::Text, colour);
  control->setPalette(pal);
}

// Base is the background role of text fields; a label fills itself with Window and keeps its
// colour here.
void SetBackColour(QWidget* control, const QColor& colour) {
  QPalette pal = control->palette();
  pal.setColor(QPalette::Base, colour);
  control->setPalette(pal);
}

void SetDesignFontSize(QFont& font, int size) {
  if (size > 0) font.setPixelSize(size);
}

void SetFont(QWidget* control, int pointSize, bool bold, const QString& family) {
  QFont f = control->font();
  if (!family.isEmpty()) f.setFamily(family);
  SetDesignFontSize(f, pointSize);
  f.setBold(bold);
  control->setFont(f);
}

namespace {

// The smallest size a design text is shrunk to: below it a text is no longer read; a text
// that does not fit at it is elided or given more room instead.
constexpr int kSmallestSize = 9;

// The width a one-line text takes, its glyphs' overhang included.
int textWidth(const QFontMetrics& fm, const QString& text) {
  // Slanted or overhanging glyphs can reach past the advance, so the larger of the two measures
  // counts.
  return qMax(fm.horizontalAdvance(text), fm.boundingRect(QRect(0, 0, 4096, 4096), 0, text).width());
}

// A font set in points reports a pixel size of -1; QFontInfo then gives the size really used.
int pixelSizeOf(const QFont& f) { return f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize(); }

// Shrinks the control's font one pixel at a time while fits says no.
template <class Fits>
void shrinkUntil(QWidget* control, Fits fits) {
  // Starts from the current font, so a repeated fit can shrink further but does not grow back.
  // With size 12 and a text that fits at 10, it tests 12, 11 and 10 and stops. At kSmallestSize it
  // stops without asking fits, so the caller may be left with a text that is still too wide.
  QFont f = control->font();
  int size = pixelSizeOf(f);
  while (size > kSmallestSize && !fits(f)) f.setPixelSize(--size);
  if (f != control->font()) control->setFont(f);
}

}  // namespace

void FitFontToWidth(QWidget* control, const QString& text) {
  shrinkUntil(control, [&](const QFont& f) { return textWidth(QFontMetrics(f), text) <= control->width(); });
}

void WidenToText(QWidget* control, const QString& text, int maxWidth) {
  const int needed = textWidth(control->fontMetrics(), text);
  // With width 50, a text of 90 and maxWidth 70, the control becomes 70 wide and the font then
  // shrinks until the text measures 70 or less.
  if (needed > control->width()) control->resize(qMin(needed, maxWidth), control->height());
  FitFontToWidth(control, text);
}

void FitFontToHeight(QLabel* label, int height) {
  // Trailing line breaks would count as empty lines in the measured height. Only this copy is cut;
  // the label keeps its text.
  QString text = label->text();
  while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  const QRect room(0, 0, label->width(), height);
  const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
  shrinkUntil(label, [&](const QFont& f) {
    const QRect needed = QFontMetrics(f).boundingRect(room, flags, text);
    // The width is tested too, since a single word wider than the label cannot wrap.
    return needed.height() <= height && needed.width() <= label->width();
  });
}

void FitCaption(QAbstractButton* button) {
  const QRect r = button->geometry();
  if (button->sizeHint().width() > r.width() && button->parentWidget()) {
    int right = button->parentWidget()->width();
    for (QWidget* other : button->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      const QRect o = other->geometry();
      // An obstacle starts at or beyond this button's right edge and shares some of its height.
      // Visibility is not asked, so hidden siblings limit the room as well, and siblings must be
      // placed before this runs. With the button at left 10 and the nearest obstacle at 100,
      // maxWidth is 90.
      if (other != button && o.left() >= r.right() && o.top() < r.bottom() && r.top() < o.bottom())
        right = std::min(right, o.left());
    }
    FitCaption(button, right - r.left());
    return;
  }
  FitCaption(button, r.width());
}

void FitCaption(QAbstractButton* button, int maxWidth) {
  const QRect r = button->geometry();
  // The inner max keeps a maxWidth below the present width from narrowing the button.
  if (button->sizeHint().width() > r.width())
    button->resize(std::min(button->sizeHint().width(), std::max(r.width(), maxWidth)), r.height());
  // The size hint depends on the button's own font, so each trial font is set, measured and taken
  // back. That leaves the starting font in place for shrinkUntil's closing comparison.
  shrinkUntil(button, [&](const QFont& f) {
    QFont before = button->font();
    button->setFont(f);
    const bool fits = button->sizeHint().width() <= button->width();
    button->setFont(before);
    return fits;
  });
}

void DesignAnswerField(EditFieldTag* field, bool focusRing) {
  field->resize(80, 22);
  field->setVisible(false);
  field->setFrame(true);
  field->setReadOnly(false);
  field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // A limit of 0 means Qt's default maximum of 32767 characters.
  field->SetLimitText(0);
  // The focus ring is a Mac drawing; elsewhere the flag is only kept.
  field->setAttribute(Qt::WA_MacShowFocusRect, focusRing);
  SetBackColour(field, QColor(255, 255, 255));
  SetTextColour(field, QColor(0, 0, 0));
}

void DesignRectangle(Rectangle* r, const QColor& border, int borderWidth, const QColor& fill) {
  r->SetBorder(borderWidth);
  // A plain frame is drawn in the WindowText colour, which is why the border colour goes into that
  // role. SetFill changes a copy of the palette set here, so the border colour survives it.
  r->setFrameShadow(QFrame::Plain);
  QPalette pal = r->palette();
  pal.setColor(QPalette::WindowText, border);
  r->setPalette(pal);
  r->SetFill(fill);
}

StaticTextTag* MakeHotSpot(Pages& p, int index, int left, int top, int width) {
  auto* hs = new StaticTextTag(p.Page);
  p.HotSpot[index] = hs;
  Place(hs, QStringLiteral("HotSpot"), index, left, top, width, 20);
  hs->setText(QStringLiteral("HS"));
  SetFont(hs, 12, false);
  SetTextColour(hs, QColor(0, 0, 0));
  hs->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  hs->setWordWrap(false);
  hs->SetTransparent(false);

  // The handlers hold a reference to this object and a copy of the index, so the object must live
  // as long as the hotspot can raise events.
  HotspotActions& a = p.activation();
  hs->events.MouseDown = [&a, index](int x, int y) { return a.HotSpot_MouseDown(index, x, y); };
  hs->events.MouseExit = [&a, index] { a.HotSpot_MouseExit(index); };
  hs->events.MouseEnter = [&a, index] { a.HotSpot_MouseEnter(index); };
  hs->events.MouseUp = [&a, index](int x, int y) { a.HotSpot_MouseUp(index, x, y); };
  hs->events.MouseWheel = [&a, index](int x, int y, int dx, int dy) {
    return a.HotSpot_MouseWheel(index, x, y, dx, dy);
  };
  return hs;
}

EditFieldTag* MakeQCMField(Pages& p, int index, int left) {
  auto* f = new EditFieldTag(p.Page);
  p.txtQCM[index] = f;
  DesignAnswerField(f, false);
  // Comes after the design step, whose resize it overrides; the field stays hidden until other
  // code shows it.
  Place(f, QStringLiteral("txtQCM"), index, left, 406, 80, 22);

  InPageQuestions& q = p.questions();
  f->events.MouseExit = [&q, index] { q.txtQCM_MouseExit(index); };
  f->events.GotFocus = [&q, index] { q.txtQCM_GotFocus(index); };
  f->events.MouseEnter = [&q, index] { q.txtQCM_MouseEnter(index); };
  f->events.KeyDown = [&q, index](const QString& key) { return q.txtQCM_KeyDown(index, key); };
  f->events.LostFocus = [&q, index] { q.txtQCM_LostFocus(index); };
  f->events.KeyUp = [&q, index](const QString& key) { q.txtQCM_KeyUp(index, key); };
  return f;
}

Timer* MakeTimer(Pages& p, const QString& name, int period, int mode) {
  auto* t = new Timer(&p);
  t->setObjectName(name);
  t->SetPeriod(period);
  t->SetMode(mode);
  return t;
}

}  // namespace design
