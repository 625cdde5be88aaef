// The web view window: placement, title, the page handed over in curHTMLCode, closing.

#include <QCoreApplication>
#include <QEvent>

#include "FakeHtmlView.h"
#include "WebFixture.h"
#include "web/MyHTML.h"

namespace {

// Opens the web view window over a fake HTML view and checks where it stands, what it loads and
// what closing clears. The page travels in the reader's curHTMLCode: if that is empty nothing is
// loaded, otherwise it is loaded once during the opening. Whether a load completes and how long
// the window waits are static values, so they outlive a test.
class WebView : public WebFixture {
 protected:
  void SetUp() override {
    WebFixture::SetUp();
    FakeHtmlView::completes = true;
  }
  // Both statics are put back here, so a test that shortens the wait or blocks completion does not
  // affect the next.
  void TearDown() override {
    FakeHtmlView::completes = true;
    MyHTML::LoadWaitMs = 3000;
    WebFixture::TearDown();
  }
};

TEST_F(WebView, AnEmptyHandOverChangesOnlyTheTitle) {
  const struct {
    const char* title;
    const char* expected;
  } cases[] = {{"", "VelmoraReader"}, {"Biology 101", "Biology 101"}};
  for (const auto& c : cases) {
    settings().conf_Title = QString::fromLatin1(c.title);
    MyHTML& w = web().MyHTMLWindow();
    EXPECT_EQ(w.windowTitle(), QString::fromLatin1(c.expected));
    EXPECT_EQ(w.size(), QSize(549, 370));
    // The view exists even without a page; it just was not asked to load one.
    EXPECT_EQ(FakeHtmlView::last->loads, 0);
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(web().MyHTMLWindowExists());
  }
}

TEST_F(WebView, AHandedOverPageIsCentredLoadedOnceAndDroppedOnClose) {
  const struct {
    QRect reader;
    int left;
    int top;
  } cases[] = {{QRect(100, 40, 1000, 600), 225, 40}, {QRect(0, 11, 700, 600), -25, 11}, {QRect(0, 5, 700, 600), -25, 10}};
  // The left edge centres 750 pixels on the reader: 100 + (1000 - 750) / 2 = 225, and 0 + (700 -
  // 750) / 2 = -25. The top follows the reader's but is at least 10, so 5 becomes 10 while 11
  // stays.
  for (const auto& c : cases) {
    p().setGeometry(c.reader);
    // The window system may keep a window below a minimum top: the formula is what counts.
    p().curHTMLCode = QStringLiteral("<p>report</p>");
    MyHTML& w = web().MyHTMLWindow();
    EXPECT_EQ(w.geometry().left(), c.left);
    EXPECT_EQ(w.geometry().top(), c.top);
    EXPECT_EQ(w.width(), 750);
    EXPECT_EQ(FakeHtmlView::last->loads, 1);
    EXPECT_EQ(FakeHtmlView::last->lastHtml, QStringLiteral("<p>report</p>"));
    EXPECT_FALSE(FakeHtmlView::last->lastScripted);
    EXPECT_EQ(w.WebPageTitle, QStringLiteral("Loaded"));
    EXPECT_TRUE(settings().MyHTMLShown);
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Emptied on close, so the next opening does not load the old report again.
    EXPECT_TRUE(p().curHTMLCode.isEmpty());
  }
}

TEST_F(WebView, APageThatNeverCompletesStillEndsTheOpenButIsNotShown) {
  FakeHtmlView::completes = false;
  // The opening waits for the load, so this keeps the test short when completion never comes.
  MyHTML::LoadWaitMs = 200;
  p().curHTMLCode = QStringLiteral("<p>slow</p>");
  MyHTML& w = web().MyHTMLWindow();
  EXPECT_TRUE(w.WebPageTitle.isEmpty());
  // Only a successful load counts: the submission's fallback is left to act.
  EXPECT_FALSE(settings().MyHTMLShown);
  w.close();
}

}  // namespace
