// The scrambled text form and the keep-list clean-up of a web-served book's folder.

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "LaunchFixture.h"
#include "app/KeepList.h"
#include "app/LaunchOptions.h"
#include "app/ScrambledText.h"

namespace {

// Checks the scrambled text form and the clean-up that a keep-list drives in a web book's folder.
// Plain rows are scrambled into Book.lst in the program folder, ReadOptionalLSTFile decodes them
// into lbDat, and entries of the folder Book that no row names are deleted. The fixture builds
// that folder anew for each test, and the checks compare the names still in it afterwards. The
// cases fall into lists that may delete and lists or book names that must leave the folder whole.
QByteArray scrambled(const QByteArray& plain, int shift = 3) {
  QByteArray stored;
  EXPECT_TRUE(EncodeScrambledText(plain, shift, &stored));
  return stored;
}

// DecodeScrambledText is lenient and gives what it can, while the strict form returns false and an
// empty result for the damaged texts below.
TEST(ScrambledText, DecodesTheLayers) {
  const QByteArray plain("page1.pag|x\r\nIndex.HTM\r\n");
  EXPECT_EQ(DecodeScrambledText(scrambled(plain, 0)), plain);
  EXPECT_EQ(DecodeScrambledText(scrambled(plain, 9)), plain);
  // Shift 2 by hand: "A" (65) is stored as "C", "Qw==" in the inner layer.
  EXPECT_EQ(scrambled("A", 2), QByteArray("UXc9PQ==2"));
  // Without a digit at the end the shift is 0 and the last character is still dropped.
  EXPECT_EQ(DecodeScrambledText(scrambled("AB", 0).chopped(1) + "x"), QByteArray("AB"));
  EXPECT_EQ(DecodeScrambledText(""), QByteArray());
  // The last character is taken off as the shift, so a lone digit leaves nothing to decode.
  EXPECT_EQ(DecodeScrambledText("7"), QByteArray());

  QByteArray out;
  EXPECT_TRUE(DecodeScrambledTextStrict(scrambled(plain, 5), &out));
  EXPECT_EQ(out, plain);
  struct Bad {
    const char* why;
    QByteArray stored;
  };
  // Each entry breaks a different layer. The inner-layer case wraps its bad text in valid Base64,
  // so only the second decoding can fail. The last one encodes byte 1 with shift 0 and then puts 5
  // in place of the digit, so decoding would give 1 - 5 = -4, which is no character code.
  const Bad bad[] = {
      {"empty", ""},
      {"no shift digit", scrambled("AB").chopped(1)},
      {"a line end after the digit", scrambled("AB") + "\n"},
      {"not Base64", "%%%%3"},
      {"inner layer not Base64", QByteArray("%%%%").toBase64() + "0"},
      {"a code below zero", scrambled(QByteArray(1, '\x01'), 0).chopped(1) + "5"},
  };
  for (const Bad& b : bad) {
    EXPECT_FALSE(DecodeScrambledTextStrict(b.stored, &out)) << b.why;
    // When the first case runs, out still holds the plain text, so this shows that a refused text
    // clears the result.
    EXPECT_TRUE(out.isEmpty()) << b.why;
  }
}

TEST(KeepListRows, OneRowPerLineWithoutLeadingControlCharacters) {
  // CR LF, a lone LF and a lone CR each end a line. The blank line stays as a row with one empty
  // field, the tab before c.pag is dropped, and the last line end opens no fifth row.
  const QVector<QStringList> rows = KeepList::Rows(QStringLiteral("a.pag|x|y\r\n\nb.pag\r\tc.pag\n"));
  const QVector<QStringList> expected{{"a.pag", "x", "y"}, {""}, {"b.pag"}, {"c.pag"}};
  EXPECT_EQ(rows, expected);
  // A line feed is a control character too, but here it ends a line and is not stripped, so an
  // empty row comes first.
  EXPECT_EQ(KeepList::Rows(QStringLiteral("\x0A" "d.pag")), (QVector<QStringList>{{""}, {"d.pag"}}));
  // Stripping works on each field and not just on the line: the \x02 in front of the second field
  // goes as well.
  EXPECT_EQ(KeepList::Rows(QStringLiteral("\x01" "d.pag|\x02" "e")), (QVector<QStringList>{{"d.pag", "e"}}));
}

// The folder holds the kinds of entry that the clean-up treats differently: files in mixed letter
// case, a folder with a file in it and an empty folder. The file other.txt lies beside it, where
// nothing may be deleted.
class KeepListTest : public LaunchTest {
 protected:
  void SetUp() override {
    LaunchTest::SetUp();
    settings().PageLoc = QStringLiteral("https://books.example/bio");
    bookFolder = Program(QStringLiteral("Book"));
    for (const char* name : {"page1.pag", "PAGE2.PAG", "page3.pag", "Hotlinks.dat"})
      Write(bookFolder.Child(QLatin1String(name)), "x");
    Write(bookFolder.Child(QStringLiteral("full")).Child(QStringLiteral("inside.pag")), "x");
    QDir().mkpath(bookFolder.Child(QStringLiteral("empty")).Path());
    Write(Program(QStringLiteral("other.txt")), "x");
  }
  // The list lies beside the book folder and not in it, so it is not among the entries to be
  // cleaned.
  void List(const QByteArray& plain) { Write(Program(QStringLiteral("Book.lst")), scrambled(plain)); }
  QStringList Left() const {
    QStringList names;
    for (const platform::FolderItem& i : bookFolder.Items()) names << i.Name();
    // The sort goes by character code, upper case before lower case, and the expected lists must
    // be in that order.
    names.sort();
    return names;
  }
  platform::FolderItem bookFolder;
};

// Names match without regard to letter case and by the first field alone, so
// page2.pag|extra|fields keeps PAGE2.PAG. Of the three unlisted entries just the empty folder can
// go.
TEST_F(KeepListTest, DeletesExactlyTheUnlistedEntriesOfTheBookFolder) {
  List("page2.pag|extra|fields\r\n\nHOTLINKS.DAT\r\npage1.pag");
  rights.rights.DenyWrite(bookFolder.Child(QStringLiteral("page3.pag")));
  pages->launch().ReadOptionalLSTFile(QStringLiteral("Book.lst"));
  // A folder with entries and an entry that may not be written stay.
  EXPECT_EQ(Left(), (QStringList{"Hotlinks.dat", "PAGE2.PAG", "full", "page1.pag", "page3.pag"}));
  EXPECT_TRUE(bookFolder.Child(QStringLiteral("full")).Child(QStringLiteral("inside.pag")).Exists());
  EXPECT_TRUE(Program(QStringLiteral("other.txt")).Exists());
  EXPECT_TRUE(Program(QStringLiteral("Book.lst")).Exists());
  // Four rows and not three, because the blank second line counts as a row.
  ASSERT_EQ(pages->lbDat.ListCount(), 4);
  EXPECT_EQ(pages->lbDat.Cell(0, 2), QStringLiteral("fields"));
}

TEST_F(KeepListTest, AListThatKeepsNoneOfTheFolderOrNotItsDoneMarkDeletesNothing) {
  const QStringList all{"Hotlinks.dat", "PAGE2.PAG", "empty", "full", "page1.pag", "page3.pag"};
  // A whole list whose one line names nothing, and a scrambled one of wrong names: neither
  // is this book's list, and emptying the cache would lose the book offline.
  for (const QByteArray& plain : {QByteArray("\n"), QByteArray("nothing|\r\nreally|")}) {
    List(plain);
    pages->launch().ReadOptionalLSTFile(QStringLiteral("Book.lst"));
    EXPECT_EQ(Left(), all) << plain.constData();
  }
  // The mark of a whole download is never deleted on a list's account: nothing is.
  Write(bookFolder.Child(QStringLiteral("done.dat")), "x");
  // This list would remove page3.pag and the empty folder, but done.dat is present and not named,
  // and that alone stops the whole clean-up.
  List("page1.pag\r\nPAGE2.PAG\r\nHotlinks.dat");
  pages->launch().ReadOptionalLSTFile(QStringLiteral("Book.lst"));
  EXPECT_EQ(Left(), (QStringList{"Hotlinks.dat", "PAGE2.PAG", "done.dat", "empty", "full", "page1.pag", "page3.pag"}));
  // Listed, it stays, and the rest goes as the list says.
  List("page1.pag\r\nPAGE2.PAG\r\nHotlinks.dat\r\ndone.dat");
  pages->launch().ReadOptionalLSTFile(QStringLiteral("Book.lst"));
  EXPECT_EQ(Left(), (QStringList{"Hotlinks.dat", "PAGE2.PAG", "done.dat", "full", "page1.pag"}));
}

TEST_F(KeepListTest, ALinkIsRemovedAsALinkAndItsTargetIsNotTouched) {
  List("page1.pag");
  const QString target = QDir(home.path()).filePath(QStringLiteral("precious.txt"));
  Write(platform::FolderItem(target), "keep me");
  ASSERT_TRUE(QFile::link(target, bookFolder.Child(QStringLiteral("link.txt")).Path()));
  // This link leads to the folder that holds precious.txt, so deleting through it instead of
  // unlinking it would reach files outside the book.
  ASSERT_TRUE(QFile::link(home.path(), bookFolder.Child(QStringLiteral("linkdir")).Path()));
  pages->launch().ReadOptionalLSTFile(QStringLiteral("Book.lst"));
  EXPECT_EQ(Left(), (QStringList{"full", "page1.pag"}));
  EXPECT_EQ(platform::FolderItem(target).ReadAll(), QByteArray("keep me"));
}

TEST_F(KeepListTest, NothingIsDeletedWithoutAUsableListOrOutsideTheBookFolder) {
  const QStringList all = Left();
  struct Case {
    const char* why;
    QString bookFileName;
    QString pageLoc;
    QByteArray stored;  // empty: no keep-list file
  };
  const QByteArray good = scrambled("page1.pag");
  // Apart from the missing and the damaged list, these cases have a list that reads and would
  // delete entries, so the page location or the book name has to stop it. The absolute name even
  // points at the same folder as Book and is still refused.
  const Case cases[] = {
      {"a local book", "Book", "Local", good},
      {"a local book in other letter case", "Book", "local", good},
      {"no keep-list", "Book", "https://x", QByteArray()},
      {"a damaged keep-list", "Book", "https://x", good + "\r\n"},
      {"an empty book name", "", "https://x", good},
      {"a book name that climbs out", "../Book", "https://x", good},
      {"an absolute book name", bookFolder.AbsolutePath(), "https://x", good},
      {"a book name with a folder", "Book/full", "https://x", good},
  };
  for (const Case& c : cases) {
    // Otherwise the case without a keep-list would read the file of the case before it.
    QFile::remove(Program(QStringLiteral("Book.lst")).Path());
    if (!c.stored.isEmpty()) Write(Program(QStringLiteral("Book.lst")), c.stored);
    settings().BookFileName = c.bookFileName;
    settings().PageLoc = c.pageLoc;
    // A list that is not used must not leave the rows of an earlier read at the top of lbDat.
    pages->lbDat.AddRow(QStringLiteral("stale"));
    pages->launch().ReadOptionalLSTFile(QStringLiteral("Book.lst"));
    EXPECT_EQ(Left(), all) << c.why;
    // Left sees the top level only. With the book name Book/full this file would itself be an
    // unlisted entry.
    EXPECT_TRUE(bookFolder.Child(QStringLiteral("full")).Child(QStringLiteral("inside.pag")).Exists()) << c.why;
    EXPECT_NE(pages->lbDat.Cell(0, 0), QStringLiteral("stale")) << c.why;
  }
}

TEST_F(KeepListTest, ABookFolderThatIsALinkIsNotCleaned) {
  List("page1.pag");
  ASSERT_TRUE(QFile::link(bookFolder.Path(), Program(QStringLiteral("Linked")).Path()));
  settings().BookFileName = QStringLiteral("Linked");
  pages->launch().ReadOptionalLSTFile(QStringLiteral("Book.lst"));
  // The list does not name page3.pag, so a clean-up that went through the link would have deleted
  // it.
  EXPECT_TRUE(bookFolder.Child(QStringLiteral("page3.pag")).Exists());
}

TEST_F(KeepListTest, ListsCutShortOrChangedDeleteAsTheyReadOrNothing) {
  const QStringList all = Left();
  auto reset = [&] {
    for (const char* name : {"page1.pag", "PAGE2.PAG", "page3.pag", "Hotlinks.dat"})
      if (!bookFolder.Child(QLatin1String(name)).Exists()) Write(bookFolder.Child(QLatin1String(name)), "x");
    QDir().mkpath(bookFolder.Child(QStringLiteral("empty")).Path());
  };
  // What a list that reads leaves: the listed entries, the folder with entries in it.
  auto expected = [&](const QByteArray& stored) {
    QVector<QStringList> rows;
    if (!KeepList::Read(stored, &rows)) return all;
    QStringList left{QStringLiteral("full")};
    for (const QString& name : all)
      for (const QStringList& row : rows)
        if (row.value(0).compare(name, Qt::CaseInsensitive) == 0 && !left.contains(name)) left << name;
    left.sort();
    return left;
  };
  auto run = [&](const QByteArray& stored) {
    // A run may delete entries, so each one has to start from the full folder again.
    reset();
    Write(Program(QStringLiteral("Book.lst")), stored);
    pages->launch().ReadOptionalLSTFile(QStringLiteral("Book.lst"));
    return Left();
  };
  const QByteArray good = scrambled("page2.pag\r\nHOTLINKS.DAT\r\npage1.pag\r\n", 4);
  EXPECT_EQ(run(good), (QStringList{"Hotlinks.dat", "PAGE2.PAG", "full", "page1.pag"}));
  EXPECT_EQ(run(scrambled("\r\n", 6)), all);  // well formed, names nothing: not this book's list
  EXPECT_EQ(run("0"), all);                                    // cut down to its shift digit
  int cutsRead = 0;
  // Every proper beginning of the list is tried. A cut that ends on a digit of the Base64 text
  // looks as if it had its shift digit, and the strict reader must refuse that too.
  for (qsizetype cut = 1; cut < good.size(); ++cut) {
    const QByteArray stored = good.left(cut);
    QVector<QStringList> rows;
    if (KeepList::Read(stored, &rows)) ++cutsRead;
    EXPECT_EQ(run(stored), all) << "cut at " << cut;
  }
  EXPECT_EQ(cutsRead, 0);
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
  for (qsizetype at = 0; at < good.size(); ++at) {
    QByteArray stored = good;
    // The alphabet has 65 characters, so a step of 17 always gives a different one: "A" at 0
    // becomes "R" at 17, and "=" at 64 becomes (64 + 17) % 65 = 16, "Q". The final shift digit "4"
    // at 56 becomes "I" at 8, which is no digit.
    stored[at] = kAlphabet[(QByteArray(kAlphabet).indexOf(good[at]) + 17) % 65];
    EXPECT_EQ(run(stored), expected(stored)) << "byte " << at;
  }
}

}  // namespace
