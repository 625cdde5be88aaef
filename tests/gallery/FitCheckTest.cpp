// The fit check finds what a user would see as a fault: a cut text, a control under
// another, a window past the screen; and passes a window that has none of them.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

#include "FitCheck.h"
#include "window/Controls.h"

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
    field = new QLineEdit(&w);
    field->setObjectName(QStringLiteral("field"));
    field->setGeometry(10, 200, 150, 24);
    list = new QListWidget(&w);
    list->setObjectName(QStringLiteral("list"));
    list->setGeometry(240, 40, 150, 100);
    group = new QGroupBox(QStringLiteral("Sizing"), &w);
    group->setObjectName(QStringLiteral("group"));
    group->setGeometry(240, 150, 150, 80);
    option = new QCheckBox(QStringLiteral("Fit"), group);
    option->setObjectName(QStringLiteral("option"));
    option->setGeometry(10, 25, 100, 22);
  }
  QLabel* label;
  QPushButton* ok;
  QCheckBox* box;
  QWidget* inner;
  QLabel* note;
  QLineEdit* field;
  QListWidget* list;
  QGroupBox* group;
  QCheckBox* option;
};

// A page canvas with a hotspot on it, the page frame around it and a button below it.
struct PageWindow {
  QWidget w;
  PageWindow() {
    w.setGeometry(100, 100, 400, 400);
    page = new Canvas(&w);
    page->setObjectName(QStringLiteral("Page"));
    page->setGeometry(20, 20, 300, 300);
    hotspot = new StaticTextTag(page);
    hotspot->setObjectName(QStringLiteral("HotSpot"));
    hotspot->SetTransparent(true);
    hotspot->setGeometry(10, 10, 80, 30);
    border = new Rectangle(&w);
    border->setObjectName(QStringLiteral("recBorder"));
    border->SetBorder(1);
    border->setGeometry(19, 19, 302, 302);
    button = new QPushButton(QStringLiteral("Next"), &w);
    button->setObjectName(QStringLiteral("button"));
    button->setGeometry(20, 340, 80, 24);
  }
  fitcheck::Options options() const {
    return {{{QStringLiteral("recBorder"), QStringLiteral("Page"), QStringLiteral("the frame around the page")}}, {}};
  }
  Canvas* page;
  StaticTextTag* hotspot;
  Rectangle* border;
  QPushButton* button;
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
    int cut, overlaps, outside, offScreen;
  } cases[] = {
      {"label too narrow", [](Window& k) { k.label->resize(20, 20); }, 1, 0, 0, 0},
      {"wrapped label too low", [](Window& k) { k.note->resize(200, 12); }, 1, 0, 0, 0},
      {"label past its container", [](Window& k) { k.inner->resize(60, 60); }, 1, 0, 1, 0},
      {"check box caption cut", [](Window& k) { k.box->resize(60, 22); }, 1, 0, 0, 0},
      {"button caption cut", [](Window& k) { k.ok->resize(30, 24); }, 1, 0, 0, 0},
      {"button over check box", [](Window& k) { k.ok->move(20, 45); }, 0, 1, 0, 0},
      {"window below the screen", [](Window& k) { k.w.move(100, 900); }, 0, 0, 0, 1},
      // A control out of sight is lost to the user as much as a cut one.
      {"label wholly past the right edge", [](Window& k) { k.label->move(450, 10); }, 0, 0, 1, 0},
      {"button wholly below the window", [](Window& k) { k.ok->move(300, 320); }, 0, 0, 1, 0},
      {"text field half below the bottom", [](Window& k) { k.field->move(10, 288); }, 0, 0, 1, 0},
      {"list half past the right edge", [](Window& k) { k.list->move(325, 40); }, 0, 0, 1, 0},
      {"check box half outside its group", [](Window& k) { k.option->move(100, 25); }, 0, 0, 1, 0},
      {"group box over the list", [](Window& k) { k.group->move(240, 120); }, 0, 1, 0, 0},
      {"label shrunk below 9 px",
       [](Window& k) {
         QFont f = k.label->font();
         f.setPixelSize(7);
         k.label->setFont(f);
       },
       1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window win;
    c.spoil(win);
    const fitcheck::Result r = fitcheck::Check(&win.w, kScreen);
    EXPECT_EQ(r.cutTexts.size(), c.cut) << r.Describe().toStdString();
    EXPECT_EQ(r.overlaps.size(), c.overlaps) << r.Describe().toStdString();
    EXPECT_EQ(r.outside.size(), c.outside) << r.Describe().toStdString();
    EXPECT_EQ(r.offScreen.size(), c.offScreen) << r.Describe().toStdString();
  }
}

// The page frame may lie around the page canvas, and nothing else: a control on its line,
// or under a hotspot, is reported.
TEST(FitCheck, ThePageFrameIsExceptedWithThePageCanvasOnly) {
  const struct Case {
    const char* name;
    std::function<void(PageWindow&)> spoil;
    int overlaps;
  } cases[] = {
      {"the page in its frame", [](PageWindow&) {}, 0},
      {"a button on the frame's line", [](PageWindow& k) { k.button->move(200, 310); }, 2},  // the frame and the page
      {"a button just below the frame", [](PageWindow& k) { k.button->move(200, 322); }, 0},
      {"a button under a hotspot", [](PageWindow& k) { k.button->setParent(k.page); k.button->move(40, 20); k.button->show(); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageWindow win;
    c.spoil(win);
    const fitcheck::Result r = fitcheck::Check(&win.w, kScreen, win.options());
    EXPECT_EQ(r.overlaps.size(), c.overlaps) << r.Describe().toStdString();
  }
  // A canvas that scrolls may reach past its container: what it holds is checked against it.
  PageWindow tall;
  tall.page->resize(300, 600);
  tall.border->hide();
  tall.button->hide();
  EXPECT_EQ(fitcheck::Check(&tall.w, kScreen, tall.options()).outside.size(), 1);
  fitcheck::Options scrolled = tall.options();
  scrolled.overhanging << QStringLiteral("Page");
  EXPECT_TRUE(fitcheck::Check(&tall.w, kScreen, scrolled).ok()) << fitcheck::Check(&tall.w, kScreen, scrolled).Describe().toStdString();
}

TEST(FitCheck, NamedExceptionsAndHiddenControlsAreLeftOut) {
  Window win;
  win.ok->move(20, 45);
  EXPECT_TRUE(
      fitcheck::Check(&win.w, kScreen, {{{QStringLiteral("box"), QStringLiteral("ok"), QStringLiteral("why")}}, {}})
          .ok());
  win.ok->hide();
  win.label->resize(20, 20);
  win.label->hide();
  EXPECT_TRUE(fitcheck::Check(&win.w, kScreen).ok());
  // The program parks a control out of sight at its rest place, wholly above or left of the
  // window.
  win.field->move(10, -8000);
  win.list->move(-150, 40);
  EXPECT_TRUE(fitcheck::Check(&win.w, kScreen).ok()) << fitcheck::Check(&win.w, kScreen).Describe().toStdString();
}

TEST(FitCheck, AnInPageBoxBelowTheFootPassesOnlyWhollyBelowAndByName) {
  PageWindow win;
  auto* box = new QWidget(&win.w);
  box->setObjectName(QStringLiteral("mp"));
  box->setAutoFillBackground(true);
  fitcheck::Options options = win.options();
  options.belowTheFoot << QStringLiteral("mp");
  box->setGeometry(20, 450, 100, 60);
  box->show();
  EXPECT_FALSE(fitcheck::Check(&win.w, kScreen, win.options()).ok());
  EXPECT_TRUE(fitcheck::Check(&win.w, kScreen, options).ok()) << fitcheck::Check(&win.w, kScreen, options).Describe().toStdString();
  // Partly inside the window is still reported, and so is a box past the right edge.
  box->move(20, 370);
  EXPECT_FALSE(fitcheck::Check(&win.w, kScreen, options).ok());
  box->move(450, 100);
  EXPECT_FALSE(fitcheck::Check(&win.w, kScreen, options).ok());
}

}  // namespace
