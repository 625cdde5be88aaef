#include "MyHTML.h"

#include <QCloseEvent>
#include <QResizeEvent>

#include "app/App.h"
#include "platform/SpecialFolders.h"
#include "window/Pages.h"
#include "window/Timer.h"

namespace {
// The viewer refuses page text above about 2 MB.
constexpr qsizetype kLargestPageText = qsizetype(1800) * 1024;
}  // namespace

int MyHTML::LoadWaitMs = 3000;

MyHTML::MyHTML(Pages& pages) : QWidget(nullptr, Qt::Window), pages_(pages) {
  // No WA_DeleteOnClose: a close while the window waits for its page ends that wait, and
  // the window is deleted once the wait has returned (closeEvent).
  // Closing this window never ends the program, even before the reader window shows.
  setAttribute(Qt::WA_QuitOnClose, false);
  Layout();
  CreateControls();
}

MyHTML::~MyHTML() = default;

void MyHTML::Layout() {
  setWindowTitle(QStringLiteral("VelmoraCD"));
  resize(549, 370);
  setMinimumSize(64, 64);
  setMaximumSize(32000, 32000);
  setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowTitleHint);
}

void MyHTML::CreateControls() {
  myHTMLView = web::MakeHtmlView(this);
  myHTMLView->widget()->setGeometry(0, 46, 549, 324);
  myHTMLView->DocumentComplete = [this] { myHTMLView_DocumentComplete(); };
  tmrRefresh = new Timer(this);
  tmrRefresh->SetPeriod(3000);
  tmrRefresh->SetMode(0);
  tmrRefresh->Action = [this] { tmrRefresh_Action(); };
}

void MyHTML::Event_Open() {
  Settings& s = settings();
  if (s.VLFBookFlag) setWindowTitle(s.conf_Title.isEmpty() ? QStringLiteral("VelmoraReader") : s.conf_Title);
  if (pages_.curHTMLCode.isEmpty()) return;
  WebPageTitle.clear();
  const QRect reader = pages_.geometry();
  const int width = 750;
  const int left = reader.x() + (reader.width() - width) / 2;
  const int top = reader.y() > 10 ? reader.y() : 10;
  setGeometry(left, top, width, height());
  myHTMLView->widget()->setGeometry(0, 0, this->width(), height());
  LoadPage(pages_.curHTMLCode, platform::PreferencesFolder(), false);
  // One load, and a bounded wait for it: loading again would only restart the viewer.
  // MyHTMLShown is set by the load's success alone (myHTMLView_DocumentComplete); a page
  // that does not load within the wait leaves it false for the submission's fallback. A
  // viewer that shows no pages is not waited for.
  if (myHTMLView->ShowsPages()) WaitLoaded(LoadWaitMs);
}

void MyHTML::LoadPage(const QString& html, const platform::FolderItem& base, bool scripted) {
  loadedHtml = html;
  loadedBase = base;
  const QUrl baseUrl = QUrl::fromLocalFile(base.AbsolutePath() + QLatin1Char('/'));
  // A page whose relative references resolve against the program's temporary folder (the
  // pages hotspots open) is shown from a copy there, and so is a page too large to hand
  // over as text.
  if (html.size() > kLargestPageText || (!base.IsNull() && base == platform::TemporaryFolder())) {
    const platform::FolderItem copy = platform::TemporaryFolder().Child(QStringLiteral("webview-page.htm"));
    if (copy.WriteAllAtomic(html.toUtf8())) {
      myHTMLView->LoadUrl(QUrl::fromLocalFile(copy.AbsolutePath()));
      return;
    }
  }
  myHTMLView->LoadHtml(html, baseUrl, scripted);
  myHTMLView->widget()->update();
}

platform::WaitEnd MyHTML::WaitLoaded(int ms) {
  platform::Wait wait(this);
  wait.SetDeadline(ms);
  wait.SetCondition([this] { return WebPageTitle == QLatin1String("Loaded"); });
  return wait.Run();
}

void MyHTML::myHTMLView_DocumentComplete() {
  WebPageTitle = QStringLiteral("Loaded");
  // The window has opened and loaded its page (a viewer without pages loads none).
  if (myHTMLView->ShowsPages()) settings().MyHTMLShown = true;
}

bool MyHTML::Event_CancelClose(bool) {
  pages_.curHTMLCode.clear();
  return false;
}

bool MyHTML::Event_MouseDown(int, int) { return false; }

void MyHTML::tmrRefresh_Action() {
  myHTMLView->widget()->setGeometry(0, 0, width(), height());
  myHTMLView->widget()->update();
  tmrRefresh->SetMode(0);
}

void MyHTML::closeEvent(QCloseEvent* e) {
  closed_ = true;
  Event_CancelClose(false);
  e->accept();
  QWidget::closeEvent(e);
  // A wait for the page, or the submission's wait on this window, ends now; the window
  // goes once every such wait has returned.
  platform::DeleteAfterWaits(this);
}

void MyHTML::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (!myHTMLView || e->oldSize().isEmpty()) return;
  QWidget* v = myHTMLView->widget();
  const QSize d = e->size() - e->oldSize();
  v->resize(v->width() + d.width(), v->height() + d.height());
}
