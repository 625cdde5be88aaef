#pragma once
// Program-wide values: the book configuration's values, book file names, platform name,
// tracking path, debug flag, zoom factor, interface texts and service addresses. One
// instance, owned by App, given its defaults at start-up and released at exit.

#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/FolderItem.h"

struct Settings {
  // Program and book files.
  platform::FolderItem ProgramFolder;
  QString BookFileName;
  bool VLFBookFlag = false;
  platform::FolderItem VLFBookFile;
  QString VLFFileName;
  bool LoadDATFlag = false;
  QString PlatformName = QStringLiteral("Linux");
  QString WindowsVersion = QStringLiteral("Unknown");
  bool DebugMode = false;
  bool SplashOpen = false;

  // Identity and texts from the configuration.
  QString BookTitle;
  QString TitleID;
  QString TitleInfo;
  QString Copyrights;
  QString Credits;
  QString PageLoc;
  QString PageFileExtension = QStringLiteral("pag");
  int VLPStatus = 1;
  int MinScreenWidth = 800;

  // Display constants and zoom.
  int ZoomFactor = 1;
  int ZoomSetting = 1;
  int PageTopAdjust = 0;
  int MaxHotSpotIndex = 45;
  int WindowHeightMargin = 50;
  int FileMenuItemCount = 6;

  // Chapters.
  int ChapterCount = 0;
  QVector<int> ChapterList;

  // Files that the open event looks up.
  platform::FolderItem MediaDatFile;
  bool MediaDatExists = false;
  platform::FolderItem HotLinksFile;
  bool HotLinksFileExists = false;
  bool Zoom2xPagesExist = false;

  QStringList TempVideoFiles;
  QString DefinitionTerm;
  int FocusedFieldCode = 0;
  bool IllegalChar = false;
  bool ShuttingDown = false;

  // Authoring-tool hand-off.
  bool VLPLaunched = false;
  QString VLPLaunchPath;

  QString OptionalConfigName;
  bool CloseModal = false;

  // Written by other parts of the program.
  int ScreenAvailWidth = 0;
  int ScreenAvailLeft = 0;
  bool PrefsFolderWritable = false;
  bool DocsFolderWritable = false;
  bool TempFolderWritable = false;
  QString TrackingFilePath;
  bool TrackingWindowOpened = false;
  bool TrackingDialogDone = false;
  bool TrackingChoiceFlag = false;
  bool TrackingSelectPending = false;
  bool KeyPollingOff = false;
  bool AuthoringMode = false;

  // Feature switches and the rest of the configuration's keys.
  bool TrackingEnabled = false;
  bool ShowTrackingDialog = true;
  bool ShowTrackingOnOpen = false;
  bool SaveResultsAsHTML = false;
  int OpenToPage = 0;
  bool OpenToPageSet = false;
  QString PagePosition;
};
