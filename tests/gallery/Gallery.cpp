#include "Gallery.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/Host.h"

namespace gallery {

namespace {

struct Entry {
  QString name;
  QString title;
  QString problems;
};

QList<Entry>& entries() {
  static QList<Entry> list;
  return list;
}

// The pairs of controls that the windows' layouts place over one another on purpose.
const QVector<fitcheck::Exception>& KnownExceptions() {
  static const QVector<fitcheck::Exception> list = {
      {QStringLiteral("recBorder"), QStringLiteral("*"),
       QStringLiteral("the page frame is a one-pixel outline around the page canvas: the hotspots and fields on "
                      "the page lie inside it, not under its line")},
      {QStringLiteral("rbIPSizing"), QStringLiteral("rbIPSizing"),
       QStringLiteral("the first two in-place sizing options share one pixel column at the end of the first "
                      "option's short caption")},
  };
  return list;
}

QString fileName(const QString& name) {
  QString out;
  for (const QChar c : name) out += c.isLetterOrNumber() || c == QLatin1Char('-') ? c.toLower() : QLatin1Char('-');
  return out + QStringLiteral(".png");
}

void drawBox(QMessageBox& box, const QString& name) {
  box.setWindowModality(Qt::NonModal);
  box.show();
  Settle(20);
  Shot(name, &box);
  box.hide();
}

}  // namespace

QString OutputFolder() { return QStringLiteral(VELMORA_GALLERY_DIR); }

void Settle(int ms) {
  QElapsedTimer t;
  t.start();
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  } while (t.elapsed() < ms);
}

void Shot(const QString& name, QWidget* window, const QVector<fitcheck::Exception>& exceptions) {
  QDir().mkpath(OutputFolder());
  window->ensurePolished();
  const QPixmap picture = window->grab();
  picture.save(OutputFolder() + QLatin1Char('/') + fileName(name));
  QVector<fitcheck::Exception> all = KnownExceptions();
  all += exceptions;
  const fitcheck::Result r = fitcheck::Check(window, platform::host().AvailableGeometry(), all);
  entries().append(Entry{name, window->windowTitle(), r.Describe()});
  EXPECT_TRUE(r.ok()) << name.toStdString() << ":\n" << r.Describe().toStdString();
}

void WhileShown(const QString& name, const std::function<void()>& action, const WindowStep& onWindow) {
  QSet<QWidget*> before;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) before.insert(w);
  auto handled = std::make_shared<QSet<QWidget*>>();
  auto count = std::make_shared<int>(0);
  auto handle = [=](QWidget* w) {
    handled->insert(w);
    QPointer<QWidget> guard(w);
    Settle(30);
    if (!guard) return;
    const QString shotName = *count == 0 ? name : name + QStringLiteral("-") + QString::number(*count + 1);
    ++*count;
    bool close = true;
    if (onWindow)
      close = onWindow(w, shotName);
    else
      Shot(shotName, w);
    if (!guard || !close) return;
    if (auto* d = qobject_cast<QDialog*>(w))
      d->done(QDialog::Rejected);
    else
      w->close();
  };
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
      poll->stop();
      handle(w);
      poll->start(20);
    }
  });
  poll->start(20);
  action();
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
  if (*count == 0) ADD_FAILURE() << name.toStdString() << ": no window showed";
}

void GalleryHost::MsgBox(const QString& text) {
  ScriptedHost::MsgBox(text);
  if (messageName.isEmpty()) return;
  QMessageBox box;
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  box.setStandardButtons(QMessageBox::Ok);
  drawBox(box, messageName + QStringLiteral("-message-") + QString::number(++messageCount));
}

platform::Answer GalleryHost::MsgBox(const QString& text, platform::Icon icon, platform::Buttons buttons,
                                     const QString& caption) {
  const platform::Answer a = ScriptedHost::MsgBox(text, icon, buttons, caption);
  if (messageName.isEmpty()) return a;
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
  drawBox(box, messageName + QStringLiteral("-message-") + QString::number(++messageCount));
  return a;
}

int GalleryHost::Ask(const QString& text, const QString& explanation, const QStringList& buttons, int defaultIndex,
                     int cancelIndex) {
  const int a = ScriptedHost::Ask(text, explanation, buttons, defaultIndex, cancelIndex);
  if (messageName.isEmpty()) return a;
  QMessageBox box;
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  box.setInformativeText(explanation);
  for (const QString& caption : buttons) box.addButton(caption, QMessageBox::ActionRole);
  drawBox(box, messageName + QStringLiteral("-question-") + QString::number(++messageCount));
  return a;
}

void WriteIndex() {
  QDir().mkpath(OutputFolder());
  QFile f(OutputFolder() + QStringLiteral("/index.html"));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  QString html = QStringLiteral(
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Window gallery</title>\n"
      "<style>body{font-family:sans-serif;background:#eee} figure{display:inline-block;vertical-align:top;"
      "margin:10px;background:#fff;padding:8px} img{border:1px solid #999;max-width:1300px} "
      ".bad{color:#b00;white-space:pre-wrap}</style></head><body>\n<h1>Window gallery</h1>\n");
  for (const Entry& e : entries()) {
    html += QStringLiteral("<figure><figcaption><b>%1</b> %2</figcaption><img src=\"%3\" alt=\"%1\">")
                .arg(e.name.toHtmlEscaped(), e.title.toHtmlEscaped(), fileName(e.name));
    if (!e.problems.isEmpty()) html += QStringLiteral("<div class=\"bad\">%1</div>").arg(e.problems.toHtmlEscaped());
    html += QStringLiteral("</figure>\n");
  }
  html += QStringLiteral("</body></html>\n");
  f.write(html.toUtf8());
}

}  // namespace gallery
