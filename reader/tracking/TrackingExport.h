#pragma once
// The CSV export of the tracking data: a heading line carrying the MD5 of the entry lines,
// then one line of ten cells per result, the issue answers and the section rows left out.
// Plain code over the deciphered tracking text.

#include <QString>
#include <QStringList>

class Pages;

namespace tracking {

struct CsvExport {
  QString firstName, lastName, studentId, section;
  int entries = 0;      // the results written; 0 means "No results to output."
  QString entryText;    // the entry lines, each closed by CR LF
  QString digest;       // 32 upper-case hexadecimal digits
  QString text;         // heading line + entry text
};

// A cell as RFC 4180 writes it: one holding a comma, a double quote, CR or LF goes between
// double quotes with its own quotes doubled; every other cell is written as it stands.
QString CsvCell(const QString& value);

// Builds the export from the tracking text (StudentHeader followed by its records).
CsvExport BuildCsvExport(const QString& trackingText);

// The suggested file name of the save dialog.
QString SuggestedCsvName(const CsvExport& e);

// The reader window's File menu command: reads the current tracking file, asks where to
// save, writes the file and offers to open it.
void SaveTrackingDataAsText(Pages& pages);

}  // namespace tracking
