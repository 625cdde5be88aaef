// The notes file as the student's own writing: damaged originals kept once each under a free
// name, notes that are a link, two windows saving one file, and the edit pop-up of the strip.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "StudyFixture.h"
#include "platform/AtomicWrite.h"
#include "study/StudyFormats.h"

namespace {

const QByteArray kBom("\xEF\xBB\xBF");
const QByteArray kLatin1("line caf\xE9 2\n");

class NotesTest : public StudyFixture {
 public:
  void SetUp() override {
    StudyFixture::SetUp();
    settings().ShowNotes = true;
    Clean();
  }
  void TearDown() override {
    platform::SetAtomicWriteFault(0);
    StudyFixture::TearDown();
    Clean();
  }
  QString Docs(const QString& name) const { return platform::DocumentsFolder().Path() + QLatin1Char('/') + name; }
  QString File() const { return Docs(QStringLiteral("GEO-Notes.txt")); }
  // Every entry of the Documents folder that belongs to the notes of GEO.
  QStringList Entries() const {
    return QDir(platform::DocumentsFolder().Path())
        .entryList({QStringLiteral("GEO-Notes*")}, QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
  }
  void Clean() {
    for (const QString& name : Entries()) {
      const QString path = Docs(name);
      if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        QDir(path).removeRecursively();
      else
        QFile::remove(path);
    }
  }
  Notes& Open() {
    study().btnNotes_MouseDown(0, 0);
    Notes* notes = OpenNotesWindow();
    EXPECT_NE(notes, nullptr);
    return *notes;
  }
  static void TypeAtEnd(Notes& notes, const QString& text) {
    notes.txaNotes->setFocus();
    notes.txaNotes->moveCursor(QTextCursor::End);
    QTest::keyClicks(notes.txaNotes, text);
  }
};

TEST_F(NotesTest, EachDistinctOriginalIsKeptOnceUnderTheFirstFreeNameAndTheMessageNamesIt) {
  const struct {
    const char* what;
    std::function<void(NotesTest&)> before;  // what stands beside the notes already
    const char* keptIn;
  } cases[] = {
      {"nothing yet", [](NotesTest&) {}, "GEO-Notes.txt.orig"},
      {"the same original", [](NotesTest& t) { WriteFile(t.File() + ".orig", kLatin1); }, "GEO-Notes.txt.orig"},
      {"a stale original", [](NotesTest& t) { WriteFile(t.File() + ".orig", "last month's bytes"); },
       "GEO-Notes.txt.orig-2"},
      {"a folder", [](NotesTest& t) { ASSERT_TRUE(QDir().mkpath(t.File() + ".orig")); }, "GEO-Notes.txt.orig-2"},
      {"stale, folder, link and the same further on",
       [](NotesTest& t) {
         WriteFile(t.File() + ".orig", "last month's bytes");
         ASSERT_TRUE(QDir().mkpath(t.File() + ".orig-2"));
         ASSERT_TRUE(QFile::link(t.File() + ".nowhere", t.File() + ".orig-3"));
         WriteFile(t.File() + ".orig-4", kLatin1);
       },
       "GEO-Notes.txt.orig-4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Clean();
    c.before(*this);
    QMap<QString, QByteArray> others;
    for (const QString& name : Entries()) others[name] = Bytes(Docs(name), "<not a file>");
    WriteFile(File(), kLatin1);
    h().messages.clear();

    Notes& notes = Open();
    EXPECT_FALSE(notes.ReadOnly());
    const QString kept = Docs(QLatin1String(c.keptIn));
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Your notes file holds characters that are not UTF-8, shown here "
                                                  "as replacement characters; its original bytes are kept in ") +
                                   kept + QStringLiteral(".")});
    EXPECT_EQ(Bytes(kept), kLatin1);
    TypeAtEnd(notes, QStringLiteral("typed"));
    notes.close();
    EXPECT_EQ(OpenNotesWindow(), nullptr);
    // Nothing typed and no original byte is lost; nothing that stood there changed.
    EXPECT_EQ(Bytes(File()), kBom + QStringLiteral("line caf\uFFFD 2\ntyped").toUtf8());
    EXPECT_EQ(Bytes(kept), kLatin1);
    for (auto it = others.cbegin(); it != others.cend(); ++it)
      EXPECT_EQ(Bytes(Docs(it.key()), "<not a file>"), it.value()) << qPrintable(it.key());
    EXPECT_EQ(h().messages.size(), 1);
  }
}

TEST_F(NotesTest, AnOriginalThatCannotBeKeptIsShownReadOnlyAndNothingIsSavedOverIt) {
  WriteFile(File(), kLatin1);
  // The copy's first step fails, as on a full disc.
  platform::SetAtomicWriteFault(1);
  Notes& notes = Open();
  platform::SetAtomicWriteFault(0);
  EXPECT_TRUE(notes.ReadOnly());
  EXPECT_TRUE(notes.txaNotes->isReadOnly());
  ASSERT_EQ(h().messages.size(), 1);
  EXPECT_TRUE(h().messages[0].text.contains(QStringLiteral("no copy of its original bytes could be kept")));
  EXPECT_TRUE(h().messages[0].text.contains(QStringLiteral("The original was not kept")));
  EXPECT_TRUE(h().messages[0].text.contains(File()));
  EXPECT_EQ(notes.txaNotes->toPlainText(), QStringLiteral("line caf\uFFFD 2\n"));
  TypeAtEnd(notes, QStringLiteral("typed"));
  EXPECT_EQ(notes.txaNotes->toPlainText(), QStringLiteral("line caf\uFFFD 2\n"));
  // It closes at once, saying nothing more, and the original stays byte for byte.
  notes.close();
  EXPECT_EQ(OpenNotesWindow(), nullptr);
  EXPECT_EQ(h().messages.size(), 1);
  EXPECT_EQ(Bytes(File()), kLatin1);
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("GEO-Notes.txt")});
}

TEST_F(NotesTest, NotesThatAreALinkAreReadAndSavedThroughItAndTheLinkStays) {
  QTemporaryDir synced;  // a folder outside Documents, such as a synced one
  ASSERT_TRUE(synced.isValid());
  const QString target = synced.filePath(QStringLiteral("notes.txt"));
  for (const bool targetThere : {true, false}) {
    SCOPED_TRACE(targetThere);
    Clean();
    QFile::remove(target);
    if (targetThere) WriteFile(target, kBom + "kept in the synced folder");
    ASSERT_TRUE(QFile::link(target, File()));
    h().messages.clear();
    Notes& notes = Open();
    EXPECT_EQ(notes.txaNotes->toPlainText(), targetThere ? QStringLiteral("kept in the synced folder") : QString());
    TypeAtEnd(notes, QStringLiteral(", and typed"));
    notes.close();
    EXPECT_EQ(OpenNotesWindow(), nullptr);
    EXPECT_TRUE(h().messages.isEmpty());
    EXPECT_TRUE(QFileInfo(File()).isSymLink());
    EXPECT_EQ(QFileInfo(File()).symLinkTarget(), target);
    EXPECT_EQ(Bytes(target), kBom + (targetThere ? "kept in the synced folder, and typed" : ", and typed"));
    // The backup is a copy of what the link showed.
    if (targetThere) EXPECT_EQ(Bytes(Docs(QStringLiteral("GEO-Notes.bak"))), kBom + "kept in the synced folder");
  }
}

TEST_F(NotesTest, TwoWindowsSavingOneNotesFileLoseNothingAndTellWhereTheOtherCopyIs) {
  h().setNow(QDateTime(QDate(2026, 12, 27), QTime(3, 21, 5)));
  const QString copy = Docs(QStringLiteral("GEO-Notes (other copy 2026-12-27 03.21.05).txt"));
  for (const bool fileThere : {true, false}) {
    SCOPED_TRACE(fileThere);
    Clean();
    if (fileThere) WriteFile(File(), kBom + "base");
    const QString base = fileThere ? QStringLiteral("base") : QString();
    // Two readers of one book: each window read the file as it was and each is typed in.
    auto* first = new Notes(p());
    first->Event_Open();
    auto* second = new Notes(p());
    second->Event_Open();
    TypeAtEnd(*first, QStringLiteral(" from the first"));
    TypeAtEnd(*second, QStringLiteral(" from the second"));
    h().messages.clear();

    // The first save finds the file as it read it: no copy, nothing said.
    first->close();
    EXPECT_EQ(Bytes(File()), kBom + (base + QStringLiteral(" from the first")).toUtf8());
    EXPECT_TRUE(h().messages.isEmpty());
    // The second finds it changed: the text on disc is kept beside it, the student is told
    // once where, and the second window's text is saved.
    second->close();
    EXPECT_EQ(Bytes(copy), kBom + (base + QStringLiteral(" from the first")).toUtf8());
    EXPECT_EQ(Bytes(File()), kBom + (base + QStringLiteral(" from the second")).toUtf8());
    ASSERT_EQ(h().messages.size(), 1);
    EXPECT_TRUE(h().messages[0].text.contains(copy));
    EXPECT_TRUE(h().messages[0].text.contains(File()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // A copy of that name already there is passed over, and a window closed with no edit
  // writes nothing and keeps nothing, whatever the other wrote.
  Clean();
  WriteFile(File(), kBom + "base");
  WriteFile(copy, "an earlier copy");
  auto* first = new Notes(p());
  first->Event_Open();
  auto* idle = new Notes(p());
  idle->Event_Open();
  auto* second = new Notes(p());
  second->Event_Open();
  TypeAtEnd(*first, QStringLiteral("1"));
  TypeAtEnd(*second, QStringLiteral("2"));
  first->close();
  idle->close();
  second->close();
  EXPECT_EQ(Bytes(copy), "an earlier copy");
  EXPECT_EQ(Bytes(Docs(QStringLiteral("GEO-Notes (other copy 2026-12-27 03.21.05 2).txt"))), kBom + "base1");
  EXPECT_EQ(Bytes(File()), kBom + "base2");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(NotesTest, ARightPressShowsTheEditMenuOnTheStripOnly) {
  Notes& notes = Open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&notes));
  // A real right press; the captions of the pop-up it shows, if any, which is then closed.
  auto rightPress = [&](const QPoint& at) {
    QStringList captions;
    bool shown = false;
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        shown = true;
        for (QAction* a : menu->actions()) captions << a->text();
        menu->close();
      }
    });
    closer.start(50);
    QTest::mouseClick(notes.windowHandle(), Qt::RightButton, {}, at);
    // The pop-up's own loop runs until the timer closes it; without one the press is over.
    if (!shown) QTest::qWait(100);
    return captions;
  };
  const QStringList edit{QStringLiteral("Cu&t"), QStringLiteral("&Copy"), QStringLiteral("&Paste"),
                         QStringLiteral("&Delete"), QStringLiteral("Select &All")};
  EXPECT_EQ(rightPress(QPoint(5, 40)), edit);      // the strip between the button and the text
  EXPECT_EQ(rightPress(QPoint(415, 5)), edit);     // the strip right of the button
  EXPECT_EQ(rightPress(QPoint(100, 150)), QStringList());  // the notes text
  EXPECT_EQ(rightPress(QPoint(100, 20)), QStringList());   // the button
  EXPECT_EQ(OpenNotesWindow(), &notes);
}

}  // namespace
