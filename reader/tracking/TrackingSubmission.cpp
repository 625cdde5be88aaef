#include "tracking/TrackingSubmission.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "app/App.h"
#include "app/ServiceHosts.h"
#include "platform/Host.h"
#include "platform/PathGuard.h"
#include "platform/SpecialFolders.h"
#include "study/StudyAids.h"
#include "study/StudyFormats.h"
#include "tracking/GetInstructorID.h"
#include "tracking/ServiceRequest.h"
#include "tracking/TrackingStore.h"
#include "web/MyHTML.h"
#include "web/WebEdition.h"
#include "window/Controls.h"
#include "window/Pages.h"
#include "window/Timer.h"

using namespace submission;

int TrackingSubmission::RequestTimeoutMs = 10000;

namespace {

const QString kEOL = QStringLiteral("\n");

bool sameCI(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

QString cannotRead() {
  return QStringLiteral("Cannot read Tracking data from: ") + settings().TrackingFilePath;
}

}  // namespace

void TrackingSubmission::SubmitTrackingData() {
  // A second submit while one waits on the network or the student does nothing.
  if (inProgress_) return;
  inProgress_ = true;
  cancel_ = false;
  submit();
  inProgress_ = false;
}

void TrackingSubmission::submit() {
  Pages& p = pages_;
  Settings& s = settings();
  platform::Host& host = platform::host();

  // 1. The tracking file the pointer names.
  const platform::FolderItem item = tracking::RememberedItem();
  if (item.IsNull()) {
    host.MsgBox(cannotRead() + kEOL + QStringLiteral("Check that the media is correctly inserted into the drive and try again."));
    return;
  }
  const QString path = item.AbsolutePath();
  // 2. Its tracking data.
  const QString text = ReadTrackingFile(QString(), path);
  if (text.trimmed().isEmpty()) {
    host.MsgBox(QStringLiteral("No tracking data available."));
    return;
  }
  // 3. The instructor.
  s.InstructorIDCancelled = false;
  GetInstructorIDWindow(&p).exec();
  if (s.InstructorIDCancelled || s.ShuttingDown) return;

  bool backup = false;
  if (sameCI(s.conf_DefaultTrackingSystem, "deruverir")) {
    // 4. The learning-record service takes the results directly.
    s.AmbrelSubmit = s.conf_MiddlewareBulkPostURL;
    AmbrelSubmitDataType = 3;
  } else {
    // 5. The primary server, then 6. the backup server.
    if (s.AmbrelQueryURL.isEmpty()) s.AmbrelQueryURL = p.AmbrelSubmitFolder + QStringLiteral("ambrel_QueryASP.asp");
    p.web().QueryASPScript(s.AmbrelQueryURL);
    if (s.ShuttingDown) return;
    if (p.ServerResponse == QLatin1String("Error")) {
      if (s.AmbrelSubmit2.isEmpty())
        s.AmbrelSubmit2 = QStringLiteral("http://") + hosts::BackupTrackingHost() + QStringLiteral("/aspfiles/ambrel_DropBox.asp");
      if (s.AmbrelQueryURL2.isEmpty())
        s.AmbrelQueryURL2 = QStringLiteral("http://") + hosts::BackupTrackingHost() + QStringLiteral("/aspfiles/ambrel_QueryASP.asp");
      p.web().QueryASPScript(s.AmbrelQueryURL2);
      if (s.ShuttingDown) return;
      if (p.ServerResponse == QLatin1String("Error")) {
        host.MsgBox(QStringLiteral("Neither the primary Ambrel server nor the backup server responded correctly. Your data "
                                   "could not be submitted at this time.") +
                    kEOL + QStringLiteral("Please try again later...") + kEOL + kEOL +
                    QStringLiteral("Alternatively, you can send your Tracking File to your instructor as an e-mail attachment."));
        return;
      }
      s.AmbrelSubmit = s.AmbrelSubmit2;
      backup = true;
      AmbrelSubmitDataType = 1;
    } else if (!s.InstructorID.isEmpty()) {
      // 7. The instructor's annotation file and submission settings.
      p.study().FetchAnnotationFile();
      if (s.ShuttingDown) return;
      s.AmbrelSubmit = s.AmbrelSubmitDefault;
      const QString name = s.InstructorID + QStringLiteral(".sub");
      const std::optional<platform::FolderItem> local = platform::SafeChild(platform::TemporaryFolder(), name);
      web::FetchResult fetched;
      if (local) {
        local->Delete();
        fetched = tracking::FetchServiceFile(study::InstructorFileAddress(p.AmbrelDataFolder, s.InstructorID,
                                                                          QStringLiteral(".sub")),
                                             local->AbsolutePath(),
                                             RequestTimeoutMs, &cancel_);
      }
      if (s.ShuttingDown) return;
      if (cancel_) {
        host.MsgBox(QStringLiteral("The submission was cancelled. Nothing was sent."));
        return;
      }
      if (fetched.Ok()) {
        bool ok = false;
        const QByteArray bytes = local->ReadAll(&ok);
        if (ok) ApplySettingsText(QString::fromUtf8(bytes), s.AmbrelSubmitDefault, s.AmbrelSubmit, AmbrelSubmitDataType);
      } else {
        AmbrelSubmitDataType = 1;
        s.AmbrelSubmit = s.AmbrelSubmitDefault;
      }
    }
  }

  // 8. The instructor's own server, the version-4 switch, and the form type.
  QString serverAddress;
  const bool serverCase = IsServerAddress(s.InstructorID, &serverAddress);
  if (serverCase) s.AmbrelSubmit = serverAddress;
  if (s.UseAmbrel4) AmbrelSubmitDataType = 4;
  if (AmbrelSubmitDataType == 4) {
    SubmitAmbrelDataZB4(text, path);
    p.curHTMLCode.clear();
    return;
  }
  if (AmbrelSubmitDataType > 4) {
    host.MsgBox(QStringLiteral("AmbrelSubmitDataType ") + QString::number(AmbrelSubmitDataType) +
                QStringLiteral(" is not yet supported!"));
    p.curHTMLCode.clear();
    return;
  }

  // 9. The student's data.
  const QString working = WorkingText(text);
  const Header h = HeaderOf(working);
  s.StudentSection = h.section;
  s.StudentID = h.id;
  if (!h.Complete()) {
    host.MsgBox(IncompleteMessage(h));
    closing();
    return;
  }

  // 10. The page.
  PageInput in;
  in.working = working;
  in.trackingPath = path;
  in.instructorID = s.InstructorID;
  in.action = s.AmbrelSubmit;
  in.trackingSystem = s.conf_DefaultTrackingSystem;
  in.publisherDomain = s.conf_VLP_PublisherDomain;
  in.formType = AmbrelSubmitDataType;
  in.backup = backup;
  AwaitingMarks.clear();
  if (AmbrelSubmitDataType == 3) {
    const LearningRecordPage page = BuildLearningRecordPage(in);
    if (sameCI(s.conf_DefaultTrackingSystem, "deruverir")) {
      AwaitingMarks = page.sent;
      markPath_ = path;
    }
    finishPage(page.html, true, page.visited, page.fresh, serverCase);
  } else if (!s.AmbrelSubmitGetForm.isEmpty()) {
    host.MsgBox(QStringLiteral("Custom submit forms not yet supported."));
    finishPage(QString(), false, 0, 0, serverCase);
  } else {
    finishPage(BuildTrackingDataPage(in), false, 0, 0, serverCase);
  }
  if (s.ShuttingDown) return;
  closing();
}

void TrackingSubmission::finishPage(const QString& page, bool learningRecord, int visited, int fresh, bool serverCase) {
  Pages& p = pages_;
  Settings& s = settings();
  QString html = page;
  platform::host().SetClipboardText(html);
  if (serverCase) html.replace(BuiltInBulkPostAddress(), s.AmbrelSubmit.toHtmlEscaped());
  PendingSubmitPage = html;
  p.curHTMLCode = html;
  p.tmrSubmitBackup->SetPeriod(6000);
  p.tmrSubmitBackup->SetMode(1);
  s.MyHTMLShown = false;
  if (learningRecord && fresh == 0) {
    // Nothing to post: no page waits for the fallback either.
    p.tmrSubmitBackup->SetMode(0);
    PendingSubmitPage.clear();
    AwaitingMarks.clear();
    if (visited == 0)
      platform::host().MsgBox(QStringLiteral("No scored results are available."));
    else
      platform::host().MsgBox(QStringLiteral("There are no new results to be sent.") + kEOL + QString::number(visited) +
                              QStringLiteral(" old results were previously submitted."));
    return;
  }
  showHTMLWindowModally();
}

void TrackingSubmission::showHTMLWindowModally() {
  const bool existed = pages_.web().MyHTMLWindowExists();
  QPointer<MyHTML> w = &pages_.web().MyHTMLWindow();
  if (!w) return;
  if (existed) {
    w->LoadPage(pages_.curHTMLCode, platform::PreferencesFolder(), false);
    w->WaitLoaded(MyHTML::LoadWaitMs);
    settings().MyHTMLShown = true;
  }
  // The results are marked once the service's reply to the posted form has loaded.
  web::HtmlView* view = w->myHTMLView.get();
  view->FormPosted = [this, view](bool ok) { FormPosted(ok, view->PostFailure); };
  w->setWindowModality(Qt::ApplicationModal);
  w->show();
  // Waits for the student to close the window, without spinning.
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (!w || w->Closed() || !w->isVisible() || settings().ShuttingDown) loop.quit();
  });
  check.start(100);
  loop.exec();
}

void TrackingSubmission::closing() {
  Pages& p = pages_;
  Settings& s = settings();
  if (!s.ShuttingDown) {
    p.study().ReadAnnotationFile();
    const bool has = p.CurPage >= 0 && p.CurPage < s.Annotations.size() && !s.Annotations[p.CurPage].isEmpty();
    p.btnAnnotations->setVisible(has);
  }
  p.curHTMLCode.clear();
}

void TrackingSubmission::FormPosted(bool accepted, const QString& failure) {
  if (AwaitingMarks.isEmpty() || markPath_.isEmpty()) return;
  if (!accepted) {
    platform::host().MsgBox(QStringLiteral("The results were not sent: ") +
                            (failure.isEmpty() ? QStringLiteral("the service did not accept them") : failure) +
                            QStringLiteral(".") + kEOL + QStringLiteral("They stay unsent and can be submitted again."));
    return;
  }
  // Read again: results recorded while the page was open stay, unmarked.
  const QString text = ReadTrackingFile(QString(), markPath_);
  if (text.trimmed().isEmpty()) return;
  const QString marked = MarkSubmitted(text, AwaitingMarks);
  AwaitingMarks.clear();
  if (marked != text) WriteTrackingFile(marked, markPath_);
}

void TrackingSubmission::tmrSubmitBackup_Action() {
  Pages& p = pages_;
  Settings& s = settings();
  p.tmrSubmitBackup->SetMode(0);
  if (s.MyHTMLShown || PendingSubmitPage.isEmpty() || !s.TempFolderWritable) return;
  const platform::FolderItem file = platform::TemporaryFolder().Child(QStringLiteral("study.htm"));
  if (!file.WriteAllAtomic(PendingSubmitPage.toUtf8())) return;
  platform::host().OpenUrl(QUrl::fromLocalFile(file.AbsolutePath()));
  s.MyHTMLShown = false;
  if (p.web().MyHTMLWindowExists()) p.web().MyHTMLWindow().close();
  PendingSubmitPage.clear();
}

void TrackingSubmission::SubmitAmbrelDataZB4(const QString& trackingText, const QString& path) {
  Pages& p = pages_;
  Settings& s = settings();
  const QFileInfo info(path);
  const QString name = info.fileName();
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  const QString fileName = dot < 0 ? name : name.left(dot);
  bool ok = false;
  const QString contents = QString::fromUtf8(platform::FolderItem(path).ReadAll(&ok));
  const Header h = HeaderOf(WorkingText(trackingText));
  s.StudentSection = h.section;
  s.StudentID = h.id;
  platform::host().MsgBox(QStringLiteral("FirstName: ") + h.first + kEOL + "LastName: " + h.last + kEOL + "ID: " + h.id +
                            kEOL + "Section: " + h.section + kEOL + "curID: " + s.StudentID + kEOL +
                            "curSection: " + s.StudentSection);
  if (!h.Complete()) {
    platform::host().MsgBox(IncompleteMessage(h));
    return;
  }
  if (!ok) {
    platform::host().MsgBox(QStringLiteral("Cannot read Tracking data from: ") + path);
    return;
  }
  p.curHTMLCode = BuildVersion4Page(h, fileName, contents, s.InstructorID);
  const bool existed = p.web().MyHTMLWindowExists();
  MyHTML& w = p.web().MyHTMLWindow();
  if (existed) {
    w.LoadPage(p.curHTMLCode, platform::PreferencesFolder(), false);
    w.WaitLoaded(MyHTML::LoadWaitMs);
  }
  w.setWindowModality(Qt::NonModal);
  const QRect reader = p.geometry();
  w.resize(750, w.height());
  w.move(reader.x() + (reader.width() - w.width()) / 2, reader.y() + (reader.height() - w.height()) / 2);
  w.show();
}
