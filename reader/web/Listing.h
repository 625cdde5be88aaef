#pragma once
// The whole-book download's reading of a web location's listing page: every "<a HREF="
// link of the page (any letter case), resolved against the listing's own address. Links
// outside the listed folder (such as the link to the folder above that many listings
// begin with), links with "?" and "/" itself are passed over; a link ending in "/" names a sub-folder; any other link names a file, taken when
// the text after its last "." (the whole link when it has none) is one of the kinds.

#include <QString>
#include <QStringList>

namespace web {

struct Listing {
  QStringList files;    // full addresses, in page order, each once
  QStringList folders;  // sub-folder names (decoded, without the "/"), in page order
};

Listing ParseListing(const QString& page, const QString& baseAddress, const QStringList& kinds);

// The decoded last segment of a file address: the name the file takes in the cache.
QString CacheName(const QString& address);

}  // namespace web
