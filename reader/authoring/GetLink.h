#pragma once
// The link-kind picker: a modal dialog in which the author says what a newly drawn
// hotspot does (23 link kinds, or the in-place kinds of an in-place box) and gives its
// target, typed or picked from the book folder's files of that kind. OK hands the link
// back in HotLinkText; the chosen kind stays in HotLinkType and HotLinkTypeTag.

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QWidget>

#include <array>

#include "window/Controls.h"

class Pages;

class GetLink : public QDialog {
 public:
  static constexpr int kKinds = 23;

  explicit GetLink(Pages& pages, QWidget* parent = nullptr);

  QString LinkExtension;

  QWidget* cnLinkTypes = nullptr;
  QLabel* StaticText1 = nullptr;
  QLabel* StaticText2 = nullptr;
  QLabel* StaticText3 = nullptr;
  std::array<RadioButton*, kKinds> rbLinkType{};
  EditFieldTag* efLink = nullptr;
  PushButton* pbOK = nullptr;
  QLabel* stPrompt = nullptr;
  QLabel* stPrompt1 = nullptr;
  QLabel* stPrompt11 = nullptr;
  QComboBox* cbxSelect = nullptr;
  QWidget* cnInPlace = nullptr;
  std::array<RadioButton*, 4> rbIPSel{};

  void Event_Open();
  void rbLinkType_Action(int index);
  void rbLinkType_MouseExit();
  void rbIPSel_Action(int index);
  bool efLink_KeyDown(const QString& key);
  bool cbxSelect_KeyDown(const QString& key);
  void pbOK_Action();

  // The names of the book folder's files that match one pattern ("*.avi"), without their
  // folder, in name order; letter case is ignored.
  static QStringList ListBookFolder(const QString& pattern);

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;
  // The picker has no way out but OK: Escape and a close from the window system do nothing.
  void reject() override {}
  void closeEvent(QCloseEvent* event) override;

 private:
  void SwitchToList();
  void AddListing(const QString& pattern);

  Pages& pages_;
};
