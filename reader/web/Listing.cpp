#include "Listing.h"

#include <QUrl>

namespace web {

namespace {
QString withSlash(const QString& s) { return s.endsWith(QLatin1Char('/')) ? s : s + QLatin1Char('/'); }
}  // namespace

Listing ParseListing(const QString& page, const QString& baseAddress, const QStringList& kinds) {
  Listing out;
  const QUrl base(withSlash(baseAddress));
  const QString basePath = base.path();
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
    const QUrl resolved = base.resolved(QUrl(link, QUrl::TolerantMode));
    // Only what lies inside the listed folder, on the same server.
    if (resolved.scheme() != base.scheme() || resolved.authority() != base.authority()) continue;
    const QString path = resolved.path();
    if (!path.startsWith(basePath) || path.size() == basePath.size()) continue;
    const QString rest = path.mid(basePath.size());
    if (link.endsWith(QLatin1Char('/'))) {
      const QString folder = rest.left(rest.size() - 1);
      if (!folder.isEmpty() && !folder.contains(QLatin1Char('/')) && !out.folders.contains(folder))
        out.folders << folder;
      continue;
    }
    if (rest.contains(QLatin1Char('/'))) continue;
    const qsizetype dot = link.lastIndexOf(QLatin1Char('.'));
    const QString kind = dot >= 0 ? link.mid(dot + 1) : link;
    bool wanted = false;
    for (const QString& k : kinds)
      if (k.compare(kind, Qt::CaseInsensitive) == 0) wanted = true;
    const QString address = resolved.toString(QUrl::FullyEncoded);
    if (wanted && !out.files.contains(address)) out.files << address;
  }
  return out;
}

QString CacheName(const QString& address) {
  const QString last = address.mid(address.lastIndexOf(QLatin1Char('/')) + 1);
  return QUrl::fromPercentEncoding(last.toUtf8());
}

}  // namespace web
