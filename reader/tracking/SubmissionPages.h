#pragma once
// The texts of a submission: the tracking service's settings file, the instructor ID as a
// server address, the learning-record form page, the tracking data form page with its
// result text and digest, the version-4 posting page and the submitted marks.
// Plain functions with no widgets or network.
//
// Every value put into a page is HTML-escaped and quoted: names, IDs, titles and the
// service's own addresses come from people and downloaded files. The digests are plain
// MD5 checksums the service expects; they prove nothing about who sent the data.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace submission {

// The service query's reply says the server is there.
bool IsQueryReplyOk(const QString& reply);

// Applies the text of an instructor's ".sub" file to the submission address and form
// type. An address is taken only when it is an http or https address (trimmed);
// anything else leaves the book's address.
void ApplySettingsText(const QString& text, const QString& submitDefault, QString& submit, int& formType);
// An address a generated page may post to.
bool IsFormAction(const QString& address);

// The instructor ID names a server of the instructor's own: its copy without "http://"
// has three or more dot-separated parts, every one a plain decimal number. address gets
// the submission address on that server.
bool IsServerAddress(const QString& instructorID, QString* address = nullptr);

// The number at the start of a text after leading blanks; 0 when there is none.
double LeadingNumber(const QString& text);

struct Header {
  QString first, last, id, section;
  bool Complete() const { return !first.isEmpty() && !last.isEmpty() && !id.isEmpty() && !section.isEmpty(); }
};
struct Result {
  QString title, date, time, correct, possible, score;
  bool operator==(const Result& o) const {
    return title == o.title && date == o.date && time == o.time && correct == o.correct &&
           possible == o.possible && score == o.score;
  }
};

// The tracking text without one trailing and then one leading "|".
QString WorkingText(const QString& tracking);
Header HeaderOf(const QString& working);
QString IncompleteMessage(const Header& h);
// The complete six-field groups after the header, in order.
QList<Result> ResultsOf(const QString& working);
bool IsIssue(const QString& title);

// Learning-record fields.
// The learning-record time stamp of a record's date and time ("2024-03-15T14:05:00Z"), or the
// two fields as written when either is in a form that cannot be read surely.
QString TimeStamp(const QString& date, const QString& time);
QString ScaledScore(const QString& score);
QString LearnerName(const Header& h);
QString LearnerAddress(const Header& h, const QString& publisherDomain);

struct PageInput {
  QString working;           // the working text
  QString trackingPath;      // shown on the page
  QString instructorID;
  QString action;            // where the form posts
  QString trackingSystem;    // conf_DefaultTrackingSystem
  QString publisherDomain;   // conf_VLP_PublisherDomain
  int formType = 0;
  bool backup = false;       // the submission went to the backup server
};

struct LearningRecordPage {
  QString html;
  int visited = 0;
  int fresh = 0;
  QList<Result> sent;  // the results that received a block
};
LearningRecordPage BuildLearningRecordPage(const PageInput& in);

// Form type 0's comma-separated result text.
QString ResultText(const QString& working, const QString& instructorID);
// Upper-case hex MD5 of the UTF-8 bytes of studentID followed by payload.
QString Digest(const QString& studentID, const QString& payload);
constexpr int kScrambleShift = 1;
QString Scramble(const QString& text);
// The tracking data form page (form types below 3).
QString BuildTrackingDataPage(const PageInput& in);

// The built-in bulk-post address of the learning-record service.
QString BuiltInBulkPostAddress();

// The tracking text with the score of each result in sent (each used once) marked as
// submitted; other fields, and results not in sent, stay as they are.
QString MarkSubmitted(const QString& tracking, const QList<Result>& sent);

// The version-4 posting page.
QString Version4PostAddress();
QString BuildVersion4Page(const Header& h, const QString& fileName, const QString& contents,
                          const QString& instructorID);

}  // namespace submission
