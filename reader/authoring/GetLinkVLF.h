#pragma once
// The full hot-link editor of authoring projects: a modal dialog in which the author picks
// one of 33 link kinds for a hotspot just drawn, types or picks its target (files of the
// book folder or its media archive, a local page, a captured video-site player, a stamp
// picture) and confirms. Confirming composes HotLinkText (HotLinkComposer) and hands it
// back with HotLinkTypeTag and the stamp in Pages.CurStampFile; the editor writes no
// hotspot record itself.

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>

#include <array>
#include <functional>

#include "window/Controls.h"

class Pages;
class Timer;
class QMenu;
namespace platform {
class Wait;
}

class GetLinkVLF : public QDialog {
 public:
  static constexpr int kKinds = 33;

  explicit GetLinkVLF(Pages& pages, QWidget* parent = nullptr);
  ~GetLinkVLF() override;

  // ---- Properties ----
  int LinkType = 0;
  QString LinkExtension;
  QString ClipResults;
  bool gotYouTubeFlag = false;

  // ---- Containers ----
  QWidget* cnInPlace = nullptr;
  QWidget* cnLinkTypes = nullptr;
  Rectangle* recSecondaryVLPPosition = nullptr;

  // ---- Buttons and labels ----
  std::array<RadioButton*, kKinds> rbLinkType{};
  std::array<RadioButton*, 4> rbIPSel{};
  std::array<RadioButton*, 3> rbSVLPPOS{};
  std::array<PushButton*, 12> pbBrowse{};
  PushButton* pbBrowser = nullptr;
  PushButton* pbBrowserLocal = nullptr;
  PushButton* pbBrowseLocalIPW = nullptr;
  PushButton* pbCancel = nullptr;
  PushButton* pbOK = nullptr;
  QLabel *stPrompt12 = nullptr, *stPromptQCA = nullptr, *stPromptQCACheck = nullptr, *stPromptWRF = nullptr;
  QLabel *stPromptMSG = nullptr, *stPromptQCC = nullptr, *stPromptQCBCheck = nullptr, *stPromptQCCCheck = nullptr;
  QLabel *stPromptQCB = nullptr, *stPromptIPW = nullptr, *stDefs = nullptr, *stKeyTerms = nullptr;
  QLabel *stPromptQCM = nullptr, *stStamp = nullptr, *stPage = nullptr, *stPageTime = nullptr;
  QLabel *StaticText3 = nullptr, *stPrompt = nullptr;

  // ---- Entry controls ----
  EditFieldTag *efLink = nullptr, *efLinkGotPage = nullptr, *efWebLink = nullptr, *efQCAAnswer = nullptr;
  EditFieldTag *efQCTitle = nullptr, *efWRF_Term = nullptr, *efMsg = nullptr, *efIPW = nullptr;
  EditFieldTag *efQCBTitle = nullptr, *efQCCTitle = nullptr, *efQCBAnswer = nullptr, *efQCCAnswer = nullptr;
  EditFieldTag *efCopyFile = nullptr, *efQCMessage = nullptr, *efAutoPage = nullptr, *efAutoTime = nullptr;
  QComboBox *cbxSelectIPV = nullptr, *cbxSelectIIPVBox = nullptr, *cbxYouTube = nullptr, *cbxSelectVideo = nullptr;
  QComboBox *cbxSelectQuiz = nullptr, *cbxSelect = nullptr, *cbxSelectFlash = nullptr, *cbxSelectWav = nullptr;
  QComboBox *cbxSecondaryVLF = nullptr, *cbxSelectImage = nullptr, *cbxStamp = nullptr, *cbxSelectMIDI = nullptr;

  Timer* ClipTimer = nullptr;

  // ---- Window events ----
  void Event_Open();
  void Event_Close();

  // ---- Link kinds ----
  // Selects kind n as the author's click does: the handler runs also when n is selected.
  void SelectKind(int n);
  void rbLinkType_Action(int k);
  void rbIPSel_Action(int index);
  void AllHotlinksOff();
  void PositionHotLinks();

  // ---- Confirming ----
  void pbOK_Action();
  void pbCancel_Action();

  // ---- Browsing ----
  void pbBrowse_Action(int index);
  void pbBrowser_Action();
  void pbBrowserLocal_Action();
  void pbBrowseLocalIPW_Action();
  QString BrowseMedia(const QString& filter, const QString& startFolder);
  QString BrowseMediaLocalHTML(const QString& filter, const QString& startFolder);
  QString BrowseLocalIPW(const QString& filter, const QString& startFolder);
  void StopClipWatching();
  void WipeOtherMediaSelections();
  void ClipTimer_Action();
  bool cbxStamp_MouseDown();

  // ---- Context menus of the fields ----
  // Carries out "Cut", "Copy" or "Paste" (any case) on a field; other texts do nothing.
  void ContextualMenuAction(QWidget* field, const QString& item);

  // The kind whose row an entry control belongs to (-1 for none).
  int KindOfControl(const QWidget* control) const;

 protected:
  void done(int result) override;
  void reject() override;
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  void CreateControls();
  void BindFieldHandlers();
  void SetTabOrder();
  void ListInto(QComboBox* box, int kind, const QStringList& names, bool endListing = true);
  struct KindEntry;
  // The set-up of a kind whose entry control is all it has: a field, or a box of files.
  void SetUpEntry(int kind);
  void ListInPlaceOfLink();
  void SetLinkTag(const char* ext, const char* code = nullptr);
  QStringList BookFolderNames() const;
  QStringList MediaSourceNames() const;
  // Where a browse step puts the author's pick.
  using PickTarget = std::function<void(const QString&)>;
  // One browse step: the chooser's kind is selected (a negative kind selects none), the
  // author picks a file of the filter, from startFolder or else the last media folder, and
  // a pick goes to store.
  void Browse(int kind, const QString& filter, const PickTarget& store, const QString& startFolder = QString());
  QString ChooseFile(int variant, const QString& filter, const QString& startFolder);
  void LocalPage(int kind, int variant, EditFieldTag* field);
  void VideoCapture();
  bool BringIntoBook(const QString& source, const QString& name);
  bool AddToArchive(const QString& source, const QString& name);
  void ShowContextMenu(QWidget* field, const QPoint& at);

  Pages& pages_;
  bool selecting_ = false;  // a kind's set-up is running: focus it moves selects nothing
  bool closing_ = false;
  bool capturing_ = false;
  bool captureEnded_ = false;
  platform::Wait* waitLoop_ = nullptr;  // the capture's wait for the clipboard
};

// Makes the editor, runs its open event and shows it modally; the hand-back is in the
// settings (HotLinkText, HotLinkTypeTag, HotLinkType) and Pages.CurStampFile. Hotspot
// drawing calls this for a reader started by the authoring tool.
void ShowHotLinkEditor(Pages& pages);
// Tests answer the modal editor through this instead of a person.
extern std::function<void(GetLinkVLF&)> AnswerHotLinkEditor;
