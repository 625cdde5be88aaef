#include "TrackingStore.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStringDecoder>

#include <memory>

#include "app/App.h"
#include "app/BuiltInKeys.h"
#include "app/CipherTable.h"
#include "platform/Base64Forms.h"
#include "platform/FileCeilings.h"
#include "platform/SpecialFolders.h"
#include "tracking/TrackingText.h"

namespace tracking {

namespace {

WriteCheck g_writeCheck = nullptr;

bool decodeUtf8(const QByteArray& bytes, QString* text) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  *text = decoder.decode(bytes);
  return !decoder.hasError();
}

// A deciphered tracking text never holds control characters or broken UTF-8; a file
// deciphered under another key, or damaged, gives both at once. TAB, CR and LF are let
// through: an earlier build wrote them in titles.
bool looksLikeTrackingText(const QByteArray& bytes, QString* text) {
  if (!decodeUtf8(bytes, text)) return false;
  for (const QChar c : *text)
    if (ClassOf(c) == TextChar::Control) return false;
  return true;
}

QString decipher(const QByteArray& base64) {
  QString text;
  decodeUtf8(Decrypt(platform::DecodeBase64(base64), keys::TrackingDataPassword()), &text);
  return TrailingCut(text);
}

QString canonical(const QString& path) { return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath(); }

int g_lockWaitMs = 5000;

}  // namespace

QString LockPathFor(const QString& path) { return QFileInfo(path).absoluteFilePath() + QStringLiteral(".lock"); }

void SetLockWait(int milliseconds) { g_lockWaitMs = milliseconds; }

namespace {

void writeUnlocked(const QString& text, const QString& path);

// Held while a tracking file is read and rewritten. A lock left by a process that died is
// taken over (QLockFile tells by its process and, failing that, by its age).
class TrackingLock {
 public:
  explicit TrackingLock(const QString& path) : m_lock(LockPathFor(path)) {
    m_lock.setStaleLockTime(30000);
    m_locked = m_lock.tryLock(g_lockWaitMs);
  }
  bool IsLocked() const { return m_locked; }

 private:
  QLockFile m_lock;
  bool m_locked = false;
};

}  // namespace

bool HasTrackingForm(const QString& text) {
  if (!text.startsWith(QLatin1Char('|')) || !text.endsWith(QLatin1Char('|'))) return false;
  const qsizetype fields = text.count(QLatin1Char('|')) - 1;
  // A header of two fields (first and last name) is a form of its own, without results.
  if (fields == 2) return true;
  return fields >= 4 && (fields - 4) % 6 == 0;
}

bool ReplaceFile(const platform::FolderItem& item, const QByteArray& bytes) { return item.WriteAllAtomic(bytes); }

bool CopyFile(const platform::FolderItem& source, const platform::FolderItem& dest) {
  if (source.IsNull() || dest.IsNull() || !QFileInfo(source.Path()).isFile()) return false;
  if (SameFile(source.Path(), dest.Path())) return false;
  bool ok = false;
  const QByteArray bytes = source.ReadAll(&ok);
  return ok && ReplaceFile(dest, bytes);
}

platform::FolderItem PerUserFolder() {
  const Settings& s = settings();
  if (!s.PrefsFolderWritable && s.DocsFolderWritable) return platform::DocumentsFolder();
  return platform::PreferencesFolder();
}

platform::FolderItem PointerFile() { return PerUserFolder().Child(QStringLiteral("ZRV-savedfolder.dat")); }

platform::FolderItem InstructorFile() { return PerUserFolder().Child(QStringLiteral("ZRV-savedinstructor.dat")); }

Pointer ReadPointer() {
  Pointer p;
  bool ok = false;
  const QByteArray bytes = PointerFile().ReadAll(platform::ceilings::Tracking, &ok);
  if (!ok) return p;
  p.present = true;
  QByteArray decoded;
  if (!platform::DecodeBase64Strict(bytes, &decoded)) {
    p.valid = false;
    decoded = platform::DecodeBase64(bytes);
  }
  QString location;
  if (!decodeUtf8(decoded, &location) || location.contains(QChar(0))) p.valid = false;
  p.location = location;
  return p;
}

bool WritePointer(const QString& location) {
  const platform::FolderItem item = PointerFile();
  if (item.IsNull() || item.IsFolder() || !MayWrite(item)) return false;
  return ReplaceFile(item, platform::EncodeBase64Line(location.toUtf8()) + Eol().toUtf8());
}

platform::FolderItem LookUp(const QString& location) {
  if (location.isEmpty()) {
    const platform::FolderItem program = settings().ProgramFolder;
    return program.IsNull() ? platform::FolderItem::ApplicationFolder() : program;
  }
  if (location.contains(QChar(0)) || !QDir::isAbsolutePath(location)) return {};
  if (!QFileInfo(QFileInfo(location).absolutePath()).isDir()) return {};
  return platform::FolderItem(location);
}

platform::FolderItem RememberedItem() { return LookUp(ReadPointer().location); }

TrackingRead ReadTrackingText(const QString& path) {
  const platform::FolderItem remembered = RememberedItem();
  if (remembered.IsNull() || !remembered.Exists()) return {ReadStatus::Unavailable, {}};
  const platform::FolderItem item = LookUp(path);
  if (item.IsNull() || !item.Exists()) return {ReadStatus::Missing, {}};
  bool ok = false;
  const QByteArray bytes = item.ReadAll(platform::ceilings::Tracking, &ok);
  if (!ok) return {ReadStatus::Unreadable, {}};
  if (bytes.isEmpty()) return {ReadStatus::Empty, {}};
  QByteArray enciphered;
  if (!platform::DecodeBase64Strict(bytes, &enciphered)) return {ReadStatus::Unreadable, {}};
  QString text;
  if (!looksLikeTrackingText(Decrypt(enciphered, keys::TrackingDataPassword()), &text))
    return {ReadStatus::Unreadable, {}};
  return {ReadStatus::Ok, TrailingCut(text)};
}

bool EndsInTK4(const QString& path) { return path.right(3).compare(QLatin1String("TK4"), Qt::CaseInsensitive) == 0; }

bool HasTk4Extension(const QString& path) {
  return path.right(4).compare(QLatin1String(".tk4"), Qt::CaseInsensitive) == 0;
}

bool SameFile(const QString& a, const QString& b) {
  const QString ca = canonical(a);
  return !ca.isEmpty() && ca == canonical(b);
}

bool MaybeSameFile(const QString& a, const QString& b) {
  const QString aa = a.isEmpty() ? a : QFileInfo(a).absoluteFilePath();
  const QString ab = b.isEmpty() ? b : QFileInfo(b).absoluteFilePath();
  return aa.compare(ab, Qt::CaseInsensitive) == 0 || SameFile(a, b);
}

bool MayWrite(const platform::FolderItem& item) {
  if (item.IsNull()) return false;
  return g_writeCheck ? g_writeCheck(item) : item.IsWriteable();
}

void SetWriteCheck(WriteCheck check) { g_writeCheck = check; }

QString TargetRefusal(const QString& path) {
  const QFileInfo info(path);
  const QString shown = QDir::toNativeSeparators(path);
  if (path.isEmpty() || !info.exists()) return QStringLiteral("The tracking file ") + shown + QStringLiteral(" was not found.");
  if (info.isDir()) return shown + QStringLiteral(" is a folder, not a tracking file.");
  if (!EndsInTK4(path)) return shown + QStringLiteral(" is not a tracking file: its name does not end in .tk4.");
  return {};
}

QString NoRememberedFileCause() {
  return QStringLiteral("No tracking file is remembered; choose one in Tracking Options.");
}

QString NotSavedLine(const QString& cause) {
  return cause.isEmpty() ? QStringLiteral("Your data could not be saved.")
                         : QStringLiteral("Your data could not be saved. ") + cause;
}

AppendOutcome AppendTrackingRecord(const QString& path, const QString& record, QString* cause) {
  Settings& s = settings();
  const auto fail = [&](AppendOutcome outcome, const QString& why) {
    s.TrackingSaveFailed = true;
    if (cause) *cause = why;
    return outcome;
  };
  // The pointer decides where a result goes; with none (a lookup of no location is the
  // program folder), there is no tracking file to name, only the way to choose one.
  if (ReadPointer().location.isEmpty()) return fail(AppendOutcome::Refused, NoRememberedFileCause());
  // Only a target that is no tracking file at all is refused, so that no other file is
  // ever written over with results.
  const QString refusal = TargetRefusal(path);
  if (!refusal.isEmpty()) return fail(AppendOutcome::Refused, refusal);
  const QString shown = QDir::toNativeSeparators(path);
  // Another reader may append to the same file: it is read again under the lock, so that
  // what that one wrote is kept.
  const TrackingLock lock(path);
  if (!lock.IsLocked())
    return fail(AppendOutcome::WriteFailed,
                QStringLiteral("The tracking file ") + shown + QStringLiteral(" is in use by another program."));
  const TrackingRead read = ReadTrackingText(path);
  QString text;
  // A text cut short (a half-copied file) would lose the results past the cut when it
  // is written back; it is kept as it is.
  if (read.status == ReadStatus::Ok && HasTrackingForm(read.text)) {
    text = read.text;
    // A header of two fields gets its two empty ones, so that results start at field 5
    // as every reader takes them.
    if (text.count(QLatin1Char('|')) == 3) text += QStringLiteral("||");
    text += record;
  } else if (read.status == ReadStatus::Empty) {
    text = s.StudentHeader + record;
  } else if (read.status == ReadStatus::Unavailable || read.status == ReadStatus::Missing) {
    // Unavailable: the file the pointer names went while this one was being looked at.
    const QString gone = read.status == ReadStatus::Missing ? shown : QDir::toNativeSeparators(ReadPointer().location);
    return fail(AppendOutcome::Refused, QStringLiteral("The tracking file ") + gone + QStringLiteral(" was not found."));
  } else {
    return fail(AppendOutcome::Refused, QStringLiteral("The file ") + shown +
                                            QStringLiteral(" does not read as a tracking file."));
  }
  s.TrackingSaveFailed = false;
  writeUnlocked(text, path);
  if (s.TrackingSaveFailed)
    return fail(AppendOutcome::WriteFailed, QStringLiteral("The tracking file ") + shown +
                                                QStringLiteral(" could not be written."));
  if (cause) cause->clear();
  return AppendOutcome::Saved;
}

QString ReadSavedInstructorID(bool* readable) {
  const platform::FolderItem item = InstructorFile();
  bool ok = false;
  const QByteArray bytes = item.Exists() ? item.ReadAll(platform::ceilings::Tracking, &ok) : QByteArray();
  if (readable) *readable = ok;
  QString id;
  decodeUtf8(platform::DecodeBase64(bytes), &id);
  return id;
}

bool WriteSavedInstructorID(const QString& id) {
  const platform::FolderItem item = InstructorFile();
  if (item.IsNull() || item.IsFolder() || !MayWrite(item)) return false;
  return ReplaceFile(item, platform::EncodeBase64Line(id.toUtf8()) + Eol().toUtf8());
}

}  // namespace tracking

QString ReadTrackingFile(const QString& text, const QString& path) {
  const tracking::TrackingRead read = tracking::ReadTrackingText(path);
  if (read.status == tracking::ReadStatus::Ok) return read.text;
  if (read.status == tracking::ReadStatus::Missing && !text.isEmpty()) return tracking::decipher(text.toUtf8());
  return {};
}

void WriteTrackingFile(const QString& text, const QString& path) {
  const platform::FolderItem item = tracking::LookUp(path);
  if (item.IsNull()) {
    settings().TrackingSaveFailed = true;
    return;
  }
  const tracking::TrackingLock lock(item.Path());
  if (!lock.IsLocked()) {
    settings().TrackingSaveFailed = true;
    return;
  }
  tracking::writeUnlocked(text, path);
}

namespace tracking {
namespace {

void writeUnlocked(const QString& text, const QString& path) {
  Settings& s = settings();
  const QByteArray encoded = platform::EncodeBase64Lines76(
      Encrypt(tracking::TrailingCut(text).toUtf8(), keys::TrackingDataPassword()));
  const platform::FolderItem item = tracking::LookUp(path);
  const QFileInfo info(item.Path());
  // A new file must have the extension; an existing one is a tracking file when its name
  // ends in "tk4", as the writers of results take it.
  const bool target = !item.IsNull() && (info.exists() ? info.isFile() && tracking::EndsInTK4(item.Path())
                                                       : tracking::HasTk4Extension(item.Path()));
  if (!target || !tracking::MayWrite(item) || !tracking::ReplaceFile(item, encoded)) s.TrackingSaveFailed = true;
}

}  // namespace
}  // namespace tracking
