#pragma once
// Program-wide values: the book configuration's values, book file names, platform name,
// tracking path, debug flag, zoom factor, interface texts and service addresses. One
// instance, owned by App, given its defaults at start-up and released at exit.

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

#include "app/ServiceHosts.h"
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
  // What was told of the title list's count ("No titles found", "Multiple titles found"):
  // the splash and the book's start-up both read the list, and each is told once.
  QString TitleCountTold;

  // Identity and texts from the configuration.
  QString BookTitle;
  QString TitleID;
  QString TitleInfo;
  QString Copyrights;
  QString Credits;
  QString conf_Copyright = QStringLiteral("Copyright VelmoraReader. All rights reserved.");
  QString conf_Title;
  QString DigitalISBN;
  QString conf_PublisherURL;
  QString CustomHelpMenu;
  QString conf_PublisherHelpURL;

  // Files, location, numbering and geometry.
  QString PageLoc;
  QString PageFileExtension = QStringLiteral("pag");
  int VLPStatus = 1;
  int OpenToPage = 0;
  bool OpenToPageSet = false;
  int MarginFix = 0;
  int MinScreenWidth = 800;
  int PageCropLeft = 0;
  int PageCropRight = 0;
  int KeyTermsLeft = 0;
  int KeyTermsTop = 0;
  QString conf_VLR_FloatVideoSize = QStringLiteral("768x494");
  // The instructor's annotation per page; the configuration gives it LASTPAGE + 1 entries.
  QStringList Annotations;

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
  // Refused in identifier fields; plus and asterisk stand twice, as the set was always written.
  QString IllegalCharSet = QStringLiteral("`^*()+=,<>?;:\\|/[]{}\"+*'");
  QString IllegalBarCharSet = QStringLiteral("|");
  bool ShuttingDown = false;

  // Authoring-tool hand-off.
  bool VLPLaunched = false;
  QString VLPLaunchPath;

  QString OptionalConfigName;
  // The title the options window takes when it opens.
  QString OptionsWindowTitle;
  bool CloseModal = false;
  // Whether the last configuration read gave a usable book: the file was read and at least
  // one of its rows carried a known key.
  bool ConfigUsable = false;

  // Where the secondary-book launch options put the calling reader's window.
  int VLPWindowLeft = 0;
  int VLPWindowWidth = 0;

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

  // Feature switches.
  bool AllowBookmarks = false;
  bool ShowNotes = false;
  bool GlossaryEnabled = false;
  bool AllowStudentMessages = false;
  bool Text2Speech = false;
  bool TextSearch = true;
  bool SpeakDefs = false;
  bool ShowVideoController = false;
  bool ShowPageRefs = false;
  bool ShowToolTips = false;
  bool ShowAutoTimer = false;
  bool CenterDialogBoxes = false;
  bool WebStorageByTitleID = false;
  bool SaveResultsAsHTML = false;
  bool QCShowBestAnswer = false;
  bool conf_VLR_CheckQCOnce = true;
  bool conf_VLR_ClearQCOnExit = false;
  bool conf_VLR_TitleShowPageNum = false;

  // String switches and the web reference.
  QString GlossarySearch;
  QString GlossarySearch2;
  QString PagePosition;
  QString WRF_URL;

  // Tracking and services.
  bool TrackingEnabled = false;
  bool ShowTrackingDialog = true;
  bool ShowTrackingOnOpen = false;
  bool DefaultTrackingDataToAppFolder = false;
  QString TrackingDlbPosition;
  bool conf_ActivityTracking = false;
  bool conf_ActivityPageTracking = false;
  QString conf_DefaultActivityID;
  QString conf_DefaultInstructorID;
  QString conf_MiddlewarePostURL =
      QStringLiteral("http://") + hosts::LearningRecordHost() + QStringLiteral("/DexlS3/php2/showpost.php");
  QString conf_MiddlewareBulkPostURL =
      QStringLiteral("http://") + hosts::LearningRecordHost() + QStringLiteral("/DexlS3/php2/showbulkpost.php");
  QString conf_DefaultTrackingSystem = QStringLiteral("Ambrel");
  QString conf_VLP_PublisherDomain = hosts::PublisherDomain();
  bool UseAmbrel4 = false;
  QString AmbrelQueryURL;
  QString AmbrelQueryURL2;
  QString AmbrelSubmit;
  QString AmbrelSubmitDefault;
  QString AmbrelSubmit2;
  QString AmbrelSubmitGetForm;

  // Hotspot-kind switches, as the configuration writes them.
  QString conf_VLRHOT_CopyFile;
  QString conf_VLRHOT_GoPage;
  QString conf_VLRHOT_Web;
  QString conf_VLRHOT_VideoFloating;
  QString conf_VLRHOT_YouTube;
  QString conf_VLRHOT_VideoIP;
  QString conf_VLRHOT_Sound;
  QString conf_VLRHOT_FlashFloating;
  QString conf_VLRHOT_PT;
  QString conf_VLRHOT_Image;
  QString conf_VLRHOT_WRF;
  QString conf_VLRHOT_Msg;
  QString conf_VLRHOT_SecondaryVLP;
  QString conf_VLRHOT_QCA;
  QString conf_VLRHOT_QCB;
  QString conf_VLRHOT_QCC;
  QString conf_VLRHOT_QCM;
  QString conf_VLRHOT_IPW;
  QString conf_VLRHOT_Def;
  QString conf_VLRHOT_KeyTerms;
  QString conf_VLRHOT_Stamps = QStringLiteral("Off");
  QString conf_VLRHOT_CustomPlayer;
  QString conf_VLRHOT_CustomPlayerPath = QStringLiteral("XRolvy.exe");
  bool IPFlashEnabled = false;

  // The identity of activity statements until a student is known.
  QString DefaultStudentDomain = hosts::DefaultStudentDomain();
  QString ActivityFirstName = QStringLiteral("Unknown");
  QString ActivityLastName = QStringLiteral("User");
  QString ActivityFullName = QStringLiteral("Unknown User");
  QString ActivitySection = QStringLiteral("Unknown Section");
  QString ActivityInstructorID;
  QString ActivityEmail = QStringLiteral("Unknown@") + hosts::DefaultStudentDomain();

  // Launch options and interface texts
  bool RunVideoFromHD = false;
  bool PlayVideoExternal = false;
  // Author preferences kept per book: in-place video box sizing (0 to 3) and the width of
  // hotspot outlines in authoring mode (1 or 2).
  int IPSizingMode = 0;
  int PermRectMode = 2;
  bool ShutDownStarted = false;
  // Whether the folder-rights check has run; before it, the per-user folder is asked for
  // directly so that early readers look where the options window writes.
  bool FolderRightsChecked = false;

  // Interface texts ("altmenu.txt"). These start with their built-in texts and are shown
  // as they stand:
  QString Mnu_Search = QStringLiteral("Search...");
  QString Message_QC_Correct = QStringLiteral("You answered this question correctly.");
  QString Message_QC_CorrectTitle = QStringLiteral("Correct");
  QString Message_QC_Incorrect = QStringLiteral("The correct answer was:");
  QString Message_QC_IncorrectTitle = QStringLiteral("Incorrect");
  QString Message_QC_CorrectlyAnswered = QStringLiteral("You correctly answered");
  QString Message_QC_OutOf = QStringLiteral("out of");
  QString Message_QC_Questions = QStringLiteral("questions.");
  QString Message_QC_YourScoreIs = QStringLiteral("Your score is:");
  QString Message_QC_YourResults = QStringLiteral("Your Results");
  QString Message_QC_NoTracking = QStringLiteral(
      "Your results have not been saved. You have not selected a Tracking file or you have turned tracking off.");
  QString Message_QC_YourDataHasBeenSavedIn = QStringLiteral("Your data has been saved in:");
  // These start empty: whoever shows one uses its own wording while it is empty
  // (InterfaceTexts::TextOr).
  // Practice-quiz window.
  QString Msg_Quiz_ExitNoCheck;
  QString Msg_Quiz_ExitNoCheckTitle;
  QString Msg_Quiz_Question;
  QString Msg_Quiz_Of;
  QString Msg_Quiz_True;
  QString Msg_Quiz_False;
  QString Msg_Quiz_NotAllAnsweredTitle;
  QString Msg_Quiz_NotAllAnswered;
  QString Msg_Quiz_YouCorrectlyAnswered;
  QString Msg_Quiz_OutOf;
  QString Msg_Quiz_Questions;
  QString Msg_Quiz_YourScoreIs;
  QString Msg_Quiz_ReviewIncorrect;
  QString Msg_Quiz_ReviewOr;
  QString Msg_Quiz_ReviewCorrect;
  QString Msg_QuizGuide_NoAnswer;
  QString Msg_QuizGuide_CorrectAnswer;
  QString Msg_QuizGuide_IncorrectAnswer;
  // Study guide and tracking report page.
  QString Msg_QuizGuide_Name;
  QString Msg_QuizGuide_StudentID;
  QString Msg_QuizGuide_Section;
  QString Msg_QuizGuide_TrackingFile;
  QString Msg_QuizGuide_HeadingQuestion;
  QString Msg_QuizGuide_HeadingReviewPage;
  QString Msg_QuizGuide_HeadingScoredAs;
  QString Msg_QuizGuide_HeadingYourAnswer;
  QString Msg_QuizGuide_ResultsCorrect;
  QString Msg_QuizGuide_ResultsPointsPossible;
  QString Msg_QuizGuide_ResultsScore;
  QString Msg_QuizGuide_Activity;
  QString Msg_QuizGuide_Date;
  QString Msg_QuizGuide_Time;
  // Tracking-file dialogs and file operations.
  QString Btn_Continue;
  QString Btn_Cancel;
  QString Msg_Track_OptionsTitle;
  QString Msg_Track_OptionsInfo;
  QString Msg_Track_OptionsSave;
  QString Msg_Track_OptionsUse;
  QString Msg_Track_OptionsCreate;
  QString Msg_Track_OptionsCreateButton;
  QString Msg_Track_OptionsOpenFile;
  QString Msg_Track_OptionsOpenFileButton;
  QString Msg_Track_CancelMsg;
  QString Msg_Track_CreateTitle;
  QString Msg_Track_CreateFName;
  QString Msg_Track_CreateLName;
  QString Msg_Track_CreateID;
  QString Msg_Track_CreateSection;
  QString Msg_Track_CreateExtMsg1;
  QString Msg_Track_CreateExtMsg2;
  QString Msg_Track_CreateNoOverwrite;
  QString Msg_Track_CreateSavedAs;
  QString Msg_CreateSavedNote;
  QString Msg_Track_BackupTitle;
  QString Msg_Track_BackupMsg;
  QString Msg_Track_BackupCancelTitle;
  QString Msg_Track_BackupCancelMsg;
  QString Msg_Track_DestTitle;
  QString Msg_Track_DestMsg;
  QString Msg_Track_MoveTitle;
  QString Msg_Track_MoveMsg;
  QString Msg_Track_MoveCancelTitle;
  QString Msg_Track_MoveCancelMsg;
  QString Msg_Track_MoveCompTitle;
  QString Msg_Track_MoveCompSavedIn;
  // Export of the tracking data and the notes window.
  QString Msg_Track_ExportMsgTitle;
  QString Msg_Track_ExportMsgTo;
  QString Msg_Track_ExportMsgViewData;
  QString Msg_SaveNotesAndCloseWindow;

  // Tracking
  // The student of the current tracking file: its header and the header's third and
  // fourth fields; the ID as typed for a new file, without its outer blanks.
  QString StudentHeader;
  QString StudentID;
  QString StudentSection;
  QString TrimmedStudentID;
  // Set by a failed tracking-file write; writers clear it before they write.
  bool TrackingSaveFailed = false;
  // What the back-up confirmation box shows and answers.
  QString BackupBoxTitle;
  QString BackupBoxMessage;
  bool BackupBoxCancelled = false;
  // The instructor ID confirmed for submissions.
  QString InstructorID;
  bool InstructorIDCancelled = false;

  // Splash
  // Set when the program folder came from the command line: the splash then keeps it.
  bool ProgramFolderFromArgument = false;

  // Page display
  // True while a page loads: the page's stamps are not drawn meanwhile.
  bool PageLoadingFlag = false;
  // The picture a packed-store page is drawn into.
  QImage PackedPagePicture;
  int PageLinkCount = 0;
  bool MyHTMLShown = false;
  bool IsSpeaking = false;
  QString PageSpeakText;
  // Keyboard polling acts only while it is set.
  bool PollKeysFlag = false;
  int ScreenAvailHeight = 0;
  int KeyTermsWidth = 0;
  int KeyTermsHeight = 0;
  // The page's records, its hotspot file's name, and the hot-list row selected (-1 none).
  int HotSpotCount = 0;
  QString HotSpotPageName;
  int SelectedHotSpot = -1;
  // The quiz and test banks bound to the toolbar's buttons for the page shown.
  QString QuizButtonFile;
  QString TestButtonFile;
  // The link kind the link editors preselect.
  int HotLinkType = 0;
  // The activity-player window is open.
  bool FlashRolvyOpen = false;
  // The tracking data of the last session has been read (page reports wait for it).
  bool LastUsedDataLoaded = false;

  // Hotspot activation
  // True while a page-link hotspot loads its target page: hotspot releases are ignored.
  bool PageJumpBusy = false;
  // The title the activity-player window takes when it opens and is activated.
  QString FlashWindowTitle;
  // Copies taken out of the media archive into the temporary folder.
  QList<platform::FolderItem> TempMediaFiles;
  // The media file the video or sound window is to play.
  QString CurMediaFileName;
  // Where the sound window opens (0: beside the click).
  int SoundWindowLeft = 0;
  int SoundWindowTop = 0;
  // The question bank the quiz window presents, and whether it is a pre-test.
  QString QuizBankText;
  bool PreTestFlag = false;

  // Authoring mode
  // Where the hot-list window stood and how wide it was when it last closed (this run only).
  int HotListWindowTop = 0;
  int HotListWindowLeft = 0;
  int HotListWindowWidth = 365;
  // The drawing state shared by hotspot drawing and the hot list: the rectangle being
  // drawn (page pixels at zoom 1), the link text the link editors handed back, and the
  // rows chosen for a re-draw (-2 none; nothing starts a re-draw).
  int DrawStartX = 0;
  int DrawStartY = 0;
  int DrawWidth = 0;
  int DrawHeight = 0;
  QString HotLinkText;
  QString HotLinkTypeTag;
  QString ExistingHotLink;
  int RedrawHotSpotRow = 0;
  int HotListSelectedRow = -2;
  // The rectangle of the row being re-drawn, as it was when the re-draw began.
  int RedrawHotLeft = 0;
  int RedrawHotTop = 0;
  int RedrawHotWidth = 0;
  int RedrawHotHeight = 0;
  bool DrawingHotSpot = false;
  // The author kept an existing in-place link file instead of overwriting it.
  bool IPVBoxChanged = false;
  // The hot-link editor: the seconds of the last automatic page turn, the folder of the
  // file last browsed, and the video site and web search site its buttons open.
  int AutoPageTime = 5;
  QString LastMediaFolder;
  QString VideoSiteHost = QStringLiteral("youtube.com");
  QString WebSearchSite = QStringLiteral("https://duckduckgo.com/");

  // Study aids
  // The book's text from its search index, read once at start-up (CR LF lines, page-marker
  // lines); read by the search and the page speech.
  QString SearchIndex;
  // What the search result window chose: a page number, or a front-matter page's label.
  int SearchPage = 0;
  QString SearchRomanPage;
  // The printed page a glossary reference chose (0: none).
  int GlossaryTargetPage = 0;
  // "defs.dat" has been read to its end.
  bool KeyTermsLoadedFlag = false;
};
