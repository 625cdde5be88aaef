#pragma once
// The secondary-book launch options ("VLPLaunch-options.dat" in the per-user folder): what
// a reader hands to the reader it starts for a secondary book. One line of four
// "|"-terminated fields: tracking file, position word, the first window's left and width.
// The next reader to start takes the values over and deletes the file; a file older than
// kMaxAgeSeconds is stale (its reader never started) and is deleted unread.

#include <QDateTime>
#include <QString>

struct Settings;

class SecondaryLaunch {
 public:
  static constexpr const char* kFileName = "VLPLaunch-options.dat";
  static constexpr int kMaxAgeSeconds = 60;

  // The file's content, line end included. A tracking path holding "|" would shift the
  // fields, so it is written empty (the started reader then asks for its tracking file).
  static QString Compose(const QString& trackingPath, const QString& position, int left, int width);

  // Whether a file written at writtenAt is too old to be taken over at now.
  static bool IsStale(const QDateTime& writtenAt, const QDateTime& now);

  // Fills as many settings as the text has fields: TrackingFilePath as written,
  // PagePosition upper-cased, VLPWindowLeft and VLPWindowWidth by their leading numbers.
  static void Apply(const QString& text, Settings& s);
};
