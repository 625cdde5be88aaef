/*
 * Builds the message window, checks what was typed and turns a question or an answer letter into
 * one text field for the service. Both button handlers lock the instructor and message fields, go
 * through queryService and then submit, and finish in showSendResult. The two network steps are
 * waits during which events still arrive, so the window can be clicked, closed or deleted in the
 * middle of a send. busy_ spans both waits and keeps a second send out. After a wait, a QPointer
 * is tested before any member is touched, then closed_; code added after a wait must keep that
 * order.
 */
#include "SendMessage.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <utility>

#include "app/App.h"
#include "app/CipherTable.h"
#include "app/KeyFilters.h"
#include "app/ServiceHosts.h"
#include "platform/Base64Forms.h"
#include "platform/Host.h"
#include "platform/Wait.h"
#include "tracking/TrackingStore.h"
#include "web/FileFetch.h"
#include "web/HTTPSocket.h"
#include "web/WebEdition.h"
#include "window/ControlDesign.h"
#include "window/Pages.h"
#include "window/Timer.h"

int SendMessage::PostTimeoutMs = 30000;

namespace {
// Counted in UTF-16 units, as QString::size() does, so an emoji outside the basic plane uses two
// of the 140.
constexpr int kMessageLimit = 140;

// The parent owns the label. A points value of 0 leaves the font as it is.
QLabel* label(QWidget* parent, const QString& text, int x, int y, int w, int h, bool wrap, int points) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(x, y, w, h);
  l->setWordWrap(wrap);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (points > 0) {
    QFont f = l->font();
    design::SetDesignFontSize(f, points);
    l->setFont(f);
  }
  return l;
}
}  // namespace

// The window has no parent widget, so Qt's object tree never deletes it: closeEvent or the
// WebEdition destructor does. pages is kept by reference and must outlive the window.
SendMessage::SendMessage(Pages& pages) : QWidget(nullptr, Qt::Window), pages_(pages) {
  // No WA_DeleteOnClose: a close during a send's wait ends that wait, and the window is
  // deleted once the wait has returned (closeEvent).
  // Closing this window never ends the program, even before the reader window shows.
  setAttribute(Qt::WA_QuitOnClose, false);
  Layout();
  CreateControls();
}

SendMessage::~SendMessage() = default;

void SendMessage::Layout() {
  setWindowTitle(QStringLiteral("Pipit"));
  setFixedSize(272, 527);
  // Setting window flags hides a widget that is already visible, so this belongs before the first
  // show().
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
}

void SendMessage::CreateControls() {
  stInfo1 = label(this, QStringLiteral("Send to AmbrelID:"), 10, 10, 110, 16, false, 11);
  efInstructor = new QLineEdit(this);
  efInstructor->setGeometry(10, 28, 232, 22);
  efInstructor->setMaxLength(50);
  stInfo13 = label(this,
                   QStringLiteral("To answer a Clicker Question, type the 6 digit question number in the box below, "
                                  "then click A, B, C, D, or E."),
                   11, 58, 241, 50, true, 11);
  stInfo12 = label(this, QStringLiteral("Question#"), 10, 110, 85, 16, false, 0);
  efQNum = new QLineEdit(this);
  efQNum->setGeometry(10, 130, 50, 22);
  efQNum->setMaxLength(6);
  // Six digit places; a sign is not a digit.
  efQNum->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), efQNum));
  const char* letters[] = {"A", "B", "C", "D", "E"};
  for (int i = 0; i < 5; ++i) {
    pbAnswer[i] = new QPushButton(QString::fromLatin1(letters[i]), this);
    // The left edges are 67, 107, 147, 187 and 227: 30 wide with gaps of 10, the last ending at
    // 257 inside the 272 wide window.
    pbAnswer[i]->setGeometry(67 + 40 * i, 129, 30, 22);
    pbAnswer[i]->setEnabled(false);
    pbAnswer[i]->setAutoDefault(false);
    QObject::connect(pbAnswer[i], &QPushButton::clicked, this, [this, i] { pbAnswer_Action(i); });
  }
  // From y 166 a height of 82 reaches 248, past the next label at 242, which is why the font is
  // fitted to 76 further down.
  stInfo = label(this,
                 QStringLiteral("To ask your instructor a question, type it in the textbox below and press Enter or "
                                "click the Send button. If you want your instructor to reply to your question, include "
                                "your name or e-mail address in your question."),
                 10, 166, 241, 82, true, 11);
  stInfo11 = label(this, QStringLiteral("Your message:"), 10, 242, 191, 16, false, 0);
  efMessage = new QPlainTextEdit(this);
  efMessage->setGeometry(10, 261, 231, 113);
  efMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  efMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Pasting 150 characters keeps the first 140. setPlainText fires textChanged again, but that
  // inner call finds the text within the limit and stops. It also puts the cursor at the start, so
  // the cursor is moved back to the end for further typing.
  QObject::connect(efMessage, &QPlainTextEdit::textChanged, this, [this] {
    const QString t = efMessage->toPlainText();
    if (t.size() > kMessageLimit) {
      efMessage->setPlainText(t.left(kMessageLimit));
      efMessage->moveCursor(QTextCursor::End);
    }
  });
  stSendResult = label(this, QString(), 10, 386, 241, 87, true, 11);
  pbSend = new QPushButton(QStringLiteral("&Send"), this);
  pbSend->setGeometry(191, 485, 50, 22);
  pbSend->setAutoDefault(false);
  QObject::connect(pbSend, &QPushButton::clicked, this, [this] { pbSend_Action(); });
  tmrCheckSendMessage = new Timer(this);
  tmrCheckSendMessage->SetPeriod(500);
  tmrCheckSendMessage->SetMode(2);
  tmrCheckSendMessage->Action = [this] { tmrCheckSendMessage_Action(); };
  // The buttons follow the number at once as well, so that an emptied number cannot be
  // answered before the next tick.
  QObject::connect(efQNum, &QLineEdit::textChanged, this, [this] { setAnswerButtons(); });
  HTTPSocket1 = new HTTPSocket(this);
  const std::pair<QWidget*, const char*> names[] = {
      {stInfo1, "stInfo1"}, {efInstructor, "efInstructor"}, {stInfo13, "stInfo13"}, {stInfo12, "stInfo12"},
      {efQNum, "efQNum"},   {stInfo, "stInfo"},             {stInfo11, "stInfo11"}, {efMessage, "efMessage"},
      {stSendResult, "stSendResult"}, {pbSend, "pbSend"}};
  for (const auto& [w, name] : names) w->setObjectName(QLatin1String(name));
  // The five buttons share one object name, so a lookup by name does not tell them apart;
  // pbAnswer's index does.
  for (QPushButton* b : pbAnswer) b->setObjectName(QStringLiteral("pbAnswer"));
  // The paragraph must end above the "Your message:" label below it.
  design::FitFontToHeight(stInfo, 242 - 166);
  design::FitFontToHeight(stInfo13, stInfo13->height());
  // The fields and the answer buttons take the window's design size too.
  for (QWidget* w : std::initializer_list<QWidget*>{efInstructor, efQNum, efMessage, pbAnswer[0], pbAnswer[1],
                                                    pbAnswer[2], pbAnswer[3], pbAnswer[4]})
    design::SetFont(w, 11, false);

  setTabOrder(efInstructor, stInfo);
  QWidget::setTabOrder(efInstructor, efMessage);
  QWidget::setTabOrder(efMessage, pbSend);
  QWidget::setTabOrder(pbSend, efQNum);
  for (QWidget* w : {static_cast<QWidget*>(efInstructor), static_cast<QWidget*>(efQNum),
                     static_cast<QWidget*>(efMessage)})
    w->installEventFilter(this);
}

void SendMessage::Event_Open() {
  const Settings& s = settings();
  const QRect reader = pages_.geometry();
  // With the reader at y 100 and 727 high, this 527 high window opens at 100 + 200 / 2 = 200. A
  // reader shorter than this window gives a negative offset, so the top then lies above the
  // reader's.
  const int top = s.CenterDialogBoxes ? reader.y() + (reader.height() - height()) / 2 : reader.y();
  move(10, top);
  // The per-user folder follows the same rule as the tracking files beside it.
  const platform::FolderItem file = tracking::InstructorFile();
  // ok stays false when there is no file. The stored instructor wins; the text Event_Close left in
  // LastMessageInstructor serves only when the file gives nothing.
  bool ok = false;
  const QByteArray stored = file.Exists() ? file.ReadAll(&ok) : QByteArray();
  efInstructor->setText(ok ? QString::fromUtf8(platform::DecodeBase64(stored)) : QString());
  if (efInstructor->text().isEmpty()) efInstructor->setText(pages_.web().LastMessageInstructor);
  efMessage->setFocus();
}

// Runs its body once, however many close events come. Setting closed_ also makes WebEdition count
// the window as gone before it is deleted.
void SendMessage::Event_Close() {
  if (closed_) return;
  closed_ = true;
  pages_.web().LastMessageInstructor = efInstructor->text();
  pages_.ShowingSendMessage = false;
  settings().FocusedFieldCode = 0;
}

void SendMessage::closeEvent(QCloseEvent* e) {
  // Must come before the waits are ended: the send that resumes reads closed_ to learn that it may
  // show nothing.
  Event_Close();
  e->accept();
  QWidget::closeEvent(e);
  // A send waiting for the service ends now (its request is aborted); the window goes
  // once that wait has returned.
  platform::DeleteAfterWaits(this);
}

bool SendMessage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // The code stays 99 when focus leaves the field; here only Event_Close puts it back to 0.
    settings().FocusedFieldCode = 99;
  } else if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (watched == efMessage) {
      // Enter sends instead of adding a line, and returning true keeps the key from the editor.
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        pbSend->click();
        return true;
      }
      if (k->text() == QLatin1String("|")) return true;
    } else if (!k->text().isEmpty() && CheckIllegalNameChar(k->text())) {
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

QString SendMessage::Timestamp(const QDateTime& at) {
  const QDate d = at.date();
  const QTime t = at.time();
  // Pads with zeros to two places: 7 becomes "07", 12 stays "12".
  auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
  return two(d.month()) + QLatin1Char('/') + two(d.day()) + QLatin1Char('/') + QString::number(d.year()) +
         QStringLiteral(", ") + two(t.hour()) + QLatin1Char(':') + two(t.minute());
}

void SendMessage::pbSend_Action() {
  stSendResult->clear();
  if (busy_ || efInstructor->text().isEmpty() || efMessage->toPlainText().isEmpty()) return;
  efInstructor->setEnabled(false);
  efMessage->setEnabled(false);
  // Taken before the service query, so it tells when Send was pressed and not when the post went
  // out.
  const QString stamp = Timestamp(platform::host().Now());
  QString text = efMessage->toPlainText();
  // The key filter stops typed bars only; pasted text can still hold them, so "a|b" goes out as
  // "a]b".
  text.replace(QLatin1Char('|'), QLatin1Char(']'));
  QPointer<SendMessage> self(this);
  SubmitMessage(efInstructor->text(), stamp, text);
  // Closed while it waited: nothing more is shown in a window that is going.
  if (!self || closed_) return;
  showSendResult();
}

void SendMessage::pbAnswer_Action(int index) {
  stSendResult->clear();
  // Unlike a question, an answer needs no message text.
  if (busy_ || efInstructor->text().isEmpty()) return;
  // Only a full question number is answered.
  if (efQNum->text().size() != 6) return;
  efInstructor->setEnabled(false);
  efMessage->setEnabled(false);
  // The letter is read from the button itself, so index 2 sends "C".
  const QString letter = pbAnswer[index]->text().trimmed().toUpper();
  QPointer<SendMessage> self(this);
  SubmitQAnswer(efInstructor->text(), efQNum->text(), letter);
  if (!self || closed_) return;
  showSendResult();
  // Emptying the number fires textChanged, which disables the answer buttons until six digits are
  // typed again. The focus call must follow showSendResult, which gives the focus to the message
  // field.
  efQNum->clear();
  efQNum->setFocus();
}

void SendMessage::showSendResult() {
  efMessage->clear();
  // Enabled before setFocus below, because a disabled widget cannot take the focus.
  efInstructor->setEnabled(true);
  efMessage->setEnabled(true);
  efMessage->setFocus();
  stSendResult->setText(SendResult);
}

void SendMessage::setAnswerButtons() {
  // The validator admits digits only, so a length of six means six digits.
  const bool full = efQNum->text().size() == 6;
  for (QPushButton* b : pbAnswer) b->setEnabled(full);
}

void SendMessage::tmrCheckSendMessage_Action() { setAnswerButtons(); }

void SendMessage::HTTPSocket1_PageReceived(const QString& content) { ServerResponse = content; }

QString SendMessage::MessageText(const QString& timestamp, const QString& message) const {
  const Settings& s = settings();
  // With 12 front pages, CurPage 15 gives "3", while CurPage 12 gives 0 and so "FM".
  const int page = pages_.CurPage - pages_.FMPages;
  const QString pageText = page >= 1 ? QString::number(page) : QStringLiteral("FM");
  // The timestamp has a comma of its own, so it fills two of the comma-separated parts.
  return s.TitleID + QStringLiteral(", ") + pageText + QStringLiteral(", ") + s.StudentSection +
         QStringLiteral(", ") + timestamp + QStringLiteral(", ") + message;
}

QString SendMessage::AnswerText(const QString& instructor, const QString& questionNumber,
                                const QString& letter) const {
  const Settings& s = settings();
  // The ID is enciphered under the instructor's ID: anyone who knows that ID can read it,
  // so this hides the ID from a casual look only.
  const QByteArray enciphered = Encrypt(s.StudentID.toUtf8(), instructor.toUtf8(), 0);
  const QString encID = QString::fromLatin1(platform::EncodeBase64Lines76(enciphered));
  const QString bar = QStringLiteral("|");
  // Section S1, question 123456, title T9 and letter C give "|S1|123456|T9|encID|C|". The Base64
  // alphabet has no bar, so the enciphered ID cannot add a field.
  return bar + s.StudentSection + bar + questionNumber + bar + s.TitleID + bar + encID + bar + letter + bar;
}

bool SendMessage::queryService() {
  Settings& s = settings();
  // The default address is stored in the settings, so later sends find it filled.
  if (s.AmbrelQueryURL.isEmpty())
    s.AmbrelQueryURL = QStringLiteral("http://") + hosts::PrimaryTrackingHost() +
                       QStringLiteral("/aspfiles/ambrel_QueryASP.asp");
  // On success busy_ stays true and submit clears it, which leaves no gap between the two waits;
  // the failure paths clear it here while the window still exists.
  busy_ = true;
  QPointer<SendMessage> self(this);
  // The query is this window's wait: closing the window ends it, and nothing is posted.
  pages_.web().QueryASPScript(s.AmbrelQueryURL, this);
  if (!self) return false;
  if (closed_) {
    busy_ = false;
    return false;
  }
  // This is the reader window's ServerResponse, where QueryASPScript leaves "OK" or "Error", not
  // this class's member of the same name.
  if (pages_.ServerResponse == QLatin1String("Error")) {
    busy_ = false;
    platform::host().MsgBox(
        QStringLiteral("The Ambrel servers could not be reached. Your question could not be submitted at this time.") +
        QLatin1Char('\n') + QStringLiteral("Please try again later..."));
    return false;
  }
  if (s.StudentSection.isEmpty()) s.StudentSection = QStringLiteral("Unknown Section");
  return true;
}

void SendMessage::SubmitMessage(const QString& instructor, const QString& timestamp, const QString& message) {
  if (!queryService()) return;
  // MessageText is built after the query, so it sees the section name queryService may have filled
  // in and the page current at that moment.
  submit(instructor, MessageText(timestamp, message), QStringLiteral("Your message was sent to "),
         QStringLiteral("ERROR: Your message could not be sent to "));
}

void SendMessage::SubmitQAnswer(const QString& instructor, const QString& questionNumber, const QString& letter) {
  if (!queryService()) return;
  Settings& s = settings();
  // Must be set before AnswerText enciphers the ID.
  if (s.StudentID.isEmpty()) s.StudentID = QStringLiteral("Unknown ID");
  submit(instructor, AnswerText(instructor, questionNumber, letter), QStringLiteral("Your answer was sent to "),
         QStringLiteral("ERROR: Your answer could not be sent to "));
}

void SendMessage::submit(const QString& instructor, const QString& messageField, const QString& successSentence,
                         const QString& errorSentence) {
  // Emptied so that a post without a reply fails the test below and counts as an error.
  ServerResponse.clear();
  web::FetchLimits limits;
  limits.timeoutMs = PostTimeoutMs;
  limits.deadlineMs = PostTimeoutMs;
  // 1 << 20 is 1,048,576 bytes, the limit set for the reply.
  limits.maxBytes = qint64(1) << 20;
  limits.owner = this;
  QPointer<SendMessage> self(this);
  const web::TextReply reply = web::PostForm(
      HTTPSocket1->manager(), QUrl(pages_.AmbrelSubmitFolder + QStringLiteral("message_Receive.asp")),
      {{QStringLiteral("Instructor_Email"), instructor}, {QStringLiteral("Message"), messageField}}, limits);
  if (!self) return;
  busy_ = false;
  // Closed while the post waited: the request was aborted; the window shows nothing more.
  if (closed_) return;
  // A post that got no reply page (refused, timed out) is not confirmed either.
  if (reply.replied) HTTPSocket1_PageReceived(reply.body);
  QPalette pal = stSendResult->palette();
  // The words may stand anywhere in the page and in any letter case; the HTTP status is not
  // consulted here.
  if (ServerResponse.contains(QLatin1String("Message: Sent"), Qt::CaseInsensitive)) {
    ServerResponse = QStringLiteral("OK");
    SendResult = successSentence + instructor + QLatin1Char('.');
    // The label keeps its palette from send to send, so success must set black again after an
    // earlier red error.
    pal.setColor(QPalette::WindowText, QColor(0, 0, 0));
  } else {
    ServerResponse = QStringLiteral("Error");
    SendResult = errorSentence + instructor + QLatin1Char('.');
    pal.setColor(QPalette::WindowText, QColor(255, 0, 0));
  }
  stSendResult->setPalette(pal);
}
