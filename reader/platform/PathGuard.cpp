/*
 * Turns a name from outside into an item below a given folder, or refuses it with a reason.
 * SafeChild first rejects bad names by their text, then looks up each segment, and last asks
 * IsInside where the result leads, since a look-up may have followed a link. IsInside compares
 * resolved paths, and resolved() returns an empty path, which counts as outside, when it cannot
 * tell.
 */
#include "PathGuard.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace platform {

namespace {

std::optional<FolderItem> refuse(QString* error, const QString& why) {
  if (error) *error = why;
  return std::nullopt;
}

bool isSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

// The path with its links resolved: the part that exists made canonical, the rest as
// written. Empty when it cannot be told where the path leads: a dangling link on the
// way, or ".." after a part that does not exist (yet).
QString resolved(const QString& path) {
  // Not cleaned, because cleaning would turn "link/../x" into "x" as text, while the file system
  // goes through the link's target first.
  const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
  const QStringList segments = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString existing = QStringLiteral("/");
  int i = 0;
  for (; i < segments.size(); ++i) {
    const QString next = (existing == QLatin1String("/") ? existing : existing + QLatin1Char('/')) + segments[i];
    const QFileInfo info(next);
    if (!info.exists()) {
      if (info.isSymLink()) return QString();
      break;
    }
    existing = next;
  }
  // Resolves the links and any ".." within the part that exists.
  QString result = QFileInfo(existing).canonicalFilePath();
  if (result.isEmpty()) return QString();
  for (; i < segments.size(); ++i) {
    if (segments[i] == QLatin1String(".")) continue;
    if (segments[i] == QLatin1String("..")) return QString();
    if (!result.endsWith(QLatin1Char('/'))) result += QLatin1Char('/');
    result += segments[i];
  }
  return result;
}

}  // namespace

bool IsInside(const FolderItem& folder, const QString& path) {
  if (folder.IsNull() || path.isEmpty()) return false;
  QString base = QFileInfo(folder.Path()).canonicalFilePath();
  const QString target = resolved(path);
  if (base.isEmpty() || target.isEmpty()) return false;
  // The closing slash keeps "/b/one2/x" from counting as inside "/b/one".
  if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  // The size test keeps the root out of itself, as "/" starts with "/".
  return target.size() > base.size() && target.startsWith(base);
}

std::optional<FolderItem> SafeChild(const FolderItem& folder, const QString& name, QString* error, ChildForm form) {
  if (!folder.IsFolder()) return refuse(error, QStringLiteral("no such folder"));
  if (name.isEmpty()) return refuse(error, QStringLiteral("empty name"));
  if (name.contains(QChar(0))) return refuse(error, QStringLiteral("control character in name"));
  static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
  if (isSeparator(name[0]) || drive.match(name).hasMatch()) return refuse(error, QStringLiteral("absolute name"));

  QStringList segments;
  if (form == ChildForm::BareName) {
    if (std::any_of(name.begin(), name.end(), isSeparator))
      return refuse(error, QStringLiteral("separator in a bare name"));
    if (name == QLatin1String(".")) return refuse(error, QStringLiteral("\".\" is not a name"));
    segments << name;
  } else {
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    segments = name.split(separators, Qt::SkipEmptyParts);
    // "a/./b" gives a and b, while "./" leaves nothing and is refused as empty.
    segments.removeAll(QStringLiteral("."));
    if (segments.isEmpty()) return refuse(error, QStringLiteral("empty name"));
  }
  // Compared as whole segments, so "a..b" passes; a bare ".." is caught here too.
  if (segments.contains(QStringLiteral(".."))) return refuse(error, QStringLiteral("\"..\" in name"));

  FolderItem item = folder;
  // Each segment is checked above and where the whole leads below.
  for (const QString& segment : segments) item = item.InternalPath(segment);
  // A link is accepted when its target lies inside folder.
  if (!IsInside(folder, item.Path())) return refuse(error, QStringLiteral("leads outside its folder"));
  return item;
}

}  // namespace platform
