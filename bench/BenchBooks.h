#pragma once
// The bench books (made by makebook at build time) and a reader window opened on one of
// them: shown offscreen, with a scripted host so that nothing waits for a person.

#include <QObject>
#include <QString>

#include <memory>

#include "platform/ScriptedHost.h"

class Pages;
class PageDisplay;

namespace bench {

// The program folder of a bench book ("loose", "packed", "sample").
QString BookFolder(const QString& name);
// A run of n iterations, or of one when the suite runs every benchmark once.
int Iterations(int n);
// Binds the cipher module beside the bench; false when it is missing.
bool BindCipher();

class OpenBook : public QObject {
 public:
  explicit OpenBook(const QString& name);
  ~OpenBook() override;

  bool ok() const { return error_.isEmpty(); }
  const QString& error() const { return error_; }
  Pages& pages() { return *pages_; }
  PageDisplay& display();

  // Runs the turn, then the event loop until the page canvas has painted.
  template <typename F>
  void Turn(F turn) {
    painted_ = false;
    turn();
    WaitPainted();
  }
  // The event loop runs for that long, as while a student reads the page.
  void Read(int ms);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void WaitPainted();

  platform::ScopedHost host_;
  std::unique_ptr<Pages> pages_;
  bool painted_ = false;
  QString error_;
};

}  // namespace bench
