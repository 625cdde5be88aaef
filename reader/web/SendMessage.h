#pragma once
// The message window ("Pipit"): a short question to the instructor, or the answer letter
// A to E to a numbered classroom question, sent through the tracking service: first the
// service query, then a form post of "Instructor_Email" and "Message" to the service's
// message receiver, whose reply decides what the student is told.

#include <QString>
#include <QWidget>

#include <array>

class Pages;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class HTTPSocket;
class Timer;

class SendMessage : public QWidget {
 public:
  explicit SendMessage(Pages& pages);
  ~SendMessage() override;

  void Layout();
  void CreateControls();

  // Controls.
  QLabel* stInfo1 = nullptr;
  QLineEdit* efInstructor = nullptr;
  QLabel* stInfo13 = nullptr;
  QLabel* stInfo12 = nullptr;
  QLineEdit* efQNum = nullptr;
  std::array<QPushButton*, 5> pbAnswer{};
  QLabel* stInfo = nullptr;
  QLabel* stInfo11 = nullptr;
  QPlainTextEdit* efMessage = nullptr;
  QLabel* stSendResult = nullptr;
  QPushButton* pbSend = nullptr;
  Timer* tmrCheckSendMessage = nullptr;
  HTTPSocket* HTTPSocket1 = nullptr;

  // Properties.
  QString SendResult;
  QString ServerResponse;
  // How long the post may take, its whole reply included.
  static int PostTimeoutMs;

  // Events.
  void Event_Open();
  void Event_Close();
  // Closed; the window is on its way out.
  bool Closed() const { return closed_; }
  void pbSend_Action();
  void pbAnswer_Action(int index);
  void tmrCheckSendMessage_Action();
  void HTTPSocket1_PageReceived(const QString& content);

  // The submissions: the service query, the post, the reply's test.
  void SubmitMessage(const QString& instructor, const QString& timestamp, const QString& message);
  void SubmitQAnswer(const QString& instructor, const QString& questionNumber, const QString& letter);

  // The "Message" field of each kind, from the values now in force.
  QString MessageText(const QString& timestamp, const QString& message) const;
  QString AnswerText(const QString& instructor, const QString& questionNumber, const QString& letter) const;
  // "MM/DD/YYYY, HH:MM".
  static QString Timestamp(const QDateTime& at);

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The service query both submissions begin with; false when nothing is to be posted: the
  // window closed during the query (it may be gone), or the service could not be reached.
  bool queryService();
  // The post both submissions share, and the reply's test.
  void submit(const QString& instructor, const QString& messageField, const QString& successSentence,
              const QString& errorSentence);
  // After a send: the fields open again for the next message, and its result shows.
  void showSendResult();
  void setAnswerButtons();
  Pages& pages_;
  bool busy_ = false;
  bool closed_ = false;
};
