#pragma once
// The "Tracking Options" dialog: whether results are saved in a tracking file, and in
// which one. Create makes a new tracking file for a student typed into the identity
// dialog, Open takes an existing one, OK keeps the choice shown (or turns saving off),
// Cancel puts back the choice that stood when the dialog opened.

#include <QPoint>
#include <QRect>
#include <QString>

#include <array>

#include "platform/FolderItem.h"
#include "tracking/TrackingDialog.h"

class Canvas;
class HTTPSocket;
class QCheckBox;

class SelectTrackingFile : public TrackingDialog {
 public:
  explicit SelectTrackingFile(Pages* pages);

  void Layout();
  void CreateControls();

  // Controls.
  PushButton* pbContinue = nullptr;
  PushButton* pbCancel = nullptr;
  PushButton* pbCreate = nullptr;
  PushButton* pbChange = nullptr;
  QLabel* stCreateNew = nullptr;
  QCheckBox* cbSave = nullptr;
  Canvas* buttonbar = nullptr;
  HTTPSocket* HTTPSocket1 = nullptr;
  QLabel* stOpen = nullptr;
  QLabel* stInfo = nullptr;
  QLabel* stInfo2 = nullptr;
  std::array<QLabel*, 4> lbInfo{};

  // Properties.
  QString OrgTrackFile;
  bool OrgSaveDataFlag = false;
  QString WebFile;
  QString HTTPTransferStatus;
  // How long a fetch of the strip's picture may take.
  int FetchTimeoutMs = 10000;

  // Handlers.
  void pbContinue_Action();
  void pbCancel_Action();
  void pbCreate_Action();
  void pbChange_Action();
  void cbSave_Action();
  bool buttonbar_MouseDown(int x, int y);
  // A secondary click on the strip: offers to reset the submit marks.
  bool buttonbar_ConstructContextualMenu(int x, int y);
  void HTTPSocket1_Error(int code);
  void HTTPSocket1_DownloadComplete(const QString& url, int httpStatus, const QByteArray& body,
                                    const platform::FolderItem& file);
  void Event_Open();

  void ButtonsOn(bool on);
  void DownloadWebFile(const QString& location, const QString& name, const platform::FolderItem& destination);
  void LoadGraphics();
  // Shows the student and the tracking file that the pointer file names.
  void LoadLastUsedData();

  // Where the dialog opens over the reader window.
  static QPoint Placement(const QRect& reader, const QSize& dialog, bool initialResizeDone,
                          const QString& position, int windowHeightMargin, int zoomFactor);

 protected:
  // Escape presses no button; the window manager's close ends the dialog without OK or
  // Cancel, which the start-up takes for quitting.
  void Event_Close() override;

 private:
  void ExtensionTest();
  void ShowStudent(const QString& first, const QString& last, const QString& id, const QString& section);
  Pages* pages_;
};

// The dialog, made (and opened) on first use; a closed dialog is replaced by a fresh one.
SelectTrackingFile& SelectTrackingFileWindow(Pages* pages = nullptr);
