#pragma once
// Launch options, interface texts, folder rights and shutdown of the reader window.

#include <QString>

class Pages;

class LaunchOptions {
 public:
  explicit LaunchOptions(Pages& pages) : pages_(pages) {}

  // The interface-text file "altmenu.txt".
  void Read_AltMenuFile();
  // The user's options file over the book configuration.
  void ReadOptionalConfigFile();
  // The keep-list of a web-served book.
  void ReadOptionalLSTFile(const QString& name);
  void ReadAuthorSettings();
  void WriteAuthorSettings();
  void ReadSecondaryVLPLaunchFile();
  // False when a folder is not writable and the program is quitting.
  bool TestReadWriteLocations();
  void ShutDownAll();

 private:
  Pages& pages_;
};
