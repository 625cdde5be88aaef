// The fit check finds what a user would see as a fault: a cut text, a control under
// another, a window past the screen; and passes a window that has none of them.

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include "FitCheck.h"

namespace {

const QRect kScreen(0, 0, 1280, 1024);

struct Window {
  QWidget w;
  Window() {
    w.setGeometry(100, 100, 400, 300);
    label = new QLabel(QStringLiteral("Name:"), &w);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(10, 10, 120, 20);
    ok = new QPushButton(QStringLiteral("&Continue"), &w);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setGeometry(300, 260, 90, 24);
    box = new QCheckBox(QStringLiteral("Remember me"), &w);
    box->setObjectName(QStringLiteral("box"));
    box->setGeometry(10, 40, 200, 22);
    inner = new QWidget(&w);
    inner->setGeometry(10, 100, 200, 60);
    note = new QLabel(QStringLiteral("A note that wraps over two lines in its box."), inner);
    note->setObjectName(QStringLiteral("note"));
    note->setWordWrap(true);
    note->setGeometry(0, 0, 200, 60);
  }
  QLabel* label;
  QPushButton* ok;
  QCheckBox* box;
  QWidget* inner;
  QLabel* note;
};

TEST(FitCheck, AWindowThatFitsPasses) {
  Window win;
  const fitcheck::Result r = fitcheck::Check(&win.w, kScreen);
  EXPECT_TRUE(r.ok()) << r.Describe().toStdString();
}

TEST(FitCheck, FindsEveryKindOfFault) {
  const struct Case {
    const char* name;
    std::function<void(Window&)> spoil;
    int cut, overlaps, offScreen;
  } cases[] = {
      {"label too narrow", [](Window& k) { k.label->resize(20, 20); }, 1, 0, 0},
      {"wrapped label too low", [](Window& k) { k.note->resize(200, 12); }, 1, 0, 0},
      {"label past its container",
       [](Window& k) {
         k.inner->resize(60, 60);
       },
       1, 0, 0},
      {"check box caption cut", [](Window& k) { k.box->resize(60, 22); }, 1, 0, 0},
      {"button caption cut", [](Window& k) { k.ok->resize(30, 24); }, 1, 0, 0},
      {"button over check box", [](Window& k) { k.ok->move(20, 45); }, 0, 1, 0},
      {"window below the screen", [](Window& k) { k.w.move(100, 900); }, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window win;
    c.spoil(win);
    const fitcheck::Result r = fitcheck::Check(&win.w, kScreen);
    EXPECT_EQ(r.cutTexts.size(), c.cut) << r.Describe().toStdString();
    EXPECT_EQ(r.overlaps.size(), c.overlaps) << r.Describe().toStdString();
    EXPECT_EQ(r.offScreen.size(), c.offScreen) << r.Describe().toStdString();
  }
}

TEST(FitCheck, NamedExceptionsAndHiddenControlsAreLeftOut) {
  Window win;
  win.ok->move(20, 45);
  EXPECT_TRUE(fitcheck::Check(&win.w, kScreen, {{QStringLiteral("box"), QStringLiteral("ok"), QStringLiteral("why")}})
                  .ok());
  win.ok->hide();
  win.label->resize(20, 20);
  win.label->hide();
  EXPECT_TRUE(fitcheck::Check(&win.w, kScreen).ok());
  // A control parked outside the window is not on show at all.
  win.label->show();
  win.label->move(-5000, 10);
  EXPECT_TRUE(fitcheck::Check(&win.w, kScreen).ok());
}

}  // namespace
