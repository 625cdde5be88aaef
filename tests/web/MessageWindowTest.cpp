// The message window: the toolbar toggle, what it reads on opening, the key filters, the
// answer buttons, and both submissions against the loopback server.

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrlQuery>

#include "BookFixture.h"
#include "WebFixture.h"
#include "app/CipherTable.h"
#include "platform/Base64Forms.h"
#include "tracking/TrackingStore.h"
#include "web/SendMessage.h"

namespace {

// Drives the message window as a student would, with keys, clicks and the toolbar button, and
// reads back what the loopback receiver was sent. A submission first queries the service for its
// marker and posts only if that succeeds; the reply to the post then decides the sentence and
// colour of the result line. SetUp therefore serves a good answer for both addresses, and tests
// replace one of them to make that step fail. Closing only schedules the window's deletion, so
// tests flush deferred deletes before they check that it is gone.
class Messages : public WebFixture {
 protected:
  // The base goes first, because the addresses need the listening server and the settings its
  // book. The fixed clock makes timestamps predictable, and removing the instructor file keeps a
  // name remembered earlier from filling the field.
  void SetUp() override {
    WebFixture::SetUp();
    Settings& s = settings();
    s.AllowStudentMessages = true;
    s.TitleID = QStringLiteral("BIO101");
    s.AmbrelQueryURL = server.Url(QStringLiteral("/aspfiles/ambrel_QueryASP.asp"));
    p().AmbrelSubmitFolder = server.Url(QStringLiteral("/aspfiles/"));
    server.Serve(QStringLiteral("/aspfiles/ambrel_QueryASP.asp"), "Ambrel Server Response: OK");
    server.Serve(QStringLiteral("/aspfiles/message_Receive.asp"), "<p>message: sent</p>");
    host.host.setNow(QDateTime(QDate(2014, 2, 3), QTime(9, 5)));
    QFile::remove(tracking::InstructorFile().Path());
  }
  // The window is closed while the reader it belongs to still exists; the base tears that down
  // afterwards.
  void TearDown() override {
    web().CloseSendMessageWindow();
    WebFixture::TearDown();
  }
  // The button toggles, so this must be called only while the window is closed; otherwise it would
  // close it.
  SendMessage& Open() {
    web().btnPipit_MouseDown(0, 0);
    return web().SendMessageWindow();
  }
  // The "Message" field the receiver got.
  QString Posted(const char* field = "Message") const {
    const QUrlQuery q(QString::fromLatin1(server.LastBody(QStringLiteral("/aspfiles/message_Receive.asp"))));
    return q.queryItemValue(QString::fromLatin1(field), QUrl::FullyDecoded);
  }
  // Sends the key straight to the widget and returns once it is handled, so neither focus nor an
  // event loop is needed. Unlike setText and setPlainText, it passes through the key filters.
  static void Type(QWidget* w, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
  }
};

TEST_F(Messages, TheToolbarButtonOpensAndClosesTheWindow) {
  p().setGeometry(50, 100, 900, 700);
  settings().CenterDialogBoxes = true;
  SendMessage& w = Open();
  EXPECT_TRUE(p().ShowingSendMessage);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Pipit"));
  // With the top at 100 this is y = 186, but the top is read back in case the window system moved
  // the reader.
  EXPECT_EQ(w.pos(), QPoint(10, p().geometry().top() + 86));
  w.efInstructor->setText(QStringLiteral("prof1"));
  web().btnPipit_MouseDown(0, 0);
  // Deferred deletes are not carried out by themselves here, as no event loop is running. After
  // this line w refers to a deleted window and must not be used.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(web().SendMessageWindowExists());
  EXPECT_FALSE(p().ShowingSendMessage);
  EXPECT_EQ(settings().FocusedFieldCode, 0);

  // The instructor typed last comes back; a remembered instructor file wins over it.
  EXPECT_EQ(Open().efInstructor->text(), QStringLiteral("prof1"));
  // Closing the window directly, without the toolbar button, must reset the showing flag as well.
  web().SendMessageWindow().close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(p().ShowingSendMessage);
  // The file holds the name as a Base64 line, and it is read when the window opens.
  ASSERT_TRUE(tracking::InstructorFile().WriteAllAtomic(platform::EncodeBase64Line("prof2")));
  EXPECT_EQ(Open().efInstructor->text(), QStringLiteral("prof2"));

  // Without messages the button only stops what plays.
  web().CloseSendMessageWindow();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  settings().AllowStudentMessages = false;
  web().btnPipit_MouseDown(0, 0);
  EXPECT_FALSE(web().SendMessageWindowExists());
}

TEST_F(Messages, AMessageIsPostedWithItsPageSectionAndTimestamp) {
  settings().StudentSection = QStringLiteral("3");
  // Front-matter pages are subtracted from the current page: 16 - 4 gives the posted page 12. Page
  // 2 further down lies within the first 4 and is posted as FM.
  p().FMPages = 4;
  p().CurPage = 16;
  SendMessage& w = Open();
  w.efInstructor->setText(QStringLiteral("prof1"));
  Type(w.efMessage, Qt::Key_Bar, QStringLiteral("|"));
  EXPECT_TRUE(w.efMessage->toPlainText().isEmpty());
  // Setting the text bypasses the key filter that refused the bar above, so a bar can still get
  // in. Sending turns it into a closing bracket, as the expected text shows.
  w.efMessage->setPlainText(QStringLiteral("When is the test?|"));
  // Return in the message field submits, just as the Send button does below.
  Type(w.efMessage, Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_EQ(Posted(), QStringLiteral("BIO101, 12, 3, 02/03/2014, 09:05, When is the test?]"));
  EXPECT_EQ(Posted("Instructor_Email"), QStringLiteral("prof1"));
  EXPECT_EQ(w.stSendResult->text(), QStringLiteral("Your message was sent to prof1."));
  EXPECT_EQ(w.stSendResult->palette().color(QPalette::WindowText), QColor(0, 0, 0));
  EXPECT_EQ(w.ServerResponse, QStringLiteral("OK"));
  EXPECT_TRUE(w.efMessage->toPlainText().isEmpty());
  EXPECT_TRUE(w.efMessage->isEnabled());

  // On a front-matter page, in the evening, from a student without a section.
  settings().StudentSection.clear();
  p().CurPage = 2;
  host.host.setNow(QDateTime(QDate(2014, 2, 3), QTime(21, 40)));
  w.efMessage->setPlainText(QStringLiteral("Hello"));
  w.pbSend->click();
  EXPECT_EQ(Posted(), QStringLiteral("BIO101, FM, Unknown Section, 02/03/2014, 21:40, Hello"));
  // The substitute is written back to the settings, not just put into the post.
  EXPECT_EQ(settings().StudentSection, QStringLiteral("Unknown Section"));
}

TEST_F(Messages, ARefusedPostIsRedAndAnUnreachableServiceIsAMessageBox) {
  SendMessage& w = Open();
  w.efInstructor->setText(QStringLiteral("prof1"));
  // The query still succeeds here, so the post is made and it is the receiver's 404 that turns the
  // sentence red.
  server.Serve(QStringLiteral("/aspfiles/message_Receive.asp"), "not found", 404);
  w.efMessage->setPlainText(QStringLiteral("Hi"));
  w.pbSend->click();
  EXPECT_EQ(w.SendResult, QStringLiteral("ERROR: Your message could not be sent to prof1."));
  EXPECT_EQ(w.stSendResult->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(w.ServerResponse, QStringLiteral("Error"));

  // The query fails: nothing is posted, the last sentence stays.
  server.Serve(QStringLiteral("/aspfiles/ambrel_QueryASP.asp"), "down");
  // Counted after the refused post above, so any further post would show as a difference.
  const int posts = server.Requests(QStringLiteral("/aspfiles/message_Receive.asp"));
  w.efMessage->setPlainText(QStringLiteral("Again"));
  w.pbSend->click();
  EXPECT_EQ(server.Requests(QStringLiteral("/aspfiles/message_Receive.asp")), posts);
  EXPECT_EQ(Texts(), QStringList{QStringLiteral("The Ambrel servers could not be reached. Your question could not be "
                                                "submitted at this time.\nPlease try again later...")});
  EXPECT_EQ(w.stSendResult->text(), QStringLiteral("ERROR: Your message could not be sent to prof1."));
  EXPECT_EQ(w.stSendResult->palette().color(QPalette::WindowText), QColor(255, 0, 0));

  // No instructor: nothing is sent.
  w.efInstructor->clear();
  w.efMessage->setPlainText(QStringLiteral("Again"));
  w.pbSend->click();
  EXPECT_EQ(server.Requests(QStringLiteral("/aspfiles/message_Receive.asp")), posts);
  EXPECT_TRUE(w.stSendResult->text().isEmpty());
}

TEST_F(Messages, AnAnswerCarriesTheEncipheredIdAndItsButtonsFollowTheNumber) {
  if (!BookFixture::BindCipher()) GTEST_SKIP();
  settings().StudentSection = QStringLiteral("3");
  SendMessage& w = Open();
  w.efInstructor->setText(QStringLiteral("prof1"));
  Type(w.efQNum, Qt::Key_Minus, QStringLiteral("-"));
  EXPECT_TRUE(w.efQNum->text().isEmpty());  // the hyphen was refused
  // Five digits are one short: the letters stay disabled until the number has six.
  w.efQNum->setText(QStringLiteral("12345"));
  // Called directly, so the test need not wait for the window's timer to notice the new number.
  w.tmrCheckSendMessage_Action();
  EXPECT_FALSE(w.pbAnswer[2]->isEnabled());
  w.efQNum->setText(QStringLiteral("123456"));
  w.tmrCheckSendMessage_Action();
  for (QPushButton* b : w.pbAnswer) EXPECT_TRUE(b->isEnabled());
  w.efMessage->setPlainText(QStringLiteral("typed"));
  w.pbAnswer[2]->click();
  const QString posted = Posted();
  // Bars separate the fields of an answer: 1 is the section, 2 the question number, 3 the title, 4
  // the enciphered ID and 5 the letter. Base64 has no bar in its alphabet, so the ID cannot upset
  // the split.
  const QStringList parts = posted.split(QLatin1Char('|'));
  ASSERT_EQ(parts.size(), 7) << posted.toStdString();
  EXPECT_EQ(parts[1], QStringLiteral("3"));
  EXPECT_EQ(parts[2], QStringLiteral("123456"));
  EXPECT_EQ(parts[3], QStringLiteral("BIO101"));
  // The letter follows the button's index: 0 is A, so index 2 posts C.
  EXPECT_EQ(parts[5], QStringLiteral("C"));
  // No tracking file: the ID is "Unknown ID", enciphered under the instructor's ID.
  EXPECT_EQ(QString::fromUtf8(Decrypt(platform::DecodeBase64(parts[4].toLatin1()), "prof1")),
            QStringLiteral("Unknown ID"));
  EXPECT_EQ(settings().StudentID, QStringLiteral("Unknown ID"));
  EXPECT_EQ(w.SendResult, QStringLiteral("Your answer was sent to prof1."));
  EXPECT_TRUE(w.efMessage->toPlainText().isEmpty());
  EXPECT_TRUE(w.efQNum->text().isEmpty());
  // An emptied number disables the letters at once.
  EXPECT_FALSE(w.pbAnswer[0]->isEnabled());
}

// The first date needs a leading zero in month, day, hour and minute; the second has two digits
// everywhere and must gain none. Hours run on the 24-hour clock.
TEST(MessageTimestamp, PadsMonthDayHourAndMinute) {
  EXPECT_EQ(SendMessage::Timestamp(QDateTime(QDate(2014, 2, 3), QTime(9, 5))), QStringLiteral("02/03/2014, 09:05"));
  EXPECT_EQ(SendMessage::Timestamp(QDateTime(QDate(2014, 12, 31), QTime(21, 40))), QStringLiteral("12/31/2014, 21:40"));
}

}  // namespace
