#pragma once
// The reader window's two keyboard shortcuts, read by polling a table of keys every
// 100 ms: the keypad Enter key moves the focus to the next answer field of the set being
// typed into, and Control+Space starts or stops the speaking of the page. Each key acts
// when it is released.
//
// The table's codes are the virtual key codes of the keyboards the books were made on.
// Qt cannot read a key's physical state, so an application event filter keeps the state
// of the keys this program's windows receive (nothing typed into another program is
// seen) and answers by those codes.

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <array>
#include <memory>

class Pages;

namespace keyboard {

class Key {
 public:
  Key(const QString& name, int code) : Name(name), Code(code) {}
  QString Name;
  int Code = 0;
  bool Down = false;
  bool LastState = false;
};

constexpr int kSlots = 103;
using Table = std::array<std::unique_ptr<Key>, kSlots>;
// Empty until BuildKeyTable fills it.
Table& KeyTable();
bool KeyTableBuilt();

// Where the key states come from.
class KeyStates {
 public:
  virtual ~KeyStates() = default;
  virtual bool IsDown(int code) = 0;
  // The name of the key with that code under the current layout ("" for none).
  virtual QString KeyName(int code) = 0;
};
KeyStates& keyStates();
// Installs other key states (tests); null puts back the event filter's.
void setKeyStates(KeyStates* states);

// The key states of the program's own key events.
class KeyStateFilter : public QObject, public KeyStates {
 public:
  KeyStateFilter();
  bool IsDown(int code) override { return down_.contains(code); }
  QString KeyName(int code) override;
  // The code of a Qt key, the keypad told apart; -1 for a key the table has no code for.
  static int CodeOf(int qtKey, bool keypad);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSet<int> down_;
};

// For tests: keys held down by code, and the layout's names.
class ScriptedKeyStates : public KeyStates {
 public:
  QSet<int> down;
  QHash<int, QString> names;  // when empty, the filter's own names
  bool IsDown(int code) override { return down.contains(code); }
  QString KeyName(int code) override;
};

void BuildKeyTable();
std::unique_ptr<Key> FindKeyByName(const QString& name, const QString& match);
void PollKeys(Pages& pages);
void KeyChanged(Pages& pages, Key& key);

// Codes of the named keys the actions use.
constexpr int kEnterCode = 76;
constexpr int kSpaceCode = 49;
constexpr int kReturnCode = 36;

}  // namespace keyboard
