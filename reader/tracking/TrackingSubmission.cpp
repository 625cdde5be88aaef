#include "tracking/TrackingSubmission.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

#include "app/App.h"
#include "app/ServiceHosts.h"
#include "platform/Host.h"
#include "platform/PathGuard.h"
#include "platform/SpecialFolders.h"
#include "platform/Wait.h"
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
int TrackingSubmission::FallbackMs = 6000;

namespace {

// "Sending…" with a Cancel: shows the submission working while it waits. Its Cancel and its
// close both cancel the submission.
class SubmissionProgress : public QWidget {
 public:
  SubmissionProgress(QWidget* parent, std::function<void()> cancel)
      : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), cancel_(std::move(cancel)) {
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Submitting"));
    setFixedSize(340, 90);
    auto* text = new QLabel(QStringLiteral("Sending your tracking data to the tracking service..."), this);
    text->setGeometry(12, 12, 316, 36);
    text->setWordWrap(true);
    button = new QPushButton(QStringLiteral("Cancel"), this);
    button->setGeometry(248, 54, 80, 26);
    QObject::connect(button, &QPushButton::clicked, this, [this] {
      if (cancel_) cancel_();
    });
  }
  QPushButton* button = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->accept();
    if (cancel_ && isVisible()) cancel_();
  }

 private:
  std::function<void()> cancel_;
};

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
  hideProgress();
  // The progress window owned the command's waits; every one of them has returned.
  if (progress_) platform::DeleteAfterWaits(progress_);
  progress_ = nullptr;
  progressCancel_ = nullptr;
  inProgress_ = false;
}

void TrackingSubmission::showProgress() {
  if (!progress_) {
    auto* w = new SubmissionProgress(&pages_, [this] { CancelSubmission(); });
    progress_ = w;
    progressCancel_ = w->button;
  }
  const QRect reader = pages_.geometry();
  progress_->move(reader.x() + (reader.width() - progress_->width()) / 2,
                  reader.y() + (reader.height() - progress_->height()) / 2);
  progress_->show();
  progress_->raise();
}

void TrackingSubmission::hideProgress() {
  if (progress_) progress_->hide();
}

void TrackingSubmission::CancelSubmission() {
  if (!inProgress_ || cancel_) return;
  cancel_ = true;
  // Every wait of the command ends now: the network waits (owned by the progress window,
  // whose waits end without deleting it) and the HTML window's (its close ends them).
  if (progress_) platform::EndWaits(progress_);
  pages_.tmrSubmitBackup->SetMode(0);
  PendingSubmitPage.clear();
  AwaitingMarks.clear();
  if (pages_.web().MyHTMLWindowExists()) pages_.web().MyHTMLWindow().close();
}

void TrackingSubmission::endCancelled() {
  hideProgress();
  pages_.tmrSubmitBackup->SetMode(0);
  PendingSubmitPage.clear();
  AwaitingMarks.clear();
  pages_.curHTMLCode.clear();
  platform::host().MsgBox(QStringLiteral("The submission was cancelled. Nothing was sent."));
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
  // From here the command waits for the network: it shows that it is working, with a
  // Cancel. Each wait below is the progress window's; after each, a cancel ends the
  // command with its message and nothing more is sent.
  showProgress();
  QWidget* owner = progress_;

  bool backup = false;
  if (sameCI(s.conf_DefaultTrackingSystem, "deruverir")) {
    // 4. The learning-record service takes the results directly.
    s.AmbrelSubmit = s.conf_MiddlewareBulkPostURL;
    AmbrelSubmitDataType = 3;
  } else {
    // 5. The primary server, then 6. the backup server.
    if (s.AmbrelQueryURL.isEmpty()) s.AmbrelQueryURL = p.AmbrelSubmitFolder + QStringLiteral("ambrel_QueryASP.asp");
    p.web().QueryASPScript(s.AmbrelQueryURL, owner, &cancel_);
    if (s.ShuttingDown) return;
    if (cancel_) return endCancelled();
    if (p.ServerResponse == QLatin1String("Error")) {
      if (s.AmbrelSubmit2.isEmpty())
        s.AmbrelSubmit2 = QStringLiteral("http://") + hosts::BackupTrackingHost() + QStringLiteral("/aspfiles/ambrel_DropBox.asp");
      if (s.AmbrelQueryURL2.isEmpty())
        s.AmbrelQueryURL2 = QStringLiteral("http://") + hosts::BackupTrackingHost() + QStringLiteral("/aspfiles/ambrel_QueryASP.asp");
      p.web().QueryASPScript(s.AmbrelQueryURL2, owner, &cancel_);
      if (s.ShuttingDown) return;
      if (cancel_) return endCancelled();
      if (p.ServerResponse == QLatin1String("Error")) {
        hideProgress();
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
      p.study().FetchAnnotationFile(RequestTimeoutMs, &cancel_, owner);
      if (s.ShuttingDown) return;
      if (cancel_) return endCancelled();
      s.AmbrelSubmit = s.AmbrelSubmitDefault;
      const QString name = s.InstructorID + QStringLiteral(".sub");
      const std::optional<platform::FolderItem> local = platform::SafeChild(platform::TemporaryFolder(), name);
      web::FetchResult fetched;
      if (local) {
        local->Delete();
        fetched = tracking::FetchServiceFile(study::InstructorFileAddress(p.AmbrelDataFolder, s.InstructorID,
                                                                          QStringLiteral(".sub")),
                                             local->AbsolutePath(), RequestTimeoutMs, &cancel_, owner);
      }
      if (s.ShuttingDown) return;
      if (cancel_) return endCancelled();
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
    hideProgress();
    SubmitAmbrelDataZB4(text, path);
    if (cancel_) return endCancelled();
    p.curHTMLCode.clear();
    return;
  }
  if (AmbrelSubmitDataType > 4) {
    hideProgress();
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
    hideProgress();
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
    hideProgress();
    host.MsgBox(QStringLiteral("Custom submit forms not yet supported."));
    finishPage(QString(), false, 0, 0, serverCase);
  } else {
    finishPage(BuildTrackingDataPage(in), false, 0, 0, serverCase);
  }
  if (s.ShuttingDown) return;
  if (cancel_) return endCancelled();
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
  p.tmrSubmitBackup->SetPeriod(FallbackMs);
  p.tmrSubmitBackup->SetMode(1);
  rearmed_ = false;
  s.MyHTMLShown = false;
  if (learningRecord && fresh == 0) {
    hideProgress();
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
  WebEdition& web = pages_.web();
  Settings& s = settings();
  const bool existed = web.MyHTMLWindowExists();
  // A new window waits in its open event for the page to load (the window's own wait: a
  // cancel closes the window, which ends it).
  QPointer<MyHTML> w = &web.MyHTMLWindow();
  if (!w || w->Closed() || cancel_ || s.ShuttingDown) return;
  if (!w->myHTMLView->ShowsPages()) {
    // No web engine: the browser shows the page at once, and no blank window stays.
    w->close();
    tmrSubmitBackup_Action();
    return;
  }
  if (existed) {
    w->WebPageTitle.clear();
    w->LoadPage(pages_.curHTMLCode, platform::PreferencesFolder(), false);
    w->WaitLoaded(MyHTML::LoadWaitMs);
    if (!w || w->Closed() || cancel_ || s.ShuttingDown) return;
  }
  // The results are marked once the service's reply to the posted form has loaded.
  web::HtmlView* view = w->myHTMLView.get();
  view->FormPosted = [this, view](bool ok) { FormPosted(ok, view->PostFailure); };
  // The page's first successful load cancels the fallback (it may come later still: a
  // fallback that fires while the page loads re-arms once).
  if (s.MyHTMLShown) {
    pages_.tmrSubmitBackup->SetMode(0);
  } else {
    std::function<void()> complete = w->myHTMLView->DocumentComplete;
    w->myHTMLView->DocumentComplete = [this, complete] {
      if (complete) complete();
      if (settings().MyHTMLShown) pages_.tmrSubmitBackup->SetMode(0);
    };
  }
  hideProgress();
  w->setWindowModality(Qt::ApplicationModal);
  w->show();
  // Waits for the student to close the window (or the fallback to close it): the window's
  // close ends this wait at once, and the window goes after it has returned.
  platform::Wait wait(w);
  wait.SetCancelFlag(&cancel_);
  wait.SetPollInterval(100);
  wait.SetCondition([w] { return !w || !w->isVisible() || settings().ShuttingDown; });
  wait.Run();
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
  // A post that failed is told on every page that posts, whether or not it marks results;
  // one the student cancelled has been told already.
  if (!accepted) {
    if (cancel_) return;
    platform::host().MsgBox(QStringLiteral("The results were not sent: ") +
                            (failure.isEmpty() ? QStringLiteral("the service did not accept them") : failure) +
                            QStringLiteral(".") + kEOL + QStringLiteral("They stay unsent and can be submitted again."));
    return;
  }
  if (AwaitingMarks.isEmpty() || markPath_.isEmpty()) return;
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
  // A page that is still loading gets one more period (once).
  if (!rearmed_ && p.web().MyHTMLWindowExists() && p.web().MyHTMLWindow().myHTMLView->Loading()) {
    rearmed_ = true;
    p.tmrSubmitBackup->SetPeriod(FallbackMs);
    p.tmrSubmitBackup->SetMode(1);
    return;
  }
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
  QPointer<MyHTML> w = &p.web().MyHTMLWindow();
  if (!w || w->Closed() || cancel_) return;
  if (existed) {
    w->WebPageTitle.clear();
    w->LoadPage(p.curHTMLCode, platform::PreferencesFolder(), false);
    w->WaitLoaded(MyHTML::LoadWaitMs);
    // Closed while it waited: nothing is shown.
    if (!w || w->Closed() || cancel_) return;
  }
  w->setWindowModality(Qt::NonModal);
  const QRect reader = p.geometry();
  w->resize(750, w->height());
  w->move(reader.x() + (reader.width() - w->width()) / 2, reader.y() + (reader.height() - w->height()) / 2);
  w->show();
}
