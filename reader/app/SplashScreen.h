#pragma once
// The first window. It decides debug mode, fixes the program folder, reads the title list
// and the book's title, copyright and credits, shows them, and one second after it opened
// brings up the reader window, whose own start-up closes it again.

#include <QWidget>

#include <functional>

#include "window/ScratchTable.h"

class QCloseEvent;
class QLabel;
class QTimer;

class SplashScreen : public QWidget {
 public:
  explicit SplashScreen(QWidget* parent = nullptr);

  void Event_Open();
  void Event_Close();
  void Timer1_Action();
  void DisplayPages();
  void CheckWindowsVersion();
  // Reads "titles.dat" and the five keys of the book configuration that the splash shows
  // or keeps (TITLE, TITLEID, TITLEINFO, COPYRIGHTS, CREDITS).
  void LoadDATSplash();

  // The title's point size for a title of n characters; very long titles keep currentSize.
  static int TitleFontSize(int n, int currentSize);

  QTimer* Timer1 = nullptr;
  QLabel* stCopyright = nullptr;
  QLabel* stStatus = nullptr;
  QLabel* stTitle = nullptr;

  // Hidden scratch tables: the title list's rows (tab-separated fields) and the deciphered
  // configuration's rows ("|"-separated fields). The column counts only ever grow.
  ScratchTable lbTitles;
  int lbTitlesColumnCount = 1;
  ScratchTable lbDat;
  int lbDatColumnCount = 17;

  // How DisplayPages brings up the reader window; tests put a stand-in here.
  std::function<void()> showReaderWindow;

 protected:
  void closeEvent(QCloseEvent* event) override;
};

// The one splash window, made on first use: construction, then its open event, then shown.
SplashScreen& SplashScreenWindow();
bool SplashScreenWindowExists();
// Closes the splash when there is one; when it still counts as open after that, stops its
// timer and closes it again.
void CloseSplashScreen();
// Destroys the splash window (at exit, and between tests).
void ReleaseSplashScreenWindow();

// The start-up callback: opens the splash, the program's only window at start-up.
void OpenFirstWindow();
