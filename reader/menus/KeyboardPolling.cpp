/*
 * Turns Qt's key events into a table of keys that is polled, and acts when a key is let go. An
 * event filter on the application keeps the codes that are down; PollKeys compares them with each
 * key's last state and hands changes to KeyChanged, which moves the focus between answer fields or
 * starts speech. BuildKeyTable has to run first, as polling skips empty slots. Another KeyStates
 * object can take the filter's place through setKeyStates, for the key names as well as the
 * states.
 */
#include "KeyboardPolling.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>

#include "app/App.h"
#include "platform/Host.h"
#include "media/MediaWindows.h"
#include "window/Controls.h"
#include "window/Pages.h"
#include "window/Timer.h"

namespace keyboard {

namespace {

struct Named {
  const char* name;
  int code;
};

// The 55 named keys, by slot (slots 36 to 49 and 0 to 35 are the character keys).
struct Slot {
  // The index in the key table; the rows below fill 36 to 102.
  int slot;
  const char* name;
  const char* match;  // character keys: what the layout's key name begins with
  // It is -1 where match is set, since the code is then looked up by name.
  int code;           // named keys: the fixed code
};

// A null match marks a fixed code, so each row needs one or the other. RETURN is looked up by
// name, while ENTER, the keypad's key, has the fixed code 76.
const Slot kSlotsTable[] = {
    {36, "`", "`", -1},          {37, "-", "-", -1},         {38, "=", "=", -1},
    {39, "BACKSPACE", nullptr, 51}, {40, "TAB", nullptr, 48}, {41, "[", "[", -1},
    {42, "]", "]", -1},          {43, "RETURN", "Return", -1}, {44, ";", ";", -1},
    {45, "'", "'", -1},          {46, "\\", "\\", -1},       {47, ",", ",", -1},
    {48, ".", ".", -1},          {49, "/", "/", -1},         {50, "SPACE", nullptr, 49},
    {51, "PAD_0", nullptr, 82},  {52, "PAD_1", nullptr, 83}, {53, "PAD_2", nullptr, 84},
    {54, "PAD_3", nullptr, 85},  {55, "PAD_4", nullptr, 86}, {56, "PAD_5", nullptr, 87},
    {57, "PAD_6", nullptr, 88},  {58, "PAD_7", nullptr, 89}, {59, "PAD_8", nullptr, 91},
    {60, "PAD_9", nullptr, 92},  {61, "PAD_SLASH", nullptr, 75}, {62, "PAD_ASTERISK", nullptr, 67},
    {63, "PAD_MINUS", nullptr, 78}, {64, "PAD_EQUALS", nullptr, 81}, {65, "PAD_PLUS", nullptr, 69},
    {66, "PAD_PERIOD", nullptr, 65}, {67, "ENTER", nullptr, 76}, {68, "HELP", nullptr, 114},
    {69, "DELETE", nullptr, 117}, {70, "HOME", nullptr, 115}, {71, "END", nullptr, 119},
    {72, "PAGEUP", nullptr, 116}, {73, "PAGEDOWN", nullptr, 121}, {74, "LEFT", nullptr, 123},
    {75, "RIGHT", nullptr, 124}, {76, "UP", nullptr, 126},   {77, "DOWN", nullptr, 125},
    {78, "ESCAPE", nullptr, 53}, {79, "F1", nullptr, 122},   {80, "F2", nullptr, 120},
    {81, "F3", nullptr, 99},     {82, "F4", nullptr, 118},   {83, "F5", nullptr, 96},
    {84, "F6", nullptr, 97},     {85, "F7", nullptr, 98},    {86, "F8", nullptr, 100},
    {87, "F9", nullptr, 101},    {88, "F10", nullptr, 109},  {89, "F11", nullptr, 103},
    {90, "F12", nullptr, 111},   {91, "F13", nullptr, 105},  {92, "F15", nullptr, 113},
    {93, "LSHIFT", nullptr, 56}, {94, "RSHIFT", nullptr, 60}, {95, "LCONTROL", nullptr, 59},
    {96, "RCONTROL", nullptr, 62}, {97, "LOPTION", nullptr, 58}, {98, "ROPTION", nullptr, 61},
    {99, "COMMAND", nullptr, 55}, {100, "CAPSLOCK", nullptr, 57}, {101, "F14", nullptr, 107},
    {102, "PAD_CLEAR", nullptr, 71},
};

// Qt's key for each code, the keypad told apart (the character positions as the common
// layout places them; the Qt key a character position gives follows the layout in use).
struct CodeKey {
  int code;
  int qtKey;
  bool keypad;
};
// Codes are unique here but Qt keys are not: Key_0 stands at 29 and, for the keypad, at 82. A
// lookup by Qt key therefore needs the keypad flag too.
const CodeKey kCodeKeys[] = {
    {0, Qt::Key_A, false},   {1, Qt::Key_S, false},   {2, Qt::Key_D, false},   {3, Qt::Key_F, false},
    {4, Qt::Key_H, false},   {5, Qt::Key_G, false},   {6, Qt::Key_Z, false},   {7, Qt::Key_X, false},
    {8, Qt::Key_C, false},   {9, Qt::Key_V, false},   {11, Qt::Key_B, false},  {12, Qt::Key_Q, false},
    {13, Qt::Key_W, false},  {14, Qt::Key_E, false},  {15, Qt::Key_R, false},  {16, Qt::Key_Y, false},
    {17, Qt::Key_T, false},  {18, Qt::Key_1, false},  {19, Qt::Key_2, false},  {20, Qt::Key_3, false},
    {21, Qt::Key_4, false},  {22, Qt::Key_6, false},  {23, Qt::Key_5, false},  {24, Qt::Key_Equal, false},
    {25, Qt::Key_9, false},  {26, Qt::Key_7, false},  {27, Qt::Key_Minus, false}, {28, Qt::Key_8, false},
    {29, Qt::Key_0, false},  {30, Qt::Key_BracketRight, false}, {31, Qt::Key_O, false}, {32, Qt::Key_U, false},
    {33, Qt::Key_BracketLeft, false}, {34, Qt::Key_I, false}, {35, Qt::Key_P, false}, {36, Qt::Key_Return, false},
    {37, Qt::Key_L, false},  {38, Qt::Key_J, false},  {39, Qt::Key_Apostrophe, false}, {40, Qt::Key_K, false},
    {41, Qt::Key_Semicolon, false}, {42, Qt::Key_Backslash, false}, {43, Qt::Key_Comma, false},
    {44, Qt::Key_Slash, false}, {45, Qt::Key_N, false}, {46, Qt::Key_M, false}, {47, Qt::Key_Period, false},
    {48, Qt::Key_Tab, false}, {49, Qt::Key_Space, false}, {50, Qt::Key_QuoteLeft, false},
    {51, Qt::Key_Backspace, false}, {53, Qt::Key_Escape, false}, {55, Qt::Key_Meta, false},
    {56, Qt::Key_Shift, false}, {57, Qt::Key_CapsLock, false}, {58, Qt::Key_Alt, false},
    {59, Qt::Key_Control, false}, {65, Qt::Key_Period, true}, {67, Qt::Key_Asterisk, true},
    {69, Qt::Key_Plus, true}, {71, Qt::Key_Clear, true}, {75, Qt::Key_Slash, true}, {76, Qt::Key_Enter, true},
    {78, Qt::Key_Minus, true}, {81, Qt::Key_Equal, true}, {82, Qt::Key_0, true}, {83, Qt::Key_1, true},
    {84, Qt::Key_2, true},   {85, Qt::Key_3, true},   {86, Qt::Key_4, true},   {87, Qt::Key_5, true},
    {88, Qt::Key_6, true},   {89, Qt::Key_7, true},   {91, Qt::Key_8, true},   {92, Qt::Key_9, true},
    {96, Qt::Key_F5, false}, {97, Qt::Key_F6, false}, {98, Qt::Key_F7, false}, {99, Qt::Key_F3, false},
    {100, Qt::Key_F8, false}, {101, Qt::Key_F9, false}, {103, Qt::Key_F11, false}, {105, Qt::Key_F13, false},
    {107, Qt::Key_F14, false}, {109, Qt::Key_F10, false}, {111, Qt::Key_F12, false}, {113, Qt::Key_F15, false},
    {114, Qt::Key_Help, false}, {115, Qt::Key_Home, false}, {116, Qt::Key_PageUp, false},
    {117, Qt::Key_Delete, false}, {118, Qt::Key_F4, false}, {119, Qt::Key_End, false}, {120, Qt::Key_F2, false},
    {121, Qt::Key_PageDown, false}, {122, Qt::Key_F1, false}, {123, Qt::Key_Left, false},
    {124, Qt::Key_Right, false}, {125, Qt::Key_Down, false}, {126, Qt::Key_Up, false},
};

const QHash<int, int>& qtKeyOfCode() {
  static const QHash<int, int> map = [] {
    QHash<int, int> m;
    // The keypad flag is dropped, so 29 and 82 both give Key_0 and with it the same name.
    for (const CodeKey& k : kCodeKeys) m.insert(k.code, k.qtKey);
    return m;
  }();
  return map;
}

const QHash<qint64, int>& codeOfQtKey() {
  static const QHash<qint64, int> map = [] {
    QHash<qint64, int> m;
    // The flag goes into bit 32, above the bits of Qt's key: Key_0 is 48 for the main key and 48 +
    // 4294967296 for the keypad.
    for (const CodeKey& k : kCodeKeys) m.insert(qint64(k.qtKey) | (qint64(k.keypad) << 32), k.code);
    return m;
  }();
  return map;
}

Table g_table;
bool g_built = false;
// Null means that the event filter answers.
KeyStates* g_states = nullptr;

}  // namespace

Table& KeyTable() { return g_table; }
bool KeyTableBuilt() { return g_built; }

KeyStates& keyStates() {
  if (g_states) return *g_states;
  // Made on the first call that finds no other source, and not deleted, so it lasts for the rest
  // of the run.
  static KeyStateFilter* filter = new KeyStateFilter();
  return *filter;
}

// The object is not owned: it must outlive its use here. Passing null brings the event filter
// back.
void setKeyStates(KeyStates* states) { g_states = states; }

KeyStateFilter::KeyStateFilter() {
  // Events are seen only from here on, and only if the application object already exists, so that
  // has to be made before the first use of the filter.
  if (qApp) qApp->installEventFilter(this);
}

// Looks for the exact pair first: 5 on the keypad gives 87. Left with the keypad flag has no entry
// of its own and falls back to 123. The second call passes false, so the recursion ends there; -1
// means an unknown key.
int KeyStateFilter::CodeOf(int qtKey, bool keypad) {
  const auto it = codeOfQtKey().constFind(qint64(qtKey) | (qint64(keypad) << 32));
  if (it != codeOfQtKey().constEnd()) return *it;
  // Keys the keypad does not change are the same key either way.
  if (keypad) return CodeOf(qtKey, false);
  return -1;
}

QString KeyStateFilter::KeyName(int code) {
  const auto it = qtKeyOfCode().constFind(code);
  // Some codes, such as 10, have no entry; their empty name makes FindKeyByName pass over them.
  if (it == qtKeyOfCode().constEnd()) return QString();
  return QKeySequence(*it).toString(QKeySequence::PortableText);
}

// Only watches: the base class answers false, so the event goes on to its receiver. One key press
// can pass here more than once, as Qt offers it to a widget and then to its parents; working by
// code makes the repeats harmless.
bool KeyStateFilter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* e = static_cast<QKeyEvent*>(event);
      const int code = CodeOf(e->key(), e->modifiers().testFlag(Qt::KeypadModifier));
      if (code >= 0) {
        // A held key can send releases marked as auto-repeat between its presses; they are
        // ignored, or the key would seem to be let go while it is still held.
        if (event->type() == QEvent::KeyPress)
          down_.insert(code);
        else if (!e->isAutoRepeat())
          down_.remove(code);
      }
      break;
    }
    case QEvent::ApplicationDeactivate:
      // Releases made while another program has the keyboard never reach us.
      down_.clear();
      break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

QString ScriptedKeyStates::KeyName(int code) {
  // Once names has an entry, it alone answers, and a code it lacks has an empty name; the built-in
  // names serve only while it is empty.
  if (!names.isEmpty()) return names.value(code);
  const auto it = qtKeyOfCode().constFind(code);
  return it == qtKeyOfCode().constEnd() ? QString() : QKeySequence(*it).toString(QKeySequence::PortableText);
}

// Gives the lowest code whose name begins with match, in either case, or null when there is none.
// The upward order matters: "b" meets B at 11 before Backspace at 51, and "0" meets the main key
// at 29 before the keypad's at 82.
std::unique_ptr<Key> FindKeyByName(const QString& name, const QString& match) {
  KeyStates& states = keyStates();
  for (int i = 0; i <= 127; ++i) {
    const QString keyName = states.KeyName(i).left(match.size());
    // The test for an empty name also keeps an empty match from finding a key.
    if (!keyName.isEmpty() && keyName.compare(match, Qt::CaseInsensitive) == 0)
      return std::make_unique<Key>(name, i);
  }
  return nullptr;
}

// Fills slots 0 to 9 with the digits, 10 to 35 with the letters and the others from kSlotsTable.
// Names come from keyStates(), so a replacement has to be set before this runs. A second run makes
// new keys, and the states remembered in the old ones are lost.
void BuildKeyTable() {
  Table& t = g_table;
  for (int d = 0; d <= 9; ++d) t[d] = FindKeyByName(QString::number(d), QString::number(d));
  for (int l = 0; l < 26; ++l) {
    const QChar c(QLatin1Char(char('A' + l)));
    // C is the letter at 2, so it goes to slot 12, named "C" and looked up as "c".
    t[10 + l] = FindKeyByName(QString(c), QString(c.toLower()));
  }
  for (const Slot& s : kSlotsTable) {
    if (s.match)
      t[s.slot] = FindKeyByName(QString::fromLatin1(s.name), QString::fromLatin1(s.match));
    else
      t[s.slot] = std::make_unique<Key>(QString::fromLatin1(s.name), s.code);
  }
  g_built = true;
}

// Reports a key only when its state differs from that of the last poll, so a key has to be seen
// down at one poll and up at a later one for its release to count.
void PollKeys(Pages& pages) {
  const Settings& s = settings();
  // LastState is left alone while polling is off, so a change made meanwhile is reported by the
  // first poll afterwards.
  if (s.KeyPollingOff || !s.PollKeysFlag) return;
  KeyStates& states = keyStates();
  for (auto& slot : g_table) {
    // A character key that the names did not yield has no Key object.
    if (!slot) continue;
    Key& k = *slot;
    k.Down = states.IsDown(k.Code);
    if (k.Down != k.LastState) KeyChanged(pages, k);
    k.LastState = k.Down;
  }
}

namespace {
// Gives the next answer field of a set the focus, when it exists and shows.
void focusField(const std::array<EditFieldTag*, PageAreaControls::kFieldCount>& fields, int index) {
  // Callers work out the index from a field code without checking it; one past the last field is
  // simply ignored.
  if (index < 0 || index >= int(fields.size())) return;
  EditFieldTag* f = fields[index];
  // Asks whether the field would show if its window did, so a hidden parent in between rules it
  // out as well.
  if (f && f->isVisibleTo(f->window())) f->setFocus(Qt::OtherFocusReason);
}
}  // namespace

void KeyChanged(Pages& pages, Key& key) {
  const Settings& s = settings();
  if (!s.PollKeysFlag || s.FocusedFieldCode == 99 || s.FlashRolvyOpen) return;
  // Presses end here; what follows runs on the release.
  if (key.Down) return;
  const int code = s.FocusedFieldCode;
  if (key.Name == QLatin1String("ENTER")) {
    // No poll can come from the timer while the focus moves. Nothing may return between here and
    // the line that enables it again, or polling would stay off.
    pages.PollTimer->SetEnabled(false);
    // Each range subtracts one less than its first code, which gives the field after the current
    // one: code 23 is field 3 of txtAnswer, and 23 - 19 = 4 is the next. The last range ends at 98
    // because 99 was turned away above.
    if (code >= 20 && code <= 39)
      focusField(pages.txtAnswer, code - 19);
    else if (code >= 40 && code <= 59)
      focusField(pages.txtAnswerB, code - 39);
    else if (code >= 60 && code <= 79)
      focusField(pages.txtAnswerC, code - 59);
    else if (code >= 80 && code <= 98)
      focusField(pages.txtQCM, code - 79);
    pages.PollTimer->SetEnabled(true);
  } else if (key.Name == QLatin1String("SPACE")) {
    // Control is asked for now, at the release of the space bar, so it must still be held. The
    // shortcut works only while the Speak button exists and shows.
    if (platform::host().KeyDown(platform::Key::Control) && code == 0 && pages.btnSpeak &&
        pages.btnSpeak->isVisibleTo(&pages))
      pages.media().SpeakRoutine();
  }
}

}  // namespace keyboard
