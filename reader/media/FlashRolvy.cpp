#include "FlashRolvy.h"

#include <QEvent>

#include <algorithm>

#include "app/App.h"
#include "platform/Host.h"
#include "tracking/ResultMessage.h"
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
  width = std::max(1, width);
  height = std::max(1, height);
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
  CheckExitTimer->SetMode(0);
  hide();
  TrackingActions(&pages_).GetClipBoardResults();
}

void FlashRolvy::vscroll_ValueChanged() { HTMLV->move(HTMLV->x(), -vscroll->value()); }

void FlashRolvy::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) setWindowTitle(settings().FlashWindowTitle);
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
