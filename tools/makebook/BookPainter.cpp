/*
 * Paints a book's pages, its cover, the reader's button images, link badges and one drawn picture
 * into QImages with QPainter. Page drawing walks a page's blocks in order, moving a single y
 * position down as flowText, the emblem and FigureDrawer each take their height, and it is refused
 * if that position ends below the foot limit. Figure numbers are worked out once in the
 * constructor, so a page can be drawn on its own and in any order. Page and cover sizes go through
 * Metrics, while buttons, badges and the picture use plain pixels.
 */
#include "BookPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

namespace makebook {

namespace {

// Pixel sizes are for a 768-pixel-wide page and scale with the page width, so a fixture
// with another page size still gets a proportioned page.
struct Metrics {
  // The scale is the page width over 768. On a page 1536 pixels wide s is 2, so m(80) gives a
  // margin of 160 pixels.
  qreal s = 1.0;
  qreal operator()(qreal v) const { return v * s; }
};

// Families are tried in list order, and the style hint steers Qt's choice if neither is installed.
QFont makeFont(bool serif, qreal px, bool bold = false, bool italic = false) {
  QFont f;
  // Century- and Helvetica-like faces read as a textbook; DejaVu is there on every Debian.
  f.setFamilies(serif ? QStringList{QStringLiteral("C059"), QStringLiteral("DejaVu Serif")}
                      : QStringList{QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
  f.setStyleHint(serif ? QFont::Serif : QFont::SansSerif);
  // Qt does not accept a pixel size of zero or less, so a very small page still asks for one
  // pixel.
  f.setPixelSize(std::max(1, qRound(px)));
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

// Chapters cycle through the five colours, so chapter 6 has index 5 % 5 = 0 and looks like chapter
// 1. The check on number also keeps the index from going negative.
QColor accentFor(const Chapter* c) {
  static const QColor palette[] = {QColor(0x9c, 0x4a, 0x1a), QColor(0x1d, 0x6a, 0x6a), QColor(0x2a, 0x55, 0x99),
                                   QColor(0x6b, 0x4a, 0x8a), QColor(0x5a, 0x6e, 0x1e)};
  if (!c || c->number < 1) return QColor(0x2f, 0x4f, 0x5f);
  return palette[(c->number - 1) % 5];
}

QColor tint(const QColor& c, qreal amount) {
  // Mixes the colour towards white; 0 is the colour, 1 is white.
  return QColor::fromRgbF(c.redF() + (1 - c.redF()) * amount, c.greenF() + (1 - c.greenF()) * amount,
                          c.blueF() + (1 - c.blueF()) * amount);
}

// "**term**" sets a key term in bold; the markers are not drawn.
void parseMarkup(const QString& markup, QString* text, QList<QTextLayout::FormatRange>* formats) {
  // Splitting on the marker leaves the bold pieces at odd positions: "a **b** c" becomes "a ",
  // "b", " c", and piece 1 is bold. A marker that is never closed makes the rest of the text bold.
  // Both outputs are appended to, so the caller passes them empty.
  const QStringList parts = markup.split(QStringLiteral("**"));
  for (int i = 0; i < parts.size(); ++i) {
    if (i % 2 == 1 && !parts[i].isEmpty()) {
      QTextLayout::FormatRange r;
      // Taken before the piece is appended, so the range counts positions in the text without its
      // markers, which is the text the layout gets.
      r.start = text->size();
      r.length = parts[i].size();
      r.format.setFontWeight(QFont::Bold);
      formats->append(r);
    }
    *text += parts[i];
  }
}

// Lays text out in a column of the given width; draws it when a painter is given.
// Returns the height the text takes.
qreal flowText(QPainter* p, QPaintDevice* dev, const QString& markup, const QFont& font, QPointF at, qreal width,
               qreal lineHeight, Qt::Alignment align = Qt::AlignLeft, QColor color = Qt::black) {
  QString text;
  QList<QTextLayout::FormatRange> formats;
  parseMarkup(markup, &text, &formats);
  // The layout and the metrics below are both given the target device, so measuring without a
  // painter yields the same line breaks as drawing on that device.
  QTextLayout layout(text, font, dev);
  QTextOption opt;
  opt.setAlignment(align);
  opt.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(opt);
  layout.setFormats(formats);
  // Half the spare height goes above the glyphs, which centres them in the line. It is held at
  // zero so that a font taller than the line height is not pushed upwards.
  const qreal lead = std::max<qreal>(0, (lineHeight - QFontMetricsF(font, dev).height()) / 2);
  qreal y = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y + lead));
    // Lines advance by the fixed lineHeight and not by the font's own height, so the result is the
    // number of lines times lineHeight, and bold runs cannot alter the spacing.
    y += lineHeight;
  }
  layout.endLayout();
  if (p) {
    p->setPen(color);
    layout.draw(p, at);
  }
  return y;
}

double niceCeiling(double v) {
  if (v <= 0) return 1;
  const double e = std::pow(10.0, std::floor(std::log10(v)));
  for (double m : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0})
    if (m * e >= v) return m * e;
  // The multiplier 10 normally suffices, since v lies below ten times its own power of ten; this
  // covers rounding in the logarithm.
  return 10 * e;
}

// Six significant digits without trailing zeros: 2.50 prints as "2.5". From a million upwards the
// format turns to an exponent.
QString numberText(double v) {
  return QString::number(v, 'g', 6);
}

struct Datum {
  QString label;
  double value;
};

// Reads "label=value" items separated by commas, so "Iron=5, Oxygen=46.5" gives two entries in
// that order. Labels and values are trimmed, empty items are skipped, and a value that is not a
// number counts as 0.
QList<Datum> chartData(const QString& field) {
  QList<Datum> out;
  for (const QString& item : field.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QStringList kv = item.split(QLatin1Char('='));
    out.append({kv[0].trimmed(), kv[1].trimmed().toDouble()});
  }
  return out;
}

// The triangle is size long and size wide with its point at tip. Only the direction of from
// matters, not its distance. The current pen and brush are used, so the caller sets a fill first.
void drawArrowHead(QPainter& p, QPointF tip, QPointF from, qreal size) {
  const QPointF d = tip - from;
  const qreal len = std::hypot(d.x(), d.y());
  // With both points equal there is no direction, and the division below would be by zero.
  if (len <= 0) return;
  const QPointF u = d / len, n(-u.y(), u.x());
  QPolygonF head;
  head << tip << tip - u * size + n * size * 0.5 << tip - u * size - n * size * 0.5;
  p.drawPolygon(head);
}

// Draws one figure inside the rectangle it is given. It holds references to the painter and the
// metrics, so it must not outlive them. Bar and Line share the scale that axes leaves in max_; the
// other figures do not use it.
class FigureDrawer {
 public:
  FigureDrawer(QPainter& p, const Metrics& m, QColor accent) : p_(p), m_(m), accent_(accent) {}

  void Bar(const QRectF& r, const QList<Datum>& data, const QString& axis) {
    // Must come before the bars: it sets max_, by which the heights are divided, and paints the
    // grid that the bars then cover. With a largest value of 40 the scale ends at 50, so that bar
    // takes 0.8 of the plot height.
    const QRectF plot = axes(r, data, axis);
    const qreal slot = plot.width() / data.size();
    const QFont small = makeFont(false, m_(12));
    p_.setFont(small);
    for (int i = 0; i < data.size(); ++i) {
      const qreal h = plot.height() * data[i].value / max_;
      // The bar fills the middle 60 per cent of its slot, leaving a fifth free on each side. The
      // value label below steps back by that same fifth to span the whole slot and stay centred
      // over the bar.
      const QRectF bar(plot.left() + slot * (i + 0.2), plot.bottom() - h, slot * 0.6, h);
      QLinearGradient g(bar.topLeft(), bar.topRight());
      g.setColorAt(0, accent_);
      g.setColorAt(1, accent_.darker(130));
      p_.setPen(Qt::NoPen);
      p_.setBrush(g);
      p_.drawRect(bar);
      p_.setPen(QColor(0x33, 0x33, 0x33));
      p_.drawText(QRectF(bar.left() - slot * 0.2, bar.top() - m_(18), slot, m_(16)), Qt::AlignCenter,
                  numberText(data[i].value));
      p_.drawText(QRectF(plot.left() + slot * i, plot.bottom() + m_(4), slot, m_(30)),
                  Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, data[i].label);
    }
  }

  void Line(const QRectF& r, const QList<Datum>& data, const QString& axis) {
    const QRectF plot = axes(r, data, axis);
    const qreal slot = plot.width() / data.size();
    QPolygonF points;
    // Points sit at the middle of their slots, so the labels underneath, one slot wide, are
    // centred on them.
    for (int i = 0; i < data.size(); ++i)
      points << QPointF(plot.left() + slot * (i + 0.5), plot.bottom() - plot.height() * data[i].value / max_);
    p_.setPen(QPen(accent_, m_(3), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p_.setBrush(Qt::NoBrush);
    p_.drawPolyline(points);
    p_.setFont(makeFont(false, m_(12)));
    // The dots come after the polyline so that their white rings cut it cleanly at each point.
    for (int i = 0; i < points.size(); ++i) {
      p_.setPen(QPen(Qt::white, m_(2)));
      p_.setBrush(accent_.darker(120));
      p_.drawEllipse(points[i], m_(5), m_(5));
      p_.setPen(QColor(0x33, 0x33, 0x33));
      p_.drawText(QRectF(points[i].x() - slot / 2, points[i].y() - m_(24), slot, m_(16)), Qt::AlignCenter,
                  numberText(data[i].value));
      p_.drawText(QRectF(plot.left() + slot * i, plot.bottom() + m_(4), slot, m_(30)),
                  Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, data[i].label);
    }
  }

  // Draws the slices clockwise from the top, with a legend to the right that lists them in the
  // same order with their share of the total.
  void Pie(const QRectF& r, const QList<Datum>& data) {
    double total = 0;
    for (const Datum& d : data) total += d.value;
    // Keeps the divisions below defined when the values add up to nothing; the slices then have no
    // width.
    if (total <= 0) total = 1;
    const qreal dia = std::min(r.height() - m_(24), r.width() * 0.45);
    const QRectF circle(r.left() + r.width() * 0.28 - dia / 2, r.center().y() - dia / 2, dia, dia);
    // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock. 90 * 16 is
    // the top, and the negative spans run clockwise: a quarter share spans -1440.
    qreal start = 90 * 16;
    const QFont small = makeFont(false, m_(13));
    p_.setFont(small);
    const qreal rowH = m_(24);
    qreal ly = r.center().y() - rowH * data.size() / 2;
    for (int i = 0; i < data.size(); ++i) {
      const QColor c = sliceColour(i);
      const qreal span = -360.0 * 16 * data[i].value / total;
      p_.setPen(QPen(Qt::white, m_(2)));
      p_.setBrush(c);
      // Start and span are rounded only here, while start itself stays fractional, so rounding
      // errors do not add up from slice to slice.
      p_.drawPie(circle, qRound(start), qRound(span));
      start += span;
      const QRectF swatch(r.left() + r.width() * 0.58, ly + m_(5), m_(14), m_(14));
      p_.setPen(Qt::NoPen);
      // Filled with the brush still set from the slice, which keeps legend and pie in step.
      p_.drawRect(swatch);
      p_.setPen(QColor(0x22, 0x22, 0x22));
      // Small slices keep two decimals so that they do not read as nothing.
      const double pct = 100 * data[i].value / total;
      // A share of 0.034 per cent is shown as 0.03, and one of 27.68 as 27.7.
      const double shown = pct < 1 ? std::round(pct * 100) / 100 : std::round(pct * 10) / 10;
      p_.drawText(QRectF(swatch.right() + m_(8), ly, r.right() - swatch.right() - m_(8), rowH),
                  Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("%1 (%2%)").arg(data[i].label, numberText(shown)));
      ly += rowH;
    }
  }

  // Stacked layers from the top down, each named at the side; a label puts an arrow down
  // the left ("older" for strata, "deeper" for the Earth's shells).
  void Layers(const QRectF& r, const QStringList& names, const QString& arrowLabel) {
    static const QColor earth[] = {QColor(0xd9, 0xc2, 0x8e), QColor(0xb5, 0x8b, 0x5a), QColor(0x9a, 0xa5, 0x8c),
                                   QColor(0xc9, 0x9b, 0x7b), QColor(0x8c, 0x7b, 0x6a), QColor(0xa8, 0x6b, 0x4e),
                                   QColor(0x7d, 0x86, 0x94)};
    static const Qt::BrushStyle textures[] = {Qt::Dense6Pattern, Qt::HorPattern, Qt::Dense7Pattern,
                                              Qt::BDiagPattern, Qt::CrossPattern, Qt::Dense5Pattern, Qt::FDiagPattern};
    // The space left of the block holds the arrow and its sideways label; the right part of the
    // rectangle holds the layer names.
    const QRectF block(r.left() + m_(60), r.top() + m_(14), r.width() * 0.5, r.height() - m_(28));
    const int n = names.size();
    const qreal bandH = block.height() / n;
    // Gives the edge above layer i, with i == n for the bottom of the stack. The wave depends on i
    // and k alone, so two neighbouring layers get identical points for their shared edge and meet
    // without a gap. The outermost edges are flat to match the frame drawn around the block.
    auto boundary = [&](int i) {
      QPolygonF line;
      for (int k = 0; k <= 40; ++k) {
        const qreal x = block.left() + block.width() * k / 40;
        const qreal wave = (i == 0 || i == n) ? 0 : m_(4) * std::sin(k * 0.45 + i * 1.7);
        line << QPointF(x, block.top() + bandH * i + wave);
      }
      return line;
    };
    p_.setFont(makeFont(false, m_(13)));
    for (int i = 0; i < n; ++i) {
      QPolygonF band = boundary(i);
      QPolygonF lower = boundary(i + 1);
      // The lower edge is turned round so that the outline runs left to right along the top and
      // back along the bottom. Without this the polygon would cross itself.
      std::reverse(lower.begin(), lower.end());
      band << lower;
      p_.setPen(Qt::NoPen);
      p_.setBrush(earth[i % 7]);
      p_.drawPolygon(band);
      // A pattern brush leaves the space between its marks unpainted, so the plain fill drawn just
      // before shows through. Colours and textures repeat together from the eighth layer on.
      p_.setBrush(QBrush(earth[i % 7].darker(150), textures[i % 7]));
      p_.drawPolygon(band);
      p_.setPen(QPen(QColor(0x4a, 0x3b, 0x2c), m_(1.2)));
      p_.setBrush(Qt::NoBrush);
      p_.drawPolyline(boundary(i));
      const qreal cy = block.top() + bandH * (i + 0.5);
      p_.setPen(QPen(QColor(0x55, 0x55, 0x55), m_(1)));
      p_.drawLine(QPointF(block.right() + m_(4), cy), QPointF(block.right() + m_(24), cy));
      p_.setPen(QColor(0x22, 0x22, 0x22));
      p_.drawText(QRectF(block.right() + m_(30), cy - bandH / 2, r.right() - block.right() - m_(34), bandH),
                  Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, names[i].trimmed());
    }
    p_.setPen(QPen(QColor(0x4a, 0x3b, 0x2c), m_(1.5)));
    p_.drawRect(block);
    if (arrowLabel.trimmed().isEmpty()) return;
    p_.setPen(QPen(QColor(0x55, 0x55, 0x55), m_(1.5)));
    p_.setBrush(QColor(0x55, 0x55, 0x55));
    const qreal ax = r.left() + m_(34);
    // The shaft stops short of the block's bottom and ends under the arrow head, whose point lies
    // exactly on the bottom edge.
    p_.drawLine(QPointF(ax, block.top() + m_(20)), QPointF(ax, block.bottom() - m_(8)));
    drawArrowHead(p_, QPointF(ax, block.bottom()), QPointF(ax, block.top()), m_(10));
    p_.save();
    p_.translate(ax - m_(8), block.center().y());
    // After this turn the local x axis runs up the page and y to the right, so the text reads
    // upwards and the box with negative y lies to the left of the arrow. The save and restore
    // around it keep the turn from affecting later drawing.
    p_.rotate(-90);
    p_.setFont(makeFont(false, m_(12), false, true));
    p_.drawText(QRectF(-block.height() / 2, -m_(16), block.height(), m_(16)), Qt::AlignCenter,
                arrowLabel.trimmed());
    p_.restore();
  }

  // Stages around a loop, each passing into the next.
  void Cycle(const QRectF& r, const QStringList& names) {
    const int n = names.size();
    const QPointF c = r.center();
    const qreal rx = r.width() * 0.34, ry = r.height() * 0.34;
    const QFont f = makeFont(false, m_(13), true);
    const QFontMetricsF fm(f);
    // The boxes are all placed before anything is drawn, because each arrow needs the box after
    // its own. Arrows are painted next and the boxes last, on top of them.
    QList<QRectF> boxes;
    for (int i = 0; i < n; ++i) {
      // Starts at the top and goes clockwise, since y grows downwards: four names land at the top,
      // right, bottom and left.
      const qreal a = -M_PI / 2 + 2 * M_PI * i / n;
      const QPointF at(c.x() + rx * std::cos(a), c.y() + ry * std::sin(a));
      // Wide enough for the name plus padding, but at most 30 per cent of the figure; a longer
      // name is wrapped inside its box.
      const qreal w = std::min(r.width() * 0.3, fm.horizontalAdvance(names[i].trimmed()) + m_(22));
      boxes << QRectF(at.x() - w / 2, at.y() - m_(17), w, m_(34));
    }
    p_.setPen(QPen(accent_.darker(110), m_(2)));
    p_.setBrush(accent_.darker(110));
    for (int i = 0; i < n; ++i) {
      const QRectF& a = boxes[i];
      // The remainder takes the last stage back to the first and so closes the loop.
      const QRectF& b = boxes[(i + 1) % n];
      // Leave each box from its edge towards the next one, bowing out from the centre.
      auto edgePoint = [&](const QRectF& box, QPointF towards) {
        const QPointF d = towards - box.center();
        // sx and sy say how far along d the line crosses the box's side or its top or bottom, with
        // the box grown by a small gap; the smaller is where it leaves first. For half sizes of 54
        // and 21 and d = (100, 100) they are 0.54 and 0.21, so it leaves at (21, 21). The huge
        // value rules out an axis along which nothing moves.
        const qreal sx = d.x() == 0 ? 1e9 : (box.width() / 2 + m_(4)) / std::abs(d.x());
        const qreal sy = d.y() == 0 ? 1e9 : (box.height() / 2 + m_(4)) / std::abs(d.y());
        return box.center() + d * std::min(sx, sy);
      };
      const QPointF from = edgePoint(a, b.center()), to = edgePoint(b, a.center());
      const QPointF mid = (from + to) / 2;
      const QPointF out = mid - c;
      const qreal len = std::hypot(out.x(), out.y());
      // A quadratic curve reaches halfway to its control point, so the arrow bows out by half this
      // offset. A midpoint exactly at the centre has no outward direction and keeps a straight
      // line.
      const QPointF ctrl = len > 0 ? mid + out / len * m_(26) : mid;
      QPainterPath path(from);
      path.quadTo(ctrl, to);
      // The brush is cleared because drawPath would otherwise fill the area under the curve; it
      // comes back for the arrow head.
      p_.setBrush(Qt::NoBrush);
      p_.drawPath(path);
      p_.setBrush(accent_.darker(110));
      // Aims the head along the last tenth of the curve rather than along the straight line
      // between the boxes, so it follows the bend.
      drawArrowHead(p_, to, path.pointAtPercent(0.9), m_(10));
    }
    p_.setFont(f);
    for (int i = 0; i < n; ++i) {
      p_.setPen(QPen(accent_.darker(120), m_(1.5)));
      p_.setBrush(tint(accent_, 0.82));
      p_.drawRoundedRect(boxes[i], m_(8), m_(8));
      p_.setPen(QColor(0x1a, 0x1a, 0x1a));
      p_.drawText(boxes[i], Qt::AlignCenter | Qt::TextWordWrap, names[i].trimmed());
    }
  }

 private:
  // Sets max_ from the data, draws the grid, scale numbers and optional axis title, and returns
  // the rectangle the data belongs in. It has to run before the data is drawn, both for the scale
  // and so that the grid lies underneath.
  QRectF axes(const QRectF& r, const QList<Datum>& data, const QString& axis) {
    double top = 0;
    for (const Datum& d : data) top = std::max(top, d.value);
    // The extra tenth keeps the tallest value below the top grid line, which leaves room for its
    // number.
    max_ = niceCeiling(top * 1.1);
    // Only the top left corner of this rectangle is used. An axis title needs the wider left
    // margin, as it stands sideways to the left of the scale numbers.
    const QRectF plot(r.left() + m_(axis.isEmpty() ? 48 : 70), r.top() + m_(22), 0, 0);
    QRectF pr(plot.topLeft(), QPointF(r.right() - m_(16), r.bottom() - m_(38)));
    const QFont small = makeFont(false, m_(12));
    p_.setFont(small);
    // Six lines make five equal steps: with max_ at 50 they are numbered 0, 10, 20, 30, 40 and 50.
    // The line at zero is darker, as the base of the chart.
    for (int k = 0; k <= 5; ++k) {
      const qreal y = pr.bottom() - pr.height() * k / 5;
      p_.setPen(QPen(k == 0 ? QColor(0x44, 0x44, 0x44) : QColor(0xd8, 0xd8, 0xd0), m_(1)));
      p_.drawLine(QPointF(pr.left(), y), QPointF(pr.right(), y));
      p_.setPen(QColor(0x55, 0x55, 0x55));
      p_.drawText(QRectF(pr.left() - m_(46), y - m_(8), m_(40), m_(16)), Qt::AlignRight | Qt::AlignVCenter,
                  numberText(max_ * k / 5));
    }
    p_.setPen(QPen(QColor(0x44, 0x44, 0x44), m_(1)));
    p_.drawLine(pr.bottomLeft(), pr.topLeft());
    if (!axis.isEmpty()) {
      p_.save();
      p_.translate(r.left() + m_(6), pr.center().y());
      p_.rotate(-90);
      p_.setFont(makeFont(false, m_(12), false, true));
      p_.setPen(QColor(0x33, 0x33, 0x33));
      p_.drawText(QRectF(-pr.height() / 2 - m_(20), 0, pr.height() + m_(40), m_(16)), Qt::AlignCenter, axis.trimmed());
      p_.restore();
    }
    return pr;
  }

  QColor sliceColour(int i) const {
    static const QColor palette[] = {QColor(0x2a, 0x6f, 0x97), QColor(0x61, 0xa5, 0xc2), QColor(0xe0, 0x89, 0x2b),
                                     QColor(0x8a, 0xb1, 0x7d), QColor(0xb5, 0x5d, 0x4c), QColor(0x9b, 0x8a, 0xc4)};
    return palette[i % 6];
  }

  QPainter& p_;
  const Metrics& m_;
  QColor accent_;
  // The value at the top of the plot, written by axes for each chart and read by Bar and Line.
  double max_ = 1;
};

// The globe that marks the cover and the title page.
void drawEmblem(QPainter& p, QPointF centre, qreal radius) {
  // The clip set below would otherwise cut off whatever the caller draws next.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xe0, 0x89, 0x2b));
  // This ring sets the emblem's outer size at 2.2 radii across, which is the height DrawPage
  // reserves for it.
  p.drawEllipse(centre, radius * 1.1, radius * 1.1);
  QRadialGradient sea(centre - QPointF(radius * 0.35, radius * 0.35), radius * 1.4);
  sea.setColorAt(0, QColor(0x6f, 0xb7, 0xe0));
  sea.setColorAt(1, QColor(0x1b, 0x4f, 0x8a));
  p.setBrush(sea);
  p.drawEllipse(centre, radius, radius);

  QPainterPath clip;
  clip.addEllipse(centre, radius, radius);
  // From here on land and grid lines are cut at the globe's edge, so shapes may overshoot it.
  p.setClipPath(clip);
  // Two continents, loosely drawn: recognisably land, no real coastline.
  auto land = [&](std::initializer_list<QPointF> pts) {
    QPainterPath path;
    const auto* it = pts.begin();
    path.moveTo(centre + *it * radius);
    // Points are offsets from the centre in units of the radius. After the starting point they are
    // taken in pairs, a control point and then an end point, so a list needs an odd count: nine
    // points make four curves.
    for (++it; it + 1 < pts.end(); it += 2) path.quadTo(centre + *it * radius, centre + *(it + 1) * radius);
    path.closeSubpath();
    p.drawPath(path);
  };
  p.setBrush(QColor(0x6a, 0x9a, 0x4a));
  land({{-0.55, -0.55}, {-0.1, -0.8}, {0.05, -0.45}, {0.2, -0.1}, {-0.1, 0.1}, {-0.35, 0.5}, {-0.45, 0.05}, {-0.9, -0.2}, {-0.55, -0.55}});
  land({{0.3, 0.15}, {0.7, 0.0}, {0.8, 0.35}, {0.75, 0.75}, {0.35, 0.8}, {0.1, 0.5}, {0.3, 0.15}});
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 255, 255, 110), std::max<qreal>(1, radius / 60)));
  for (int k = -2; k <= 2; ++k) {
    const qreal y = centre.y() + radius * k / 3.0;
    // Half the width of the globe at this height, by Pythagoras. With a radius of 120 and k = 2
    // the line lies 80 from the centre, and half is about 89.4. The max guards the root against a
    // tiny negative value.
    const qreal half = std::sqrt(std::max<qreal>(0, radius * radius - (y - centre.y()) * (y - centre.y())));
    p.drawEllipse(QPointF(centre.x(), y), half, radius * 0.06);
  }
  for (qreal w : {0.35, 0.7}) p.drawEllipse(centre, radius * w, radius);
  p.drawLine(QPointF(centre.x(), centre.y() - radius), QPointF(centre.x(), centre.y() + radius));
  p.restore();
}

}  // namespace

// Counts figures chapter by chapter in the order the pages are iterated. The second figure in
// chapter 3 becomes "3.2"; figures outside a chapter share one running count and show just that
// number.
BookPainter::BookPainter(const BookSource& book) : book_(book) {
  QMap<int, int> perChapter;  // figures so far, by chapter number (0 outside any chapter)
  for (auto it = book.pages.cbegin(); it != book.pages.cend(); ++it) {
    const Chapter* c = book.ChapterOf(it.key());
    const int chapter = c ? c->number : 0;
    for (int i = 0; i < it->blocks.size(); ++i) {
      if (it->blocks[i].kind != Block::Kind::Figure) continue;
      const int n = ++perChapter[chapter];
      // Keyed by page and block index, which is how DrawPage looks the number up for its caption;
      // both must count blocks in the same way.
      figureNumbers_[{it.key(), i}] = chapter > 0 ? QStringLiteral("%1.%2").arg(chapter).arg(n) : QString::number(n);
    }
  }
}

// Returns true with the page in out. If the content does not fit it returns false, fills error
// when one is given, and leaves out unchanged.
bool BookPainter::DrawPage(int pageNo, QImage* out, QString* error) const {
  const QSize size = book_.pageSize;
  const Metrics m{size.width() / 768.0};
  QImage img(size, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  // A page number with no source is drawn from this empty page: it still gets its running head and
  // folio, but no blocks.
  const PageSource empty;
  const PageSource& page = book_.pages.contains(pageNo) ? book_.pages[pageNo] : empty;
  const Chapter* chapter = book_.ChapterOf(pageNo);
  const QColor accent = accentFor(chapter);
  const QColor ink(0x1a, 0x1a, 0x1a);
  const qreal left = m(80), width = size.width() - 2 * m(80);
  // Content has to end above this line, which keeps it clear of the folio band beginning 56 units
  // from the foot.
  const qreal bottomLimit = size.height() - m(78);

  // Running head: the book on the left, the chapter (or the page's own head) on the right.
  if (!(page.headSet && page.head.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)) {
    // The page's own head wins, even an empty one; then comes the chapter's caption, then the
    // front matter caption for pages up to fmPages. A head of "none" in any letter case drops the
    // whole band with its rule, but the body starts at the same height either way.
    const QString right = page.headSet ? page.head
                          : chapter    ? chapter->caption
                          : pageNo <= book_.fmPages ? book_.frontMatterCaption
                                                    : QString();
    const QRectF band(left, m(30), width, m(20));
    p.setFont(makeFont(true, m(13), false, true));
    p.setPen(QColor(0x66, 0x66, 0x66));
    p.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, book_.title);
    p.setFont(makeFont(false, m(12), true));
    p.setPen(accent);
    p.drawText(band, Qt::AlignRight | Qt::AlignVCenter, right.toUpper());
    p.setPen(QPen(QColor(0xbb, 0xbb, 0xbb), m(1)));
    p.drawLine(QPointF(left, m(56)), QPointF(left + width, m(56)));
  }

  qreal y = m(92);
  bool atTop = true;
  // The first block to call this gets no gap, so it starts right at the top margin. Space blocks
  // do not call it, so a heading after an opening Space still counts as first.
  auto spaceBefore = [&](qreal v) {
    if (!atTop) y += v;
    atTop = false;
  };

  for (int i = 0; i < page.blocks.size(); ++i) {
    const Block& b = page.blocks[i];
    // Text blocks use all their fields as one text, with the bars put back between them. Boxes,
    // figures and contents entries read their fields one by one instead.
    const QString text = b.fields.join(QLatin1Char('|')).trimmed();
    switch (b.kind) {
      case Block::Kind::Space:
        y += m(b.fields[0].trimmed().toInt());
        break;
      case Block::Kind::Title:
        spaceBefore(m(12));
        y += flowText(&p, &img, text, makeFont(false, m(40), true), {left, y}, width, m(50), Qt::AlignHCenter,
                      accent.darker(115));
        y += m(10);
        break;
      case Block::Kind::Subtitle:
        spaceBefore(m(6));
        y += flowText(&p, &img, text, makeFont(true, m(22), false, true), {left, y}, width, m(30), Qt::AlignHCenter,
                      QColor(0x44, 0x44, 0x44));
        y += m(8);
        break;
      case Block::Kind::Center:
        spaceBefore(m(4));
        y += flowText(&p, &img, text, makeFont(true, m(16)), {left, y}, width, m(24), Qt::AlignHCenter, ink);
        break;
      case Block::Kind::Emblem: {
        spaceBefore(m(16));
        const qreal r = m(80);
        drawEmblem(p, QPointF(left + width / 2, y + r * 1.1), r);
        y += r * 2.2 + m(16);
        break;
      }
      case Block::Kind::Heading:
        spaceBefore(m(22));
        y += flowText(&p, &img, text, makeFont(false, m(26), true), {left, y}, width, m(34), Qt::AlignLeft, accent);
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        // The rule takes 4 units of gap and 2 of thickness out of the 20 added below, leaving 14
        // before the next block.
        p.drawRect(QRectF(left, y + m(4), width, m(2)));
        y += m(20);
        break;
      case Block::Kind::Subheading:
        spaceBefore(m(14));
        y += flowText(&p, &img, text, makeFont(false, m(18), true), {left, y}, width, m(26), Qt::AlignLeft,
                      accent.darker(125));
        y += m(4);
        break;
      case Block::Kind::Para:
        // A gap of zero still clears atTop, so that a heading after an opening paragraph gets its
        // space.
        spaceBefore(m(0));
        y += flowText(&p, &img, text, makeFont(true, m(16)), {left, y}, width, m(23), Qt::AlignJustify, ink);
        y += m(10);
        break;
      case Block::Kind::Bullet: {
        spaceBefore(m(0));
        const qreal indent = m(24);
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        // Placed at about the middle of the first 23-unit line; wrapped lines follow at the same
        // indent without a dot.
        p.drawEllipse(QPointF(left + m(8), y + m(12)), m(3.5), m(3.5));
        y += flowText(&p, &img, text, makeFont(true, m(16)), {left + indent, y}, width - indent, m(23), Qt::AlignLeft,
                      ink);
        y += m(6);
        break;
      }
      case Block::Kind::Box: {
        spaceBefore(m(8));
        const qreal pad = m(14), bar = m(5);
        const QFont titleFont = makeFont(false, m(14), true);
        const QFont bodyFont = makeFont(true, m(15));
        const qreal innerW = width - 2 * pad - bar;
        // Measured first without a painter, because the background must be painted before the text
        // and needs its height. Font, width and line height have to match the drawing call below,
        // or the box will not fit its text.
        const qreal bodyH = flowText(nullptr, &img, b.fields[1].trimmed(), bodyFont, {}, innerW, m(22));
        // Padding, title line, body and padding: at scale 1 a body of two lines gives 14 + 22 + 44
        // + 14 = 94.
        const QRectF box(left, y, width, pad + m(22) + bodyH + pad);
        p.setPen(Qt::NoPen);
        p.setBrush(tint(accent, 0.9));
        p.drawRect(box);
        p.setBrush(accent);
        p.drawRect(QRectF(box.left(), box.top(), bar, box.height()));
        p.setFont(titleFont);
        p.setPen(accent.darker(115));
        p.drawText(QRectF(box.left() + bar + pad, box.top() + pad, innerW, m(18)), Qt::AlignLeft | Qt::AlignVCenter,
                   b.fields[0].trimmed().toUpper());
        flowText(&p, &img, b.fields[1].trimmed(), bodyFont, {box.left() + bar + pad, box.top() + pad + m(22)}, innerW,
                 m(22), Qt::AlignLeft, ink);
        y = box.bottom() + m(14);
        break;
      }
      case Block::Kind::Figure: {
        spaceBefore(m(8));
        const QString kind = b.fields[0].trimmed();
        const QRectF frame(left, y, width, m(250));
        p.setPen(QPen(QColor(0xdd, 0xdd, 0xd5), m(1)));
        p.setBrush(QColor(0xfa, 0xfa, 0xf6));
        p.drawRect(frame);
        const QRectF inner = frame.adjusted(m(14), m(10), -m(14), -m(10));
        FigureDrawer fig(p, m, accent);
        // Empty when the block has no fourth field. Bar and line charts use it as the axis title,
        // layers as the label of the arrow; pies and cycles ignore it.
        const QString axis = b.fields.value(3);
        // A kind that matches none of the names is drawn as a cycle.
        if (kind == QLatin1String("bar")) fig.Bar(inner, chartData(b.fields[2]), axis);
        else if (kind == QLatin1String("line")) fig.Line(inner, chartData(b.fields[2]), axis);
        else if (kind == QLatin1String("pie")) fig.Pie(inner, chartData(b.fields[2]));
        else if (kind == QLatin1String("layers")) fig.Layers(inner, b.fields[2].split(QLatin1Char(','), Qt::SkipEmptyParts), axis);
        else fig.Cycle(inner, b.fields[2].split(QLatin1Char(','), Qt::SkipEmptyParts));
        y = frame.bottom() + m(8);
        // The markers make flowText set the number in bold. Passing both texts in one arg call
        // fills them in together, so a caption that itself contains "%1" stays as written.
        const QString caption = QStringLiteral("**Figure %1**  %2").arg(figureNumbers_.value({pageNo, i}), b.fields[1].trimmed());
        y += flowText(&p, &img, caption, makeFont(false, m(13)), {left, y}, width, m(19), Qt::AlignLeft,
                      QColor(0x33, 0x33, 0x33));
        y += m(12);
        break;
      }
      case Block::Kind::Toc:
      case Block::Kind::TocSub: {
        const bool main = b.kind == Block::Kind::Toc;
        spaceBefore(main ? m(12) : m(0));
        const QFont f = main ? makeFont(false, m(17), true) : makeFont(true, m(15));
        const qreal indent = main ? 0 : m(26);
        const qreal lineH = main ? m(30) : m(25);
        const QFontMetricsF fm(f, &img);
        const QString entry = b.fields[0].trimmed(), num = b.fields[1].trimmed();
        const qreal numW = fm.horizontalAdvance(num);
        // Keeps 30 units between entry and number. A longer entry is shortened with an ellipsis
        // instead of running into the number.
        const qreal entryW = std::min(fm.horizontalAdvance(entry), width - indent - numW - m(30));
        const QRectF row(left + indent, y, width - indent, lineH);
        p.setFont(f);
        p.setPen(main ? accent : ink);
        p.drawText(QRectF(row.left(), row.top(), entryW, lineH), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(entry, Qt::ElideRight, entryW));
        p.drawText(row, Qt::AlignRight | Qt::AlignVCenter, num);
        // Dot leaders between the entry and its page number.
        p.setPen(QColor(0x99, 0x99, 0x99));
        const qreal dotStep = m(7);
        // Dots begin 10 units after the entry and stop 8 before the number, so even a shortened
        // entry leaves 12 units, enough for two dots.
        for (qreal x = row.left() + entryW + m(10); x < row.right() - numW - m(8); x += dotStep)
          p.drawPoint(QPointF(x, row.top() + lineH * 0.66));
        y += lineH;
        break;
      }
    }
  }

  // The height is known only once the blocks have been laid out, so the check follows the drawing
  // and the finished image is dropped on failure. The gap after the last block counts too: a
  // closing paragraph needs 10 free units below its text.
  if (y > bottomLimit) {
    if (error)
      *error = QStringLiteral("page %1: content runs %2 pixels past the foot of the page")
                   .arg(pageNo)
                   .arg(qCeil(y - bottomLimit));
    return false;
  }

  // The folio, centred at the foot.
  p.setFont(makeFont(false, m(13)));
  p.setPen(QColor(0x55, 0x55, 0x55));
  p.drawText(QRectF(0, size.height() - m(56), size.width(), m(24)), Qt::AlignCenter, book_.PageLabel(pageNo));
  // Ends painting before the image is handed over, so no painter is active on it when it is
  // assigned.
  p.end();
  *out = img;
  return true;
}

QImage BookPainter::DrawCover() const {
  const QSize size = book_.pageSize;
  const Metrics m{size.width() / 768.0};
  QImage img(size, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient bg(0, 0, 0, size.height());
  bg.setColorAt(0, QColor(0x0f, 0x2a, 0x44));
  bg.setColorAt(1, QColor(0x1d, 0x52, 0x72));
  p.fillRect(img.rect(), bg);

  const qreal w = size.width();
  const QString title = book_.title.isEmpty() ? QStringLiteral("Untitled") : book_.title;
  // Measured first so that the title, however many lines it takes, is centred on 30 per cent of
  // the page height. The drawing call must use the same font, width and line height.
  const qreal titleH = flowText(nullptr, &img, title, makeFont(true, m(58), true), {}, w - m(120), m(70));
  flowText(&p, &img, title, makeFont(true, m(58), true), {m(60), size.height() * 0.3 - titleH / 2}, w - m(120), m(70),
           Qt::AlignHCenter, Qt::white);

  // The coloured band carries the course line.
  const QRectF band(0, size.height() * 0.43, w, m(64));
  p.fillRect(band, QColor(0xe0, 0x89, 0x2b));
  p.fillRect(QRectF(0, band.bottom(), w, m(6)), QColor(0xb8, 0x62, 0x14));
  p.setFont(makeFont(false, m(24), true));
  p.setPen(Qt::white);
  // A missing first field gives an empty string, and the band is then drawn without text.
  p.drawText(band, Qt::AlignCenter, book_.ConfigFields(QStringLiteral("TITLEINFO")).value(0).trimmed().toUpper());

  drawEmblem(p, QPointF(w / 2, size.height() * 0.7), m(120));

  p.setFont(makeFont(false, m(15)));
  p.setPen(QColor(0xcf, 0xdd, 0xe8));
  p.drawText(QRectF(0, size.height() - m(70), w, m(24)), Qt::AlignCenter,
             book_.ConfigFields(QStringLiteral("CREDITS")).value(0).trimmed());
  p.end();
  return img;
}

// DrawButton knows each of these names; one added here also needs an entry there, or it yields a
// null image.
QStringList BookPainter::AlwaysReadButtons() {
  return {QStringLiteral("buttonbar.png"),  QStringLiteral("btnNext.png"),         QStringLiteral("btnPrev.png"),
          QStringLiteral("btnGoToPage.png"), QStringLiteral("btnGoToPageText.png"), QStringLiteral("btnGoBack.png")};
}

// Takes the name with or without ".png" and compares it with case. An unknown name returns a null
// image, which the caller can test for.
QImage BookPainter::DrawButton(const QString& fileName) const {
  const QString name = fileName.endsWith(QLatin1String(".png")) ? fileName : fileName + QStringLiteral(".png");
  const int h = 22;

  if (name == QLatin1String("buttonbar.png")) {
    // Wider than any window, so the strip is covered whatever its stretched width.
    QImage img(2000, h, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0x3a, 0x4f, 0x63));
    g.setColorAt(1, QColor(0x1c, 0x2a, 0x38));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(0x5e, 0x76, 0x8c));
    p.drawLine(0, 0, img.width(), 0);
    p.setPen(QColor(0x10, 0x18, 0x20));
    p.drawLine(0, h - 1, img.width(), h - 1);
    return img;
  }

  struct Face {
    const char* file;
    // A width of 12 also marks the small sound buttons, which are 12 pixels high and have no plate
    // behind them.
    int width;
    const char* label;  // empty: a drawn glyph
  };
  static const Face faces[] = {
      {"btnNext.png", 79, "Next \u203a"},    {"btnPrev.png", 79, "\u2039 Previous"}, {"btnGoToPage.png", 20, ""},
      {"btnGoToPageText.png", 79, "Go to page"}, {"btnGoBack.png", 21, ""},         {"btnGlossary.png", 64, "Glossary"},
      {"btnAnnotations.png", 79, "Annotate"}, {"btnSpeak.png", 79, "Read aloud"},   {"btnQuiz.png", 52, "Quiz"},
      {"btnTest.png", 52, "Test"},           {"btnMidterm.png", 64, "Midterm"},      {"btnFinal.png", 52, "Final"},
      {"btnNotes.png", 56, "Notes"},         {"btnzoom.png", 52, "Zoom"},            {"btnStartSound.png", 12, ""},
      {"btnPauseSound.png", 12, ""},         {"btnProcess2.png", 79, "HotLinks"},   {"btnProcess.png", 79, "HotLinks on"},
      {"btnqClose.png", 79, "Close"},        {"btnqBack.png", 79, "\u2039 Back"},     {"btnqNext.png", 79, "Next \u203a"},
      {"btnqCheck.png", 79, "Check"},        {"btnqStudy.png", 79, "Study guide"},
  };
  const Face* face = nullptr;
  for (const Face& s : faces)
    if (name == QLatin1String(s.file)) face = &s;
  if (!face) return {};

  const bool small = face->width == 12;
  QImage img(face->width, small ? 12 : h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The half pixel puts the one-pixel outline on whole pixels, so it stays sharp with antialiasing
  // on; one more pixel is left clear above and below.
  const QRectF r = QRectF(img.rect()).adjusted(0.5, 1.5, -0.5, -1.5);
  // This one is a caption beside a button, so it gets no plate and regular weight.
  const bool plainLabel = name == QLatin1String("btnGoToPageText.png");
  if (!plainLabel && !small) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0x4d, 0x86, 0xab));
    g.setColorAt(1, QColor(0x26, 0x55, 0x75));
    p.setPen(QPen(QColor(0x14, 0x30, 0x44), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, 4, 4);
  }
  p.setPen(Qt::white);
  p.setBrush(Qt::white);
  if (*face->label) {
    QFont f = makeFont(false, 11, !plainLabel);
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, QString::fromUtf8(face->label));
  } else if (name == QLatin1String("btnGoToPage.png")) {
    p.drawPolygon(QPolygonF{QPointF(7, 6), QPointF(14, 11), QPointF(7, 16)});
  } else if (name == QLatin1String("btnGoBack.png")) {
    QPainterPath back;
    back.moveTo(15, 15);
    back.cubicTo(15, 7, 9, 6, 7, 8);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(back);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Covers the end of the curve at (7, 8), so that line and head join into one arrow.
    p.drawPolygon(QPolygonF{QPointF(4, 9.5), QPointF(9, 5), QPointF(9.5, 11)});
  } else if (name == QLatin1String("btnStartSound.png")) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x26, 0x55, 0x75));
    p.drawPolygon(QPolygonF{QPointF(2, 1), QPointF(11, 6), QPointF(2, 11)});
  } else {
    // Among the entries with an empty label only the pause button gets here. A new entry without a
    // label would also get these two bars unless it has its own branch above.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x26, 0x55, 0x75));
    p.drawRect(QRectF(2, 1, 3, 10));
    p.drawRect(QRectF(7, 1, 3, 10));
  }
  p.end();
  return img;
}

// Draws a rounded plate with a coloured tag for the label at the left and the caption beside it.
// The label is matched without regard to case, and one that is not in the table keeps the slate
// colour.
QImage BookPainter::DrawBadge(QSize size, const QString& label, const QString& caption) {
  // Kinds of link by their label: reading and the web blue, activities orange, media
  // teal, quizzes purple; the rest slate.
  static const struct {
    const char* label;
    // Written as plain red, green and blue. QColor ignores the alpha byte when built from a QRgb,
    // so the zero there still gives an opaque colour.
    QRgb colour;
  } kinds[] = {{"Page", 0x2a5599}, {"Web", 0x2a5599},  {"Ref", 0x2a5599},   {"Box", 0x2a5599},
               {"Play", 0xb8621a}, {"Lab", 0xb8621a},  {"Video", 0x1d6a6a}, {"Sound", 0x1d6a6a},
               {"Picture", 0x1d6a6a}, {"Quiz", 0x6b4a8a}, {"Test", 0x6b4a8a}};
  QColor colour(0x4a, 0x5a, 0x66);
  for (const auto& k : kinds)
    if (label.compare(QLatin1String(k.label), Qt::CaseInsensitive) == 0) colour = QColor(k.colour);

  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const QRectF r = QRectF(img.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // Limits the rounding on flat badges: at a height of 12 the corner radius is 4, not 5.
  const qreal radius = std::min<qreal>(5, size.height() / 3.0);
  p.setPen(QPen(colour.darker(115), 1));
  p.setBrush(tint(colour, 0.9));
  p.drawRoundedRect(r, radius, radius);

  const QFont tagFont = makeFont(false, std::min(11.0, size.height() * 0.45), true);
  // The label's width plus 7 pixels on each side, but at most half the badge, so the caption
  // always keeps a share.
  const qreal tagW = std::min(r.width() / 2, QFontMetricsF(tagFont, &img).horizontalAdvance(label) + 14);
  QPainterPath tag;
  tag.addRoundedRect(r, radius, radius);
  QPainterPath left;
  left.addRect(QRectF(r.left(), r.top(), tagW, r.height()));
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  // Intersecting the rounded plate with a plain strip gives a tag that is round at its left
  // corners and straight where it meets the caption.
  p.drawPath(tag.intersected(left));
  p.setPen(Qt::white);
  p.setFont(tagFont);
  p.drawText(QRectF(r.left(), r.top(), tagW, r.height()), Qt::AlignCenter, label);

  const QFont captionFont = makeFont(false, std::min(13.0, size.height() * 0.5));
  const QFontMetricsF fm(captionFont, &img);
  // Starts 7 pixels after the tag and ends 4 before the right edge; a longer caption is shortened
  // to this width with an ellipsis.
  const QRectF text(r.left() + tagW + 7, r.top(), r.width() - tagW - 11, r.height());
  p.setPen(QColor(0x1e, 0x2a, 0x33));
  p.setFont(captionFont);
  p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(caption, Qt::ElideRight, text.width()));
  p.end();
  return img;
}

// The size is fixed at 480 by 360, with the lowest 44 pixels kept for the caption. Nothing in it
// is random, so the columns come out the same on each call.
QImage BookPainter::DrawColumnsPicture(const QString& caption) {
  const QSize size(480, 360);
  const qreal strip = 44;
  QImage img(size, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, size.height() - strip);
  sky.setColorAt(0, QColor(0x8f, 0xb8, 0xd8));
  sky.setColorAt(1, QColor(0xdc, 0xe8, 0xee));
  p.fillRect(img.rect(), sky);

  // Rows of hexagonal column tops, the nearer rows lower and larger, as at a sea cliff.
  const qreal ground = size.height() - strip;
  // Rows go from far to near, so each nearer row covers the lower part of the one behind it. The
  // hexagon size grows from 26 to 54 and the base height from 90 to 258.
  for (int row = 0; row < 5; ++row) {
    const qreal hex = 26 + row * 7;
    const qreal top = 90 + row * 42;
    // Starting at -1 and running past the right edge leaves no bare sky at the sides, even in the
    // odd rows, which are shifted by half a column.
    for (int i = -1; i * hex * 1.5 < size.width() + hex; ++i) {
      const qreal cx = i * hex * 1.5 + (row % 2) * hex * 0.75;
      // A repeating pattern that makes the tops uneven in steps of 4 pixels: for i = 3 and row 1
      // it is 24 % 5 = 4, so that top lies 16 pixels lower.
      const qreal cy = top + ((i * 7 + row * 3) % 5) * 4.0;
      QPolygonF face;
      for (int k = 0; k < 6; ++k)
        face << QPointF(cx + hex * 0.75 * std::cos(k * M_PI / 3), cy + hex * 0.3 * std::sin(k * M_PI / 3));
      // The column's side runs down to the ground below its top.
      QPolygonF side{face[0], face[1], face[2], face[3], QPointF(face[3].x(), ground), QPointF(face[0].x(), ground)};
      QLinearGradient shade(face[3], face[0]);
      const int grey = 0x3a + row * 6;
      shade.setColorAt(0, QColor(grey, grey + 2, grey + 6));
      shade.setColorAt(1, QColor(grey + 30, grey + 32, grey + 36));
      p.setPen(QPen(QColor(0x1c, 0x1e, 0x22), 1));
      p.setBrush(shade);
      p.drawPolygon(side);
      p.setBrush(QColor(0x70 + row * 8, 0x72 + row * 8, 0x76 + row * 8));
      p.drawPolygon(face);
    }
  }
  // Painted after the columns, because the sky fill covers the whole image and the columns'
  // outlines reach this edge.
  p.fillRect(QRectF(0, ground, size.width(), strip), QColor(0xf7, 0xf7, 0xf4));
  p.setPen(QColor(0x33, 0x33, 0x33));
  p.setFont(makeFont(false, 14));
  p.drawText(QRectF(14, ground, size.width() - 28, strip), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap,
             caption);
  p.end();
  return img;
}

}  // namespace makebook
