#pragma once
// The study aids' files as plain code: the definitions list, the chapter key-term lists,
// the glossary's page references and look-up address, the search index and its hits, the
// instructor's annotations, the bookmark and the student's notes. No widgets here.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>

#include <array>
#include <optional>

namespace study {

// ---- Definitions ("defs.dat") and key terms ----

// One line of "defs.dat" as a definitions row: column k holds the line's field k + 2
// ("|" between fields, nothing trimmed). A line without "|" gives one empty column.
QStringList DefinitionRow(const QString& line);
// Every line, an empty one included, in file order (at least one row).
QVector<QStringList> ParseDefinitions(const QString& text);
// The first row whose term (column 0) equals term ignoring case, or -1.
int FindDefinition(const QVector<QStringList>& rows, const QString& term);

// The chapter a page belongs to: the last i >= 1 whose chapterList[i] is above 0 and
// below curPage once fmPages is added (so a chapter's first page still counts as the one
// before); 0 when none.
int KeyTermChapter(const QVector<int>& chapterList, int fmPages, int curPage);
// "ch07terms.dat", "ch12terms.dat", "ch105terms.dat".
QString KeyTermsFileName(int chapter);
// Lines 1-55, 56-110 and 111-165 for the three lists; later lines are dropped.
std::array<QStringList, 3> KeyTermColumns(const QStringList& lines);
// The term a key-term row looks up: its text before the first comma, not trimmed.
QString KeyTermOf(const QString& row);

// ---- Glossary ----

// The leading number of a text (leading blanks skipped), 0 when it begins with none.
int LeadingInteger(const QString& text);
// The page-reference line with each reference after the first kept only while it is not
// beyond lastContentPage; fields are kept as stored (blanks included).
QString LimitPageRefs(const QString& line, int lastContentPage);
// The web look-up of term: every "#LINK#" (any case) in the template replaced by the term,
// or the term appended; blanks become "_". The term is percent-encoded so that a term
// cannot change the address around it, and only an http or https template is taken.
std::optional<QUrl> GlossaryLookupAddress(const QString& addressTemplate, const QString& term);

// ---- Search index ("search.ndx") ----

// "<[Page" for a book file whose name ends in "vlf3" (any case), else
// "%----------------------- Page".
QString SearchPageMarker(const QString& vlfFileName);
// The plain text as the search text: every line end made CR LF and the header line, with
// its line end, dropped; a text without a line end stays whole.
QString NormaliseSearchText(const QString& plain);
// The search text from the file's bytes: Base64, deciphered under the search-index
// password, UTF-8, then normalised.
QString DecodeSearchFile(const QByteArray& fileBytes);
// Whether the file's bytes are a whole search index: strict Base64 ending on a whole group,
// deciphering to UTF-8 that ends on a whole line. Random bytes and a copy cut inside a group
// or a line fail; a cut that falls just after a line end cannot be told from a shorter book.
bool SearchFileLooksWhole(const QByteArray& fileBytes);
// The same, as the normalised text's UTF-8 bytes.
QByteArray DecodeSearchFileUtf8(const QByteArray& fileBytes);
// NormaliseSearchText on UTF-8 bytes (line ends are single bytes in UTF-8).
QByteArray NormaliseSearchBytes(const QByteArray& plain);
// Enciphers a plain text into the file's form (for the book maker and tests).
QByteArray EncodeSearchFile(const QString& plain);

struct SearchHit {
  QString label;  // "12", or "FM 3" for a front-matter page
  QString line;   // the whole line that holds the term
};

// The search text held in memory for the run: read once, searched many times. Searches
// ignore case: a case-folded UTF-8 copy with its line table is made once per marker and
// scanned as bytes.
class SearchText {
 public:
  SearchText() = default;
  explicit SearchText(const QString& text) : text_(text) {}
  // From the search text's UTF-8 form (what the index file gives), without a round trip.
  static SearchText FromUtf8(const QByteArray& text8);

  const QString& Text() const { return text_; }
  bool IsEmpty() const { return text_.isEmpty(); }

  // Whether term occurs anywhere in the text (marker lines included).
  bool Contains(const QString& term) const;
  // Every text line that holds term, in order, one hit per line, labelled by its page:
  // pages count from start (0, or -1 when the first page is the cover), one more at each
  // marker line; "FM " + index for a front-matter page when fmPages is above 0.
  QVector<SearchHit> Hits(const QString& term, const QString& marker, int start, int fmPages) const;

  // The same hits without their texts, which a long list makes only as rows are shown.
  struct HitLine {
    qsizetype line = 0;  // the line's number in the text
    int page = 0;        // its page index
  };
  QVector<HitLine> HitLines(const QString& term, const QString& marker, int start) const;
  SearchHit HitOf(const HitLine& hit, int fmPages) const;
  // The label of a page index: "FM " + index for front matter when fmPages is above 0.
  static QString PageLabel(int page, int fmPages);

 private:
  void Fold() const;
  void Prepare(const QString& marker) const;

  QString text_;
  mutable QByteArray text8_;               // the text as UTF-8
  mutable bool folded_ = false;
  mutable QByteArray folded8_;             // the folded text as UTF-8
  mutable QVector<qsizetype> lineStarts8_;  // where each line begins in folded8_
  mutable QVector<qsizetype> lineStarts_;   // and in text8_
  mutable QString preparedMarker_;
  mutable bool prepared_ = false;
  mutable QVector<int> linePage_;  // markers above each line, its own included
  mutable QVector<bool> lineIsMarker_;
  // The last term Contains looked for and where it first stands, where the hits begin.
  mutable QByteArray lastTerm_;
  mutable qsizetype lastFirst_ = -1;
};

// What a click on a result row chooses: a page number, or a front-matter page's roman
// label ("i" … "xlviii"; FM rows beyond 48 or below 1 choose nothing).
struct SearchChoice {
  bool roman = false;
  int page = 0;
  QString romanLabel;  // empty when nothing was chosen
};
SearchChoice ChoiceForLabel(const QString& label);
// Lower-case roman numerals 1 to 48 ("" otherwise).
QString RomanNumeral(int n);

// ---- Instructor annotations (ID + ".ann") ----

struct Annotations {
  bool read = false;          // false: the text was empty or a web page; nothing changes
  QStringList links;          // one entry per page index 0 … lastPage (at most kMaxAnnotatedPages)
  bool syllabusSeen = false;  // a SYLLABUS record was read
  QString syllabus;           // the last one's value
  bool showSyllabus = false;  // some SYLLABUS record was not empty
};
// Reads the records for the book titled bookTitle: BOOKTITLE opens a section, REF lines of
// this book's section set the link of page fmPages + p, SYLLABUS sets the syllabus.
Annotations ParseAnnotations(const QString& text, const QString& bookTitle, int fmPages, int lastPage);
// The most page entries annotations are kept for, whatever page count the book gives.
inline constexpr int kMaxAnnotatedPages = 100001;
// An instructor ID may name a file and a request: no separators, "..", control
// characters, and not empty.
bool IsUsableInstructorID(const QString& id);
// The address of an instructor's file on the service: the folder, then the ID and the
// extension as they are, with only what a path cannot carry encoded ("@" stays, "#",
// "?", "%" and blanks are encoded).
QUrl InstructorFileAddress(const QString& folder, const QString& id, const QString& extension);
// A page's link as it is opened: "http://" in front unless it begins with "http" or "ftp"
// (any case).
QString CompletedLink(const QString& link);
// Whether the link already names a scheme other than the web's ("javascript:", "file:///"):
// such a link is no web address, and completing it would make it a different one.
bool HasOtherScheme(const QString& link);
// The address a completed link opens, or nothing for a link the desktop should not be
// handed (only http, https and ftp are opened).
std::optional<QUrl> BrowserAddress(const QString& link);

// ---- Bookmark (TitleID + "-bookmark.dat") ----

// The leading number of the file's text, 0 when it begins with none.
int ParseBookmark(const QByteArray& bytes);
// The page index as decimal text and a line end.
QByteArray FormatBookmark(int page);

// ---- Notes (TitleID + "-Notes.txt") ----

struct NotesText {
  QString text;          // every U+FEFF removed
  bool damaged = false;  // the bytes are not UTF-8: the text is only an approximation
};
NotesText DecodeNotes(const QByteArray& bytes);
// EF BB BF, then the text as UTF-8, with no line end added.
QByteArray EncodeNotes(const QString& text);

}  // namespace study
