/*
 * Draws windows and prompts to PNG files, checks how each drawn window fits, and writes an HTML
 * index of the results. WhileShown runs an action, catches the windows it opens and hands each to
 * a caller's step or to Shot, while GalleryHost draws a message box whenever the program asks
 * something and returns the scripted answer. Shots, failures and windows not offered collect in
 * three lists that live as long as the process, so WriteIndex has to come last and in the same
 * run. Waiting pumps the event loop, so a window can vanish during any wait; pointers held across
 * one are guarded.
 */
#include "Gallery.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "media/MoviePlayer.h"
#include "media/MediaEngines.h"
#include "platform/Host.h"

namespace gallery {

namespace {

// One saved picture. WriteIndex groups the records by windowClass and links to them by name; an
// empty problems text means that no fault is printed under the picture.
struct Entry {
  QString name;
  QString title;
  QString windowClass;
  bool fromScreen = false;
  QString problems;
};

// A static inside a function is built on first use, so tests can add to it in any order without
// depending on the start-up order of globals.
QList<Entry>& entries() {
  static QList<Entry> list;
  return list;
}

// Pairs of a name and a reason. The name may be a window class or a shot name; WriteIndex puts a
// class it knows in that window's row and gives other names rows of their own.
QList<QPair<QString, QString>>& notDrawn() {
  static QList<QPair<QString, QString>> list;
  return list;
}

// Uses the run-time type and not the meta-object, which would give the nearest base class for a
// widget declared without Q_OBJECT. For example "app::OptionsForm" becomes "OptionsForm"; a name
// with no "::" gives mid(-1), which is the whole string.
QString className(const QWidget* w) {
  int status = 0;
  // The demangler allocates its result with malloc, so it is released with free and not delete; on
  // failure it returns null, which free accepts, and the raw type name is used.
  char* name = abi::__cxa_demangle(typeid(*w).name(), nullptr, nullptr, &status);
  QString out = status == 0 && name ? QString::fromLatin1(name) : QString::fromLatin1(typeid(*w).name());
  std::free(name);
  // The class's own name, without its namespace.
  return out.mid(out.lastIndexOf(QLatin1String("::")) + (out.contains(QLatin1String("::")) ? 2 : 0));
}

// The pairs of controls that the windows' layouts place over one another on purpose.
const QVector<fitcheck::Exception>& KnownExceptions() {
  // Controls are matched by object name, and object names need not be unique: the last entry pairs
  // a name with itself to cover two buttons that share it.
  static const QVector<fitcheck::Exception> list = {
      {QStringLiteral("recBorder"), QStringLiteral("Page"),
       QStringLiteral("the page frame is a one-pixel outline just around the page canvas")},
      {QStringLiteral("iwToolBar"), QStringLiteral("vScroll"),
       QStringLiteral("the toolbar picture, 24 px high from 1 px above the window, reaches two rows into the page "
                      "panel, where the page scroll bar begins: the scroll bar lies over the picture's last two rows "
                      "and hides no control")},
      {QStringLiteral("iwToolBar"), QStringLiteral("Page"),
       QStringLiteral("the same two rows of the toolbar picture over the top of the page panel, where the page "
                      "slides under them as it scrolls")},
      {QStringLiteral("iwToolBar"), QStringLiteral("HotSpot"),
       QStringLiteral("the same two rows of the toolbar picture over a hotspot that scrolls up with its page")},
      // The in-page boxes lie over the page canvas, each at the place its page gives it.
      {QStringLiteral("Page"), QStringLiteral("mp"), QStringLiteral("the in-page video lies on its page")},
      {QStringLiteral("Page"), QStringLiteral("IP_FlashWin"), QStringLiteral("the in-page web box lies on its page")},
      {QStringLiteral("Page"), QStringLiteral("IP_FlashWinM"),
       QStringLiteral("the page's further in-page web boxes lie on it")},
      {QStringLiteral("Page"), QStringLiteral("IP_HTML"), QStringLiteral("the in-page HTML box lies on its page")},
      {QStringLiteral("Page"), QStringLiteral("IP_Flash"), QStringLiteral("the in-page activity lies on its page")},
      {QStringLiteral("Page"), QStringLiteral("IPW_Web"), QStringLiteral("the in-page web view lies on its page")},
      {QStringLiteral("Page"), QStringLiteral("hScroll"),
       QStringLiteral("the horizontal scroll bar lies along the window's foot over the zoomed page, whose "
                      "vertical range reaches past it")},
      {QStringLiteral("rbIPSizing"), QStringLiteral("rbIPSizing"),
       QStringLiteral("the first two in-place sizing options share one pixel column at the end of the first "
                      "option's short caption")},
  };
  return list;
}

// Turns "Main Window" into "main-window.png". Names that differ only in case or punctuation give
// the same file, so shots need names that differ in more than that. WriteIndex calls this again to
// find the picture, so the result must depend on the name alone.
QString fileName(const QString& name) {
  QString out;
  for (const QChar c : name) out += c.isLetterOrNumber() || c == QLatin1Char('-') ? c.toLower() : QLatin1Char('-');
  return out + QStringLiteral(".png");
}

// Each distinct prompt is drawn once, named for its first words.
bool drawnBefore(const QString& text) {
  // The set lasts for the whole process, so a prompt raised by several tests is drawn for the
  // first of them only.
  static QSet<QString> seen;
  if (seen.contains(text)) return true;
  seen.insert(text);
  return false;
}

// With no prefix, "Do you want to save your changes now?" gives "prompt-do-you-want-to-save-your":
// simplified() folds line breaks and runs of spaces, then the first six words are kept.
QString promptName(const QString& prefix, const QString& text) {
  QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  while (words.size() > 6) words.removeLast();
  // Drops punctuation instead of replacing it, so "can't" becomes "cant" and the hyphens mark word
  // breaks or hyphens of the text itself.
  QString slug;
  for (const QChar c : words.join(QLatin1Char('-')).toLower())
    if (c.isLetterOrNumber() || c == QLatin1Char('-')) slug += c;
  return (prefix.isEmpty() ? QStringLiteral("prompt") : prefix) + QStringLiteral("-") + slug;
}

// Uses show() and not exec(), because nobody is there to press a button and exec() would wait for
// one. The caller already holds the scripted answer.
void drawBox(QMessageBox& box, const QString& name) {
  box.setWindowModality(Qt::NonModal);
  box.show();
  // Where the desktop puts a prompt: the middle of the screen.
  Settle(10);
  // The box has its real size only once it has been shown and laid out, so it is centred
  // afterwards. In an area of 1280 x 800 at the origin, center() is (639, 399), and a box of 300 x
  // 120 goes to (489, 339).
  const QRect screen = platform::host().AvailableGeometry();
  box.move(screen.center() - QPoint(box.width() / 2, box.height() / 2));
  Settle(20);
  Shot(name, &box);
  box.hide();
}

}  // namespace

// The directory macro must be a string literal, since it is joined to the pattern at compile time.
// Each screen size gets its own folder, such as "1280x800", which the links on the front page rely
// on.
QString OutputFolder() {
  const QRect screen = Screen();
  return QStringLiteral(VELMORA_GALLERY_DIR "/%1x%2").arg(screen.width()).arg(screen.height());
}

// The body runs before the time is tested, so even Settle(0) handles pending events once. Those
// events can close or delete windows, so callers must check their pointers afterwards.
void Settle(int ms) {
  QElapsedTimer t;
  t.start();
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  } while (t.elapsed() < ms);
}

// Gives the size that names the output folder and the index; the fit check measures against the
// host's available geometry instead, so the two have to agree.
QRect Screen() {
  const QByteArray text = qgetenv("VELMORA_GALLERY_SCREEN");
  const QList<QByteArray> parts = text.split('x');
  // "1024x768" gives that size. An unset variable, "1024" or "0x768" fails this test and falls
  // back to 1280 x 800, because toInt() returns 0 for text that is no number.
  if (parts.size() == 2 && parts[0].toInt() > 0 && parts[1].toInt() > 0)
    return QRect(0, 0, parts[0].toInt(), parts[1].toInt());
  return QRect(0, 0, 1280, 800);
}

// Tests the condition before the deadline, so a condition that already holds succeeds even with no
// time left, and one that comes true during the last round of events still counts.
bool SettleUntil(const std::function<bool()>& done, int ms) {
  const QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

static QList<QPair<QString, QString>>& notOffered() {
  static QList<QPair<QString, QString>> list;
  return list;
}

// Adds a row to the index without failing the test, unlike NotDrawn.
void NotOffered(const QString& what, const QString& why) { notOffered().append({what, why}); }

// ADD_FAILURE marks the test as failed but does not leave the function, so callers return by
// themselves and the remaining windows can still be drawn.
void NotDrawn(const QString& window, const QString& why) {
  notDrawn().append({window, why});
  ADD_FAILURE() << window.toStdString() << " cannot be drawn: " << why.toStdString();
}

namespace {

// isVisible() is false as soon as any parent is hidden, so a view on a hidden page neither holds
// up the wait nor makes Shot take its picture from the screen.
QList<QWebEngineView*> shownWebViews(QWidget* window) {
  QList<QWebEngineView*> out;
  for (QWebEngineView* v : window->findChildren<QWebEngineView*>())
    if (v->isVisibleTo(window) && v->isVisible()) out << v;
  return out;
}

// Waits for every shown web view of the window to finish its page, and for every shown
// movie to show its first frame; false names what never came.
bool waitForEngines(const QString& name, QWidget* window) {
  QPointer<QWidget> guard(window);
  for (QWebEngineView* v : shownWebViews(window)) {
    QPointer<QWebEngineView> view(v);
    // The script's answer can arrive after the wait has given up and this round of the loop has
    // ended. The callback therefore shares ownership of the flag instead of referring to a local
    // variable.
    auto complete = std::make_shared<bool>(false);
    const bool ok = SettleUntil([&] {
      // A view or window that has gone ends the wait as done, since nothing is left to load; the
      // return value at the end tells whether the window survived.
      if (!guard || !view) return true;
      if (*complete) return true;
      // The answer comes asynchronously, so each try asks again and gives it 50 ms to arrive.
      // States before "complete" leave the flag as it is.
      view->page()->runJavaScript(QStringLiteral("document.readyState"), [complete](const QVariant& state) {
        if (state.toString() == QLatin1String("complete")) *complete = true;
      });
      Settle(50);
      return *complete;
    });
    if (!ok) {
      NotDrawn(name, QStringLiteral("its web view never finished loading ") + view->url().toString());
      return false;
    }
  }
  for (QWidget* child : window->findChildren<QWidget*>()) {
    auto* m = dynamic_cast<MoviePlayer*>(child);  // no meta-object of its own: findChildren cannot tell it
    if (!m) continue;
    // A sound's player shows only its controller; a movie's shows its pictures.
    // A movie cued for the reader to start is not playing: the player draws its own still.
    if (!m->isVisible() || !m->HasMovie() || !m->IsPlaying() || m->height() <= MoviePlayer::kControllerHeight + 2)
      continue;
    QPointer<MoviePlayer> player(m);
    // The player may not have its engine yet; that counts as not ready, not as an error. A
    // position above zero shows that playback has moved on from the start.
    const bool ok = SettleUntil([&] { return !player || (player->Engine() && player->Engine()->Position() > 0); });
    if (!ok) {
      NotDrawn(name, QStringLiteral("its movie never showed a picture"));
      return false;
    }
  }
  if (guard) Settle(300);  // the engines paint what they have
  // False when the window closed itself during the waits; Shot then leaves without a picture or an
  // entry.
  return guard;
}

}  // namespace

// The picture is saved before the fit is checked, so a window that fails the check still appears
// in the index, with its faults beneath it. A window whose picture fails gets a NotDrawn reason
// and no entry.
void Shot(const QString& name, QWidget* window, const fitcheck::Options& extra) {
  QDir().mkpath(OutputFolder());
  window->ensurePolished();
  if (!waitForEngines(name, window)) return;
  // The web engine draws on the screen, past the reach of a widget's own drawing: such a
  // window is taken from the screen when there is one.
  const bool fromScreen = QGuiApplication::platformName() == QLatin1String("xcb") && !shownWebViews(window).isEmpty();
  QPixmap picture;
  if (fromScreen) {
    // A grab from the screen takes whatever lies on top, so the window is raised first and the
    // window system gets time to restack and repaint it.
    window->raise();
    Settle(100);
    picture = window->screen()->grabWindow(window->winId());
  } else {
    picture = window->grab();
  }
  if (picture.isNull() || !picture.save(OutputFolder() + QLatin1Char('/') + fileName(name))) {
    NotDrawn(name, QStringLiteral("its picture could not be taken or saved"));
    return;
  }
  // Works on a copy, so the caller's own exceptions are kept and the standing ones below are added
  // for this shot alone.
  fitcheck::Options options = extra;
  options.exceptions += KnownExceptions();
  // The reader's toolbar strip lies 5 px past the window's sides and 1 px above its top, as
  // it is designed to, so that its picture has no visible ends.
  options.overhanging << QStringLiteral("iwToolBar") << QStringLiteral("buttonbar");
  // The hot list's "Project Options" box stands 3 px past the window's left edge, as it is
  // designed to: its title starts inside the window.
  options.overhanging << QStringLiteral("GroupBox2");
  // The web boxes' frames crop their viewers' edges and scroll bars, as they are designed to.
  options.overhanging << QStringLiteral("IP_FlashWin") << QStringLiteral("IP_FlashWinM");
  // A quiz's third option button stands one pixel above its box, as designed; its mark is whole.
  options.overhanging << QStringLiteral("rbMC");
  // A page taller than a small screen's window keeps its in-page boxes where it puts them,
  // below the window's foot; scrolling stops and hides them, as the reader is designed to.
  options.belowTheFoot << QStringLiteral("mp") << QStringLiteral("IP_FlashWin") << QStringLiteral("IP_FlashWinM")
                       << QStringLiteral("IP_HTML") << QStringLiteral("IP_Flash") << QStringLiteral("IPW_Web");
  const fitcheck::Result r = fitcheck::Check(window, platform::host().AvailableGeometry(), options);
  entries().append(Entry{name, window->windowTitle(), className(window), fromScreen, r.Describe()});
  EXPECT_TRUE(r.ok()) << name.toStdString() << ":\n" << r.Describe().toStdString();
}

// The action may block in a dialog's own event loop, so a timer looks for new windows from inside
// that loop; closing the dialog there is what lets the action return. Windows that open only after
// the action has returned are caught by the loop at the end.
void WhileShown(const QString& name, const std::function<void()>& action, const WindowStep& onWindow) {
  QSet<QWidget*> before;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) before.insert(w);
  // The lambdas capture by value and outlive no shared local, so the set and the counter sit
  // behind shared pointers; otherwise each lambda would change or read its own copy.
  auto handled = std::make_shared<QSet<QWidget*>>();
  auto count = std::make_shared<int>(0);
  auto handle = [=](QWidget* w) {
    // Marked before anything else happens, so a window that the step leaves open is not found and
    // drawn a second time.
    handled->insert(w);
    QPointer<QWidget> guard(w);
    Settle(30);
    if (!guard) return;
    // For the name "options" the windows become "options", "options-2" and "options-3", in the
    // order they are found.
    const QString shotName = *count == 0 ? name : name + QStringLiteral("-") + QString::number(*count + 1);
    // Counted before the step runs, so the final "no window showed" means that none appeared, not
    // that a picture failed.
    ++*count;
    bool close = true;
    if (onWindow)
      close = onWindow(w, shotName);
    else
      Shot(shotName, w);
    // A step that returns false keeps its window open and takes over the closing of it.
    if (!guard || !close) return;
    // done() ends a running exec() with the result Rejected, so the program sees the dialog as
    // cancelled.
    if (auto* d = qobject_cast<QDialog*>(w))
      d->done(QDialog::Rejected);
    else
      w->close();
  };
  // Message boxes are skipped because GalleryHost draws and hides its own while the action runs.
  // Menus, tool tips and combo box lists are top-level widgets too; two of those classes are
  // private to Qt, so they are recognised by name.
  auto fresh = [=]() -> QWidget* {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && !before.contains(w) && !handled->contains(w) && !qobject_cast<QMessageBox*>(w) &&
          !w->inherits("QMenu") && !w->inherits("QTipLabel") && !w->inherits("QComboBoxPrivateContainer"))
        return w;
    return nullptr;
  };
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [=] {
    if (QWidget* w = fresh()) {
      // Handling a window pumps events, and a timer still running would enter this code again in
      // the middle of a shot. Further windows wait until it starts again.
      poll->stop();
      handle(w);
      poll->start(20);
    }
  });
  poll->start(20);
  action();
  // Allows 300 ms for windows opened by a queued call or a short timer. Once this loop has handled
  // a window itself, the timer stays stopped and the loop alone looks for more.
  const QDeadlineTimer deadline(300);
  while (!deadline.hasExpired()) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (QWidget* w = fresh()) {
      poll->stop();
      handle(w);
    }
  }
  poll->stop();
  delete poll;
  if (*count == 0) NotDrawn(name, QStringLiteral("no window showed"));
}

void GalleryHost::MsgBox(const QString& text) {
  // The scripted host hears of every prompt, also of one drawn before; only the drawing is skipped
  // for repeats.
  ScriptedHost::MsgBox(text);
  if (drawnBefore(text)) return;
  QMessageBox box;
  // Keeps Qt from guessing the format, so a message containing "<b>" is drawn with those
  // characters and not in bold. The other prompts do the same.
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  box.setStandardButtons(QMessageBox::Ok);
  drawBox(box, promptName(messageName, text));
}

platform::Answer GalleryHost::MsgBox(const QString& text, platform::Icon icon, platform::Buttons buttons,
                                     const QString& caption) {
  const platform::Answer a = ScriptedHost::MsgBox(text, icon, buttons, caption);
  // The caption is part of the key, so the same text under another caption is drawn again, but a
  // change of icon or buttons alone is not.
  if (drawnBefore(caption + QLatin1Char('|') + text)) return a;
  QMessageBox box;
  box.setTextFormat(Qt::PlainText);
  box.setWindowTitle(caption);
  box.setText(text);
  switch (icon) {
    case platform::Icon::Note: box.setIcon(QMessageBox::Information); break;
    case platform::Icon::Caution: box.setIcon(QMessageBox::Warning); break;
    case platform::Icon::Stop: box.setIcon(QMessageBox::Critical); break;
    case platform::Icon::Question: box.setIcon(QMessageBox::Question); break;
    case platform::Icon::None: break;
  }
  switch (buttons) {
    case platform::Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case platform::Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case platform::Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case platform::Buttons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  drawBox(box, promptName(messageName, text));
  return a;
}

int GalleryHost::Ask(const QString& text, const QString& explanation, const QStringList& buttons, int defaultIndex,
                     int cancelIndex) {
  // The default and cancel positions go to the scripted host only; the drawn box does not mark
  // them.
  const int a = ScriptedHost::Ask(text, explanation, buttons, defaultIndex, cancelIndex);
  if (drawnBefore(text + QLatin1Char('|') + explanation)) return a;
  QMessageBox box;
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  box.setInformativeText(explanation);
  for (const QString& caption : buttons) box.addButton(caption, QMessageBox::ActionRole);
  drawBox(box, promptName(messageName, text));
  return a;
}

// Expects bare class names as className() gives them, since rows are matched by exact text. A
// listed window with neither a shot nor a recorded reason fails the test, so a newly listed window
// cannot go undrawn unnoticed.
void WriteIndex(const QStringList& programWindows) {
  QDir().mkpath(OutputFolder());
  const QRect screen = Screen();
  const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
  // Every window of the program with the shots that show it.
  QMap<QString, QStringList> shotsOf;
  for (const Entry& e : entries()) shotsOf[e.windowClass] << e.name;
  QString table = QStringLiteral("<table border=\"1\" cellpadding=\"4\"><tr><th>window</th><th>shots</th></tr>\n");
  for (const QString& w : programWindows) {
    QStringList links;
    for (const QString& shot : shotsOf.value(w))
      links << QStringLiteral("<a href=\"#%1\">%1</a>").arg(shot.toHtmlEscaped());
    QString why;
    // With several reasons for one window the last one wins; it is printed only if the window has
    // no shot.
    for (const auto& n : notDrawn())
      if (n.first == w) why = n.second;
    if (links.isEmpty()) {
      if (why.isEmpty()) {
        why = QStringLiteral("no shot");
        ADD_FAILURE() << w.toStdString() << ": the gallery draws no window of this kind";
      }
      links << QStringLiteral("<span class=\"bad\">not drawn: %1</span>").arg(why.toHtmlEscaped());
    }
    // The links are already escaped HTML, so only the class name is escaped here. Passing both to
    // one arg() call fills them in a single pass, so a "%2" inside a name is not taken for a place
    // marker.
    table += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n").arg(w.toHtmlEscaped(), links.join(QStringLiteral(", ")));
  }
  // Failures recorded under a shot name match no class in the list and would be lost without these
  // rows.
  for (const auto& n : notDrawn())
    if (!programWindows.contains(n.first))
      table += QStringLiteral("<tr><td>%1</td><td><span class=\"bad\">not drawn: %2</span></td></tr>\n")
                   .arg(n.first.toHtmlEscaped(), n.second.toHtmlEscaped());
  for (const auto& n : notOffered())
    table += QStringLiteral("<tr><td>%1</td><td>not offered: %2</td></tr>\n")
                 .arg(n.first.toHtmlEscaped(), n.second.toHtmlEscaped());
  table += QStringLiteral("</table>\n");

  QFile f(OutputFolder() + QStringLiteral("/index.html"));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  // A percent sign followed by a digit counts as a place marker anywhere in this text, so the
  // style rules must not contain one.
  QString html = QStringLiteral(
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Window gallery %1</title>\n"
      "<style>body{font-family:sans-serif;background:#eee} figure{display:inline-block;vertical-align:top;"
      "margin:10px;background:#fff;padding:8px} img{border:1px solid #999;max-width:1300px} "
      ".bad{color:#b00;white-space:pre-wrap} .how{color:#555}</style></head><body>\n"
      "<h1>Window gallery, screen %1</h1>\n<p>Drawn on the %2 platform. A shot marked \"from the screen\" was "
      "taken from the screen; every other is the window's own drawing (offscreen).</p>\n<h2>Windows of the "
      "program</h2>\n")
                     .arg(size, QGuiApplication::platformName());
  html += table;
  html += QStringLiteral("<h2>Shots</h2>\n");
  for (const Entry& e : entries()) {
    // The id is the target of the table's links, so a shot name must occur once for its link to
    // lead to the right picture. The file name needs no escaping: it holds only letters, digits,
    // hyphens and the suffix.
    html += QStringLiteral("<figure id=\"%1\"><figcaption><b>%1</b> %2 <span class=\"how\">(%3, %4)</span></figcaption>"
                           "<img src=\"%5\" alt=\"%1\">")
                .arg(e.name.toHtmlEscaped(), e.title.toHtmlEscaped(), e.windowClass.toHtmlEscaped(),
                     e.fromScreen ? QStringLiteral("from the screen") : QStringLiteral("offscreen"), fileName(e.name));
    if (!e.problems.isEmpty()) html += QStringLiteral("<div class=\"bad\">%1</div>").arg(e.problems.toHtmlEscaped());
    html += QStringLiteral("</figure>\n");
  }
  html += QStringLiteral("</body></html>\n");
  f.write(html.toUtf8());
  f.close();

  // The gallery's front page names the screen sizes; each run writes the same one.
  QFile front(QStringLiteral(VELMORA_GALLERY_DIR "/index.html"));
  // The sizes are a fixed list, so a run at another size also needs a line here, spelled like its
  // output folder.
  if (front.open(QIODevice::WriteOnly | QIODevice::Truncate))
    front.write(QByteArrayLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Window gallery</title>"
                                  "</head><body><h1>Window gallery</h1><ul>"
                                  "<li><a href=\"1024x768/index.html\">1024 x 768</a></li>"
                                  "<li><a href=\"1280x800/index.html\">1280 x 800</a></li>"
                                  "<li><a href=\"1600x1000/index.html\">1600 x 1000</a></li>"
                                  "</ul></body></html>\n"));
}

}  // namespace gallery
