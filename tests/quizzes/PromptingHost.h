#pragma once
// A scripted host whose chosen prompt lets something happen while it is open, as the
// event loop of a real prompt would (timer ticks, a close from code), and then answers.

#include <functional>

#include "platform/ScriptedHost.h"

class PromptingHost : public platform::ScriptedHost {
 public:
  // The prompt, by the start of its text, during which whileOpen runs (once).
  QString promptText;
  std::function<void()> whileOpen;
  platform::Answer answer = platform::Answer::Cancel;
  // Score messages already shown when whileOpen had run, still inside the prompt.
  int scoresWhileOpen = -1;
  bool ranWhileOpen = false;

  static bool IsScore(const Message& m) { return m.text.startsWith(QStringLiteral("You correctly answered ")); }
  int Scores() const {
    int n = 0;
    for (const Message& m : messages) n += IsScore(m) ? 1 : 0;
    return n;
  }

  void MsgBox(const QString& text) override {
    ScriptedHost::MsgBox(text);
    during(text);
  }
  platform::Answer MsgBox(const QString& text, platform::Icon icon, platform::Buttons buttons,
                          const QString& caption) override {
    const platform::Answer scripted = ScriptedHost::MsgBox(text, icon, buttons, caption);
    return during(text) ? answer : scripted;
  }

 private:
  bool during(const QString& text) {
    if (ranWhileOpen || promptText.isEmpty() || !text.startsWith(promptText) || !whileOpen) return false;
    ranWhileOpen = true;
    whileOpen();
    scoresWhileOpen = Scores();
    return true;
  }
};

// Puts a PromptingHost in place of the fixture's host for its scope.
class ScopedPromptingHost {
 public:
  ScopedPromptingHost() : previous_(platform::installedHost()) { platform::setHost(&host); }
  ~ScopedPromptingHost() { platform::setHost(previous_); }
  ScopedPromptingHost(const ScopedPromptingHost&) = delete;
  ScopedPromptingHost& operator=(const ScopedPromptingHost&) = delete;
  PromptingHost host;

 private:
  platform::Host* previous_;
};
