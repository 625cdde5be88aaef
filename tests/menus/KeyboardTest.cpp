// The keyboard table and its polling: keypad Enter walks the answer fields, Control+Space
// toggles speech, and everything that holds the keys back.

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include "app/App.h"
#include "menus/KeyboardPolling.h"
#include "menus/MenuHandlers.h"
#include "platform/ScriptedHost.h"
#include "window/Controls.h"
#include "window/Pages.h"
#include "window/Timer.h"

namespace {

using keyboard::KeyTable;

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    AppObject().settings = Settings();
    keyboard::setKeyStates(&keys);
    pages = std::make_unique<Pages>();
    pages->resize(1000, 800);
    pages->show();
    keyboard::BuildKeyTable();
    settings().PollKeysFlag = true;
    // Speech toggles the speaking flag (the test media speak nothing).
    settings().Text2Speech = true;
    // The page view with four answer fields on the page, the speech button in the strip.
    pages->ppMenu->setCurrentIndex(1);
    for (int i = 0; i < 4; ++i) {
      pages->txtAnswer[i]->move(50, 200 + 30 * i);
      ShowWithParents(pages->txtAnswer[i]);
    }
    ShowWithParents(pages->btnSpeak);
    QApplication::setActiveWindow(pages.get());
  }
  void TearDown() override {
    pages.reset();
    keyboard::setKeyStates(nullptr);
  }
  void ShowWithParents(QWidget* w) {
    for (QWidget* x = w; x && x != pages.get(); x = x->parentWidget()) x->setVisible(true);
  }
  // One poll with the given keys down.
  void Poll(std::initializer_list<int> down) {
    keys.down = QSet<int>(down);
    pages->menus().PollTimer_Action();
  }
  void Focus(EditFieldTag* field, int code) {
    field->setFocus();
    settings().FocusedFieldCode = code;
  }
  keyboard::ScriptedKeyStates keys;
  platform::ScopedHost host;
  std::unique_ptr<Pages> pages;
};

TEST_F(Keyboard, TheTableHasItsSlotsNamesAndCodes) {
  const struct {
    int slot;
    const char* name;
    int code;
  } cases[] = {{0, "0", 29},      {10, "A", 0},     {35, "Z", 6},        {36, "`", 50},       {43, "RETURN", 36},
               {40, "TAB", 48},   {50, "SPACE", 49}, {67, "ENTER", 76},  {92, "F15", 113},    {101, "F14", 107},
               {102, "PAD_CLEAR", 71}, {46, "\\", 42}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    ASSERT_TRUE(KeyTable()[c.slot]);
    EXPECT_EQ(KeyTable()[c.slot]->Name, QString::fromLatin1(c.name));
    EXPECT_EQ(KeyTable()[c.slot]->Code, c.code);
  }
  // A layout without a key for "q" leaves its slot empty, and the rest still works.
  keys.names = {{0, QStringLiteral("A")}, {49, QStringLiteral("Space")}};
  keyboard::BuildKeyTable();
  EXPECT_FALSE(KeyTable()[26]);
  ASSERT_TRUE(KeyTable()[10]);
  EXPECT_EQ(KeyTable()[10]->Code, 0);
  Poll({0});
  Poll({});
}

TEST_F(Keyboard, KeypadEnterMovesToTheNextVisibleFieldOnRelease) {
  Focus(pages->txtAnswer[0], 20);
  Poll({keyboard::kEnterCode});
  EXPECT_TRUE(pages->txtAnswer[0]->hasFocus());
  Poll({});
  EXPECT_TRUE(pages->txtAnswer[1]->hasFocus());
  EXPECT_TRUE(pages->PollTimer->Enabled());

  // A hidden next field keeps the focus where it is; Return never moves it.
  pages->txtAnswer[3]->setVisible(false);
  Focus(pages->txtAnswer[2], 22);
  Poll({keyboard::kEnterCode});
  Poll({});
  EXPECT_TRUE(pages->txtAnswer[2]->hasFocus());
  Focus(pages->txtAnswer[1], 21);
  Poll({keyboard::kReturnCode});
  Poll({});
  EXPECT_TRUE(pages->txtAnswer[1]->hasFocus());

  // The last field of a set (code 39 would name a 21st field) does nothing.
  settings().FocusedFieldCode = 39;
  Poll({keyboard::kEnterCode});
  Poll({});
  EXPECT_TRUE(pages->txtAnswer[1]->hasFocus());
}

TEST_F(Keyboard, ControlSpaceTogglesSpeechOnlyWhenNothingHoldsItBack) {
  pages->btnSpeak->setVisible(true);
  auto press = [&] {
    Poll({keyboard::kSpaceCode});
    Poll({});
  };
  struct Case {
    const char* name;
    std::function<void()> state;
    int speaks;
  };
  const Case cases[] = {
      {"control held", [&] { host.host.setKeyDown(platform::Key::Control); }, 1},
      {"control not held", [&] { host.host.setKeyDown(platform::Key::Control, false); }, 0},
      {"typing into an answer field", [&] { settings().FocusedFieldCode = 21; }, 0},
      {"typing into the page field", [&] { settings().FocusedFieldCode = 99; }, 0},
      {"activity player open", [&] { settings().FlashRolvyOpen = true; }, 0},
      {"speech button hidden", [&] { pages->btnSpeak->setVisible(false); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings().FocusedFieldCode = 0;
    settings().FlashRolvyOpen = false;
    pages->btnSpeak->setVisible(true);
    host.host.setKeyDown(platform::Key::Control);
    c.state();
    settings().IsSpeaking = false;
    press();
    EXPECT_EQ(settings().IsSpeaking ? 1 : 0, c.speaks);
  }
}

TEST_F(Keyboard, AuthoringModeAndPageLoadsHoldThePollingBack) {
  Focus(pages->txtAnswer[0], 20);
  Poll({keyboard::kEnterCode});
  // Released while authoring: acts at the first poll after it.
  settings().KeyPollingOff = true;
  Poll({});
  EXPECT_TRUE(pages->txtAnswer[0]->hasFocus());
  settings().KeyPollingOff = false;
  Poll({});
  EXPECT_TRUE(pages->txtAnswer[1]->hasFocus());

  // While a page loads nothing is read.
  settings().PollKeysFlag = false;
  Poll({keyboard::kEnterCode});
  settings().PollKeysFlag = true;
  Poll({});
  EXPECT_TRUE(pages->txtAnswer[1]->hasFocus());
}

TEST_F(Keyboard, ChangesOfOnePollAreHandledInSlotOrder) {
  pages->btnSpeak->setVisible(true);
  host.host.setKeyDown(platform::Key::Control);
  settings().FocusedFieldCode = 0;
  Poll({keyboard::kSpaceCode, keyboard::kEnterCode});
  Poll({});
  // Space (slot 50) spoke first, while no field was being typed into.
  EXPECT_TRUE(settings().IsSpeaking);
}

TEST(KeyStateFilter, KeepsTheStateOfTheProgramsOwnKeyEvents) {
  keyboard::KeyStateFilter filter;
  QWidget w;
  qApp->installEventFilter(&filter);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
  QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &enter);
  QCoreApplication::sendEvent(&w, &ret);
  EXPECT_TRUE(filter.IsDown(keyboard::kEnterCode));
  EXPECT_TRUE(filter.IsDown(keyboard::kReturnCode));
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Enter, Qt::KeypadModifier);
  QCoreApplication::sendEvent(&w, &release);
  EXPECT_FALSE(filter.IsDown(keyboard::kEnterCode));
  EXPECT_EQ(filter.KeyName(0), QStringLiteral("A"));
  EXPECT_EQ(filter.KeyName(36), QStringLiteral("Return"));
  qApp->removeEventFilter(&filter);
}

}  // namespace
