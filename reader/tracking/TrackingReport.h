#pragma once
// The tracking report page: the student header and one table row per recorded result,
// issue responses left out. Every text from the tracking file, the book's title and the
// tracking path is put into the page as text, never as markup: results arrive from any
// program that writes the clipboard. The labels are the book's own and go in as the book
// gives them, markup included.

#include <QDateTime>
#include <QString>
#include <QStringList>

struct Settings;

// Gives each empty label setting of the report and the quiz study guide its default.
void FillReportLabelDefaults(Settings& s);

// The page's lines (without line ends) for a tracking text; dates and times in the
// locale's long forms.
QStringList TrackingReportLines(const QString& trackingText, const QString& bookTitle, const QString& trackingPath,
                                const QDateTime& now, const Settings& labels);
