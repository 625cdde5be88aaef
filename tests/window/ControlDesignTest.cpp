// Design texts that need more room than their design width in this system's fonts: the
// control widens up to the room it has, and only then does its font give, never below 9 px.

#include <QLabel>
#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

#include "window/ControlDesign.h"

namespace {

TEST(ControlDesign, ACaptionWidensIntoItsRoomFirstAndItsFontGivesNoFurtherThanNinePixels) {
  QWidget parent;
  const struct {
    const char* what;
    int room;
    bool atDesignSize;
  } rows[] = {{"room enough", 120, true}, {"too little room", 30, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    QRadioButton b(QStringLiteral("Not &Sure"), &parent);
    b.setGeometry(97, 2, 67, 20);
    design::SetFont(&b, 12, false);
    design::FitCaption(&b, r.room);
    if (r.atDesignSize) {
      EXPECT_EQ(b.font().pixelSize(), 12);
      EXPECT_GE(b.width(), b.sizeHint().width());
      EXPECT_LE(b.width(), r.room);
    } else {
      // It keeps its design width, and its font stops at the least size.
      EXPECT_EQ(b.width(), 67);
      EXPECT_EQ(b.font().pixelSize(), 9);
    }
  }
  // A label's text that cannot fit its width at any readable size keeps 9 px.
  QLabel l(QStringLiteral("A caption far too long for the place its design gives it"), &parent);
  l.setGeometry(0, 0, 60, 20);
  design::SetFont(&l, 12, false);
  design::FitFontToWidth(&l, l.text());
  EXPECT_EQ(l.font().pixelSize(), 9);
}

}  // namespace
