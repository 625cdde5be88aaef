#include "FitCheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextDocument>

#include "window/Controls.h"
#include "window/WebView.h"

namespace fitcheck {

namespace {

struct Control {
  QWidget* widget;
  QVector<QRect> covered;  // window coordinates, clipped by the window and every container
};

QRect overlapOf(const Control& a, const Control& b) {
  for (const QRect& x : a.covered)
    for (const QRect& y : b.covered)
      if (x.intersects(y)) return x & y;
  return {};
}

// Widgets drawn as one control: what lies inside them is theirs.
bool isControlKind(const QWidget* w) {
  return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QProgressBar*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
         qobject_cast<const QTabBar*>(w) || qobject_cast<const QMenuBar*>(w) || w->inherits("QVideoWidget") ||
         w->inherits("QWebEngineView") || dynamic_cast<const WebView*>(w) != nullptr;
}

QRect windowRect(const QWidget* w, const QWidget* window) {
  return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

QList<QWidget*> shownChildren(const QWidget* w) {
  QList<QWidget*> out;
  for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!c->isWindow() && !c->isHidden() && c->width() > 0 && c->height() > 0) out << c;
  return out;
}

QString withoutMnemonic(const QString& text) {
  QString out;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

QString rectText(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The rectangle, in the widget's coordinates, that its whole text needs; empty when the
// widget shows no text that this check measures.
QRect neededText(QWidget* w, QRect* room) {
  const QFontMetrics fm = w->fontMetrics();
  if (auto* l = qobject_cast<QLabel*>(w)) {
    if (l->text().isEmpty() || !l->pixmap().isNull()) return {};
    const QRect cr = l->contentsRect();
    *room = cr;
    const bool rich = l->textFormat() == Qt::RichText ||
                      (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    if (rich) {
      QTextDocument doc;
      doc.setDefaultFont(l->font());
      doc.setDocumentMargin(0);
      doc.setHtml(l->text());
      if (l->wordWrap()) doc.setTextWidth(cr.width());
      const QSize s = doc.size().toSize();
      return QRect(cr.topLeft(), s);
    }
    const int flags = int(l->alignment()) | (l->wordWrap() ? int(Qt::TextWordWrap) : 0) |
                      Qt::TextExpandTabs;
    // A closing line end adds an empty line, which shows nothing.
    QString text = l->text();
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);
    if (text.isEmpty()) return {};
    return fm.boundingRect(cr, flags, text);
  }
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    const QString text = withoutMnemonic(b->text());
    if (text.isEmpty()) return {};
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(b)) element = QStyle::SE_CheckBoxContents;
    if (qobject_cast<QRadioButton*>(b)) element = QStyle::SE_RadioButtonContents;
    if (!qobject_cast<QPushButton*>(b) && !qobject_cast<QCheckBox*>(b) && !qobject_cast<QRadioButton*>(b)) {
      *room = b->rect();
    } else {
      *room = b->style()->subElementRect(element, &opt, b);
      // The text is centred in the button's height: the whole height is its room.
      room->setTop(0);
      room->setBottom(b->height() - 1);
    }
    const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    const QSize s(icon + fm.horizontalAdvance(text), fm.height());
    const int top = room->top() + (room->height() - s.height()) / 2;
    // A push button centres its caption; check boxes and radio buttons start it after the mark.
    const int left = qobject_cast<QPushButton*>(b) ? room->left() + (room->width() - s.width()) / 2 : room->left();
    return QRect(left, top, s.width(), s.height());
  }
  return {};
}

// Below this pixel size a text is too small to read: a text that cannot fit is elided instead.
constexpr int kSmallestReadable = 9;

void checkText(QWidget* w, QWidget* window, const QRect& clip, Result& r) {
  QRect room;
  const QRect needed = neededText(w, &room);
  if (needed.isEmpty()) return;
  const QFontInfo font(w->font());
  if (font.pixelSize() < kSmallestReadable)
    r.cutTexts << QStringLiteral("%1: text at %2 px, below %3 px").arg(NameOf(w)).arg(font.pixelSize()).arg(kSmallestReadable);
  const QPoint at = w->mapTo(window, QPoint(0, 0));
  const QRect shown = room & (clip.translated(-at));
  if (!shown.contains(needed)) {
    r.cutTexts << QStringLiteral("%1: text needs %2, has %3").arg(NameOf(w), rectText(needed), rectText(shown));
  }
}

void checkGroupTitle(QGroupBox* g, QWidget* window, const QRect& clip, Result& r) {
  if (g->title().isEmpty()) return;
  QStyleOptionGroupBox opt;
  opt.initFrom(g);
  opt.text = g->title();
  opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
  opt.textAlignment = g->alignment();
  const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
  const QSize needed(g->fontMetrics().horizontalAdvance(withoutMnemonic(g->title())), g->fontMetrics().height());
  const QPoint at = g->mapTo(window, QPoint(0, 0));
  const QRect shown = g->rect() & clip.translated(-at);
  if (!shown.contains(QRect(label.topLeft(), needed)))
    r.cutTexts << QStringLiteral("%1: title needs %2, has %3")
                      .arg(NameOf(g), rectText(QRect(label.topLeft(), needed)), rectText(shown));
}

// Hotspot labels paint nothing of their own on most pages but are what a click on the page
// meets: each counts with its whole rectangle.
bool isHotspot(const QWidget* w) {
  auto* tag = dynamic_cast<const StaticTextTag*>(w);
  return tag && tag->text().isEmpty();
}

// Containers that a user sees as one control of their own: group boxes (their frame and
// title) and canvases that paint a backdrop (the page canvas, the toolbar's picture). A
// transparent canvas or a plain widget only holds other controls.
bool isDrawnContainer(const QWidget* w) {
  if (qobject_cast<const QGroupBox*>(w)) return true;
  auto* canvas = dynamic_cast<const Canvas*>(w);
  return canvas && !canvas->Transparent;
}

// What a control covers of the window: its rectangle; for a label that paints no
// background only its text (an empty label covers nothing), a hotspot excepted; for a frame
// that paints no background only its outline.
QVector<QRect> coveredBy(QWidget* c, QWidget* window, const QRect& visible) {
  if (isHotspot(c)) return {visible};
  if (auto* l = qobject_cast<QLabel*>(c)) {
    if (l->autoFillBackground() || l->frameShape() != QFrame::NoFrame || !l->pixmap().isNull()) return {visible};
    QRect room;
    const QRect text = neededText(l, &room);
    if (text.isEmpty()) return {};
    return {text.translated(l->mapTo(window, QPoint(0, 0))) & visible};
  }
  auto* f = qobject_cast<QFrame*>(c);
  if (f && !isControlKind(f) && !f->autoFillBackground() && f->frameShape() == QFrame::Box) {
    const QRect r = windowRect(f, window);
    const int w = qMax(1, f->frameWidth());
    QVector<QRect> lines;
    for (const QRect& line : {QRect(r.left(), r.top(), r.width(), w), QRect(r.left(), r.bottom() - w + 1, r.width(), w),
                              QRect(r.left(), r.top(), w, r.height()), QRect(r.right() - w + 1, r.top(), w, r.height())})
      if (!(line & visible).isEmpty()) lines << (line & visible);
    return lines;
  }
  return {visible};
}

// The program keeps some controls out of sight by parking them wholly above or left of its
// window (the rest places of the movie players, the in-page viewers, the picture canvases)
// instead of hiding them. A layout that goes wrong pushes controls right and down, past the
// window's right or bottom edge: that, and anything partly outside, is lost to the user.
bool parked(const QRect& inWindow) { return inWindow.bottom() < 0 || inWindow.right() < 0; }

QString where(const QWidget* container, const QWidget* window) {
  return container == window ? QStringLiteral("its window") : NameOf(container);
}

// bounds: where the container's controls must lie (in window coordinates); clip: what of it
// is on show.
void collect(QWidget* container, QWidget* window, const QRect& bounds, const QRect& clip, const Options& options,
             QVector<Control>& out, Result& r) {
  for (QWidget* c : shownChildren(container)) {
    const QRect rect = windowRect(c, window);
    if (parked(rect)) continue;
    const QRect visible = rect & clip;
    const bool overhangs = options.overhanging.contains(c->objectName());
    const bool leaf = isControlKind(c) || shownChildren(c).isEmpty();
    // What lies past its window or container is lost to the user, whatever the control.
    // Plain holders are judged by the controls they hold.
    // A label that paints no background shows only its text.
    const QVector<QRect> shape = leaf ? coveredBy(c, window, rect) : QVector<QRect>{rect};
    bool inside = true, touches = false;
    for (const QRect& part : shape) {
      inside = inside && bounds.contains(part);
      touches = touches || part.intersects(bounds);
    }
    const bool belowTheFoot = rect.top() > bounds.bottom() &&
                              options.belowTheFoot.contains(c->objectName());
    if ((leaf || isDrawnContainer(c)) && !inside && !overhangs && !belowTheFoot)
      r.outside << QStringLiteral("%1 (%2) %3 outside %4 (%5)")
                       .arg(NameOf(c), rectText(rect), touches ? QStringLiteral("partly") : QStringLiteral("wholly"),
                            where(container, window), rectText(bounds));
    if (visible.isEmpty()) continue;
    if (auto* g = qobject_cast<QGroupBox*>(c)) checkGroupTitle(g, window, clip, r);
    if (leaf) {
      // A text is judged inside its bounds: what scrolls out of the window is reached by scrolling.
      checkText(c, window, bounds, r);
      // A web view that may not run its engine shows a sentence in place of the page.
      if (auto* web = dynamic_cast<WebView*>(c); web && web->Refusal() && !web->Refusal()->isHidden())
        checkText(web->Refusal(), window, bounds & visible, r);
      out.append(Control{c, coveredBy(c, window, visible)});
    } else {
      if (isDrawnContainer(c)) out.append(Control{c, {visible}});
      // What an overhanging control holds must lie inside it, though only its part inside
      // the window is on show.
      collect(c, window, overhangs ? rect : (rect & bounds), visible, options, out, r);
    }
  }
}

bool matches(const QWidget* w, const QString& name) { return w->objectName() == name; }

bool excepted(const QWidget* a, const QWidget* b, const QVector<Exception>& exceptions) {
  for (const Exception& e : exceptions) {
    if ((matches(a, e.first) && matches(b, e.second)) || (matches(a, e.second) && matches(b, e.first))) return true;
  }
  return false;
}

}  // namespace

QString NameOf(const QWidget* w) {
  if (!w->objectName().isEmpty()) return w->objectName();
  QString text;
  if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
  return QString::fromLatin1(w->metaObject()->className()) +
         (text.isEmpty() ? QString() : QStringLiteral(" \"") + text.left(40) + QLatin1Char('"'));
}

QString Result::Describe() const {
  QStringList all;
  for (const QString& s : cutTexts) all << QStringLiteral("cut text: ") + s;
  for (const QString& s : overlaps) all << QStringLiteral("overlap: ") + s;
  for (const QString& s : outside) all << QStringLiteral("outside: ") + s;
  for (const QString& s : offScreen) all << QStringLiteral("off screen: ") + s;
  return all.join(QLatin1Char('\n'));
}

Result Check(QWidget* window, const QRect& availableScreen, const Options& options) {
  Result r;
  QVector<Control> controls;
  collect(window, window, window->rect(), window->rect(), options, controls, r);
  for (int i = 0; i < controls.size(); ++i)
    for (int j = i + 1; j < controls.size(); ++j) {
      const Control& a = controls[i];
      const Control& b = controls[j];
      // A container holds its own controls.
      if (a.widget->isAncestorOf(b.widget) || b.widget->isAncestorOf(a.widget)) continue;
      const QRect both = overlapOf(a, b);
      if (both.isEmpty()) continue;
      if (excepted(a.widget, b.widget, options.exceptions)) continue;
      r.overlaps << QStringLiteral("%1 (%2) and %3 (%4) share %5")
                        .arg(NameOf(a.widget), rectText(windowRect(a.widget, window)), NameOf(b.widget),
                             rectText(windowRect(b.widget, window)), rectText(both));
    }
  const QRect frame = window->frameGeometry();
  if (!availableScreen.contains(frame))
    r.offScreen << QStringLiteral("%1 at %2, screen %3").arg(NameOf(window), rectText(frame), rectText(availableScreen));
  return r;
}

}  // namespace fitcheck
