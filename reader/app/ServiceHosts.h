#pragma once
// Built-in host names and domains of the outside services. A book names its own servers
// in its configuration; these only fill what it leaves empty. They are placeholders of
// the reserved example domains until a deployment gives real ones.

#include <QString>

namespace hosts {

// The tracking service's primary and backup servers.
inline QString PrimaryTrackingHost() { return QStringLiteral("tracking.example.com"); }
inline QString BackupTrackingHost() { return QStringLiteral("backup.example.com"); }
// The learning-record service.
inline QString LearningRecordHost() { return QStringLiteral("lrs.example.com"); }
// The outside encyclopedia's article address; the term goes after it.
inline QString EncyclopediaArticleUrl() { return QStringLiteral("https://encyclopedia.example.org/wiki/"); }
// The publisher's mail domain for learner addresses.
inline QString PublisherDomain() { return QStringLiteral("publisher.example.com"); }
// The domain of the placeholder student address.
inline QString DefaultStudentDomain() { return QStringLiteral("example.edu"); }

}  // namespace hosts
