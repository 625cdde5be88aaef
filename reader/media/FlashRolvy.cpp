#include "FlashRolvy.h"

#include <QCloseEvent>
#include <QEvent>

#include <algorithm>

#include "app/App.h"
#include "platform/Host.h"
#include "platform/Wait.h"
#include "hotspots/HotSpotRecord.h"
#include "media/MediaWindows.h"
#include "tracking/ResultMessage.h"
#include "tracking/TrackingStore.h"
#include "tracking/TrackingText.h"
#include "tracking/TrackingActions.h"
#include "window/Controls.h"
#include "display/PageDisplay.h"
#include "window/Pages.h"
#include "window/Timer.h"
#include "window/WebView.h"

namespace {
constexpr int kScrollWidth = 21;
}  // namespace

FlashRolvy::FlashRolvy(Pages& pages) : QWidget(&pages, Qt::Window), pages_(pages) {
  setObjectName(QStringLiteral("FlashRolvy"));
  // A close box only: no minimise, maximise or full-screen button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(settings().FlashWindowTitle);
  setFixedSize(kDesignWidth, kDesignHeight);

  HTMLV = new WebView(this);
  HTMLV->setObjectName(QStringLiteral("HTMLV"));
  HTMLV->setGeometry(0, 0, 623, 480);

  vscroll = new ScrollBar(Qt::Vertical, this);
  vscroll->setObjectName(QStringLiteral("vscroll"));
  vscroll->setGeometry(627, 0, kScrollWidth, kDesignHeight);
  vscroll->setRange(0, 100);
  vscroll->setPageStep(20);
  // The page moves when the thumb is released, not while it is dragged.
  vscroll->setTracking(false);
  vscroll->setVisible(false);
  vscroll->events.ValueChanged = [this] { vscroll_ValueChanged(); };

  CheckExitTimer = new Timer(this);
  CheckExitTimer->setObjectName(QStringLiteral("CheckExitTimer"));
  CheckExitTimer->SetPeriod(1000);
  CheckExitTimer->SetMode(2);
  CheckExitTimer->Action = [this] { CheckExitTimer_Action(); };
}

void FlashRolvy::SetLeft(int left) {
  left_ = left;
  setGeometry(left_, top_, Width(), Height());
}

void FlashRolvy::SetTop(int top) {
  top_ = top;
  setGeometry(left_, top_, Width(), Height());
}

// A window system may take the place given to a hidden window as that of its frame.
void FlashRolvy::setVisible(bool visible) {
  QWidget::setVisible(visible);
  if (visible) setGeometry(left_, top_, Width(), Height());
}

void FlashRolvy::SetSize(int width, int height) {
  width = std::clamp(width, kMinimumSize, kMaximumSize);
  height = std::clamp(height, kMinimumSize, kMaximumSize);
  const int dw = width - Width();
  const int dh = height - Height();
  setFixedSize(width, height);
  vscroll->setGeometry(vscroll->x() + dw, vscroll->y(), vscroll->width(), std::max(0, vscroll->height() + dh));
  HTMLV->move(HTMLV->x(), 0);
}

void FlashRolvy::Open() {
  settings().FlashRolvyOpen = true;
  const QRect reader = pages_.geometry();
  SetTop(std::max(10, reader.y()));
  platform::host().SetClipboardText(QString());
  if (vscroll->isHidden()) SetLeft(reader.x() + (pages_.display().WindowWidth() - Width()) / 2);
}

void FlashRolvy::CheckExitTimer_Action() {
  const QString text = platform::host().ClipboardText();
  // The reader's own hand-off to an in-place player is no result.
  if (!tracking::IsResultMessage(text) || tracking::IsHandOffText(text)) return;
  CloseAndSave();
}

namespace {

// A field of a result message carries no control characters; a message with one is not
// in the message's form and is taken like no message.
bool plainFields(const tracking::ResultMessage& m) {
  for (const QString* f : {&m.title, &m.date, &m.time, &m.possible, &m.correct, &m.score})
    for (const QChar c : *f)
      if (c.category() == QChar::Other_Control) return false;
  return true;
}

}  // namespace

void FlashRolvy::CloseAndSave() {
  Settings& s = settings();
  platform::Host& host = platform::host();
  // The window ends with this result: a second one that comes while the message below is
  // open must not start a save of its own inside this one.
  CheckExitTimer->SetMode(0);
  setCursor(Qt::WaitCursor);
  const QString text = host.ClipboardText();
  if (!text.isEmpty()) host.SetClipboardText(QString());
  const tracking::ResultMessage m = tracking::ParseResultMessage(text);
  const double possible = hotspots::Val(m.possible);
  const auto finish = [this] {
    setCursor(Qt::ArrowCursor);
    close();
  };
  if (possible == 0 || !plainFields(m)) return finish();
  QString box;
  // The reader's own hand-off to an in-place player is no result here either.
  if (tracking::IsResultMessage(text) && !tracking::IsHandOffText(text)) {
    const platform::FolderItem item = tracking::RememberedItem();
    if (item.IsNull()) {
      if (possible > 0)
        host.MsgBox(QStringLiteral("Cannot read Tracking data from: ") + s.TrackingFilePath + tracking::Eol() +
                    QStringLiteral("Check that the media is correctly inserted into the drive or select a Tracking "
                                   "file."));
      return finish();
    }
    const QString path = item.AbsolutePath();
    const QString lines = QStringLiteral("You correctly answered ") + m.correct + QStringLiteral(" out of ") +
                          m.possible + QStringLiteral(" questions.") + tracking::Eol() + tracking::Eol() +
                          QStringLiteral("Your score is: ") + m.score + tracking::Eol() + tracking::Eol();
    if (!item.Exists()) {
      // A result meant for a tracking file that is not there is not dropped in silence.
      box = tracking::EndsInTK4(s.TrackingFilePath) ? lines + tracking::NotSavedLine(tracking::TargetRefusal(path))
                                                    : lines;
    } else if (possible <= 0 || tracking::PointerFile().IsNull()) {
      box.clear();
    } else if (!tracking::EndsInTK4(s.TrackingFilePath)) {
      box = lines;
    } else {
      // The title always gets the book's ID and a blank in front.
      const QString record =
          tracking::RecordText(tracking::ResultOf(m, s.TitleID + QLatin1Char(' ') + m.title));
      s.TrackingSaveFailed = false;
      QString cause;
      const bool saved = tracking::AppendTrackingRecord(path, record, &cause) == tracking::AppendOutcome::Saved;
      box = lines;
      if (saved && !s.TrackingSaveFailed)
        box += QStringLiteral("Your data has been saved in:") + tracking::Eol() + path;
      else
        box += tracking::NotSavedLine(cause);
    }
  }
  if (!box.isEmpty()) host.MsgBox(box, platform::Icon::None, platform::Buttons::Ok, s.Message_QC_YourResults);
  hide();
  finish();
}

void FlashRolvy::closeEvent(QCloseEvent* e) {
  if (!closing_) {
    closing_ = true;
    CloseAndSave();
    settings().FlashRolvyOpen = false;
    pages_.media().FlashRolvyClosed(this);
    // Deleted once no wait of the window is on the stack (the opening's "let events run").
    platform::DeleteAfterWaits(this);
  }
  QWidget::closeEvent(e);
}

void FlashRolvy::vscroll_ValueChanged() { HTMLV->move(HTMLV->x(), -vscroll->value()); }

void FlashRolvy::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
    if (vscroll->isVisible()) vscroll->setFocus();
    setWindowTitle(settings().FlashWindowTitle);
  }
}

// The watch runs only while an activity can be seen: a hidden window has none to report.
void FlashRolvy::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  setWindowTitle(settings().FlashWindowTitle);
  CheckExitTimer->SetMode(2);
}

void FlashRolvy::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  CheckExitTimer->SetMode(0);
}
