#pragma once
// The largest text file of each kind that is read at all. Each is far above what any real
// book or person writes; a file beyond its ceiling is taken as damaged (a runaway copy, a
// wrong file under the name), never read whole into memory.

#include <QtGlobal>

namespace platform::ceilings {

inline constexpr qint64 kMiB = qint64(1) << 20;

inline constexpr qint64 Configuration = 8 * kMiB;   // the book file, ".inx"/".dat", the options file
inline constexpr qint64 Titles = 1 * kMiB;          // "titles.dat"
inline constexpr qint64 HotspotFile = 4 * kMiB;     // a page's hotspot file, in-place link files
inline constexpr qint64 AltMenu = 4 * kMiB;         // "altmenu.txt"
inline constexpr qint64 Definitions = 32 * kMiB;    // the glossary's definitions
inline constexpr qint64 KeyTerms = 8 * kMiB;        // a chapter's key terms
inline constexpr qint64 Annotations = 16 * kMiB;    // the instructor's annotations
inline constexpr qint64 Options = 1 * kMiB;         // per-user options, bookmark, author settings
inline constexpr qint64 LaunchFile = 1 * kMiB;      // launch files of the authoring tool and second books
inline constexpr qint64 Notes = 8 * kMiB;           // a student's notes
inline constexpr qint64 Tracking = 8 * kMiB;        // the tracking file and its pointer files
inline constexpr qint64 KeepList = 4 * kMiB;        // a web-served book's keep-list
inline constexpr qint64 QuizBank = 16 * kMiB;       // quiz and test banks
inline constexpr qint64 SearchIndex = 64 * kMiB;    // the search index
inline constexpr qint64 SpeakText = 4 * kMiB;       // a page's speak file ("page8.spk")
inline constexpr qint64 BulkHotspotFile = 64 * kMiB;  // the bulk hotspot file of all pages (".dtx")
inline constexpr qint64 LocalPage = 16 * kMiB;      // a local ".htm" page the reader reads itself, local HTML quiz pages
inline constexpr qint64 ActivityFile = 4 * kMiB;    // the lab and activity files that name an activity's media
inline constexpr qint64 Picture = 64 * kMiB;        // a picture file: pages, stamps, picture links
inline constexpr int PictureSide = 16384;           // the widest and tallest picture that is decoded

}  // namespace platform::ceilings
