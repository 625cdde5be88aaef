#pragma once
// The secondary-book launch options ("VLPLaunch-options.dat" in the per-user folder): what
// a reader hands to the reader it starts for a secondary book. One line of "|"-terminated
// fields: tracking file, position word, the first window's left and width, then a token
// and the time of writing, so that only the reader started with that token, and only
// soon after, takes the values over.

#include <QString>
#include <QStringList>

struct Settings;

class SecondaryLaunch {
 public:
  static constexpr const char* kFileName = "VLPLaunch-options.dat";
  // The command-line option that carries the token to the started reader.
  static constexpr const char* kTokenArgument = "--launch-token";
  // How long after writing the file may be taken over, in seconds.
  static constexpr int kMaxAgeSeconds = 60;

  // The file's content, line end included. A tracking path holding "|" would shift the
  // fields, so it is written empty (the started reader then asks for its tracking file).
  static QString Compose(const QString& trackingPath, const QString& position, int left, int width,
                         const QString& token, qint64 writtenAtSeconds);

  // Whether the file's text was written for the reader that holds this token, no more than
  // kMaxAgeSeconds before now.
  static bool Accepts(const QString& text, const QString& token, qint64 nowSeconds);

  // Fills as many settings as the text has fields: TrackingFilePath as written,
  // PagePosition upper-cased, VLPWindowLeft and VLPWindowWidth by their leading numbers.
  static void Apply(const QString& text, Settings& s);

  // A fresh random token.
  static QString NewToken();
  // The token given on a command line, or "" when none is.
  static QString TokenFromArguments(const QStringList& arguments);
};
