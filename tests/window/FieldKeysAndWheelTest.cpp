// Keys in the key-filtered fields (editing keys reach the field, the identifier set never
// does), and wheel events of every resolution turning into whole page steps.

#include <QApplication>
#include <QTest>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/App.h"
#include "tracking/GetInstructorID.h"
#include "tracking/TrackingData.h"
#include "window/Controls.h"
#include "window/Pages.h"

namespace {

class FieldKeysAndWheelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppObject().settings = Settings();
    ShowPage();
  }
  void TearDown() override { pages.reset(); }

  // A fresh reader window showing its page panel, so that keys and wheels reach the page
  // as they would in use.
  void ShowPage() {
    pages.reset();
    pages = std::make_unique<Pages>();
    Pages& p = *pages;
    p.ppMenu->SetValue(1);
    p.ppMenu->setVisible(true);
    p.Page->setVisible(true);
    p.iwToolBar->setVisible(true);
    p.buttonbar->setVisible(true);
    p.show();
    QApplication::processEvents();
  }

  std::unique_ptr<Pages> pages;
};

TEST_F(FieldKeysAndWheelTest, EditingKeysReachEveryFilteredFieldAndIllegalOnesNever) {
  TrackingData identity(nullptr);
  GetInstructorID instructor(nullptr);
  identity.show();
  instructor.show();
  const struct {
    const char* name;
    EditFieldTag* field;
  } fields[] = {
      {"page field", pages->efPage},          {"first name", identity.efFirstname},
      {"last name", identity.efLastname},     {"student ID", identity.efID},
      {"section", identity.efSection},        {"instructor ID", instructor.efInstructorID},
  };
  // Each step: a key, the text typed after it, and the field's text afterwards.
  const struct {
    Qt::Key key;
    const char* typed;
    const char* text;
  } steps[] = {
      {Qt::Key_Home, "3", "312"},     {Qt::Key_End, "4", "3124"},  {Qt::Key_Left, "5", "31254"},
      {Qt::Key_Backspace, "", "3124"}, {Qt::Key_Delete, "", "312"}, {Qt::Key_Right, "", "312"},
      {Qt::Key_Up, "", "312"},         {Qt::Key_Down, "", "312"},   {Qt::Key_PageUp, "", "312"},
      {Qt::Key_PageDown, "", "312"},   {Qt::Key_Home, "", "312"},   {Qt::Key_F5, "", "312"},
  };
  for (const auto& f : fields) {
    SCOPED_TRACE(f.name);
    f.field->window()->activateWindow();
    f.field->setFocus();
    f.field->setText(QStringLiteral("12"));
    f.field->end(false);
    const auto handler = f.field->events.KeyDown;
    QString seen;
    bool swallowed = false;
    f.field->events.KeyDown = [&](const QString& key) {
      seen = key;
      swallowed = handler(key);
      return swallowed;
    };
    for (const auto& s : steps) {
      // QTest::toString hands over a string of its own making.
      const std::unique_ptr<char[]> keyName(QTest::toString(s.key));
      SCOPED_TRACE(keyName.get());
      QTest::keyClick(f.field, s.key);
      EXPECT_FALSE(seen.isEmpty());
      EXPECT_FALSE(swallowed);
      QTest::keyClicks(f.field, QString::fromLatin1(s.typed));
      EXPECT_EQ(f.field->text(), QString::fromLatin1(s.text));
    }
    for (const QChar c : settings().IllegalCharSet) {
      QTest::keyClicks(f.field, QString(c));
      EXPECT_TRUE(swallowed) << QString(c).toStdString();
    }
    EXPECT_EQ(f.field->text(), QStringLiteral("312"));
    f.field->events.KeyDown = handler;
  }
}

TEST_F(FieldKeysAndWheelTest, SmallWheelStepsAddUpToWholePageSteps) {
  settings().ZoomFactor = 2;
  // A series of identical wheel events over the page, and where the page is afterwards.
  const struct {
    const char* name;
    QPoint angle;
    QPoint pixels;
    int count;
    int scrolled;
    bool overCheckButton = false;  // the pointer stands over an answer set's check button
  } cases[] = {
      {"one notch down", {0, -120}, {}, 1, 100},
      {"eight fine steps make a notch", {0, -15}, {}, 8, 100},
      {"seven do not yet", {0, -15}, {}, 7, 0},
      {"a fine wheel upwards", {0, 20}, {}, 12, -200},
      {"touchpad pixels", {0, -24}, {0, -20}, 5, 100},
      {"touchpad pixels, not yet a step", {0, -24}, {0, -20}, 4, 0},
      {"sideways only", {-15, 0}, {}, 16, 0},
      {"one notch over a check button", {0, -120}, {}, 1, 100, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh window, so that no rest of the previous case is left over.
    ShowPage();
    Pages& w = *pages;
    w.InitialResizeDone = true;  // the open event has laid the window out
    w.Page->resize(w.Page->width(), 6000);  // a long zoomed page, under the pointer wherever it scrolls
    w.vScroll->setMaximum(5000);
    w.vScroll->setValue(1000);
    QApplication::processEvents();
    // As the window system delivers them, so that a wheel the page leaves goes on to the
    // window as in use.
    const QPoint at(300, 250);
    if (c.overCheckButton) {
      w.cmdCheck->move(w.cmdCheck->parentWidget()->mapFrom(&w, at) - QPoint(10, 10));
      w.cmdCheck->show();
      w.cmdCheck->raise();
    }
    QWidget* under = w.childAt(at);
    ASSERT_NE(under, nullptr);
    if (c.overCheckButton) ASSERT_EQ(under, w.cmdCheck);
    for (int i = 0; i < c.count; ++i) {
      const QPointF local = under->mapFrom(&w, QPointF(at));
      QWheelEvent wheel(local, w.mapToGlobal(QPointF(at)), c.pixels, c.angle, Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QSpontaneKeyEvent::setSpontaneous(&wheel);
      qApp->notify(under, &wheel);  // sendEvent would make it a synthesized one, which stays put
    }
    EXPECT_EQ(w.vScroll->value(), 1000 + c.scrolled);
  }
}

}  // namespace
