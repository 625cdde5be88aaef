// A web location's listing page, as the bulk download reads it: every file address it
// gives lies directly inside the listed folder on the same server, in the one form an
// address takes, and every folder name is a single name that leads nowhere else.
#include <QByteArray>
#include <QUrl>

#include <cstdint>
#include <cstdlib>

#include "web/Listing.h"

extern const char* const kFuzzSeeds[] = {
    "<a HREF=\"../\">up</a><a HREF=\"a.png\">a</a><a href=\"sub/\">s</a>",
    "<li><a href=\"z%20map.htm\">z</a></li><li><a href=\"deep/\">d</a></li>",
    "<a HREF=\"/book/B.PNG\"><a HREF=\"..%2F..%2Fx.png\"><a HREF=\"./\"><a HREF=\"%2e%2e/\"><a HREF=\"http://o/x.png\">",
    nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString base = QStringLiteral("http://127.0.0.1:8000/book/");
  const QUrl baseUrl(base);
  const QString page = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const web::Listing l = web::ParseListing(page, base, {QStringLiteral("png"), QStringLiteral("htm")});
  for (const QString& address : l.files) {
    const QUrl url(address);
    if (!url.isValid() || url.scheme() != baseUrl.scheme() || url.authority() != baseUrl.authority()) std::abort();
    if (url.toString(QUrl::FullyEncoded) != address) std::abort();
    const QString path = url.path();
    if (!path.startsWith(baseUrl.path())) std::abort();
    const QString rest = path.mid(baseUrl.path().size());
    if (rest.isEmpty() || rest.contains(QLatin1Char('/'))) std::abort();
    if (l.files.count(address) != 1) std::abort();
  }
  for (const QString& folder : l.folders)
    if (folder.isEmpty() || folder == QLatin1String(".") || folder == QLatin1String("..") ||
        folder.contains(QLatin1Char('/')) || l.folders.count(folder) != 1)
      std::abort();
  return 0;
}
