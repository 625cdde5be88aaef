/*
 * Passes state between the reader and the authoring tool through two enciphered files in the
 * preferences folder. ReadLaunchFile uses up the tool's file and hands back the tool's path;
 * WriteReturnAndReopen leaves the reading position and starts the program at VLPLaunchPath. Both
 * writers go through writeEnciphered, so the two files share one password and one form.
 */
#include "AuthoringHandOff.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringDecoder>

#include "app/App.h"
#include "app/BuiltInKeys.h"
#include "app/CipherTable.h"
#include "platform/Base64Forms.h"
#include "platform/DamagedFiles.h"
#include "platform/FileCeilings.h"
#include "platform/Host.h"
#include "platform/SpecialFolders.h"
#include "platform/TextEncodings.h"
#include "window/Pages.h"

namespace AuthoringHandOff {

namespace {
// Enciphers first and encodes second; ReadLaunchFile undoes the two steps in the opposite order.
bool writeEnciphered(const platform::FolderItem& f, const QString& text) {
  const QByteArray data = Encrypt(text.toUtf8(), keys::LaunchFilePassword(), 0);
  return f.WriteAllAtomic(platform::UtilityBase64::Encode(data));
}
}  // namespace

bool ReadLaunchFile(QString* toolPath) {
  toolPath->clear();
  const platform::FolderItem f = platform::PreferencesFolder().Child(QString::fromLatin1(kLaunchFileName));
  if (f.Exists()) {
    bool ok = false;
    const QByteArray stored = f.ReadAll(platform::ceilings::LaunchFile, &ok);
    QByteArray cipher;
    // The chain stops at its first failure, so cipher may be empty or incomplete when it is
    // decrypted; whole is then false and the text is refused below.
    const bool whole = ok && platform::EndsOnWholeGroup(stored) && platform::DecodeBase64Strict(stored, &cipher);
    const QByteArray bytes = Decrypt(cipher, keys::LaunchFilePassword(), 0);
    // The tool writes its path and a line end. Anything else (random bytes, a cut copy)
    // must not switch authoring on with garbage for the tool's path.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decode has to come before hasError(), which reports on it.
    const QString text = utf8.decode(bytes);
    if (!whole || utf8.hasError() || !platform::LooksLikeText(bytes) ||
        !(bytes.contains('\n') || bytes.contains('\r'))) {
      platform::TellDamagedFile(f);
      f.Delete();
      return QCoreApplication::arguments().contains(QStringLiteral("--authoring"));
    }
    // The file is meant for one start only.
    f.Delete();
    const QStringList lines = platform::SplitLines(text);
    // A blank first line names no tool, so control falls through to the command-line check.
    if (!lines.isEmpty() && !lines[0].trimmed().isEmpty()) {
      *toolPath = lines[0].trimmed();
      return true;
    }
  }
  return QCoreApplication::arguments().contains(QStringLiteral("--authoring"));
}

bool WriteLaunchFile(const QString& toolPath) {
  // The line end is required: ReadLaunchFile refuses a text without one.
  return writeEnciphered(platform::PreferencesFolder().Child(QString::fromLatin1(kLaunchFileName)), toolPath + QStringLiteral("\r\n"));
}

void WriteReturnAndReopen() {
  Settings& s = settings();
  const int page = PagesWindowExists() ? PagesWindow().CurPage : 0;
  const QString text = s.ProgramFolder.AbsolutePath() + QStringLiteral("\r\n") + s.BookFileName +
                       QStringLiteral("\r\n") + QString::number(page) + QStringLiteral("\r\n");
  // The file is written before the tool is started, so that the tool can find it.
  writeEnciphered(platform::PreferencesFolder().Child(QString::fromLatin1(kReturnFileName)), text);
  // Only an existing program file is started, with no shell between.
  const QFileInfo tool(s.VLPLaunchPath);
  if (!s.VLPLaunchPath.isEmpty() && tool.isAbsolute() && tool.isFile() && tool.isExecutable())
    platform::host().StartProgram(tool.absoluteFilePath(), {}, tool.absolutePath());
}

}  // namespace AuthoringHandOff
