// The sample book's hotspots: every link a page offers finds what it opens, the book
// covers every kind of link, and the files the build makes for them are sound.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QSet>
#include <QUrl>

#include "app/BuiltInKeys.h"
#include "app/CipherTable.h"
#include "app/ScrambledText.h"
#include "hotspots/HotSpotRecord.h"
#include "hotspots/HotspotActions.h"
#include "hotspots/LinkText.h"
#include "platform/Base64Forms.h"
#include "platform/PathGuard.h"
#include "platform/TextEncodings.h"

namespace {

// Reads the sample book's hotspot records, question banks and media files from disk and checks
// them, largely with the reader's own parsing functions. allRecords gathers the records page by
// page, and problemOf turns a link into an empty string or a short description of what is wrong,
// so a failing test prints the reason beside the record. The link test also collects the type
// codes it meets and holds them against the dispatch table. The media tests work on raw bytes at
// fixed offsets, read through le and be.
const QDir kProgramFolder(QStringLiteral(VELMORA_BIN_DIR));
const platform::FolderItem kBook(kProgramFolder.filePath(QStringLiteral("sample")));
constexpr int kLastPage = 12;
constexpr int kFrontMatter = 2;

// The link whose type the reader does not know, kept to show its message.
const QString kUnsupportedLink = QStringLiteral("notes.xyz");

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct PageRecord {
  int page;
  hotspots::HotSpotRecord r;
};

// Records come out in page order and, within a page, in file order. A page without a .dat file is
// passed over, and so is a record whose type is empty.
QList<PageRecord> allRecords() {
  QList<PageRecord> out;
  for (int n = 1; n <= kLastPage; ++n) {
    const platform::FolderItem file = kBook.Child(QStringLiteral("page%1.dat").arg(n));
    if (!file.Exists()) continue;
    for (const hotspots::HotSpotRecord& r : hotspots::ParseRecords(hotspots::DecodeHotspotText(file.ReadAll())))
      if (!r.Type.isEmpty()) out.append({n, r});
  }
  return out;
}

// A record keeps its sides as text; each is read as a number and cut to a whole one, so that the
// tests can compare pixel rectangles.
QRect rectOf(const hotspots::HotSpotRecord& r) {
  return QRect(hotspots::Trunc(hotspots::Val(r.Left)), hotspots::Trunc(hotspots::Val(r.Top)),
               hotspots::Trunc(hotspots::Val(r.Width)), hotspots::Trunc(hotspots::Val(r.Height)));
}

// A plain name is looked up with SafeChild, a name that may run through subfolders with
// SafeSubPath. Either can yield no item, hence the test before the pointer is used. A folder of
// that name does not count.
bool bookFileExists(const QString& name, bool subPath = false) {
  const auto file = subPath ? platform::SafeSubPath(kBook, name) : platform::SafeChild(kBook, name);
  return file && file->Exists() && !file->IsFolder();
}

// A refused name, a missing file and an empty file give the same empty string, which problemOf
// reports as a missing box file.
QString firstLine(const QString& name) {
  const auto file = platform::SafeChild(kBook, name);
  if (!file || !file->Exists()) return {};
  return platform::SplitLines(platform::DecodeText(file->ReadAll(), platform::Encoding::MacRoman)).value(0);
}

QSet<QString> definedTerms() {
  QSet<QString> terms;
  // The term is the second field: a line "x|Delta|text" yields "delta". Terms are kept in lower
  // case because problemOf lowers the link's target before looking it up.
  for (const QString& line : QString::fromUtf8(readAll(kBook.Child(QStringLiteral("defs.dat")).Path())).split('\n'))
    if (const QString term = line.section(QLatin1Char('|'), 1, 1); !term.isEmpty()) terms.insert(term.toLower());
  return terms;
}

// What is wrong with a link of the sample, or nothing: the target it opens, looked up as
// the reader looks it up.
QString problemOf(const QString& link) {
  const QString code = hotspots::TypeCode(link).toUpper();
  const QString target = hotspots::LinkTarget(link);
  const auto needFile = [](const QString& name, bool subPath = false) {
    return bookFileExists(name, subPath) ? QString() : QStringLiteral("no file ") + name;
  };
  if (code == QLatin1String("DEF"))
    return definedTerms().contains(target.toLower()) ? QString() : QStringLiteral("term not in defs.dat");
  // These kinds are looked up by the whole link, since here the link itself is the file name, not
  // just its target part.
  if (code == QLatin1String("HTM") || code == QLatin1String("LAB")) return needFile(link);
  if (code == QLatin1String("WEB")) {
    // A web address is checked for its form only; nothing is fetched, so the test needs no
    // network.
    if (hotspots::IsWebAddress(target)) return QUrl(target).isValid() ? QString() : QStringLiteral("bad address");
    return needFile(hotspots::LocalWebPath(target), true);
  }
  if (code == QLatin1String("WRF") || code == QLatin1String("MSG"))
    return target.trimmed().isEmpty() ? QStringLiteral("empty") : QString();
  if (code == QLatin1String("KTS") || code == QLatin1String("SWF")) return needFile(hotspots::FlashFileName(link));
  if (code == QLatin1String("IPV") || code == QLatin1String("IPS") || code == QLatin1String("IPW")) {
    const QString line = firstLine(link);
    if (line.isEmpty()) return QStringLiteral("no box file ") + link;
    const hotspots::BoxRecord box = hotspots::ParseBoxRecord(line);
    // The box file must repeat the link's own code and lie wholly on the 768 x 994 page. A box 300
    // wide may start at 468, since 468 + 300 = 768, but not at 469.
    if (line.section(QLatin1Char('|'), 0, 0) != code || box.width <= 0 || box.height <= 0 ||
        !QRect(0, 0, 768, 994).contains(QRect(int(box.left), int(box.top), int(box.width), int(box.height))))
      return QStringLiteral("bad box ") + line;
    if (code == QLatin1String("IPS")) return needFile(hotspots::WithCode(box.media, QStringLiteral("swf")));
    if (code == QLatin1String("IPW") && hotspots::IsWebAddress(box.media)) return {};
    return needFile(code == QLatin1String("IPW") ? hotspots::LocalWebPath(box.media) : box.media,
                    code == QLatin1String("IPW"));
  }
  if (code == QLatin1String("PAG")) {
    // Front matter shifts the numbering, so the link is first turned into a page of the book, and
    // that result must fall within 1 to 12.
    const int page = hotspots::PageOfLink(link, kFrontMatter, 0);
    return page >= 1 && page <= kLastPage ? QString() : QStringLiteral("page %1 outside the book").arg(page);
  }
  if (code == QLatin1String("QIZ") || code == QLatin1String("QZ2") || code == QLatin1String("TST"))
    return needFile(hotspots::ParseQuizLink(link).fileName);
  if (QStringList{"AVI", "WMV", "MOV", "M4V", "MP4", "WAV", "WMA", "MP3", "MID", "IDI"}.contains(code))
    return needFile(link);
  // This kind carries one character more than its file name: "song.mp3a" is looked up as
  // "song.mp3".
  if (code == QLatin1String("P3A")) return needFile(link.left(link.size() - 1));
  if (code == QLatin1String("CPY")) return needFile(target);
  // A null image covers both a missing file and one that does not decode.
  if (code == QLatin1String("IMG"))
    return QImage(kBook.Child(target).Path()).isNull() ? QStringLiteral("no picture ") + target : QString();
  if (code == QLatin1String("VLP")) {
    // The second book has its own folder in the program folder. The whole trimmed text of its
    // titles.dat is taken as a file name, so the list must hold just that name.
    const QDir second(kProgramFolder.filePath(hotspots::ParseSecondBookLink(link).book));
    const QString bookFile = QString::fromUtf8(readAll(second.filePath(QStringLiteral("titles.dat")))).trimmed();
    return !bookFile.isEmpty() && second.exists(bookFile) ? QString() : QStringLiteral("no second book beside it");
  }
  // One known link may have an unknown code; another link with an unlisted code is reported.
  return link == kUnsupportedLink ? QString() : QStringLiteral("unknown type code");
}

TEST(SampleLinks, EveryHotspotOpensWhatItNamesAndEveryKindOfLinkIsThere) {
  const QList<PageRecord> records = allRecords();
  // Without a record the loop below would check nothing and still pass.
  ASSERT_FALSE(records.isEmpty());
  QSet<QString> codes;
  for (const PageRecord& pr : records) {
    const hotspots::HotSpotRecord& r = pr.r;
    const QString where = QStringLiteral("page %1: %2").arg(pr.page).arg(r.ToLine());
    // Only the links of HOT records that are not timer tags are followed. The stamp and page
    // bounds checks below apply to records of the other kinds as well.
    if (r.Kind() == hotspots::RecordKind::HOT && !hotspots::IsTimerTag(r.Link)) {
      codes.insert(hotspots::TypeCode(r.Link).toUpper());
      EXPECT_EQ(problemOf(r.Link), QString()) << where.toStdString();
    }
    // A stamp is drawn at the record's size from the picture's corner: a picture of
    // another size is cut off or leaves part of the button blank.
    if (!r.Stamp.isEmpty()) {
      const QImage stamp(kBook.Child(r.Stamp).Path());
      EXPECT_FALSE(stamp.isNull()) << where.toStdString();
      EXPECT_EQ(stamp.size(), rectOf(r).size()) << where.toStdString();
    }
    EXPECT_TRUE(QRect(0, 0, 768, 994).contains(rectOf(r))) << where.toStdString();
  }
  for (const HotspotActions::DispatchRow& row : HotspotActions::DispatchTable()) {
    bool covered = false;
    // A dispatch row may list several codes for one kind of link; one of them in the book is
    // enough.
    for (const QString& c : row.codes) covered = covered || codes.contains(c);
    EXPECT_TRUE(covered) << "no link of the kind " << row.codes.join(QLatin1Char('/')).toStdString();
  }
  EXPECT_TRUE(codes.contains(hotspots::TypeCode(kUnsupportedLink).toUpper()));
}

TEST(SampleLinks, ClickableAreasOfAPageDoNotOverlap) {
  const QList<PageRecord> records = allRecords();
  // The second index starts after the first, so each pair is compared once. Areas that only touch
  // pass: one from 0 to 9 and one starting at 10 share no pixel.
  for (int i = 0; i < records.size(); ++i)
    for (int j = i + 1; j < records.size(); ++j) {
      const PageRecord &a = records[i], &b = records[j];
      if (a.page != b.page || a.r.Kind() == hotspots::RecordKind::KEY || b.r.Kind() == hotspots::RecordKind::KEY ||
          hotspots::IsTimerTag(a.r.Link) || hotspots::IsTimerTag(b.r.Link))
        continue;
      EXPECT_FALSE(rectOf(a.r).intersects(rectOf(b.r)))
          << "page " << a.page << ": " << a.r.ToLine().toStdString() << " and " << b.r.ToLine().toStdString();
    }
}

// The bank's records as the quiz windows cut them: the title line, then pieces between
// "|" CR LF "|".
QList<QStringList> bankRecords(const QString& text, QString* title) {
  *title = text.section(QStringLiteral("\r\n"), 0, 0);
  // The title line has no bar before its CR LF, so it stays on the front of the first piece:
  // "Title", CR LF, "|SA|...". Cutting that piece at its first bar removes the title. The last
  // piece has no separator after it and keeps its closing bar, which is chopped below.
  QStringList pieces = text.split(QStringLiteral("|\r\n|"));
  if (!pieces.isEmpty()) pieces[0] = pieces[0].section(QLatin1Char('|'), 1);
  QList<QStringList> out;
  for (QString piece : pieces) {
    if (piece.startsWith(QLatin1Char('|'))) piece.remove(0, 1);
    if (piece.endsWith(QLatin1Char('|'))) piece.chop(1);
    out.append(piece.split(QLatin1Char('|')));
  }
  return out;
}

TEST(SampleLinks, QuestionBanksReadBackAsTenFieldRecords) {
  CipherTable cipher;
  QString error;
  ASSERT_TRUE(CipherTable::Load(kProgramFolder.filePath(QStringLiteral("libcipher.so")), &cipher, &error))
      << error.toStdString();
  // Decrypt is called further down without a table, so the loaded one has to be made current
  // first.
  CipherTable::SetCurrent(cipher);

  const struct {
    const char* file;
    const char* titleWord;
  } banks[] = {{"PRE-u1.qiz", "Pre-test"}, {"u2.qz2", "Quiz"}, {"final.tst", "Final"}};
  for (const auto& bank : banks) {
    SCOPED_TRACE(bank.file);
    const QByteArray stored = readAll(kBook.Child(QLatin1String(bank.file)).Path());
    ASSERT_FALSE(stored.isEmpty());
    QString text;
    // The .qiz bank is scrambled text in MacRoman, while the other two are Base64 over enciphered
    // UTF-8. Both paths end in the same plain text form.
    if (QString::fromLatin1(bank.file).endsWith(QLatin1String(".qiz"))) {
      QByteArray plain;
      ASSERT_TRUE(DecodeScrambledTextStrict(stored, &plain));
      text = platform::DecodeText(plain, platform::Encoding::MacRoman);
    } else {
      EXPECT_FALSE(stored.contains('\n'));
      QByteArray cipherText;
      ASSERT_TRUE(platform::DecodeBase64Strict(stored, &cipherText));
      text = QString::fromUtf8(Decrypt(cipherText, keys::QuizDataPassword()));
    }
    QString title;
    const QList<QStringList> records = bankRecords(text, &title);
    EXPECT_TRUE(title.contains(QLatin1String(bank.titleWord))) << title.toStdString();
    EXPECT_GE(records.size(), 3);
    for (const QStringList& f : records) {
      // This must stop the test on a mismatch, because the checks below index up to field 9.
      ASSERT_EQ(f.size(), 10) << f.join('|').toStdString();
      const QString type = f[0];
      EXPECT_TRUE(type == "SA" || type == "TF" || type == "MC") << type.toStdString();
      // Each type keeps its answer in a field of its own: 6 for MC, 7 for TF, 8 for SA.
      if (type == "MC") EXPECT_TRUE(QStringList({"1", "2", "3", "4"}).contains(f[6]));
      if (type == "TF") EXPECT_TRUE(f[7] == "T" || f[7] == "F");
      if (type == "SA") EXPECT_FALSE(f[8].isEmpty());
      EXPECT_FALSE(f[9].isEmpty()) << "review topic";
    }
  }
}

// Reads up to four bytes, lowest first, by starting at the highest: bytes 10 27 (hex) give 0x27,
// then 0x2710, which is 10000. It does no bounds check, so callers test the size first. The quint8
// cast keeps bytes from 0x80 up from being extended as negative numbers.
quint32 le(const QByteArray& b, int at, int n) {
  quint32 v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | quint8(b[at + i]);
  return v;
}
quint32 be(const QByteArray& b, int at, int n) {
  quint32 v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | quint8(b[at + i]);
  return v;
}

TEST(SampleLinks, ChimeSoundsAreCompleteInEachFormat) {
  // WAV: one PCM chunk whose length matches the file, about 1.35 s, and not silent.
  const QByteArray wav = readAll(kBook.Child(QStringLiteral("chime.wav")).Path());
  ASSERT_GE(wav.size(), 44);
  EXPECT_EQ(wav.left(4), "RIFF");
  // A RIFF size leaves out the tag and the size field themselves, hence 8 bytes less than the
  // file.
  EXPECT_EQ(le(wav, 4, 4), quint32(wav.size() - 8));
  EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
  EXPECT_EQ(wav.mid(36, 4), "data");
  EXPECT_EQ(le(wav, 40, 4), quint32(wav.size() - 44));
  const quint32 rate = le(wav, 24, 4), bytesPerFrame = le(wav, 32, 2);
  EXPECT_NEAR(double(wav.size() - 44) / bytesPerFrame / rate, 1.35, 0.05);
  int peak = 0;
  // Samples are 16 bits wide and signed, so the cast restores the sign, and widening to int lets
  // even -32768 have an absolute value.
  for (int i = 44; i + 1 < wav.size(); i += 2) peak = std::max(peak, std::abs(int(qint16(le(wav, i, 2)))));
  EXPECT_GT(peak, 10000);
  EXPECT_LT(peak, 32767);  // no clipping

  // MIDI: the header and one track whose stated length is the rest of the file, ended.
  const QByteArray mid = readAll(kBook.Child(QStringLiteral("chime.mid")).Path());
  ASSERT_GE(mid.size(), 22);
  EXPECT_EQ(mid.left(4), "MThd");
  EXPECT_EQ(mid.mid(14, 4), "MTrk");
  // The file header takes 14 bytes and the track's tag and length 8 more, so the track data starts
  // at 22.
  EXPECT_EQ(be(mid, 18, 4), quint32(mid.size() - 22));
  // The length is given because the marker ends in a zero byte, which would otherwise end the
  // string early.
  EXPECT_TRUE(mid.endsWith(QByteArray("\xff\x2f\x00", 3)));
  EXPECT_EQ(mid.count(QByteArray("\x90", 1)), 2);  // two notes

  // MPEG audio: whole 32-byte frames, each with the same sync and header.
  const QByteArray mp3 = readAll(kBook.Child(QStringLiteral("chime.mp3")).Path());
  ASSERT_FALSE(mp3.isEmpty());
  EXPECT_EQ(mp3.size() % 32, 0);
  for (int at = 0; at < mp3.size(); at += 32) ASSERT_EQ(be(mp3, at, 4), 0xffff14c0u) << "frame at " << at;
  // A frame of 384 samples at 48000 per second lasts 8 ms, so 169 frames make 1.352 s.
  EXPECT_NEAR(mp3.size() / 32 * 384 / 48000.0, 1.35, 0.05);
}

// The river video: a RIFF AVI whose sizes add up, with 36 Motion JPEG frames that decode
// and an index entry for each.
TEST(SampleLinks, TheRiverVideoIsACompleteMotionJpegFile) {
  const QByteArray avi = readAll(kBook.Child(QStringLiteral("river.avi")).Path());
  ASSERT_GE(avi.size(), 256);
  EXPECT_EQ(avi.left(4), "RIFF");
  EXPECT_EQ(le(avi, 4, 4), quint32(avi.size() - 8));
  EXPECT_EQ(avi.mid(8, 4), "AVI ");
  const int movi = int(avi.indexOf("movi"));
  ASSERT_GT(movi, 0);
  int frames = 0;
  // The body moves the position on, and the loop ends at the first chunk with another tag. Past
  // the end of the data mid returns nothing, which ends it too.
  for (int at = movi + 4; avi.mid(at, 4) == "00dc"; ++frames) {
    const int size = int(le(avi, at + 4, 4));
    ASSERT_LE(at + 8 + size, avi.size());
    EXPECT_FALSE(QImage::fromData(avi.mid(at + 8, size), "JPG").isNull()) << "frame " << frames;
    // Chunks are padded to an even length: a frame of 101 bytes moves on by 8 + 101 + 1 = 110.
    at += 8 + size + (size % 2);
  }
  EXPECT_EQ(frames, 36);
  // Searching from the end avoids a chance match inside the picture data. An index entry takes 16
  // bytes, so 36 frames need 576.
  const int idx1 = int(avi.lastIndexOf("idx1"));
  ASSERT_GT(idx1, movi);
  EXPECT_EQ(le(avi, idx1 + 4, 4), quint32(frames * 16));
}

}  // namespace
