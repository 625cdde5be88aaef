#include "ActivityStatements.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "app/App.h"
#include "platform/Host.h"
#include "tracking/TrackingStore.h"
#include "web/FileFetch.h"
#include "web/HTTPSocket.h"
#include "window/Pages.h"

namespace tracking {

QStringList& ActivityLog() {
  static QStringList log;
  return log;
}

QString AddressFromStudentID(const QString& id, const QString& defaultDomain) {
  QString address = id;
  if (address.count(QLatin1Char('@')) > 1) address.remove(QLatin1Char('@'));
  if (!address.contains(QLatin1Char('@'))) address += QLatin1Char('@') + defaultDomain;
  return address;
}

QString CompletedActivityAddress(const QString& given) {
  QString address = given;
  address.replace(QLatin1Char(' '), QLatin1Char('_'));
  const qsizetype at = address.indexOf(QLatin1Char('@'));
  if (at >= 0) {
    const QString s = address.mid(at);
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    const QString t = dot >= 0 ? s.mid(dot) : s;
    if (t.size() < 3) address = address.left(address.size() - t.size()) + QStringLiteral(".com");
  }
  if (!address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) address.prepend(QStringLiteral("mailto:"));
  return address;
}

QString ActivityDateTime(const QDateTime& at) {
  return at.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm")) + QStringLiteral(":00Z");
}

QList<QPair<QString, QString>> ActivityForm(const Settings& s, const QString& activity, const QString& verb,
                                            const QDateTime& at) {
  const QString tutor = !s.conf_DefaultActivityID.isEmpty()  ? s.conf_DefaultActivityID
                        : !s.ActivityInstructorID.isEmpty() ? s.ActivityInstructorID
                                                             : s.conf_DefaultInstructorID;
  return {{QStringLiteral("TUTOR_ID"), tutor},
          {QStringLiteral("TC_Name"), s.ActivityFullName},
          {QStringLiteral("TC_ID"), s.ActivityEmail},
          {QStringLiteral("TC_ActivityID"), s.TitleID},
          {QStringLiteral("TC_ActivityName"), activity},
          {QStringLiteral("TC_ActivityDescription"), s.TitleID},
          {QStringLiteral("TC_SectionName"), s.ActivitySection},
          {QStringLiteral("TC_SectionDescription"), s.ActivitySection},
          {QStringLiteral("TC_ScaledScore"), QStringLiteral("100.00")},
          {QStringLiteral("TC_MaxScore"), QStringLiteral("100")},
          {QStringLiteral("TC_RawScore"), QStringLiteral("100")},
          {QStringLiteral("TC_DateTime"), ActivityDateTime(at)},
          {QStringLiteral("TC_Verb"), verb.isEmpty() ? QStringLiteral("experienced") : verb}};
}

namespace {

void identityFromTrackingFile(Settings& s) {
  const Pointer pointer = ReadPointer();
  if (!pointer.present || pointer.location.isEmpty()) return;
  const platform::FolderItem file = LookUp(pointer.location);
  if (file.IsNull()) return;
  QString text = ReadTrackingFile(QString(), file.AbsolutePath());
  if (text.trimmed().isEmpty()) return;
  if (text.endsWith(QLatin1Char('|'))) text.chop(1);
  if (text.startsWith(QLatin1Char('|'))) text.remove(0, 1);
  const QStringList f = text.split(QLatin1Char('|'));
  s.ActivityEmail = AddressFromStudentID(f.value(2), s.DefaultStudentDomain);
  s.ActivityFirstName = f.value(0);
  s.ActivityLastName = f.value(1);
  s.ActivityFullName = s.ActivityFirstName + QLatin1Char(' ') + s.ActivityLastName;
  s.ActivitySection = f.value(3);
}

}  // namespace

void ActivityTracking(Pages& pages, const QString& activity, const QString& verb) {
  Settings& s = settings();
  if (!s.conf_ActivityTracking) return;
  if (s.ShowTrackingDialog && !s.ShowTrackingOnOpen) identityFromTrackingFile(s);
  if (s.ActivityFirstName.isEmpty()) s.ActivityFirstName = QStringLiteral("Unknown");
  if (s.ActivityLastName.isEmpty()) s.ActivityLastName = QStringLiteral("User");
  if (s.ActivityFullName.trimmed().isEmpty()) s.ActivityFullName = s.ActivityFirstName + QLatin1Char(' ') + s.ActivityLastName;
  if (s.ActivitySection.isEmpty()) s.ActivitySection = QStringLiteral("Unknown Section");
  s.ActivityEmail = CompletedActivityAddress(s.ActivityEmail);
  const auto form = ActivityForm(s, activity, verb, platform::host().Now());
  ActivityLog() << activity + QLatin1Char('|') + verb;

  // Sent and forgotten: the reply is dropped when it comes, and a reply that never comes
  // is given up after a while.
  pages.ServerResponse.clear();
  const QUrl url(s.conf_MiddlewarePostURL);
  if (!url.isValid() || url.isRelative()) return;
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
  request.setTransferTimeout(30000);
  QNetworkReply* reply = pages.HTTPSocket1->manager().post(request, web::EncodeForm(form));
  QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

}  // namespace tracking
