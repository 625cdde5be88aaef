// The book settings in the hot-list window: loaded from the book file, edited, written
// back and read again by the reader; a failed or unsafe rewrite leaves the book as it was.

#include <QApplication>
#include <QTest>

#include "AuthoringFixture.h"
#include "menus/MyMenuBar.h"

namespace {

const QString kConfig = QStringLiteral(
    "TITLE|Fixture\r\nAllowBookMarks|True\r\nFMPages|2\r\nOpenToPage|iv\r\nLASTPAGE|20\r\n"
    "CHAP1|Intro|3\r\nCHAP2|Rocks|5|2.1 Minerals^5\r\nCHAP0|Front|1\r\nLastKeyTermChapter|0\r\nTEXTSEARCH|TRUE\r\n");

class BookSettingsWindow : public AuthoringFixture {
 protected:
  void SetUp() override {
    AuthoringFixture::SetUp();
    book.WriteConfig(kConfig);
    p().DeductCoverFromLastPage = -1;
  }
  QTableWidget& chapters() { return *list().lbChapters; }
  QByteArray OtherPassword() {
    book.WriteConfig(kConfig, QStringLiteral("Other.vlf"));
    QFile f(book.path() + QStringLiteral("/Other.vlf"));
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    f.remove();
    return bytes;
  }
  bool ticked(int row) { return chapters().item(row, 1)->data(Qt::CheckStateRole).toInt() == Qt::Checked; }
};

TEST_F(BookSettingsWindow, SettingsAreShownEditedRewrittenAndReadAgainByTheReader) {
  HotList& w = list();
  EXPECT_TRUE(host.host.messages.isEmpty());
  EXPECT_EQ(w.efFMPages->text(), QStringLiteral("2"));
  EXPECT_EQ(w.efDefaultPage->text(), QStringLiteral("iv"));
  EXPECT_EQ(w.efLastPage->text(), QStringLiteral("20"));
  EXPECT_EQ(w.efLastPageDup->text(), QStringLiteral("19"));  // the cover is not counted
  EXPECT_TRUE(w.cbAllowBookMarks->isChecked());
  EXPECT_EQ(settings().OpenToPage, 4);
  ASSERT_EQ(chapters().rowCount(), 2);  // the untitled chapters after the last are gone
  EXPECT_TRUE(ticked(0));
  EXPECT_EQ(chapters().item(1, 2)->text(), QStringLiteral("5"));
  EXPECT_EQ(chapters().item(1, 3)->text(), QStringLiteral("Rocks"));

  // Each change is written at once and the reader reads the whole configuration again.
  w.cbAllowBookMarks->setChecked(false);
  w.cbAllowBookMarks_Action();
  EXPECT_TRUE(BookText().contains(QStringLiteral("\r\nAllowBookMarks|False\r\n")));
  EXPECT_FALSE(settings().AllowBookmarks);
  chapters().item(1, 3)->setText(QStringLiteral("Rocks and Minerals"));
  w.lbChapters_LostFocus();
  EXPECT_EQ(AppObject().MyMenu().mnuChap[2].Text(), QStringLiteral("Rocks and Minerals"));
  EXPECT_TRUE(BookText().contains(QStringLiteral("\r\nChap2|Rocks and Minerals|5|2.1 Minerals^5\r\n")));
  w.efFMPages->setText(QStringLiteral("3"));
  w.efFMPages_LostFocus();
  EXPECT_EQ(p().FMPages, 3);
  EXPECT_EQ(w.FMPages, 3);
  EXPECT_EQ(w.efLastPageDup->text(), QStringLiteral("16"));
  EXPECT_EQ(settings().BookFileName, QStringLiteral("Book"));
  EXPECT_EQ(settings().VLFFileName, QStringLiteral("Book.vlf"));
  EXPECT_TRUE(host.host.messages.isEmpty());
  // Every line the editor does not own is as it was.
  for (const char* line : {"TITLE|Fixture\r\n", "LASTPAGE|20\r\n", "CHAP0|Front|1\r\n", "\r\nTEXTSEARCH|TRUE"})
    EXPECT_TRUE(BookText().contains(QLatin1String(line))) << line;

  // Revert reads the file back into the controls.
  w.efDefaultPage->setText(QStringLiteral("9"));
  w.pbRevert_Action();
  EXPECT_EQ(w.efDefaultPage->text(), QStringLiteral("iv"));
}

TEST_F(BookSettingsWindow, ARewriteThatFailsHalfWayLeavesTheBookByteForByte) {
  HotList& w = list();
  const QByteArray before = BookBytes();
  w.pbReset_Action();  // a real change, so that the new file differs
  const QByteArray changed = BookBytes();
  ASSERT_NE(changed, before);
  chapters().item(0, 3)->setText(QStringLiteral("A much longer title than any before it"));
  {
    const FileSizeLimit limit(changed.size() / 2);
    EXPECT_FALSE(w.UpdateVLFFile());
  }
  EXPECT_EQ(BookBytes(), changed);
  ASSERT_EQ(host.host.messages.size(), 1);
  EXPECT_TRUE(host.host.messages[0].text.startsWith(QStringLiteral("Could not write file: ")));
  // Nothing of the attempt is left beside the book.
  EXPECT_EQ(QDir(book.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(BookSettingsWindow, ABookThatDoesNotReadAsAConfigurationIsNeverWrittenOver) {
  HotList& w = list();
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {{"damaged Base64", QByteArray("!!!! not base64 ****")},
               {"another password", OtherPassword()},
               {"empty", QByteArray()}};
  // An edit to write (with none, nothing is written and nothing need be said).
  w.efDefaultPage->setText(QStringLiteral("5"));
  for (const auto& c : cases) {
    host.host.messages.clear();
    book.WriteBookFile(QStringLiteral("../Book.vlf"), c.bytes);
    EXPECT_FALSE(w.UpdateVLFFile()) << c.what;
    EXPECT_EQ(BookBytes(), c.bytes) << c.what;
    EXPECT_EQ(host.host.messages.size(), 1) << c.what;
  }
}

TEST_F(BookSettingsWindow, AMissingBookIsReportedOnceAndNothingIsWritten) {
  QFile::remove(book.path() + QStringLiteral("/Book.vlf"));
  HotList& w = list();
  EXPECT_EQ(Texts(), QStringList{"Bailed out of LoadDat"});
  EXPECT_EQ(chapters().rowCount(), 0);
  EXPECT_EQ(w.efFMPages->text(), QStringLiteral("0"));
  EXPECT_FALSE(settings().LoadDATFlag);
  EXPECT_FALSE(w.UpdateVLFFile());
  EXPECT_EQ(host.host.messages.size(), 1);
  EXPECT_FALSE(QFile::exists(book.path() + QStringLiteral("/Book.vlf")));
}

TEST_F(BookSettingsWindow, FieldsAreBoundedByTheLoadedLastPageOnly) {
  HotList& w = list();
  // The opening page stays within the book after the front matter.
  w.efFMPages->setText(QStringLiteral("3"));
  w.efDefaultPage->setText(QStringLiteral("18"));
  w.efDefaultPage_LostFocus();
  EXPECT_EQ(w.efDefaultPage->text(), QStringLiteral("17"));
  // Front matter beyond the book becomes the last page.
  w.efFMPages->setText(QStringLiteral("25"));
  w.efFMPages_LostFocus();
  EXPECT_EQ(w.efFMPages->text(), QStringLiteral("20"));
  EXPECT_TRUE(BookText().contains(QStringLiteral("\r\nFMPages|20\r\n")));
  EXPECT_TRUE(BookText().contains(QStringLiteral("\r\nChap1|Intro|1\r\n")));
  // An unrelated write-back afterwards keeps what was written.
  w.efDefaultPage_LostFocus();
  EXPECT_EQ(w.efFMPages->text(), QStringLiteral("20"));
  EXPECT_TRUE(BookText().contains(QStringLiteral("\r\nFMPages|20\r\n")));
}

TEST_F(BookSettingsWindow, ABookWithoutALastPageBoundsNothing) {
  book.WriteConfig(QStringLiteral("TITLE|x\r\nFMPages|15\r\nOpenToPage|3\r\nCHAP1|Intro|40\r\n"));
  HotList& w = list();
  w.efDefaultPage_LostFocus();
  w.efFMPages_LostFocus();
  // Nothing bounded, so nothing changed: the book stays as it was, key spelling included.
  EXPECT_EQ(BookText(), QStringLiteral("TITLE|x\r\nFMPages|15\r\nOpenToPage|3\r\nCHAP1|Intro|40\r\n"));
  EXPECT_EQ(w.efFMPages->text(), QStringLiteral("15"));
  EXPECT_EQ(w.efLastPageDup->text(), QStringLiteral("10"));
}

TEST_F(BookSettingsWindow, TabAndReturnMoveTheFocusAsTheFieldsSayAndNoWriteBackMovesIt) {
  HotList& w = list();
  w.efDefaultPage->setText(QStringLiteral("14"));
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  // Real key presses, each to the control that has the keyboard focus.
  auto press = [](Qt::Key key, const QString& text = QString()) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    if (text.isEmpty())
      QTest::keyClick(focus, key);
    else
      QTest::keyClicks(focus, text);
  };
  for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
    SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Return");
    w.efFMPages->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), w.efFMPages);
    // From "Front Matter Pages:" to the end of the default page: what is typed adds to it.
    press(key);
    ASSERT_EQ(QApplication::focusWidget(), w.efDefaultPage);
    EXPECT_FALSE(w.efDefaultPage->hasSelectedText());
    EXPECT_EQ(w.efDefaultPage->cursorPosition(), 2);
    press(Qt::Key_unknown, QStringLiteral("5"));
    EXPECT_EQ(w.efDefaultPage->text(), QStringLiteral("145"));
    press(Qt::Key_Backspace);
    EXPECT_EQ(w.efDefaultPage->text(), QStringLiteral("14"));
    // From "Default Page:" to the button, through the write-back of leaving the field.
    press(key);
    EXPECT_EQ(QApplication::focusWidget(), w.pbReset);
    EXPECT_TRUE(BookText().contains(QStringLiteral("\r\nOpenToPage|14\r\n")));
    // A Space there presses that button and leaves the bookmarks as they were.
    press(Qt::Key_Space);
    EXPECT_EQ(QApplication::focusWidget(), w.pbReset);
    EXPECT_EQ(chapters().item(1, 3)->text(), QStringLiteral("Chapter 2"));
    EXPECT_TRUE(w.cbAllowBookMarks->isChecked());
    EXPECT_TRUE(BookText().contains(QStringLiteral("\r\nAllowBookMarks|True\r\n")));
    EXPECT_TRUE(settings().AllowBookmarks);
  }
  // A reload keeps the focus on its button too.
  w.pbRevert->setFocus(Qt::MouseFocusReason);
  press(Qt::Key_Space);
  EXPECT_EQ(QApplication::focusWidget(), w.pbRevert);
  EXPECT_TRUE(w.cbAllowBookMarks->isChecked());
  EXPECT_TRUE(host.host.messages.isEmpty());
}

TEST_F(BookSettingsWindow, TheChapterTableAndTheFieldsTakeOnlyTheirKeys) {
  HotList& w = list();
  for (const char* key : {"|", "^"}) {
    EXPECT_TRUE(w.efFMPages_KeyDown(QString::fromLatin1(key)));
    EXPECT_TRUE(w.efDefaultPage_KeyDown(QString::fromLatin1(key)));
    EXPECT_TRUE(w.lbChapters_CellKeyDown(0, 3, QString::fromLatin1(key)));
  }
  EXPECT_FALSE(w.efDefaultPage_KeyDown(QStringLiteral("v")));
  EXPECT_TRUE(w.lbChapters_CellKeyDown(0, 2, QStringLiteral("a")));
  EXPECT_FALSE(w.lbChapters_CellKeyDown(0, 2, QStringLiteral("7")));
  EXPECT_FALSE(w.lbChapters_CellKeyDown(0, 3, QStringLiteral("a")));
  EXPECT_TRUE(w.lbHot_SortColumn(2));
  EXPECT_TRUE(w.lbChapters_SortColumn(3));

  // The ticks always run unbroken from the first chapter.
  chapters().setRowCount(6);
  for (int r = 2; r < 6; ++r)
    for (int c = 0; c < 4; ++c) chapters().setItem(r, c, new QTableWidgetItem());
  const struct {
    int row;
    int tickedAfter;  // rows 0 .. tickedAfter - 1 ticked
  } clicks[] = {{4, 5}, {4, 4}, {1, 1}, {0, 0}, {0, 1}, {5, 6}, {0, 0}};
  for (const auto& c : clicks) {
    EXPECT_TRUE(w.lbChapters_CellClick(c.row, 1));
    for (int r = 0; r < 6; ++r) EXPECT_EQ(ticked(r), r < c.tickedAfter) << c.row << " row " << r;
  }
  EXPECT_FALSE(w.lbChapters_CellClick(1, 0));
}

}  // namespace
