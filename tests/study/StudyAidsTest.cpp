// The study aids on the reader window: key terms and the definition box, the glossary, the
// search over the sample book's index, the notes window, the bookmark and the annotations.
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextOption>
#include <QTreeView>

#include <functional>
#include <sys/stat.h>

#include "LoopbackServer.h"
#include "StudyFixture.h"
#include "display/PageDisplay.h"
#include "menus/MyMenuBar.h"
#include "study/Defbox.h"
#include "study/Glossary.h"
#include "study/SearchWindow.h"
#include "study/StudyFormats.h"
#include "tracking/TrackingStore.h"
#include "window/Controls.h"

namespace {

}  // namespace

class StudyAidsTest : public StudyFixture {
 protected:
  void WritePages(int count) {
    const QByteArray png = Png(QSize(200, 260), Qt::white);
    for (int n = 1; n <= count; ++n) WriteBookFile(QStringLiteral("page%1.pag").arg(n), png);
    p().LastPage = count;
    p().LastContentPage = count;
  }
  void Definitions() {
    WriteBookFile(QStringLiteral("defs.dat"),
                  "1|Cell|The unit of life.|12,45,300|\r\n2|Cell wall|A rigid layer.|250|\r\n3|Cellulose|A sugar "
                  "chain.|300|\r\n4|R&D|Research & development.||\r\n");
    study().LoadKeyTerms();
  }
};

TEST_F(StudyAidsTest, DefinitionsLoadAndAKeyTermShowsItsDefinitionOrAnEmptyOne) {
  settings().GlossaryEnabled = true;
  Definitions();
  EXPECT_EQ(p().lbDefs->ListCount(), 4);
  EXPECT_EQ(p().lbDefs->Cell(1, 2), QStringLiteral("250"));
  EXPECT_TRUE(settings().KeyTermsLoadedFlag);
  EXPECT_TRUE(settings().GlossaryEnabled);

  // Page 5 with two front-matter pages lies in chapter 1.
  settings().ChapterList = {0, 1, 9};
  p().FMPages = 2;
  p().CurPage = 5;
  WriteBookFile(QStringLiteral("ch01terms.dat"), "CELL WALL, 3\r\n Cell\r\nR&D\r\n");
  study().DisplayKeyTerms();
  ListBox* list = p().lstKeyTermsA[0];
  ASSERT_EQ(list->count(), 3);
  EXPECT_FALSE(list->isHidden());
  EXPECT_EQ(p().lstKeyTermsA[1]->count(), 0);

  settings().DefinitionTerm = QStringLiteral("held");
  EXPECT_TRUE(study().lstKeyTermsA_CellClick(0, 0, 0, 1, 1));
  ASSERT_NE(OpenDefbox(), nullptr);
  EXPECT_EQ(OpenDefbox()->Term->text(), QStringLiteral("CELL WALL"));
  EXPECT_EQ(OpenDefbox()->Def->text(), QStringLiteral("A rigid layer."));
  EXPECT_TRUE(settings().DefinitionTerm.isEmpty());
  EXPECT_TRUE(list->isEnabled());
  CloseDefbox();

  // A blank before the term finds no row: the box shows the term with no definition.
  study().lstKeyTermsA_CellClick(0, 1, 0, 1, 1);
  ASSERT_NE(OpenDefbox(), nullptr);
  EXPECT_EQ(OpenDefbox()->Term->text(), QStringLiteral(" Cell"));
  EXPECT_EQ(OpenDefbox()->Def->text(), QString());
  CloseDefbox();
  // An ampersand shows once.
  study().lstKeyTermsA_CellClick(0, 2, 0, 1, 1);
  ASSERT_NE(OpenDefbox(), nullptr);
  EXPECT_EQ(OpenDefbox()->Term->text(), QStringLiteral("R&D"));
  EXPECT_EQ(OpenDefbox()->Def->text(), QStringLiteral("Research & development."));
  OpenDefbox()->Event_Activate();
  EXPECT_EQ(OpenDefbox()->Def->text(), QStringLiteral("Research & development."));
  CloseDefbox();

  // A press on a list where it lies under the toolbar strip is swallowed.
  SetWindowTop(list, WindowTop(p().buttonbar));
  EXPECT_TRUE(study().lstKeyTermsA_MouseDown(0, 5, 2));
  EXPECT_FALSE(study().lstKeyTermsA_MouseDown(0, 5, p().buttonbar->height() + 5));

  // No key-terms file for the chapter: the lists stay empty and hidden.
  for (ListBox* l : p().lstKeyTermsA) l->setVisible(false);
  p().CurPage = 20;
  study().DisplayKeyTerms();
  EXPECT_EQ(list->count(), 0);
  EXPECT_TRUE(list->isHidden());

  // Without "defs.dat" the glossary is switched off.
  QFile::remove(dir.path() + QStringLiteral("/Book/defs.dat"));
  study().LoadKeyTerms();
  EXPECT_EQ(p().lbDefs->ListCount(), 0);
  EXPECT_FALSE(settings().KeyTermsLoadedFlag);
  EXPECT_FALSE(settings().GlossaryEnabled);
}

TEST_F(StudyAidsTest, TheDefinitionBoxLiesOverTheReaderAndAPressClosesIt) {
  const struct {
    bool centre;
    int width, height;  // of the reader window; the box is 359 x 157
    int left, top;      // from the reader window's left and top
  } cases[] = {{true, 356, 400, -1, 121}, {false, 800, 600, 220, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    settings().CenterDialogBoxes = c.centre;
    p().setGeometry(100, 50, c.width, c.height);
    App::DoEvents();
    const QRect reader = p().geometry();
    study().ShowDefbox(QStringLiteral("Cell"), QStringLiteral("The unit of life."));
    Defbox* box = OpenDefbox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->pos(), reader.topLeft() + QPoint(c.left, c.top));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(180, 80));
    EXPECT_EQ(OpenDefbox(), nullptr);
  }
}

TEST_F(StudyAidsTest, TheGlossaryFindsTermsAsTheyAreTypedAndShowsTheirPages) {
  Settings& s = settings();
  s.ShowPageRefs = true;
  s.GlossarySearch = QStringLiteral("Look it up");
  s.GlossarySearch2 = QStringLiteral("https://ref.example.org/lookup?q=#LINK#&lang=en");
  p().LastContentPage = 250;
  Definitions();
  p().PollTimer->SetEnabled(true);
  std::unique_ptr<Glossary> g(NewGlossaryWindow(p()));
  EXPECT_FALSE(p().PollTimer->Enabled());
  EXPECT_EQ(g->lsTerms->count(), 4);
  EXPECT_EQ(g->stTerm->text(), QStringLiteral("Cell"));
  EXPECT_EQ(g->stPageRef->text(), QStringLiteral("See page: 12, 45"));
  EXPECT_FALSE(g->stGlossarySearch->isHidden());

  const struct {
    const char* typed;
    const char* term;
    bool pageRefShown;
  } cases[] = {{"c", "Cell", true},          {"cell w", "Cell wall", true}, {"cellu", "Cellulose", false},
               {"cellx", "", false},         {"CELL", "Cell", true},        {"r&", "R&D", false}};
  for (const auto& c : cases) {
    g->efTerm->setText(QString::fromLatin1(c.typed));
    EXPECT_EQ(g->stTerm->text(), QString::fromLatin1(c.term)) << c.typed;
    EXPECT_EQ(!g->stPageRef->isHidden(), c.pageRefShown) << c.typed;
  }
  // An empty box empties the labels but keeps the reference line as it was.
  g->efTerm->setText(QStringLiteral("cell w"));
  g->efTerm->clear();
  EXPECT_TRUE(g->stTerm->text().isEmpty());
  EXPECT_EQ(g->stPageRef->text(), QStringLiteral("See page: 250"));
  EXPECT_EQ(g->curDefRow, 1);

  // Return shows the selected row, or the first one when none is.
  g->Event_KeyDown(QString(QChar(13)));
  EXPECT_EQ(g->efTerm->text(), QStringLiteral("Cell"));
  g->lsTerms->setCurrentRow(2);
  g->lsTerms_CellClick(2, 0);
  EXPECT_EQ(g->efTerm->text(), QStringLiteral("Cellulose"));
  g->Event_KeyDown(QString(QChar(3)));
  EXPECT_EQ(g->stTerm->text(), QStringLiteral("Cellulose"));

  // The look-up opens the shown term in the browser.
  g->efTerm->setText(QStringLiteral("cell w"));
  g->stGlossarySearch_MouseDown();
  ASSERT_EQ(h().openedUrls.size(), 1);
  EXPECT_EQ(h().openedUrls[0].toString(), QStringLiteral("https://ref.example.org/lookup?q=Cell_wall&lang=en"));
  g->Close_Action();
  EXPECT_TRUE(p().PollTimer->Enabled());
}

TEST_F(StudyAidsTest, TheGlossaryTakesTermsLongerThanWhatMayBeTyped) {
  const QString stem(50, QLatin1Char('A'));
  WriteBookFile(QStringLiteral("defs.dat"), (QStringLiteral("1|") + stem + QStringLiteral("x|first.|1|\r\n2|") + stem +
                                             QStringLiteral("y|second.|2|\r\n"))
                                                .toUtf8());
  study().LoadKeyTerms();
  settings().ShowPageRefs = false;
  std::unique_ptr<Glossary> g(NewGlossaryWindow(p()));
  g->lsTerms->setCurrentRow(1);
  g->lsTerms_CellClick(1, 0);
  EXPECT_EQ(g->efTerm->text(), stem + QStringLiteral("y"));
  EXPECT_EQ(g->stTerm->text(), stem + QStringLiteral("y"));
  EXPECT_EQ(g->stDef->text(), QStringLiteral("second."));
  g->Event_KeyDown(QString(QChar(13)));
  EXPECT_EQ(g->stTerm->text(), stem + QStringLiteral("y"));
  // Without page references the reference line never gets a text.
  EXPECT_TRUE(g->stPageRef->text().isEmpty());
  // Typing stops at 50 characters.
  g->efTerm->clear();
  g->efTerm->setFocus();
  QTest::keyClicks(g->efTerm, stem + QStringLiteral("zz"));
  EXPECT_EQ(g->efTerm->text(), stem);

  // A paste is cut to what fits; the longer term the window put in may be shortened by
  // what the student types or pastes, never lengthened.
  const QString sixty = QString(QStringLiteral("0123456789")).repeated(6);
  const QString longTerm = stem + QStringLiteral("y");
  const struct {
    const char* what;
    bool fromList;  // the box holds the long term, put in by a list click
    QString text;   // otherwise the box holds this
    int from, to;   // the selection before the keys (the caret when equal)
    QString paste;  // the clipboard for Ctrl+V, or nothing
    QString typed;
    QString after;
  } cases[] = {
      {"sixty pasted into the empty box", false, QString(), 0, 0, sixty, QString(), sixty.left(50)},
      {"ten pasted after 45", false, QString(45, QLatin1Char('B')), 45, 45, sixty.left(10), QString(),
       QString(45, QLatin1Char('B')) + QStringLiteral("01234")},
      {"ten pasted before 45", false, QString(45, QLatin1Char('B')), 0, 0, sixty.left(10), QString(),
       QStringLiteral("01234") + QString(45, QLatin1Char('B'))},
      {"typed after the long term", true, QString(), 51, 51, QString(), QStringLiteral("zz"), longTerm},
      {"pasted over its last three", true, QString(), 48, 51, sixty.left(10), QString(), stem.left(48) + QStringLiteral("012")},
      {"shortened, then typed", true, QString(), 51, 51, QString(), QStringLiteral("\bzz"), stem},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fromList) {
      g->lsTerms->setCurrentRow(1);
      g->lsTerms_CellClick(1, 0);
      ASSERT_EQ(g->efTerm->text(), longTerm);
    } else {
      g->efTerm->setText(c.text);
    }
    g->efTerm->setFocus();
    g->efTerm->setSelection(c.from, c.to - c.from);
    if (c.from == c.to) g->efTerm->setCursorPosition(c.from);
    if (!c.paste.isEmpty()) {
      QGuiApplication::clipboard()->setText(c.paste);
      QTest::keyClick(g->efTerm, Qt::Key_V, Qt::ControlModifier);
    }
    for (const QChar ch : c.typed) {
      if (ch == QLatin1Char('\b'))
        QTest::keyClick(g->efTerm, Qt::Key_Backspace);
      else
        QTest::keyClicks(g->efTerm, QString(ch));
    }
    EXPECT_EQ(g->efTerm->text(), c.after);
  }
  g->Close_Action();
}

TEST_F(StudyAidsTest, AGlossaryListClickScrollsOnlyWhenAnEarlierTermIsShown) {
  for (bool longerAbove : {false, true}) {
    SCOPED_TRACE(longerAbove);
    QByteArray defs;
    for (int i = 1; i <= 30; ++i) defs += QByteArray::number(i) + "|Filler " + QByteArray::number(100 + i) + "|x.||\r\n";
    defs += longerAbove ? "31|Cell walls|plural.||\r\n" : "31|Centre|middle.||\r\n";
    defs += "32|Cell wall|A rigid layer.||\r\n";
    for (int i = 33; i <= 60; ++i) defs += QByteArray::number(i) + "|Zone " + QByteArray::number(100 + i) + "|x.||\r\n";
    WriteBookFile(QStringLiteral("defs.dat"), defs);
    study().LoadKeyTerms();
    std::unique_ptr<Glossary> g(NewGlossaryWindow(p()));
    g->show();
    QCoreApplication::processEvents();
    QScrollBar* bar = g->lsTerms->verticalScrollBar();
    g->lsTerms->setCurrentRow(31);
    const int before = bar->value();
    g->lsTerms_CellClick(31, 0);
    // The exact term holds the list still; a longer term above it is shown and scrolled to.
    EXPECT_EQ(g->stTerm->text(), longerAbove ? QStringLiteral("Cell walls") : QStringLiteral("Cell wall"));
    EXPECT_EQ(bar->value() != before, longerAbove);
    g->Close_Action();
  }
}

TEST_F(StudyAidsTest, AGlossaryReferenceTurnsToItsPageAndNeverPastTheLast) {
  settings().ShowPageRefs = true;
  WritePages(25);
  p().FMPages = 8;
  WriteBookFile(QStringLiteral("defs.dat"), "1|Cell|The unit of life.|12|\r\n2|Gene|A unit of heredity.|20|\r\n");
  study().LoadKeyTerms();
  const struct {
    const char* term;
    int page;
  } cases[] = {{"cell", 20}, {"gene", 25}};
  for (const auto& c : cases) {
    p().CurPage = 1;
    WhenModal<Glossary>([&c](Glossary& g) {
      g.efTerm->setText(QString::fromLatin1(c.term));
      g.stPageRef_MouseDown();
    });
    study().btnGlossary_MouseDown(0, 0);
    EXPECT_EQ(p().CurPage, c.page) << c.term;
  }
  // Closing with the button turns no page.
  WhenModal<Glossary>([](Glossary& g) { g.Close->click(); });
  study().btnGlossary_MouseDown(0, 0);
  EXPECT_EQ(settings().GlossaryTargetPage, 0);
  EXPECT_EQ(p().CurPage, 25);
}

class SampleSearch : public StudyAidsTest {
 protected:
  void SetUp() override {
    StudyAidsTest::SetUp();
    ASSERT_TRUE(BookFixture::BindCipher());
    const QString index = QStringLiteral(VELMORA_BIN_DIR) + QStringLiteral("/search.ndx");
    WriteFile(dir.path() + QStringLiteral("/sample.vlf"), "");
    WriteFile(dir.path() + QStringLiteral("/search.ndx"), ReadFile(index));
    Settings& s = settings();
    s.VLFFileName = QStringLiteral("sample.vlf");
    s.VLFBookFile = platform::FolderItem(dir.path() + QStringLiteral("/sample.vlf"));
    WritePages(12);
    p().FMPages = 2;
    p().CurPage = 3;
    study().ReadSearchFile();
  }
  // Types the term and presses Return; the step acts on the result window.
  bool Search(const QString& term, std::function<void(::Search&)> step = {}) {
    p().tfSearch->setText(term);
    if (step) WhenModal<::Search>(step);
    return study().tfSearch_KeyDown(QString(QChar(13)));
  }
};

TEST_F(SampleSearch, AWordIsFoundOnItsPagesAndAPickedHitOpensItsPage) {
  EXPECT_FALSE(settings().SearchIndex.isEmpty());
  EXPECT_FALSE(settings().SearchIndex.startsWith(QLatin1String("Search index")));  // the header is gone

  // Found in any case; the picked row's page is shown and the page left is remembered.
  QStringList labels;
  EXPECT_TRUE(Search(QStringLiteral("PANGAEA"), [&labels](::Search& w) {
    for (int r = 0; r < w.RowCount(); ++r) labels << w.Cell(r, 0);
    w.lbPages_CellClick(0, 0);
    w.pbContinue->click();
  }));
  EXPECT_EQ(labels, QStringList{QStringLiteral("5")});
  EXPECT_EQ(p().CurPage, 7);
  EXPECT_EQ(p().JumpBackPage, 3);

  // Several hits on one page are several rows.
  int onPage2 = 0;
  EXPECT_TRUE(Search(QStringLiteral("rocks"), [&onPage2](::Search& w) {
    for (int r = 0; r < w.RowCount(); ++r) onPage2 += w.Cell(r, 0) == QLatin1String("2");
    w.pbCancel->click();
  }));
  EXPECT_GE(onPage2, 2);
  EXPECT_EQ(p().CurPage, 7);  // cancelled: the page stays

  // A hit in the front matter carries its label, which goes into the page field.
  EXPECT_TRUE(Search(QStringLiteral("big ideas"), [](::Search& w) {
    ASSERT_EQ(w.RowCount(), 1);
    EXPECT_EQ(w.Cell(0, 0), QStringLiteral("FM 2"));
    w.lbPages_CellClick(0, 0);
    w.lbPages_KeyDown(QString(QChar(13)));
  }));
  EXPECT_EQ(settings().SearchRomanPage, QStringLiteral("ii"));
  EXPECT_EQ(p().CurPage, 2);
}

TEST_F(SampleSearch, EscapeClosesNothingAndTurnsNoPage) {
  bool stillOpen = false;
  int chosen = -1;
  EXPECT_TRUE(Search(QStringLiteral("PANGAEA"), [&](::Search& w) {
    // The student clicks the hit, then presses Escape in the list and on the window.
    const QRect row = w.lbPages->visualRect(w.lbPages->model()->index(0, 0));
    QTest::mouseClick(w.lbPages->viewport(), Qt::LeftButton, {}, row.center());
    chosen = settings().SearchPage;
    QTest::keyClick(w.lbPages, Qt::Key_Escape);
    QTest::keyClick(&w, Qt::Key_Escape);
    stillOpen = w.isVisible();
    EXPECT_EQ(settings().SearchPage, chosen);
    w.pbCancel->click();
  }));
  EXPECT_TRUE(stillOpen);
  EXPECT_GT(chosen, 0);
  EXPECT_EQ(p().CurPage, 3);  // cancelled after Escape: no jump
}

TEST_F(SampleSearch, WhatIsNotFoundBeepsAndShortTermsSearchNothing) {
  EXPECT_TRUE(Search(QStringLiteral("gneissosity")));
  EXPECT_EQ(h().beepCount, 1);
  EXPECT_TRUE(Search(QStringLiteral("a")));
  EXPECT_FALSE(Search(QString()));
  EXPECT_EQ(h().beepCount, 1);
  EXPECT_EQ(settings().FocusedFieldCode, 99);
  // A word found only on page-marker lines opens a list with no rows, which closes itself.
  EXPECT_TRUE(Search(QStringLiteral("-------")));
  EXPECT_EQ(p().CurPage, 3);

  // The prompt empties on a click; a typed term stays.
  p().tfSearch->setText(QStringLiteral("SEARCH..."));
  study().tfSearch_MouseDown(0, 0);
  EXPECT_TRUE(p().tfSearch->text().isEmpty());
  p().tfSearch->setText(QStringLiteral("basalt"));
  study().tfSearch_MouseDown(0, 0);
  EXPECT_EQ(p().tfSearch->text(), QStringLiteral("basalt"));
}

TEST_F(StudyAidsTest, NotesAreSavedReopenedAndBackedUp) {
  settings().ShowNotes = true;
  const QString file = platform::DocumentsFolder().Path() + QStringLiteral("/GEO-Notes.txt");
  const QString backup = platform::DocumentsFolder().Path() + QStringLiteral("/GEO-Notes.bak");
  QFile::remove(file);
  QFile::remove(backup);

  study().btnNotes_MouseDown(0, 0);
  Notes* notes = OpenNotesWindow();
  ASSERT_NE(notes, nullptr);
  EXPECT_TRUE(p().NotesOpen);
  EXPECT_EQ(notes->windowTitle(), QStringLiteral("GEO"));
  EXPECT_FALSE(QFile::exists(backup));
  notes->close();
  EXPECT_EQ(ReadFile(file), QByteArray("\xEF\xBB\xBF"));
  EXPECT_FALSE(p().NotesOpen);

  study().btnNotes_MouseDown(0, 0);
  notes = OpenNotesWindow();
  notes->txaNotes->setPlainText(QStringLiteral("Minerals\nhave crystals"));
  notes->pbContinue->click();
  EXPECT_EQ(ReadFile(file), QByteArray("\xEF\xBB\xBF" "Minerals\nhave crystals"));

  // Reopened: the notes come back, the caret at their end, and the backup is the last save.
  study().btnNotes_MouseDown(0, 0);
  notes = OpenNotesWindow();
  EXPECT_EQ(notes->txaNotes->toPlainText(), QStringLiteral("Minerals\nhave crystals"));
  EXPECT_EQ(notes->txaNotes->textCursor().position(), 22);
  EXPECT_EQ(ReadFile(backup), ReadFile(file));

  // Ctrl+V puts the clipboard's text before the selection, once, the caret after it.
  notes->txaNotes->setPlainText(QStringLiteral("hello world"));
  QTextCursor c = notes->txaNotes->textCursor();
  c.setPosition(6);
  c.setPosition(11, QTextCursor::KeepAnchor);
  notes->txaNotes->setTextCursor(c);
  h().clipboard = QStringLiteral("big ");
  QTest::keyClick(notes->txaNotes, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(notes->txaNotes->toPlainText(), QStringLiteral("hello big world"));
  EXPECT_EQ(notes->txaNotes->textCursor().position(), 10);
  EXPECT_FALSE(notes->txaNotes->textCursor().hasSelection());
  QTest::keyClick(notes->txaNotes, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(h().clipboard, QString());  // nothing selected copies empty text
  EXPECT_EQ(settings().FocusedFieldCode, 99);
  // Ctrl+X takes the selection to the clipboard; with Shift held the keys act the same.
  c = notes->txaNotes->textCursor();
  c.setPosition(6);
  c.setPosition(10, QTextCursor::KeepAnchor);
  notes->txaNotes->setTextCursor(c);
  QTest::keyClick(notes->txaNotes, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(h().clipboard, QStringLiteral("big "));
  EXPECT_EQ(notes->txaNotes->toPlainText(), QStringLiteral("hello world"));
  QTest::keyClick(notes->txaNotes, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(notes->txaNotes->toPlainText(), QStringLiteral("hello big world"));

  // The reader's close saves the open notes.
  study().CloseNotesWindow();
  EXPECT_EQ(OpenNotesWindow(), nullptr);
  EXPECT_EQ(ReadFile(file), QByteArray("\xEF\xBB\xBF" "hello big world"));

  // The book's interface texts may name the button.
  settings().Msg_SaveNotesAndCloseWindow = QStringLiteral("Notizen sichern");
  study().btnNotes_MouseDown(0, 0);
  ASSERT_NE(OpenNotesWindow(), nullptr);
  EXPECT_EQ(OpenNotesWindow()->pbContinue->text(), QStringLiteral("Notizen sichern"));
  study().CloseNotesWindow();
}

TEST_F(StudyAidsTest, NotesThatAreNotUtf8OpenSaveAfterAnEditAndKeepTheirOriginalOnce) {
  settings().ShowNotes = true;
  const QString file = platform::DocumentsFolder().Path() + QStringLiteral("/GEO-Notes.txt");
  const QString backup = platform::DocumentsFolder().Path() + QStringLiteral("/GEO-Notes.bak");
  const QString original = file + QStringLiteral(".orig");
  QFile::remove(original);
  const QByteArray goodBackup("\xEF\xBB\xBF" "GOOD OLDER BACKUP");
  WriteFile(backup, goodBackup);
  const QByteArray latin1("My notes line 1\nline caf\xE9 2\n");
  WriteFile(file, latin1);

  // Opened with a replacement character, said once; the bytes are kept aside, and the good
  // backup is not replaced by them.
  study().btnNotes_MouseDown(0, 0);
  Notes* notes = OpenNotesWindow();
  ASSERT_NE(notes, nullptr);
  EXPECT_FALSE(notes->LoadFailed());
  EXPECT_EQ(notes->txaNotes->toPlainText(), QStringLiteral("My notes line 1\nline caf\uFFFD 2\n"));
  ASSERT_EQ(h().messages.size(), 1);
  EXPECT_TRUE(h().messages[0].text.contains(original));
  EXPECT_EQ(ReadFile(original), latin1);
  EXPECT_EQ(ReadFile(backup), goodBackup);
  // Closed without an edit: at once, and nothing is written.
  notes->close();
  EXPECT_EQ(OpenNotesWindow(), nullptr);
  EXPECT_EQ(ReadFile(file), latin1);
  EXPECT_EQ(h().messages.size(), 1);

  // Opened again: the same original is kept already, under the name the message gives.
  h().messages.clear();
  study().btnNotes_MouseDown(0, 0);
  ASSERT_EQ(h().messages.size(), 1);
  EXPECT_TRUE(h().messages[0].text.endsWith(original + QStringLiteral(".")));
  OpenNotesWindow()->close();
  EXPECT_FALSE(QFileInfo::exists(original + QStringLiteral("-2")));

  // A stale copy of last month's bytes is no copy of today's: they go to the next free
  // name, which the message names, and an edit is then saved as usual. Neither copy is
  // ever replaced.
  WriteFile(original, latin1 + "older copy");
  h().messages.clear();
  study().btnNotes_MouseDown(0, 0);
  notes = OpenNotesWindow();
  ASSERT_EQ(h().messages.size(), 1);
  EXPECT_TRUE(h().messages[0].text.endsWith(original + QStringLiteral("-2."))) << qPrintable(h().messages[0].text);
  EXPECT_EQ(ReadFile(original + QStringLiteral("-2")), latin1);
  QTextCursor end = notes->txaNotes->textCursor();
  end.movePosition(QTextCursor::End);
  end.insertText(QStringLiteral("x"));
  notes->close();
  EXPECT_EQ(OpenNotesWindow(), nullptr);
  EXPECT_EQ(ReadFile(file), QByteArray("\xEF\xBB\xBF") + QStringLiteral("My notes line 1\nline caf\uFFFD 2\nx").toUtf8());
  EXPECT_EQ(ReadFile(original), latin1 + "older copy");
  EXPECT_EQ(ReadFile(original + QStringLiteral("-2")), latin1);
  EXPECT_EQ(ReadFile(backup), goodBackup);
  QFile::remove(original);
  QFile::remove(original + QStringLiteral("-2"));
}

TEST_F(StudyAidsTest, ANotesFileThatCannotBeReadIsReportedAndKeptByteForByte) {
  settings().ShowNotes = true;
  const QString file = platform::DocumentsFolder().Path() + QStringLiteral("/GEO-Notes.txt");
  const QString backup = platform::DocumentsFolder().Path() + QStringLiteral("/GEO-Notes.bak");
  const QByteArray goodBackup("\xEF\xBB\xBF" "GOOD OLDER BACKUP");
  WriteFile(backup, goodBackup);

  // A notes "file" that cannot be read at all (a folder, a FIFO that no one writes) is left
  // as it is, at once; what is typed is not saved over it, and the backup stays.
  for (const bool fifo : {false, true}) {
    QFile::remove(file);
    QDir(file).removeRecursively();
    if (fifo)
      ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    else
      ASSERT_TRUE(QDir().mkpath(file));
    h().messages.clear();
    // The kind is tested before any open: a FIFO that blocked the open would hang here, and
    // the test's time limit would name it.
    study().btnNotes_MouseDown(0, 0);
    Notes* notes = OpenNotesWindow();
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->LoadFailed());
    ASSERT_EQ(h().messages.size(), 1);
    EXPECT_TRUE(h().messages[0].text.contains(file));
    notes->txaNotes->appendPlainText(QStringLiteral("typed after"));
    // The first close is refused, with what was typed still open.
    notes->close();
    EXPECT_EQ(OpenNotesWindow(), notes);
    EXPECT_TRUE(notes->txaNotes->toPlainText().endsWith(QLatin1String("typed after")));
    EXPECT_EQ(h().messages.size(), 2);
    // Closing again goes on, and still writes nothing over the file.
    notes->close();
    EXPECT_EQ(OpenNotesWindow(), nullptr);
    EXPECT_EQ(QFileInfo(file).isDir(), !fifo);
    EXPECT_EQ(ReadFile(backup), goodBackup);
  }
  QFile::remove(file);
  QDir(file).removeRecursively();

  // A file of one line of 1 MB opens and reopens: a line that long is broken anywhere, not
  // sought for word breaks, which would take minutes (how long it takes is in bench/).
  WriteFile(file, QByteArray(1 << 20, 'a'));
  for (int i = 0; i < 2; ++i) {
    study().btnNotes_MouseDown(0, 0);
    EXPECT_EQ(OpenNotesWindow()->txaNotes->toPlainText().size(), 1 << 20);
    EXPECT_EQ(OpenNotesWindow()->txaNotes->wordWrapMode(), QTextOption::WrapAnywhere);
    study().CloseNotesWindow();
  }
  QFile::remove(file);

  // Line ends the text area cannot hold stay as they were until the notes change.
  const QByteArray crlf("\xEF\xBB\xBF" "one\r\ntwo");
  WriteFile(file, crlf);
  study().btnNotes_MouseDown(0, 0);
  EXPECT_TRUE(OpenNotesWindow()->Lossy());
  EXPECT_EQ(OpenNotesWindow()->txaNotes->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);  // short lines
  OpenNotesWindow()->close();
  EXPECT_EQ(ReadFile(file), crlf);
}

TEST_F(StudyAidsTest, TheBookmarkReopensTheBookOnItsPageAndOneBeyondTheBookIsIgnored) {
  Settings& s = settings();
  s.AllowBookmarks = true;
  s.OpenToPage = 1;
  WritePages(20);
  p().FMPages = 4;
  p().CurPage = 12;
  study().WriteBookMarkPage();
  const QString mark = platform::PreferencesFolder().Path() + QStringLiteral("/GEO-bookmark.dat");
  EXPECT_EQ(ReadFile(mark), QByteArray("12\n"));  // the page index, not the printed 8

  p().CurPage = 1;
  p().display().GoOpenToPage();
  EXPECT_EQ(p().BookMarkPage, 12);
  EXPECT_EQ(p().CurPage, 12);

  // Past the last page: the open-to page as stored, without the four front-matter pages.
  WriteFile(mark, "30\n");
  p().display().GoOpenToPage();
  EXPECT_EQ(p().BookMarkPage, 30);
  EXPECT_EQ(p().CurPage, 1);

  // Bookmarks off: the file is not read, and the book opens at its opening page.
  WriteFile(mark, "12\n");
  s.AllowBookmarks = false;
  p().BookMarkPage = 0;
  p().display().GoOpenToPage();
  EXPECT_EQ(p().BookMarkPage, 0);
  EXPECT_EQ(p().CurPage, 5);
  s.AllowBookmarks = true;

  // With Preferences not writable, Documents holds the bookmark.
  s.PrefsFolderWritable = false;
  p().CurPage = 9;
  study().WriteBookMarkPage();
  EXPECT_EQ(ReadFile(platform::DocumentsFolder().Path() + QStringLiteral("/GEO-bookmark.dat")), QByteArray("9\n"));
  QFile::remove(platform::DocumentsFolder().Path() + QStringLiteral("/GEO-bookmark.dat"));
  QFile::remove(mark);
  study().ReadBookMarkPage();
  EXPECT_EQ(p().BookMarkPage, 0);
}

TEST_F(StudyAidsTest, AnnotationsGiveEachPageItsLinkAndTheSyllabus) {
  Settings& s = settings();
  s.BookTitle = QStringLiteral("Foundations");
  s.TrackingFilePath = dir.path() + QStringLiteral("/me.tk4");
  p().LastPage = 12;
  p().FMPages = 2;
  s.Annotations = QStringList(13, QString());
  ASSERT_TRUE(tracking::WriteSavedInstructorID(QStringLiteral("T1")));
  WriteFile(platform::PreferencesFolder().Path() + QStringLiteral("/T1.ann"),
            "BOOKTITLE=Foundations\nSYLLABUS=https://s.example.org/syl\nREF=1 example.org/one\nREF=2 "
            "httpx://example.org/two\n|");
  study().ReadAnnotationFile();
  EXPECT_EQ(s.InstructorID, QStringLiteral("T1"));
  EXPECT_EQ(s.Annotations[3], QStringLiteral("example.org/one"));
  EXPECT_EQ(p().Syllabus, QStringLiteral("https://s.example.org/syl"));
  MyMenuBar& menu = AppObject().MyMenu();
  EXPECT_TRUE(menu.mnuWeb[1].Visible());
  EXPECT_EQ(menu.mnuWeb[1].Text(), QStringLiteral("Syllabus"));

  // A link without a scheme opens completed, and stays completed.
  p().CurPage = 3;
  study().btnAnnotations_MouseDown(0, 0);
  ASSERT_EQ(h().openedUrls.size(), 1);
  EXPECT_EQ(h().openedUrls[0], QUrl(QStringLiteral("http://example.org/one")));
  EXPECT_EQ(s.Annotations[3], QStringLiteral("http://example.org/one"));
  // Something that is not a web address is refused.
  p().CurPage = 4;
  study().btnAnnotations_MouseDown(0, 0);
  EXPECT_EQ(h().openedUrls.size(), 1);
  EXPECT_EQ(h().messages.size(), 1);

  // No tracking file: the syllabus item goes, the links stay.
  s.TrackingFilePath = QStringLiteral("None");
  study().ReadAnnotationFile();
  EXPECT_FALSE(menu.mnuWeb[1].Visible());
  EXPECT_EQ(s.Annotations[3], QStringLiteral("http://example.org/one"));

  // An ID that would lead out of the folder reads nothing.
  s.TrackingFilePath = dir.path() + QStringLiteral("/me.tk4");
  WriteFile(dir.path() + QStringLiteral("/x.ann"), "REF=1 http://evil.example.org/");
  ASSERT_TRUE(tracking::WriteSavedInstructorID(QStringLiteral("../") + QFileInfo(dir.path()).fileName() + "/x"));
  study().ReadAnnotationFile();
  EXPECT_EQ(s.Annotations[3], QStringLiteral("http://example.org/one"));
}

TEST_F(StudyAidsTest, TheAnnotationFileIsFetchedFromTheTrackingService) {
  LoopbackServer server;
  ASSERT_TRUE(server.IsListening());
  Settings& s = settings();
  s.BookTitle = QStringLiteral("Foundations");
  s.TrackingFilePath = dir.path() + QStringLiteral("/me.tk4");
  p().LastPage = 5;
  p().AmbrelDataFolder = server.Url(QStringLiteral("/data/"));
  s.InstructorID = QStringLiteral("Dr Smith");
  ASSERT_TRUE(tracking::WriteSavedInstructorID(QStringLiteral("Dr Smith")));
  server.Serve(QStringLiteral("/data/Dr Smith.ann"), "BOOKTITLE=Foundations\nREF=2 http://example.org/p2\n");
  EXPECT_TRUE(study().FetchAnnotationFile());
  EXPECT_EQ(server.Requests(QStringLiteral("/data/Dr Smith.ann")), 1);
  EXPECT_EQ(s.Annotations.value(2), QStringLiteral("http://example.org/p2"));

  // A missing file leaves what was read before.
  s.InstructorID = QStringLiteral("Nobody");
  ASSERT_TRUE(tracking::WriteSavedInstructorID(QStringLiteral("Nobody")));
  EXPECT_FALSE(study().FetchAnnotationFile());
  EXPECT_EQ(s.Annotations.value(2), QStringLiteral("http://example.org/p2"));
}

TEST_F(StudyAidsTest, AWithdrawnAnnotationFileGoesAndOtherFailuresKeepIt) {
  LoopbackServer server;
  ASSERT_TRUE(server.IsListening());
  Settings& s = settings();
  s.BookTitle = QStringLiteral("Foundations");
  s.TrackingFilePath = dir.path() + QStringLiteral("/me.tk4");
  p().LastPage = 5;
  p().AmbrelDataFolder = server.Url(QStringLiteral("/data/"));
  struct Row {
    const char* id;
    std::function<void(const QString& path)> answer;
    bool kept;
  } rows[] = {
      {"T500", [&](const QString& path) { server.Serve(path, "error", 500); }, true},
      {"Tdrop", [&](const QString& path) { server.Drop(path); }, true},
      {"T404", [](const QString&) {}, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    const QString id = QString::fromLatin1(r.id);
    const QString local = platform::PreferencesFolder().Path() + QLatin1Char('/') + id + QStringLiteral(".ann");
    WriteFile(local, "BOOKTITLE=Foundations\nREF=2 http://example.org/p2\n");
    s.InstructorID = id;
    ASSERT_TRUE(tracking::WriteSavedInstructorID(id));
    s.Annotations = QStringList(6, QString());
    study().ReadAnnotationFile();
    ASSERT_EQ(s.Annotations.value(2), QStringLiteral("http://example.org/p2"));
    r.answer(QStringLiteral("/data/") + id + QStringLiteral(".ann"));
    EXPECT_FALSE(study().FetchAnnotationFile());
    EXPECT_EQ(QFile::exists(local), r.kept);
    EXPECT_EQ(s.Annotations.value(2), r.kept ? QStringLiteral("http://example.org/p2") : QString());
  }
}

TEST_F(StudyAidsTest, InstructorFilesAreAskedForByTheIdAsItStands) {
  LoopbackServer server;
  ASSERT_TRUE(server.IsListening());
  settings().TrackingFilePath = dir.path() + QStringLiteral("/me.tk4");
  p().AmbrelDataFolder = server.Url(QStringLiteral("/data/"));
  struct Row {
    const char* id;
    const char* path;  // as it goes on the wire, without the extension
  } rows[] = {
      {"prof@school.example", "/data/prof@school.example"},
      {"a#b@x.edu", "/data/a%23b@x.edu"},
      {"O'Brien 2", "/data/O'Brien%202"},
      {"50%?", "/data/50%25%3F"},
  };
  for (const Row& r : rows) {
    const QString id = QString::fromLatin1(r.id);
    settings().InstructorID = id;
    study().FetchAnnotationFile();
    EXPECT_EQ(server.Received().last().target, QByteArray(r.path) + ".ann") << r.id;
    EXPECT_EQ(study::InstructorFileAddress(p().AmbrelDataFolder, id, QStringLiteral(".sub")).toEncoded(),
              server.Url(QString()).toUtf8() + r.path + ".sub")
        << r.id;
  }
}

TEST_F(StudyAidsTest, TheSearchWindowsChoiceIsTheLastClickOrNone) {
  // Pages are counted by their markers: "rock" is on page 49 (front matter) and page 54.
  QStringList index{QStringLiteral("header")};
  for (int page = 1; page <= 54; ++page) {
    index << QStringLiteral("<[Page %1").arg(page);
    index << (page == 49 ? QStringLiteral("rock front") : page == 54 ? QStringLiteral("rock two") : QStringLiteral("sand"));
  }
  settings().SearchIndex = study::NormaliseSearchText(index.join(QLatin1Char('\n')));
  settings().VLFFileName = QStringLiteral("Book.vlf3");
  WritePages(60);
  p().FMPages = 52;
  struct Case {
    const char* name;
    std::function<void(::Search&)> step;
    int page;  // where the reader ends; 3 is where it was
  } cases[] = {
      // A front-matter row beyond the labels the page field reads cancels an earlier click.
      {"2, then FM 49, Continue",
       [](::Search& w) {
         ASSERT_EQ(w.RowCount(), 2);
         EXPECT_EQ(w.Cell(0, 0), QStringLiteral("FM 49"));
         w.lbPages_CellClick(1, 0);
         w.lbPages_CellClick(0, 0);
         w.pbContinue->click();
       },
       3},
      {"a click, then Cancel",
       [](::Search& w) {
         w.lbPages_CellClick(1, 0);
         w.pbCancel->click();
         EXPECT_EQ(settings().SearchPage, 0);
         EXPECT_TRUE(settings().SearchRomanPage.isEmpty());
       },
       3},
      {"a double click", [](::Search& w) { w.lbPages_DoubleClick(1); }, 54},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p().CurPage = 3;
    p().tfSearch->setText(QStringLiteral("rock"));
    WhenModal<::Search>(c.step);
    EXPECT_TRUE(study().tfSearch_KeyDown(QString(QChar(13))));
    EXPECT_EQ(p().CurPage, c.page);
  }
}

TEST_F(StudyAidsTest, AResultListOfManyHitsFillsAtOnce) {
  QStringList lines{QStringLiteral("header")};
  for (int page = 1; page <= 2000; ++page) {
    lines << QStringLiteral("<[Page %1").arg(page);
    for (int l = 0; l < 10; ++l) lines << QStringLiteral("Layers of rock %1 on page %2").arg(l).arg(page);
  }
  settings().SearchIndex = study::NormaliseSearchText(lines.join(QStringLiteral("\n")));
  settings().VLFFileName = QStringLiteral("Book.vlf3");
  p().FMPages = 4;
  p().tfSearch->setText(QStringLiteral("LAYERS"));
  QElapsedTimer clock;
  clock.start();
  std::unique_ptr<::Search> w(NewSearchWindow(p()));
  w->show();
  QCoreApplication::processEvents();
  // A hang, not a speed (about 25 ms on an idle machine; the speed is in bench/).
  EXPECT_LT(clock.elapsed(), 2000);
  EXPECT_EQ(w->RowCount(), 20000);
  EXPECT_EQ(w->Cell(0, 0), QStringLiteral("FM 1"));
  EXPECT_EQ(w->Cell(19999, 0), QStringLiteral("1996"));
  EXPECT_EQ(w->Cell(19999, 1), QStringLiteral("Layers of rock 9 on page 2000"));
}
