#pragma once
// The reader window's open and close events: reading the book configuration, checking
// the page store, the hand-off with the authoring tool, and closing cleanly.

#include <QString>

class Pages;

// Where the reader window goes across the screen, by the book's page position and the
// window of the book that launched this one.
int WindowLeftFor(const QString& pagePosition, int width, int screenAvailWidth, int screenAvailLeft,
                  int vlpWindowLeft, int vlpWindowWidth);

class BookStartup {
 public:
  explicit BookStartup(Pages& pages) : pages_(pages) {}

  void Event_Open();
  void Event_Close();

  void LoadDAT();
  void CheckHashFileOnPages(const QString& packedFilePath);
  void CheckVelmoraPubLaunchFile();

 private:
  // Moves the viewers and media controls out of sight.
  void ParkControls();
  // Shows a numbered start-up trace while debug mode is on.
  void Trace(const QString& text);
  // Ends the program after a fatal start-up problem.
  void QuickExit(const QString& message);

  Pages& pages_;
};
