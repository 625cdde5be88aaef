/*
 * Turns the current tracking file into a CSV file the student can open elsewhere.
 * SaveTrackingDataAsText finds the file through the stored pointer, reads its text, has
 * BuildCsvExport make the lines and the digest, and only then asks for a target, so a student with
 * nothing to export never sees the save dialog. Building the text touches neither settings nor
 * files; each failure on the way shows a message and ends the command.
 */
#include "TrackingExport.h"

#include <QCryptographicHash>
#include <QUrl>

#include "app/App.h"
#include "platform/FolderItem.h"
#include "platform/Host.h"
#include "tracking/TrackingStore.h"
#include "window/Pages.h"

namespace tracking {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString cell(const QString& value) { return CsvCell(value); }

}  // namespace

// For example, a cell holding say "hi" comes out as "say ""hi""", while a plain 75 stays 75.
QString CsvCell(const QString& value) {
  const bool quoted = value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"')) ||
                      value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'));
  if (!quoted) return value;
  QString inner = value;
  inner.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + inner + QLatin1Char('"');
}

CsvExport BuildCsvExport(const QString& trackingText) {
  CsvExport e;
  QString text = trackingText;
  // Just one bar is cut from each end, so an empty last field, as in "4||", survives as an empty
  // field and its record still counts six.
  if (text.endsWith(QLatin1Char('|'))) text.chop(1);
  if (text.startsWith(QLatin1Char('|'))) text.remove(0, 1);
  const QStringList f = text.split(QLatin1Char('|'));
  // With fewer than four fields the identity stays empty and the loop below does not run, which
  // leaves entries at 0.
  if (f.size() >= 4) {
    e.firstName = f[0];
    e.lastName = f[1];
    e.studentId = f[2];
    e.section = f[3];
  }
  // Brought to the same form as the dates it is compared with, so a section " b " matches a date
  // "B".
  const QString sectionKey = e.section.trimmed().toUpper();
  QStringList lines;
  // The identity takes fields 0 to 3 and each record six more; an incomplete record at the end is
  // dropped. "|Ann|Lee|7|B|Quiz 1|May 2|10:00|3|4|75|" gives ten fields, so only k = 4 fits, and
  // the line is B,7,Lee,Ann,Quiz 1,May 2,10:00,4,3,75.
  for (qsizetype k = 4; f.size() >= 4 && k + 6 <= f.size(); k += 6) {
    const QString& title = f[k];
    const QString& date = f[k + 1];
    if (title.toUpper().contains(QLatin1String("ISSUE"))) continue;
    if (date.trimmed().toUpper() == sectionKey) continue;
    // The possible points (k + 4) go before the correct ones (k + 3), the reverse of their order
    // in the record, to match the heading line.
    const QStringList cells{cell(e.section), cell(e.studentId), cell(e.lastName), cell(e.firstName),
                            cell(title),     cell(date),        cell(f[k + 2]),   cell(f[k + 4]),
                            cell(f[k + 3]),  cell(f[k + 5])};
    lines << cells.join(QLatin1Char(',')) + kCrLf;
  }
  e.entries = int(lines.size());
  e.entryText = lines.join(QString());
  // The digest covers the UTF-8 bytes of the entry lines with their CR LF, not the heading that
  // carries it. Any change to the cells, their order or the line ends changes it.
  e.digest = QString::fromLatin1(
      QCryptographicHash::hash(e.entryText.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
  e.text = QStringLiteral("Section,Student ID,Lastname,Firstname,Title,Date,Time,Possible,Correct,Score,MD5:") +
           e.digest + kCrLf + e.entryText;
  return e;
}

QString SuggestedCsvName(const CsvExport& e) {
  return QStringLiteral("TK4-") + e.studentId + QLatin1Char('-') + e.lastName + QLatin1Char('-') + e.firstName +
         QStringLiteral(".csv");
}

void SaveTrackingDataAsText(Pages&) {
  const Settings& s = settings();
  platform::Host& host = platform::host();
  const Pointer pointer = ReadPointer();
  const platform::FolderItem file = pointer.present ? LookUp(pointer.location) : platform::FolderItem();
  // A missing pointer, an empty location and a location that cannot be looked up all get the same
  // message, which names the path from the settings.
  if (!pointer.present || pointer.location.isEmpty() || file.IsNull()) {
    host.MsgBox(QStringLiteral("Cannot read Tracking data from: ") + s.TrackingFilePath + QLatin1Char('\n') +
                QStringLiteral("Check that the media is correctly inserted into the drive and try again."));
    return;
  }
  const QString data = ReadTrackingFile(QString(), file.AbsolutePath());
  if (data.trimmed().isEmpty()) {
    host.MsgBox(QStringLiteral("Cannot read Tracking data from: ") + s.TrackingFilePath);
    return;
  }
  const CsvExport e = BuildCsvExport(data);
  if (e.entries == 0) {
    host.MsgBox(QStringLiteral("No results to output."));
    return;
  }
  QString chosen = host.SaveFileDialog(QStringLiteral("Export to CSV file."), QString(), SuggestedCsvName(e),
                                       QStringLiteral("CSV (*.csv)"));
  if (chosen.isEmpty()) return;
  // A tracking file of the chosen name is never replaced: the export takes the name
  // without ".tk4", and a file already there under that name is replaced only when the
  // student agrees (the save dialog asked about the longer name only).
  if (chosen.endsWith(QLatin1String(".tk4"), Qt::CaseInsensitive)) {
    chosen.chop(4);
    if (platform::FolderItem(chosen).Exists() &&
        host.MsgBox(QStringLiteral("Replace the existing file ") + platform::FolderItem(chosen).AbsolutePath() +
                        QStringLiteral("?"),
                    platform::Icon::Caution, platform::Buttons::YesNo,
                    QStringLiteral("Export to CSV file.")) != platform::Answer::Yes)
      return;
  }
  const platform::FolderItem out(chosen);
  // The line feed added here lies outside the digest, so whoever checks the file must leave it
  // out.
  if (!out.WriteAllAtomic((e.text + QLatin1Char('\n')).toUtf8())) {
    host.MsgBox(QStringLiteral("The file could not be written: ") + out.AbsolutePath());
    return;
  }
  QString message;
  QString title;
  // The title setting alone chooses between the built-in and the interface wording; the other two
  // texts are used as they are, even when empty.
  if (s.Msg_Track_ExportMsgTitle.isEmpty()) {
    title = QStringLiteral("CSV export complete");
    message = QStringLiteral("Current data view exported to: ") + out.AbsolutePath() + QLatin1Char('\n') +
              QStringLiteral("Click Yes to view the file in your default CSV viewer. Click No to continue.");
  } else {
    title = s.Msg_Track_ExportMsgTitle;
    message = s.Msg_Track_ExportMsgTo + out.AbsolutePath() + QLatin1Char('\n') + s.Msg_Track_ExportMsgViewData;
  }
  if (host.MsgBox(message, platform::Icon::Question, platform::Buttons::YesNo, title) == platform::Answer::Yes)
    host.OpenUrl(QUrl::fromLocalFile(out.AbsolutePath()));
}

}  // namespace tracking
