#pragma once
// The fit check of a window as a user sees it: every shown control (text fields, lists and
// combo boxes as much as labels and buttons) lies wholly inside its window and its
// container; every label, button, check box, radio button and group title shows its whole
// text inside its rectangle (wrapped where it wraps) and inside what holds it; no shown
// control lies over another of the same window (group boxes, the page canvas and its
// hotspots count as controls) unless the pair is a named exception; the window lies inside
// the available screen.

#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;

namespace fitcheck {

// Two controls (object names, one pair each) that the layout places over one another on
// purpose, with the reason nothing is lost.
struct Exception {
  QString first;
  QString second;
  QString why;
};

struct Options {
  QVector<Exception> exceptions;
  // Controls (object names) that reach past their container by design: the page canvas
  // under the reader's scroll bars, the toolbar strip past the window's sides and top. What
  // they hold is checked against them.
  QStringList overhanging;
  // Controls (object names) that their page places below the foot of a window lower than
  // the page: the in-page boxes stand where the page puts them and the page's scroll stops
  // and hides them, so they show only on a screen that holds the page. Only wholly below
  // the window's foot is passed over; partly outside is still reported.
  QStringList belowTheFoot;
};

struct Result {
  QStringList cutTexts;
  QStringList overlaps;
  QStringList outside;
  QStringList offScreen;
  bool ok() const { return cutTexts.isEmpty() && overlaps.isEmpty() && outside.isEmpty() && offScreen.isEmpty(); }
  QString Describe() const;
};

// How the check names a control: its object name, else its class and text.
QString NameOf(const QWidget* w);

Result Check(QWidget* window, const QRect& availableScreen, const Options& options = {});

}  // namespace fitcheck
