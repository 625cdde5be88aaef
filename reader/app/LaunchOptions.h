#pragma once
// Launch options, interface texts, folder rights and shutdown of the reader window.

#include <QString>

#include <functional>

class Pages;

class LaunchOptions {
 public:
  explicit LaunchOptions(Pages& pages);

  // The interface-text file "altmenu.txt" of the program folder.
  void Read_AltMenuFile();
  // The user's options file (OptionalConfigName in the per-user folder) over the book
  // configuration rows in lbDat.
  void ReadOptionalConfigFile();
  // The keep-list clean-up of a web-served book's folder; name is the keep-list's file
  // name in the program folder.
  void ReadOptionalLSTFile(const QString& name);
  void ReadAuthorSettings();
  void WriteAuthorSettings();
  // Hands this reader's tracking file and window place to the reader started for a
  // secondary book.
  void WriteSecondaryVLPLaunchFile(const QString& position);
  void ReadSecondaryVLPLaunchFile();
  // False when a folder is not writable or readable and the program is quitting.
  bool TestReadWriteLocations();
  // Ends the reading: bookmark, media, timers, tracking-file notice, keep-list. Runs once.
  void ShutDownAll();

  // What the shutdown asks of the study aids and the media; tests may watch the calls.
  std::function<void()> WriteBookMarkPage;
  std::function<void()> StopSoundVideo;

 private:
  void StopTimers();

  Pages& pages_;
  // The author settings are written back only once this run has read them: an exit during
  // start-up, before they were read, must not put the defaults over the stored ones.
  bool authorSettingsRead_ = false;
};
