// Appends results to one tracking file, as a reader does, and prints each one the store
// acknowledged: "ACK <title>". The two-process tracking test starts it twice at once.
// Arguments: the tracking file, the number of results, a tag for their titles.
#include <QApplication>
#include <QString>

#include <cstdio>

#include "app/App.h"
#include "app/CipherTable.h"
#include "tracking/TrackingStore.h"
#include "tracking/TrackingText.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 4) return 2;
  CipherTable table;
  QString error;
  if (!CipherTable::Load(QStringLiteral(VELMORA_CIPHER_MODULE), &table, &error)) return 3;
  CipherTable::SetCurrent(table);
  const QString path = QString::fromLocal8Bit(argv[1]);
  const int count = QString::fromLatin1(argv[2]).toInt();
  const QString tag = QString::fromLatin1(argv[3]);
  Settings& s = settings();
  s.TrackingFilePath = path;
  s.StudentHeader = QStringLiteral("|Ann|Lee|S100|B2|");
  if (!tracking::WritePointer(path)) return 4;
  for (int i = 0; i < count; ++i) {
    const QString title = tag + QStringLiteral("-") + QString::number(i);
    const QString record = tracking::RecordText(
        {title, QStringLiteral("3/15/24"), QStringLiteral("10:30"), QStringLiteral("1"), QStringLiteral("1"),
         QStringLiteral("100.00%")});
    if (tracking::AppendTrackingRecord(path, record) == tracking::AppendOutcome::Saved) {
      std::printf("ACK %s\n", qPrintable(title));
      std::fflush(stdout);
    }
  }
  return 0;
}
