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
        fetched = tracking::FetchServiceFile(web::JoinedAddress(p.AmbrelDataFolder, name), local->AbsolutePath(),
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
  w->myHTMLView->FormPosted = [this](bool ok) { FormPosted(ok); };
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

void TrackingSubmission::FormPosted(bool accepted) {
  if (!accepted || AwaitingMarks.isEmpty() || markPath_.isEmpty()) return;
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

void TrackingSubmission::ActivityTracking(const QString& activityName, const QString& verbIn) {
  Settings& s = settings();
  ActivityLog << activityName + QLatin1Char('|') + verbIn;
  if (!s.conf_ActivityTracking) return;
  const QString verb = verbIn.isEmpty() ? QStringLiteral("experienced") : verbIn;
  if (s.ShowTrackingDialog && !s.ShowTrackingOnOpen) {
    const platform::FolderItem item = tracking::RememberedItem();
    const QString text = item.IsNull() ? QString() : ReadTrackingFile(QString(), item.AbsolutePath());
    if (!text.trimmed().isEmpty()) {
      const Header h = HeaderOf(WorkingText(text));
      s.ActivityEmail = ActivityAddressFromID(h.id, s.DefaultStudentDomain);
      s.ActivityFirstName = h.first;
      s.ActivityLastName = h.last;
      s.ActivityFullName = h.first + " " + h.last;
      s.ActivitySection = h.section;
    }
  }
  if (s.ActivityFirstName.isEmpty()) s.ActivityFirstName = QStringLiteral("Unknown");
  if (s.ActivityLastName.isEmpty()) s.ActivityLastName = QStringLiteral("User");
  if (s.ActivityFullName.trimmed().isEmpty()) s.ActivityFullName = s.ActivityFirstName + " " + s.ActivityLastName;
  if (s.ActivitySection.isEmpty()) s.ActivitySection = QStringLiteral("Unknown Section");
  QString email = s.ActivityEmail;
  email.replace(QLatin1Char(' '), QLatin1Char('_'));
  s.ActivityEmail = ActivitySuffixRule(email);
  const QString stamp = ActivityDateTime(platform::host().Now());
  if (!s.ActivityEmail.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
    s.ActivityEmail = QStringLiteral("mailto:") + s.ActivityEmail;
  const QString tutor = !s.conf_DefaultActivityID.isEmpty()    ? s.conf_DefaultActivityID
                        : !s.ActivityInstructorID.isEmpty() ? s.ActivityInstructorID
                                                            : s.conf_DefaultInstructorID;
  const web::FormFields form = {
      {QStringLiteral("TUTOR_ID"), tutor},
      {QStringLiteral("TC_Name"), s.ActivityFullName},
      {QStringLiteral("TC_ID"), s.ActivityEmail},
      {QStringLiteral("TC_ActivityID"), s.TitleID},
      {QStringLiteral("TC_ActivityName"), activityName},
      {QStringLiteral("TC_ActivityDescription"), s.TitleID},
      {QStringLiteral("TC_SectionName"), s.ActivitySection},
      {QStringLiteral("TC_SectionDescription"), s.ActivitySection},
      {QStringLiteral("TC_ScaledScore"), QStringLiteral("100.00")},
      {QStringLiteral("TC_MaxScore"), QStringLiteral("100")},
      {QStringLiteral("TC_RawScore"), QStringLiteral("100")},
      {QStringLiteral("TC_DateTime"), stamp},
      {QStringLiteral("TC_Verb"), verb},
  };
  // Sent and forgotten on a request of its own: the reader's other replies stay theirs.
  tracking::PostAndForget(QUrl(s.conf_MiddlewarePostURL), form, RequestTimeoutMs);
}

void TrackingSubmission::SaveTrackingDataAsText() {
  Settings& s = settings();
  platform::Host& host = platform::host();
  const platform::FolderItem item = tracking::RememberedItem();
  if (item.IsNull()) {
    host.MsgBox(cannotRead() + kEOL + QStringLiteral("Check that the media is correctly inserted into the drive and try again."));
    return;
  }
  const QString text = ReadTrackingFile(QString(), item.AbsolutePath());
  if (text.trimmed().isEmpty()) {
    host.MsgBox(cannotRead());
    return;
  }
  const CsvExport csv = BuildCsvExport(text);
  if (csv.entries == 0) {
    host.MsgBox(QStringLiteral("No results to output."));
    return;
  }
  QString chosen = host.SaveFileDialog(QStringLiteral("Export to CSV file."), QString(), CsvSuggestedName(csv.header),
                                       QStringLiteral("CSV (*.csv)"));
  if (chosen.isEmpty()) return;
  if (chosen.endsWith(QLatin1String(".tk4"), Qt::CaseInsensitive)) {
    chosen.chop(4);
    // The dialog asked about the longer name: ask again before the shorter one goes.
    if (QFileInfo::exists(chosen) &&
        host.MsgBox(QStringLiteral("\"") + chosen + QStringLiteral("\" already exists. Do you want to replace it?"),
                    platform::Icon::Caution, platform::Buttons::YesNo, QStringLiteral("Export to CSV file.")) !=
            platform::Answer::Yes)
      return;
  }
  const platform::FolderItem out(chosen);
  if (out.IsFolder() || !out.WriteAllAtomic((csv.text + QStringLiteral("\n")).toUtf8())) {
    host.MsgBox(QStringLiteral("Cannot write ") + chosen);
    return;
  }
  const QString written = out.AbsolutePath();
  const bool custom = !s.Msg_Track_ExportMsgTitle.isEmpty();
  const QString message = custom ? s.Msg_Track_ExportMsgTo + written + kEOL + s.Msg_Track_ExportMsgViewData
                                 : QStringLiteral("Current data view exported to: ") + written + kEOL +
                                       QStringLiteral("Click Yes to view the file in your default CSV viewer. Click No to continue.");
  if (host.MsgBox(message, platform::Icon::Question, platform::Buttons::YesNo,
                  custom ? s.Msg_Track_ExportMsgTitle : QStringLiteral("CSV export complete")) == platform::Answer::Yes)
    host.OpenUrl(QUrl::fromLocalFile(written));
}
