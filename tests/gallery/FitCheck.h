#pragma once
// The fit check of a window as a user sees it: every visible label, button, check box,
// radio button and group title shows its whole text inside its rectangle (wrapped where
// it wraps) and inside what holds it; no visible control lies over another visible control
// of the same window unless the pair is a named exception; the window lies inside the
// available screen.

#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;

namespace fitcheck {

// Two controls (object names; "*" stands for any control) that the layout places over one
// another on purpose, with the reason nothing is lost.
struct Exception {
  QString first;
  QString second;
  QString why;
};

struct Result {
  QStringList cutTexts;
  QStringList overlaps;
  QStringList offScreen;
  bool ok() const { return cutTexts.isEmpty() && overlaps.isEmpty() && offScreen.isEmpty(); }
  QString Describe() const;
};

// How the check names a control: its object name, else its class and text.
QString NameOf(const QWidget* w);

Result Check(QWidget* window, const QRect& availableScreen, const QVector<Exception>& exceptions = {});

}  // namespace fitcheck
