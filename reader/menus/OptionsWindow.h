#pragma once
// The options window: the two video switches of this computer, kept with the settings
// that pass through the per-user options file ("<book>.conf") in the next start. Continue
// writes the file, Reset Defaults deletes it, Cancel changes nothing.

#include <QDialog>
#include <QString>

#include <optional>

#include "platform/FolderItem.h"
#include "window/ScratchTable.h"

class Pages;
class QCheckBox;
class QLabel;
class QPushButton;

class wOptions : public QDialog {
 public:
  explicit wOptions(Pages& pages);

  void Layout();
  void CreateControls();

  QLabel* stInfo = nullptr;
  QPushButton* pbContinue = nullptr;
  QPushButton* pbCancel = nullptr;
  QCheckBox* cbCopyVideo = nullptr;
  QLabel* stInfo1 = nullptr;
  ScratchTable lbDat;
  QPushButton* pbReset = nullptr;
  QCheckBox* cbExtVideo = nullptr;

  void Event_Open();
  void pbContinue_Action();
  void pbCancel_Action();
  void pbReset_Action();

  // The options file: the per-user folder's entry of the name the configuration gave.
  static std::optional<platform::FolderItem> OptionsFileItem();

 protected:
  // There is no close button; a close asked another way is a Cancel.
  void reject() override;

 private:
  Pages& pages_;
};
