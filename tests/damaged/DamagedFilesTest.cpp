// Damaged, odd and huge files in place of each file a book, a student or an author has,
// each driven through the entry point the window uses: every row ends at once with its
// kind's message or harmlessly, and leaves every other file byte for byte.
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <functional>

#include <sys/resource.h>
#include <unistd.h>

#include "DamagedFixture.h"
#include "LoopbackServer.h"
#include "app/AuthoringHandOff.h"
#include "app/BookStartup.h"
#include "app/LaunchOptions.h"
#include "app/ScrambledText.h"
#include "display/PageDisplay.h"
#include "hotspots/HotspotActions.h"
#include "hotspots/HotspotLoader.h"
#include "media/InPageMedia.h"
#include "platform/DamagedFiles.h"
#include "platform/FileCeilings.h"
#include "platform/Volume.h"
#include "quizzes/BankFiles.h"
#include "quizzes/LocalHtmlPages.h"
#include "quizzes/QuizLaunchers.h"
#include "study/StudyAids.h"
#include "study/StudyFormats.h"
#include "tracking/TrackingStore.h"

namespace {

namespace ceil = platform::ceilings;

// What a row must end with.
enum class Outcome {
  Told,      // one message naming the file: it is damaged and was not used
  KindText,  // a message of the kind's own containing text
  Harmless,  // no message; the feature goes on as without the file
  Either,    // told or harmless (a cut the format cannot show)
};

// One group of rows in the table. The path, the good bytes and the entry are functions because
// they run later, once the loop has built a fresh reader for the row; values taken while the table
// is built would belong to an earlier reader.
struct Kind {
  const char* name;
  std::function<QString()> path;
  std::function<QByteArray()> good;
  // Passed to Damaged together with the good bytes, for the damages that are measured against the
  // size limit.
  qint64 ceiling;
  std::function<void()> entry;
  // Takes the damage because one kind can end differently by damage: an empty glossary brings no
  // message, while random bytes are told.
  std::function<Outcome(Damage)> outcome;
  QString kindText;        // for Outcome::KindText
  bool consumed = false;   // the file is meant for one start and goes once read
  QString mayChange;       // a file the program keeps from this one (a backup of what read as good)
  QList<Damage> only;      // the damages this kind is tried with; all when empty
};

// The process's resident and peak resident size in kB, from the kernel's status; the peak
// can be started again from now (false where the kernel does not let it).
qint64 StatusKB(const char* field) {
  // Finds the line that starts with field and returns its first number: "VmRSS:   1234 kB" gives
  // 1234. The result is 0 when the status cannot be read or has no such line.
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(field)) return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
  return 0;
}
bool RestartPeak() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  // Writing 5 asks Linux to set the peak resident size back to the present one. The flush is
  // needed because QFile buffers the byte, and a refusal by the kernel shows only when it is
  // really written.
  return f.open(QIODevice::WriteOnly) && f.write("5") == 1 && f.flush();
}

qint64 PeakMegabytes() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in kilobytes, hence the division.
  return usage.ru_maxrss / 1024;
}

const QString kConfigMessage = QStringLiteral("Missing or invalid configuration file--cannot continue.");
const QString kGoodConfig = QStringLiteral(
    "TITLE|Geology\r\nTITLEID|GEO\r\nLASTPAGE|12\r\nFMPAGES|0\r\nCHAP1|Rocks|1\r\nTRACKING|TRUE\r\n"
    "SHOWNOTES|TRUE\r\nADVANCEDCHAPTERS|Chapter openings#1|Minerals#5\r\n");

// A PNG whose header declares 60000 × 60000 pixels.
const char kHugePng[] =
    "89504E470D0A1A0A0000000D49484452 0000EA600000EA6008060000 0080D27542"
    "0000000C4944415478 9C6360A00C0000004000 01B7347CEF 0000000049454E44AE426082";

// Holds the table of file kinds and the helpers its entries share. The path helpers cover the four
// places a file can lie: the preferences folder, the documents folder, the Book folder, and the
// folder above it where Book.vlf and titles.dat are.
class DamagedFilesTest : public DamagedFixture {
 protected:
  QString prefs(const QString& name) const { return platform::PreferencesFolder().Path() + QLatin1Char('/') + name; }
  QString docs(const QString& name) const { return platform::DocumentsFolder().Path() + QLatin1Char('/') + name; }
  QString bookFile(const QString& name) const { return book.path() + QStringLiteral("/Book/") + name; }
  QString program(const QString& name) const { return book.path() + QLatin1Char('/') + name; }

  // A release on a hotspot label carrying link, as a reader's click gives it.
  void click(const QString& link) {
    // Label 0 is reused for every link. It is given a place below the button bar and a size that
    // holds the release point 5, 5, and it is enabled, before the release is sent.
    StaticTextTag* e = p().HotSpot[0];
    SetWindowBounds(e, 100, WindowTop(p().buttonbar) + p().buttonbar->height() + 60, 80, 20);
    e->Tag = link;
    e->setEnabled(true);
    p().activation().HotSpot_MouseUp(0, 5, 5);
  }

  // Gives Harmless for the listed damages and Told for all others: with {Empty, Cut}, a cut file
  // gives Harmless and random bytes give Told.
  static Outcome toldBut(Damage d, std::initializer_list<Damage> harmless) {
    for (Damage h : harmless)
      if (d == h) return Outcome::Harmless;
    return Outcome::Told;
  }

  // Builds the table without running any entry. The lambdas are called after this function has
  // returned, so they hold this, the settings reference or copies, and call p() only when they
  // run, because the test replaces the pages between rows.
  QList<Kind> Kinds() {
    // The entries keep this reference over all rows. It stays good because the test assigns fresh
    // settings into the same object instead of replacing the object.
    Settings& s = settings();
    const QByteArray bookPassword = keys::SingleFileBookPassword(QStringLiteral("Book.vlf"));
    QList<Kind> kinds;
    // The password is made from the file's name, so the good bytes open only as Book.vlf. Every
    // damage must end in the configuration message, as a book cannot start without this file.
    kinds.append({"book file", [this] { return program(QStringLiteral("Book.vlf")); },
                  [=] { return Enciphered(kGoodConfig.toUtf8(), bookPassword); }, ceil::Configuration,
                  [this] { p().startup().Event_Open(); }, [](Damage) { return Outcome::KindText; }, kConfigMessage});
    // Goes through the same start as the book file and must end in the same message, since the
    // title list is what names Book.vlf.
    kinds.append({"title list", [this] { return program(QStringLiteral("titles.dat")); },
                  [] { return QByteArray("Book.vlf\n"); }, ceil::Titles, [this] { p().startup().Event_Open(); },
                  [](Damage) { return Outcome::KindText; }, kConfigMessage});
    // Every damage is told for this kind, an empty or cut index included, unlike the line-based
    // glossary and key terms below.
    kinds.append({"search index", [this] { return program(QStringLiteral("search.ndx")); },
                  [] {
                    return study::EncodeSearchFile(
                               QStringLiteral("Search index\r\n%----------------------- Page 1\r\nRocks and "
                                              "minerals of the crust\r\n"))
                        ;
                  },
                  ceil::SearchIndex, [this] { p().study().ReadSearchFile(); },
                  [](Damage) { return Outcome::Told; }});
    kinds.append({"definitions", [this] { return bookFile(QStringLiteral("defs.dat")); },
                  [] { return QByteArray("1|Cell|The unit of life.|12|\r\n2|Rock|Stone.|3|\r\n"); },
                  ceil::Definitions, [this] { p().study().LoadKeyTerms(); },
                  [](Damage d) { return toldBut(d, {Damage::Empty, Damage::Cut}); }});
    kinds.append({"key terms", [this] { return bookFile(QStringLiteral("ch01terms.dat")); },
                  [] { return QByteArray("Rock, a stone\r\nMineral, a crystal\r\n"); }, ceil::KeyTerms,
                  [this, &s] {
                    // Chapter 1 starts at page 1 and the next entry is 20, so with no front matter
                    // page 5 lies in chapter 1 and ch01terms.dat is the file that gets read.
                    s.ChapterList = {0, 1, 20};
                    p().FMPages = 0;
                    p().CurPage = 5;
                    p().study().LoadChapterKeyTermListVLF();
                  },
                  [](Damage d) { return toldBut(d, {Damage::Empty, Damage::Cut}); }});
    kinds.append({"annotations", [this] { return prefs(QStringLiteral("PROF1.ann")); },
                  [] { return QByteArray("BOOKTITLE=Geology\r\nREF=2 https://a.example/\r\n|"); }, ceil::Annotations,
                  [this, &s] {
                    // The reader finds the annotation file through this one: it holds the
                    // instructor's name in Base64, and PROF1 leads to PROF1.ann.
                    WriteFile(prefs(QStringLiteral("ZRV-savedinstructor.dat")), QByteArray("PROF1").toBase64());
                    s.TrackingFilePath = docs(QStringLiteral("geo.tk4"));
                    // The title is the same as the BOOKTITLE line in the good bytes, so the
                    // section belongs to this book.
                    s.BookTitle = QStringLiteral("Geology");
                    p().LastPage = 12;
                    p().study().ReadAnnotationFile();
                  },
                  [](Damage d) { return toldBut(d, {Damage::Empty, Damage::Cut}); }});
    // The literal is split before "cks" because c is a hex digit and would be taken into the
    // escape before it. The last field names the backup, which the program may write while it
    // handles the notes.
    kinds.append({"notes", [this] { return docs(QStringLiteral("GEO-Notes.txt")); },
                  [] { return QByteArray("My notes line 1\nline 2 about r\xC3\xB6" "cks\n"); }, ceil::Notes,
                  [this, &s] {
                    s.ShowNotes = true;
                    p().study().btnNotes_MouseDown(0, 0);
                    // Closing is part of the entry, so the comparison of files afterwards also
                    // catches a close that writes over the damaged notes.
                    p().study().CloseNotesWindow();
                  },
                  [](Damage d) {
                    if (d == Damage::Empty) return Outcome::Harmless;
                    // A cut inside a character reads as text that is not UTF-8, as random bytes do.
                    return d == Damage::Cut || d == Damage::Random ? Outcome::Either : Outcome::KindText;
                  },
                  QStringLiteral("could not be read"), false, docs(QStringLiteral("GEO-Notes.bak"))});
    // A bookmark is a convenience: whatever is in its place, the reader must go on without a
    // message.
    kinds.append({"bookmark", [this] { return prefs(QStringLiteral("GEO-bookmark.dat")); },
                  [] { return QByteArray("7\n"); }, ceil::Options, [this] { p().study().ReadBookMarkPage(); },
                  [](Damage) { return Outcome::Harmless; }});
    kinds.append({"options", [this] { return prefs(QStringLiteral("Book.conf")); },
                  [] { return QByteArray("TRACKINGDLBPOSITION|LEFT\r\n"); }, ceil::Options,
                  [this, &s] {
                    // The reader opens the file named in this setting, so the name has to be set
                    // before the call.
                    s.OptionalConfigName = QStringLiteral("Book.conf");
                    p().launch().ReadOptionalConfigFile();
                  },
                  [](Damage) { return Outcome::Harmless; }});
    kinds.append({"interface texts", [this] { return program(QStringLiteral("altmenu.txt")); },
                  [] { return QByteArray("MNU_SEARCH|Find\r\n"); }, ceil::AltMenu,
                  [this] { p().launch().Read_AltMenuFile(); }, [](Damage) { return Outcome::Harmless; }});
    // The true at the end marks the file as consumed, so its absence after the entry is no
    // failure. Every damage is told, an empty or cut file included, because the reader must not
    // treat any of them as leave to author.
    kinds.append({"authoring launch file", [this] { return prefs(QString::fromLatin1(AuthoringHandOff::kLaunchFileName)); },
                  [] { return Enciphered("/opt/tool\r\n", keys::LaunchFilePassword()); }, ceil::LaunchFile,
                  [] {
                    QString tool;
                    // Damage never switches authoring on, nor names the tool.
                    EXPECT_FALSE(AuthoringHandOff::ReadLaunchFile(&tool));
                    EXPECT_TRUE(tool.isEmpty());
                  },
                  [](Damage) { return Outcome::Told; }, QString(), true});
    kinds.append({"second-book launch file", [this] { return prefs(QStringLiteral("VLPLaunch-options.dat")); },
                  [] { return QByteArray("LEFT\r\n"); }, ceil::LaunchFile,
                  [this] { p().launch().ReadSecondaryVLPLaunchFile(); }, [](Damage) { return Outcome::Harmless; },
                  QString(), true});
    kinds.append({"author settings", [this] { return prefs(QStringLiteral("GEO-options.dat")); },
                  [] { return QByteArray("2\r\n1\r\n"); }, ceil::Options, [this] { p().launch().ReadAuthorSettings(); },
                  [](Damage) { return Outcome::Harmless; }});
    // The good bytes are the Base64 form of a tracking file's path. The pointer that is read is
    // not looked at; the row checks for silence, time and unchanged files.
    kinds.append({"tracking pointer", [this] { return prefs(QStringLiteral("ZRV-savedfolder.dat")); },
                  [this] { return docs(QStringLiteral("geo.tk4")).toUtf8().toBase64(); }, ceil::Tracking,
                  [] { tracking::ReadPointer(); }, [](Damage) { return Outcome::Harmless; }});
    kinds.append({"tracking file", [this] { return docs(QStringLiteral("geo.tk4")); },
                  [] { return QByteArray("c3R1ZGVudA=="); }, ceil::Tracking,
                  [this] {
                    // The pointer is written inside the entry, after the snapshot was taken, so it
                    // does not count as a change.
                    WriteFile(prefs(QStringLiteral("ZRV-savedfolder.dat")), docs(QStringLiteral("geo.tk4")).toUtf8().toBase64());
                    tracking::ReadTrackingText(docs(QStringLiteral("geo.tk4")));
                  },
                  [](Damage) { return Outcome::Harmless; }});
    kinds.append({"keep-list", [this] { return program(QStringLiteral("Book.lst")); },
                  [] {
                    QByteArray stored;
                    EncodeScrambledText("page1.pag|\r\ndone.dat|\r\n", 3, &stored);
                    return stored;
                  },
                  ceil::KeepList,
                  [this, &s] {
                    // The book counts as web-served only while the list is read; the setting goes
                    // back to Local right after the call.
                    s.PageLoc = QStringLiteral("http://127.0.0.1:9/book/");
                    WriteFile(bookFile(QStringLiteral("page1.pag")), "page");
                    WriteFile(bookFile(QStringLiteral("done.dat")), "done");
                    p().launch().ReadOptionalLSTFile(QStringLiteral("Book.lst"));
                    s.PageLoc = QStringLiteral("Local");
                  },
                  [](Damage) { return Outcome::Harmless; }});
    // An empty bank passes without a message, while every other damage must give the bank's own
    // text about being damaged. The scrambled bank below follows the same rule.
    kinds.append({"quiz bank", [this] { return bookFile(QStringLiteral("u2.qz2")); },
                  [] {
                    QByteArray stored;
                    quizzes::StoreBank(QStringLiteral("Unit 2\r\n|TF|Rocks are hard.|||||||T||\r\n|TF|Ice is a "
                                                      "mineral.|||||||T||"),
                                       quizzes::BankForm::Enciphered, 0, keys::QuizDataPassword(),
                                       CipherTable::Current().encrypt, &stored);
                    return stored;
                  },
                  ceil::QuizBank, [this] { p().quizzes().LoadBank(QStringLiteral("u2.qz2")); },
                  [](Damage d) { return d == Damage::Empty ? Outcome::Harmless : Outcome::KindText; },
                  QStringLiteral("is damaged and cannot be opened.")});
    kinds.append({"scrambled bank", [this] { return bookFile(QStringLiteral("chap3.qiz")); },
                  [] {
                    QByteArray stored;
                    // The scrambled form works from a number, here 4, and takes no password or
                    // encrypt function; the enciphered bank above passes 0 and gives both.
                    quizzes::StoreBank(QStringLiteral("Chapter 3\r\n|TF|Rocks are hard.|||||||T||"),
                                       quizzes::BankForm::Scrambled, 4, QByteArray(), nullptr, &stored);
                    return stored;
                  },
                  ceil::QuizBank, [this] { p().quizzes().LoadBank(QStringLiteral("chap3.qiz")); },
                  [](Damage d) { return d == Damage::Empty ? Outcome::Harmless : Outcome::KindText; },
                  QStringLiteral("is damaged and cannot be opened.")});
    // A FIFO or a folder under this name is passed over without a message here, unlike in most
    // rows that expect Told. A link to a device is told, as a later test checks.
    kinds.append({"page hotspot file", [this] { return bookFile(QStringLiteral("page3.dat")); },
                  [] { return QByteArray("HOT|286|681|196|26|u2.qz2|link-quiz2.png|\r\n"); }, ceil::HotspotFile,
                  [this] {
                    p().CurPage = 3;
                    p().hotspots().LoadPageHotSpots();
                  },
                  [](Damage d) { return toldBut(d, {Damage::Fifo, Damage::Folder, Damage::Empty, Damage::Cut}); }});
    kinds.append({"stamp picture", [this] { return bookFile(QStringLiteral("stamp.png")); },
                  [] {
                    QImage img(8, 8, QImage::Format_RGB32);
                    img.fill(Qt::red);
                    QByteArray bytes;
                    // The picture is encoded in memory, so no extra file enters the folders that
                    // are compared.
                    QBuffer buffer(&bytes);
                    buffer.open(QIODevice::WriteOnly);
                    img.save(&buffer, "PNG");
                    return bytes;
                  },
                  64 * ceil::kMiB,
                  [this, &s] {
                    // The page's stamps are drawn with the page.
                    s.PageLoadingFlag = false;
                    // The entry names the picture and a place of 8 by 8 at 10, 10, which lies
                    // inside the 64 by 64 canvas below.
                    p().StampArray = {QStringLiteral("|STP|10|10|8|8||stamp.png")};
                    QImage canvas(64, 64, QImage::Format_RGB32);
                    // The painter is declared after the canvas so that it is destroyed first; a
                    // QPainter must not outlive the image it paints on.
                    QPainter g(&canvas);
                    p().display().ShowStamps(g);
                  },
                  [](Damage) { return Outcome::Harmless; }});
    kinds.append({"media archive", [this] { return program(QStringLiteral("GEO/Media.dat")); },
                  [this] {
                    // The good bytes come from a real volume built under another name. The scratch
                    // file is removed before the snapshot, so it cannot show up as a file that
                    // went missing.
                    const QString scratch = program(QStringLiteral("scratch-Media.dat"));
                    QFile::remove(scratch);
                    {
                      // The block ends the volume object before its file is read back below, so
                      // the bytes are those of a finished volume.
                      platform::Volume v;
                      EXPECT_TRUE(v.Open(scratch, true));
                      EXPECT_TRUE(v.Write(QStringLiteral("clip.mp4"), QByteArray(50000, 'v')));
                    }
                    QFile f(scratch);
                    f.open(QIODevice::ReadOnly);
                    const QByteArray bytes = f.readAll();
                    f.close();
                    QFile::remove(scratch);
                    return bytes;
                  },
                  ceil::kMiB,
                  [this, &s] {
                    // Fresh settings are made for each row, so the archive has to be declared
                    // present here before the video asks for its clip.
                    s.MediaDatExists = true;
                    p().inPageMedia().AutoPlayIPV(QStringLiteral("10|10|100|80|clip.mp4|"));
                  },
                  [](Damage d) { return d == Damage::Cut ? Outcome::Either : Outcome::Told; }});
    // The readers of book files that a ceiling bounds: tried where the ceiling shows.
    const QList<Damage> unreadable{Damage::Fifo, Damage::OverCeiling, Damage::OneOver};
    // Page 3 selects page3.spk, and placing the navigation toolbar is the call that looks at it.
    // This kind and most of those below are tried only with a FIFO and the two sizes past the
    // ceiling.
    kinds.append({"speak file", [this] { return bookFile(QStringLiteral("page3.spk")); },
                  [] { return QByteArray("Rocks of page three.\r\n"); }, ceil::SpeakText,
                  [this] {
                    p().CurPage = 3;
                    p().display().PositionNavToolBar();
                  },
                  [](Damage) { return Outcome::Told; }, QString(), false, QString(), unreadable});
    kinds.append({"in-place web list", [this] { return bookFile(QStringLiteral("box.ipw")); },
                  [] { return QByteArray("IPW|10|10|100|80|about.htm|\r\n"); }, ceil::HotspotFile,
                  [this] {
                    p().curPagename = QStringLiteral("box.ipw");
                    p().inPageMedia().DisplayIPW();
                  },
                  [](Damage) { return Outcome::Told; }, QString(), false, QString(), unreadable});
    // Reached by a click on a link, so the way from the label to the list's reader is covered too.
    kinds.append({"in-place video list", [this] { return bookFile(QStringLiteral("box.ipv")); },
                  [] { return QByteArray("IPV|10|10|100|80|clip.mp4|\r\n"); }, ceil::HotspotFile,
                  [this] { click(QStringLiteral("box.ipv")); }, [](Damage) { return Outcome::Told; }, QString(),
                  false, QString(), unreadable});
    // Two readers of the packed file run in one entry and the row allows a single message, so the
    // file must not be told once by each. Random bytes are tried here as well, which the kinds
    // around it leave out.
    kinds.append({"bulk hotspot file", [this] { return bookFile(QStringLiteral("Book.dtx")); },
                  [] { return QByteArray("page3.dat\r\nHOT|1|2|3|4|a.pag||\r\n"); }, ceil::BulkHotspotFile,
                  [this] {
                    p().BulkDAT = true;
                    p().BulkDATFile = platform::FolderItem(bookFile(QStringLiteral("Book.dtx")));
                    p().CurPage = 3;
                    p().hotspots().LoadPageHotSpots();
                    p().inPageMedia().LoadFlashMedia();
                  },
                  [](Damage) { return Outcome::Told; }, QString(), false, QString(),
                  {Damage::Fifo, Damage::Random, Damage::OverCeiling, Damage::OneOver}});
    kinds.append({"local page", [this] { return bookFile(QStringLiteral("about.htm")); },
                  [] { return QByteArray("<html><body>About</body></html>\n"); }, ceil::LocalPage,
                  [this] { click(QStringLiteral("about.htm")); }, [](Damage) { return Outcome::Told; }, QString(),
                  false, QString(), unreadable});
    // Calls the page reader directly instead of clicking a link, so only the reading of the page
    // is under test.
    kinds.append({"local quiz page", [this] { return bookFile(QStringLiteral("u3-QuizMe.htm")); },
                  [] { return QByteArray("<html><body>Quiz</body></html>\n"); }, ceil::LocalPage,
                  [this] {
                    quizzes::ReadPageText(platform::FolderItem(bookFile(QStringLiteral("u3-QuizMe.htm"))));
                  },
                  [](Damage) { return Outcome::Told; }, QString(), false, QString(), unreadable});
    kinds.append({"activity file", [this] { return bookFile(QStringLiteral("anim.kts")); },
                  [] { return QByteArray("activity x|pic1.BMP|loop.wav|"); }, ceil::ActivityFile,
                  [this, &s] {
                    // A web-served book whose Flash file the server lacks reads the activity
                    // file in its cache for the media it names.
                    LoopbackServer server;
                    // The server lives only as long as this entry, so PageLoc points at it for the
                    // click and is set back to Local before the server goes.
                    s.PageLoc = server.Url(QStringLiteral("/book/"));
                    s.TempFolderWritable = true;
                    click(QStringLiteral("anim.kts"));
                    s.PageLoc = QStringLiteral("Local");
                  },
                  [](Damage) { return Outcome::Told; }, QString(), false, QString(), unreadable});
    // The ".img" ending in the link marks a picture link; the file that is opened is rock.png. The
    // good bytes are only the start of a picture, as none of the damages tried here needs one that
    // can be drawn.
    kinds.append({"picture link", [this] { return bookFile(QStringLiteral("rock.png")); },
                  [] { return QByteArray::fromHex(kHugePng).left(8); }, ceil::Picture,
                  [this] { click(QStringLiteral("rock.png.img")); }, [](Damage) { return Outcome::Told; }, QString(),
                  false, QString(), unreadable});
    return kinds;
  }
};

// Runs each kind with each damage as one row: fresh reader, whole book, one damaged file,
// snapshot, entry, then checks on time, memory, messages and files. The order matters, since the
// snapshot and the cleared message log must come after the damage and before the entry.
TEST_F(DamagedFilesTest, EachFileKindAndDamageEndsAtOnceWithItsMessageOrHarmlessly) {
  const QList<Damage> damages{Damage::Fifo, Damage::Folder, Damage::Empty, Damage::Cut, Damage::Random,
                              Damage::OverCeiling, Damage::OneOver};
  int rows = 0, told = 0, kindTexts = 0, harmless = 0;
  // The first text window of a process loads its fonts; that is no part of any row.
  settings().ShowNotes = true;
  p().study().btnNotes_MouseDown(0, 0);
  p().study().CloseNotesWindow();
  // The warm-up may have left a notes file, which would otherwise be there in the rows that
  // follow.
  QFile::remove(docs(QStringLiteral("GEO-Notes.txt")));
  for (const Kind& kind : Kinds()) {
    for (const Damage d : kind.only.isEmpty() ? damages : kind.only) {
      // Names the row in each failure below, for example "quiz bank / " and the damage's name.
      SCOPED_TRACE(std::string(kind.name) + " / " + DamageName(d));
      // A fresh reader over a whole book, then this one file damaged.
      if (Notes* n = OpenNotesWindow()) n->CloseForShutdown();
      // The notes window is closed first, then the pages go, and only then are the settings
      // cleared and SetUp run again. In this order no page of the last row is left to work with
      // the new row's settings.
      pages.reset();
      AppObject().settings = Settings();
      SetUp();
      // The good title list and configuration are written before the damage, so when the row is
      // about one of these two, the damaged file is the one that stays.
      book.WriteTitles();
      book.WriteConfig(kGoodConfig);
      const QString path = kind.path();
      Damaged(path, d, kind.good(), kind.ceiling);
      // Taken with the damage in place, so the damaged file is compared with its damaged bytes: a
      // reader that repairs or empties it fails the row.
      const QMap<QString, QByteArray> before = Snapshot();
      h().messages.clear();

      // Done before the resident size is read, so both figures start from the same moment. Where
      // the kernel refuses, the old peak could come from an earlier row, and the growth check is
      // left out.
      const bool peakRestarted = RestartPeak();
      const qint64 residentBefore = StatusKB("VmRSS:");
      QElapsedTimer clock;
      clock.start();
      kind.entry();
      const qint64 ms = clock.elapsed();
      // A hang, not a speed: on an idle machine a FIFO or a folder ends within 3 ms and a file
      // past its ceiling within 50 ms (its size is looked at, not its bytes).
      const bool overCeiling = d == Damage::OverCeiling || d == Damage::OneOver;
      EXPECT_LT(ms, overCeiling ? 5000 : 1000);
      // Nothing past a ceiling is read into memory.
      const qint64 grownMB = (StatusKB("VmHWM:") - residentBefore) / 1024;
      if (overCeiling && peakRestarted) EXPECT_LT(grownMB, 48) << "peak grew by " << grownMB << " MB";

      const Outcome expected = kind.outcome(d);
      // The told text is built from the path, so a message that names another file does not count.
      // The kind's own text only has to be contained in a message.
      const QString toldText = platform::DamagedFileText(platform::FolderItem(path));
      bool wasTold = false, wasKind = false;
      for (const auto& m : h().messages) {
        wasTold = wasTold || m.text == toldText;
        wasKind = wasKind || (!kind.kindText.isEmpty() && m.text.contains(kind.kindText));
      }
      switch (expected) {
        case Outcome::Told:
          EXPECT_TRUE(wasTold) << "messages: " << h().messages.size();
          // The right text is not enough: a second message of any sort also fails the row.
          EXPECT_EQ(h().messages.size(), 1);
          ++told;
          break;
        case Outcome::KindText:
          EXPECT_TRUE(wasKind) << "messages: " << h().messages.size()
                               << (h().messages.isEmpty() ? "" : " " + h().messages[0].text.toStdString());
          // Two are allowed, since the general message that names the file may come before the
          // kind's own, as it does for the configuration with a NUL further down.
          EXPECT_LE(h().messages.size(), 2);
          ++kindTexts;
          break;
        case Outcome::Harmless:
          EXPECT_TRUE(h().messages.isEmpty()) << h().messages.value(0).text.toStdString();
          ++harmless;
          break;
        case Outcome::Either:
          // The cut may or may not show, so the number of messages is bounded but their text is
          // not compared; a row with a message is counted as told.
          EXPECT_LE(h().messages.size(), 1);
          if (h().messages.isEmpty()) ++harmless; else ++told;
          break;
      }
      // No "is missing" for a file that is there.
      for (const auto& m : h().messages) EXPECT_FALSE(m.text.contains(QLatin1String("is missing")));

      // Every file of the book and of the per-user folders as it was (a one-start file
      // goes once read).
      const QMap<QString, QByteArray> after = Snapshot();
      // Only files that were there before are looked at, so files that an entry adds, such as the
      // tracking pointer, do not fail the row.
      for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // Two files are exempt: a one-start file that was consumed, and the one file the kind says
        // may change.
        if ((kind.consumed && it.key() == path) || it.key() == kind.mayChange) continue;
        EXPECT_TRUE(after.contains(it.key())) << "gone: " << it.key().toStdString();
        // A file that is gone reads as empty here, so it usually fails twice; the "gone" line is
        // the one that gives the cause.
        EXPECT_TRUE(after.value(it.key()) == it.value()) << "changed: " << it.key().toStdString();
      }
      // QFile::remove takes a file, link or FIFO but not a folder; the next line clears the path
      // where the damage was a folder.
      QFile::remove(path);
      QDir(path).removeRecursively();
      ++rows;
    }
  }
  // A bound for the test process as a whole, beside the growth limit of the rows past a ceiling.
  EXPECT_LT(PeakMegabytes(), 500);
  // The figures for the record.
  std::printf("damaged-file table: %d rows, %d told as damaged, %d with their kind's message, %d harmless; peak %lld MB\n",
              rows, told, kindTexts, harmless, static_cast<long long>(PeakMegabytes()));
}

// Feeds extreme numbers through the configuration, the annotation parser and the screen check,
// then a NUL inside the book's ID. The reader is not rebuilt between these parts, so each clears
// the message log before it counts.
TEST_F(DamagedFilesTest, NumbersOutOfRangeAreBoundedAndAnIdWithANulIsTold) {
  struct Case {
    const char* name;
    QString extra;
  } cases[] = {{"LASTPAGE at the integer limit", QStringLiteral("LASTPAGE|2147483647\r\n")},
               {"FMPAGES at the integer limit", QStringLiteral("FMPAGES|2147483647\r\n")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    book.WriteTitles();
    book.WriteConfig(kGoodConfig + c.extra);
    WriteFile(prefs(QStringLiteral("ZRV-savedinstructor.dat")), QByteArray("PROF1").toBase64());
    WriteFile(prefs(QStringLiteral("PROF1.ann")), "BOOKTITLE=Geology\r\nREF=2 https://a.example/\r\n|");
    settings().TrackingFilePath = docs(QStringLiteral("geo.tk4"));
    settings().BookFileName = QStringLiteral("Book.vlf");
    // Bounded, not filled: a table of two billion pages would not fit in memory.
    p().startup().LoadDAT();
    p().study().ReadAnnotationFile();
    EXPECT_TRUE(settings().ConfigUsable);
    EXPECT_LE(p().LastPage, 100000);
    EXPECT_LE(p().FMPages, 100000);
    // The list is indexed by page from 0, so 100000 pages need 100001 entries.
    EXPECT_LE(settings().Annotations.size(), 100001);
  }
  // The annotation reader on its own, with any page count a book may give.
  const study::Annotations a =
      study::ParseAnnotations(QStringLiteral("BOOKTITLE=T\nREF=2 https://a.example/\n|"), QStringLiteral("T"), 2, INT_MAX);
  EXPECT_LE(a.links.size(), 100001);
  // With 2 front-matter pages, the link for REF=2 lands at index 2 + 2 = 4, and the bound on the
  // list does not disturb it.
  EXPECT_EQ(a.links.value(4), QStringLiteral("https://a.example/"));

  // A screen width no screen has ends the program with one message, not two.
  h().messages.clear();
  // The second check finds the same impossible width, so one message in all shows that the first
  // call's ending is remembered.
  settings().MinScreenWidth = 999999999;
  p().display().CheckScreenRes();
  p().display().CheckScreenRes();
  EXPECT_EQ(h().messages.size(), 1) << h().messages.value(1).text.toStdString();

  // A NUL in the book's ID: the file is named as damaged, and the book does not open under
  // a part of its ID.
  p().QuickExitFlag = false;
  h().messages.clear();
  // The NUL stands between EARTH and SCI; a reader that stopped at it would open the book under
  // the ID EARTH.
  book.WriteConfig(QStringLiteral("TITLE|Geology\r\nTITLEID|EARTH") + QChar(0) + QStringLiteral("SCI\r\nLASTPAGE|12\r\n"));
  p().startup().Event_Open();
  ASSERT_GE(h().messages.size(), 1);
  // The message that names the file has to come first and the general refusal last.
  EXPECT_EQ(h().messages[0].text, platform::DamagedFileText(platform::FolderItem(program(QStringLiteral("Book.vlf")))));
  EXPECT_EQ(h().messages.last().text, kConfigMessage);
}

// A missing last line end alone is not damage, whichever of the two line ends the file uses.
// FMPAGES is the last line, so it is the one left without an end.
TEST_F(DamagedFilesTest, AConfigurationWithoutAFinalLineEndOpensTheBook) {
  const struct {
    const char* name;
    QString text;
  } forms[] = {
      {"CR LF", QStringLiteral("TITLE|Geology\r\nTITLEID|GEO\r\nLASTPAGE|12\r\nFMPAGES|0")},
      {"LF", QStringLiteral("TITLE|Geology\nTITLEID|GEO\nLASTPAGE|12\nFMPAGES|0")},
  };
  for (const auto& f : forms) {
    SCOPED_TRACE(f.name);
    // Builds a fresh reader in the same order as the damage table, so the second form cannot pass
    // on values left from the first.
    if (Notes* n = OpenNotesWindow()) n->CloseForShutdown();
    pages.reset();
    AppObject().settings = Settings();
    SetUp();
    book.WriteTitles();
    book.WriteConfig(f.text);
    h().messages.clear();
    p().startup().Event_Open();
    // Other messages are allowed here; only the refusal of the configuration is not.
    for (const auto& m : h().messages) EXPECT_NE(m.text, kConfigMessage);
    EXPECT_TRUE(settings().ConfigUsable);
    EXPECT_EQ(p().LastPage, 12);
    EXPECT_EQ(settings().TitleID, QStringLiteral("GEO"));
  }
}

// For the glossary, a page's hotspots and a chapter's terms, the line with the NUL is dropped and
// the rest is used. Each reader runs twice, which checks both that the file is told once and that
// the second load replaces the entries instead of adding to them.
TEST_F(DamagedFilesTest, ANulDropsItsLineOnlyAndIsToldOnce) {
  Settings& s = settings();
  const QString told = QStringLiteral(" is damaged or could not be read, so it was not used.");
  // Counts the messages whose whole text is the one for this path; each comparison adds 0 or 1.
  const auto toldOf = [&](const QString& path) {
    int n = 0;
    for (const auto& m : h().messages) n += m.text == platform::DamagedFileText(platform::FolderItem(path));
    return n;
  };
  // The glossary: the other definitions stay.
  const QString defs = bookFile(QStringLiteral("defs.dat"));
  // The length is given because a QByteArray made from the literal alone would end at the NUL. The
  // two files below do the same.
  WriteFile(defs, QByteArray("1|Cell|The unit\0 of life.|12|\r\n2|Rock|Stone.|3|\r\n", 44));
  h().messages.clear();
  p().study().LoadKeyTerms();
  p().study().LoadKeyTerms();
  EXPECT_EQ(toldOf(defs), 1);
  // Cell has one row only if the line with the NUL is gone and the second load did not append; the
  // assertion stops the test before a missing row is read.
  ASSERT_EQ(p().lbDefs->ListCount(), 1);
  EXPECT_EQ(p().lbDefs->Cell(0, 0), QStringLiteral("Rock"));

  // A page's hotspot file: the other records are placed.
  const QString page = bookFile(QStringLiteral("page3.dat"));
  WriteFile(page, QByteArray("HOT|1|2|3|4|a\0.pag||\r\nHOT|286|681|196|26|u2.qz2||\r\nKEY|5|5|5|5|k||\r\n", 67));
  h().messages.clear();
  p().CurPage = 3;
  p().hotspots().LoadPageHotSpots();
  p().hotspots().LoadPageHotSpots();
  EXPECT_EQ(toldOf(page), 1);
  ASSERT_EQ(p().lbDat.ListCount(), 2);
  // The page's table has no number column, so the type is column 0 and the link column 5, one less
  // than in the hot-list window.
  EXPECT_EQ(p().lbDat.Cell(0, 5), QStringLiteral("u2.qz2"));
  EXPECT_EQ(p().lbDat.Cell(1, 0), QStringLiteral("KEY"));

  // A chapter's key terms: the other terms are listed.
  const QString terms = bookFile(QStringLiteral("ch01terms.dat"));
  // The 36 bytes are 16 for the first line, its NUL and line end included, and 20 for the second.
  WriteFile(terms, QByteArray("Ro\0ck, a stone\r\nMineral, a crystal\r\n", 36));
  s.ChapterList = {0, 1, 20};
  p().FMPages = 0;
  p().CurPage = 5;
  h().messages.clear();
  p().study().LoadChapterKeyTermListVLF();
  p().study().LoadChapterKeyTermListVLF();
  EXPECT_EQ(toldOf(terms), 1);
  QStringList listed;
  // The terms of all the list boxes are gathered, so a damaged term shown in any of them, or a
  // term listed twice, would fail the comparison.
  for (ListBox* list : p().lstKeyTermsA)
    for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
  EXPECT_EQ(listed, QStringList{QStringLiteral("Mineral, a crystal")}) << listed.join(u'/').toStdString();
  for (const auto& m : h().messages) EXPECT_TRUE(m.text.endsWith(told)) << m.text.toStdString();
}

// Puts devices, kernel files and an oversized picture where book files belong. Each must be
// refused with a single message that names the path in the book, not the target of the link.
TEST_F(DamagedFilesTest, AFileThatCannotBeUsedIsToldNotSilent) {
  Settings& s = settings();
  const auto toldOnce = [&](const QString& path) {
    int n = 0;
    for (const auto& m : h().messages) n += m.text == platform::DamagedFileText(platform::FolderItem(path));
    // Stricter than a count for the path: the message must also be the only one in the log.
    return n == 1 && h().messages.size() == 1;
  };
  // A device in place of the definitions.
  const QString defs = bookFile(QStringLiteral("defs.dat"));
  // /dev/zero has no end, so a reader that went on to the end of the file would not come back. The
  // link can be made only where no file stands yet, which the assertion checks.
  ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(defs).constData()), 0);
  h().messages.clear();
  p().study().LoadKeyTerms();
  EXPECT_TRUE(toldOnce(defs)) << h().messages.value(0).text.toStdString();
  EXPECT_EQ(p().lbDefs->ListCount(), 0);

  // A kernel file in place of the instructor's annotations, as a link and by itself.
  WriteFile(prefs(QStringLiteral("ZRV-savedinstructor.dat")), QByteArray("PROF1").toBase64());
  s.TrackingFilePath = docs(QStringLiteral("geo.tk4"));
  s.BookTitle = QStringLiteral("Geology");
  const QString ann = prefs(QStringLiteral("PROF1.ann"));
  QFile::remove(ann);
  // Files under /proc generally report a size of 0 whatever they hold, so a reader that went by
  // size alone would take this one for a small file. The old annotation file is removed first so
  // that the link can be made.
  ASSERT_EQ(::symlink("/proc/self/pagemap", QFile::encodeName(ann).constData()), 0) << ann.toStdString();
  h().messages.clear();
  p().study().ReadAnnotationFile();
  EXPECT_TRUE(toldOnce(ann)) << h().messages.value(0).text.toStdString();
  // The kernel gives this file the mode of a regular file, so the test asks for more than a look
  // at the mode.
  EXPECT_FALSE(platform::FolderItem(QStringLiteral("/proc/self/status")).IsRegularFile());
  bool ok = true;
  // ok starts as true, so only the call can turn it false; that is how a refused read differs from
  // an empty file.
  EXPECT_TRUE(platform::FolderItem(QStringLiteral("/proc/self/status")).ReadAll(ceil::Annotations, &ok).isEmpty());
  EXPECT_FALSE(ok);

  // A page's hotspot file that is a link to a device.
  const QString page = bookFile(QStringLiteral("page3.dat"));
  ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(page).constData()), 0);
  h().messages.clear();
  p().CurPage = 3;
  p().hotspots().LoadPageHotSpots();
  EXPECT_TRUE(toldOnce(page)) << h().messages.value(0).text.toStdString();

  // A picture link whose picture declares sides past the ceiling.
  const QString picture = bookFile(QStringLiteral("rock.png"));
  // The file itself is small and passes the limit on bytes; it is the sides it declares that must
  // be refused before the picture is decoded. fromHex skips the spaces in the constant.
  WriteFile(picture, QByteArray::fromHex(kHugePng));
  h().messages.clear();
  click(QStringLiteral("rock.png.img"));
  EXPECT_TRUE(toldOnce(picture)) << h().messages.value(0).text.toStdString();

  // A bulk hotspot file of random bytes (the table's row) and an over-ceiling title list:
  // "No titles found" once, from the splash and the start-up together.
  const QString titles = program(QStringLiteral("titles.dat"));
  Damaged(titles, Damage::OverCeiling, QByteArray(), ceil::Titles);
  h().messages.clear();
  // The two calls stand for the splash and the start-up, and the message must not come from each.
  // Only this text is counted, so other messages do not matter here.
  p().startup().LoadDAT();
  p().startup().LoadDAT();
  int noTitles = 0;
  for (const auto& m : h().messages) noTitles += m.text == QLatin1String("No titles found");
  EXPECT_EQ(noTitles, 1);
}

}  // namespace
