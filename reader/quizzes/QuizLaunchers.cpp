#include "QuizLaunchers.h"

#include "app/App.h"
#include "app/BuiltInKeys.h"
#include "app/CipherTable.h"
#include "app/ScrambledText.h"
#include "platform/Base64Forms.h"
#include "platform/FolderItem.h"
#include "platform/Host.h"
#include "platform/PathGuard.h"
#include "platform/TextEncodings.h"

namespace {

bool readBank(const QString& fileName, QByteArray* bytes) {
  const Settings& s = settings();
  const std::optional<platform::FolderItem> file = platform::SafeChild(s.ProgramFolder.Child(s.BookFileName), fileName);
  if (!file || !file->Exists()) return false;
  bool ok = false;
  *bytes = file->ReadAll(&ok);
  return ok;
}

}  // namespace

bool QuizLaunchers::btnQuiz_MouseDown(int, int) { return false; }
bool QuizLaunchers::btnTest_MouseDown(int, int) { return false; }
bool QuizLaunchers::btnMidterm_MouseDown(int, int) { return false; }
bool QuizLaunchers::btnFinal_MouseDown(int, int) { return false; }

QString QuizLaunchers::ReadShiftedDataFile(const QString& text, const QString& fileName) {
  QByteArray bytes;
  if (!readBank(fileName, &bytes)) return text;
  return platform::DecodeText(DecodeScrambledText(bytes), platform::Encoding::MacRoman);
}

QString QuizLaunchers::ReadProtectedDataFile(const QString& text, const QString& fileName) {
  QByteArray bytes;
  if (!readBank(fileName, &bytes)) return text;
  return QString::fromUtf8(Decrypt(platform::DecodeBase64(bytes), keys::QuizDataPassword()));
}

void QuizLaunchers::ShowQuizWindow(const QString& bankName) {
  const bool test = settings().QuizBankText.startsWith(QLatin1String("_TST_"));
  platform::host().MsgBox((test ? QStringLiteral("Test window: ") : QStringLiteral("Quiz window: ")) + bankName);
}

void QuizLaunchers::PrepareLocalHTMLQuiz(const platform::FolderItem& page) {
  platform::host().MsgBox(QStringLiteral("Local quiz page: ") + page.Name());
}

void QuizLaunchers::ShowLocalHTMLTest(const platform::FolderItem& page, const platform::FolderItem&) {
  platform::host().MsgBox(QStringLiteral("Local test page: ") + page.Name());
}
