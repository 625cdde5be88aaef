#pragma once
// The hot-list window of authoring mode: the page's records in the hot list, the row
// buttons, the in-place box options and the book settings of the single-file book with
// its chapter table. It writes the page's hotspot file, the in-page link files of edited
// in-place boxes and the book file, and shows the stored answers in the page's fields.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>
#include <QWidget>

#include <array>
#include <optional>

#include "authoring/BookSettings.h"
#include "authoring/HotListTable.h"
#include "hotspots/HotSpotRecord.h"
#include "window/Controls.h"
#include "window/ScratchTable.h"

class Pages;

class HotList : public QWidget {
 public:
  explicit HotList(Pages& pages);
  ~HotList() override;

  // ---- Properties ----
  bool HotListLoadedFlag = false;
  bool MovingRowFlag = false;
  int curHotRow = 0;
  QString curCellExtension;
  int FMPages = 0;
  int LastPage = 0;
  bool BailOutFlag = false;
  // Whether the last load of the book settings found a last-page record; the bounds that
  // rest on the last page apply only then.
  bool LastPageRead = false;
  // The book settings as last loaded or written: leaving them so writes nothing.
  std::optional<authoring::BookSettingsEdit> SettingsAsLoaded;

  // ---- Controls ----
  QWidget* Canvas1 = nullptr;
  PushButton* pbAutoIPW = nullptr;
  PushButton* pbMoveUp = nullptr;
  PushButton* pbDeleteRow = nullptr;
  PushButton* pbMoveDown = nullptr;
  QPushButton* bbRedraw = nullptr;
  HotListTable* lbHot = nullptr;
  ScratchTable lbDat;
  QGroupBox* GroupBox2 = nullptr;
  QWidget* cnVideoSizing = nullptr;
  QLabel* stVSizing = nullptr;
  std::array<RadioButton*, 4> rbIPSizing{};
  QWidget* cnIPBorderWidth = nullptr;
  QLabel* stVSizing2 = nullptr;
  RadioButton* RadioButton2 = nullptr;  // Thin
  RadioButton* RadioButton1 = nullptr;  // Thick
  QLabel* StaticText1 = nullptr;
  EditFieldTag* efFMPages = nullptr;
  PushButton* pbReset = nullptr;
  QLabel* StaticText2 = nullptr;
  EditFieldTag* efLastPage = nullptr;
  EditFieldTag* efLastPageDup = nullptr;
  PushButton* pbRevert = nullptr;
  QLabel* StaticText3 = nullptr;
  EditFieldTag* efDefaultPage = nullptr;
  QCheckBox* cbAllowBookMarks = nullptr;
  PushButton* pbApply = nullptr;
  QTableWidget* lbChapters = nullptr;

  // ---- Window events ----
  void Event_Open();
  void Event_Close();
  void Event_Moved();
  void Event_Resized();
  void EnableNavHotList(bool enabled);

  // ---- Hotspot file ----
  // Writes the hot list as the page's hotspot file; false when it was refused or failed
  // (the author has been told).
  bool SaveHotListData();

  // ---- Row editing ----
  void pbDeleteRow_Action();
  void pbMoveUp_Action();
  void pbMoveDown_Action();
  void pbAutoIPW_Action();
  bool lbHot_CellClick(int row, int column);
  bool lbHot_CellKeyDown(int row, int column, const QString& key);
  void lbHot_CellLostFocus(int row, int column);
  void lbHot_CellAction(int row, int column);
  bool lbHot_SortColumn(int column) { (void)column; return true; }

  // ---- Book settings ----
  void LoadVLF();
  void Set_efLastPageDup();
  // Rewrites the book file from the controls and has the reader read it again; false
  // when nothing was written (not loaded, no book file) or the write failed.
  bool UpdateVLFFile();
  // The book settings as the controls hold them now.
  authoring::BookSettingsEdit CurrentEdit() const;
  // The page's hotspot file with the records set to these: each line whose record is
  // unchanged stays byte for byte, and so do lines that are no record (blank lines); a
  // changed record keeps the fields it has past the ones the list shows, new lines take
  // the file's line end and encoding. changed tells whether the result differs at all.
  static QByteArray MergedHotspotFile(const QByteArray& original, const QList<hotspots::HotSpotRecord>& records,
                                      bool* changed);
  bool efFMPages_KeyDown(const QString& key);
  void efFMPages_LostFocus();
  bool efDefaultPage_KeyDown(const QString& key);
  void efDefaultPage_LostFocus();
  bool efLastPage_KeyDown(const QString& key);
  bool efLastPageDup_KeyDown(const QString& key);
  void pbReset_Action();
  void pbApply_Action();
  void pbRevert_Action();
  void cbAllowBookMarks_Action();
  bool lbChapters_CellClick(int row, int column);
  bool lbChapters_CellKeyDown(int row, int column, const QString& key);
  bool lbChapters_SortColumn(int column) { (void)column; return true; }
  void lbChapters_LostFocus();
  void lbChapters_CellLostFocus(int row, int column);

  // ---- In-place boxes ----
  void UpdateIPVBox(int row, int left, int top, int width, int height);
  void rbIPSizing_MouseDown(int index);
  void RadioButton1_Action();
  void RadioButton2_Action();

  // ---- Answers and drawing state ----
  void ShowAnswersInTextBoxes();
  void StopRedrawHotSpot();

 protected:
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* object, QEvent* event) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void Layout();
  void SetTitle();
  void RedrawAnswersAndOutlines();
  void WriteBack();
  void Reload();
  bool FieldKey(QWidget* next, const QString& key);
  void PlaceChildren();

  Pages& pages_;
  bool chaptersHadFocus_ = false;
};
