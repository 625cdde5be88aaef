#include "Listing.h"

#include <QSet>
#include <QUrl>

namespace web {

namespace {
QString withSlash(const QString& s) { return s.endsWith(QLatin1Char('/')) ? s : s + QLatin1Char('/'); }

// A plain name (letters, digits, "-", "_", "~" and "." but no "." or ".." alone),
// optionally ending in "/": it resolves to itself under the listed folder, in every form.
bool plainName(const QString& link) {
  const qsizetype end = link.endsWith(QLatin1Char('/')) ? link.size() - 1 : link.size();
  if (end == 0) return false;
  bool dotsOnly = true;
  for (qsizetype i = 0; i < end; ++i) {
    const char16_t c = link.at(i).unicode();
    const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
                    c == u'_' || c == u'~' || c == u'.';
    if (!ok) return false;
    if (c != u'.') dotsOnly = false;
  }
  return !dotsOnly;
}
}  // namespace

Listing ParseListing(const QString& page, const QString& baseAddress, const QStringList& kinds) {
  Listing out;
  // A listing may name many thousands of files: each is looked up once in a set.
  QSet<QString> files;
  QSet<QString> folders;
  const QUrl base(withSlash(baseAddress));
  const QString basePath = base.path();
  const QString baseAddressText = base.toString(QUrl::FullyEncoded);
  const bool simpleBase = !base.hasQuery() && !base.hasFragment();
  const QString marker = QStringLiteral("<a HREF=");
  QStringList pieces;
  qsizetype at = page.indexOf(marker, 0, Qt::CaseInsensitive);
  while (at >= 0) {
    const qsizetype start = at + marker.size();
    const qsizetype next = page.indexOf(marker, start, Qt::CaseInsensitive);
    pieces << page.mid(start, next < 0 ? -1 : next - start);
    at = next;
  }
  // Listings often begin with a link to the folder above; it resolves outside the listed
  // folder and is passed over below like any such link. A listing without one loses
  // nothing.
  for (QString link : pieces) {
    const qsizetype close = link.indexOf(QLatin1Char('>'));
    if (close >= 0) link.truncate(close);
    link.remove(QLatin1Char('"'));
    link.remove(QLatin1Char('\''));
    link = link.trimmed();
    if (link.isEmpty() || link == QLatin1String("/") || link.contains(QLatin1Char('?'))) continue;
    // Most links are plain names; the others are resolved as addresses.
    const bool plain = simpleBase && plainName(link);
    QUrl resolved;
    QString rest = link;
    if (!plain) {
      resolved = base.resolved(QUrl(link, QUrl::TolerantMode));
      // Only what lies inside the listed folder, on the same server.
      if (resolved.scheme() != base.scheme() || resolved.authority() != base.authority()) continue;
      const QString path = resolved.path();
      if (!path.startsWith(basePath) || path.size() == basePath.size()) continue;
      rest = path.mid(basePath.size());
    }
    if (link.endsWith(QLatin1Char('/'))) {
      const QString folder = rest.left(rest.size() - 1);
      if (folder.isEmpty() || folder == QLatin1String(".") || folder == QLatin1String("..") ||
          folder.contains(QLatin1Char('/')) || folders.contains(folder))
        continue;
      folders.insert(folder);
      out.folders << folder;
      continue;
    }
    if (rest.contains(QLatin1Char('/'))) continue;
    const qsizetype dot = link.lastIndexOf(QLatin1Char('.'));
    const QString kind = dot >= 0 ? link.mid(dot + 1) : link;
    bool wanted = false;
    for (const QString& k : kinds)
      if (k.compare(kind, Qt::CaseInsensitive) == 0) wanted = true;
    if (!wanted) continue;
    const QString address = plain ? baseAddressText + link : resolved.toString(QUrl::FullyEncoded);
    if (files.contains(address)) continue;
    files.insert(address);
    out.files << address;
  }
  return out;
}

QString CacheName(const QString& address) {
  const QString last = address.mid(address.lastIndexOf(QLatin1Char('/')) + 1);
  return QUrl::fromPercentEncoding(last.toUtf8());
}

}  // namespace web
