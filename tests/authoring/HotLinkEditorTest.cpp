// The full hot-link editor offscreen: which rows a book's switches offer and how they
// stack, returning to the kind chosen last, what each kind lists from the book folder or
// its media archive, confirming and cancelling with the close steps, browsing that keeps
// every file inside the book folder and checks that each copy arrived whole, the stamp
// picker, the field keys and context menus, and the video-site capture.

#include <QTest>

#include "AuthoringFixture.h"
#include "authoring/GetLinkVLF.h"
#include "authoring/HotLinkComposer.h"
#include "hotspots/HotspotLoader.h"
#include "platform/Volume.h"
#include "window/Controls.h"
#include "window/Timer.h"

namespace {

class HotLinkEditor : public AuthoringFixture {
 protected:
  void SetUp() override {
    AuthoringFixture::SetUp();
    host.host.messages.clear();
  }
  GetLinkVLF& Open() { return OpenEditor(); }
  static void AllOn() { AllLinkKindsOn(); }
  QList<int> Offered() const {
    QList<int> kinds;
    for (int k = 0; k < GetLinkVLF::kKinds; ++k)
      if (!editor->rbLinkType[k]->isHidden()) kinds << k;
    return kinds;
  }
};

TEST_F(HotLinkEditor, TheBooksSwitchesDecideTheRowsAndTheRowsStackWithoutGaps) {
  book.WriteBookFile(QStringLiteral("ch00terms.dat"), "x");
  const QList<int> every = {1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 16, 17, 20, 21, 23, 24, 25, 26, 27, 28, 29, 30, 31};
  struct Case {
    const char* name;
    std::function<void(Settings&)> set;
    QList<int> offered;
    int okTop, height;
  };
  const Case cases[] = {
      // Without a title the automatic page keeps its design place, out of sight.
      {"no title: no switch applies", [this](Settings& s) { AllOn(); s.conf_Title.clear(); }, {1, 32}, 40, 70},
      {"every row and the automatic page", [this](Settings& s) { AllOn(); s.ShowAutoTimer = true; s.KeyTermsLoadedFlag = true; },
       every + QList<int>{32}, 760, 790},
      {"every row", [this](Settings& s) { AllOn(); s.KeyTermsLoadedFlag = true; }, every, 730, 760},
      {"one row in lower case", [](Settings& s) { s.conf_Title = "T"; s.conf_VLRHOT_QCA = "on"; }, {1, 12, 15}, 100, 130},
      {"other words offer nothing", [](Settings& s) { s.conf_Title = "T"; s.conf_VLRHOT_Web = "yes"; s.conf_VLRHOT_Msg = "On"; },
       {1, 27}, 70, 100},
      {"no definitions read", [this](Settings& s) { AllOn(); s.KeyTermsLoadedFlag = false; },
       QList<int>(every).mid(0, 1) + QList<int>{3, 4, 5, 6, 7, 12, 13, 14, 15, 16, 17, 20, 21, 23, 24, 25, 26, 27, 28, 29, 30, 31},
       700, 730},
  };
  for (const Case& c : cases) {
    AppObject().settings = Settings();
    Settings& s = settings();
    s.ProgramFolder = book.folder();
    s.BookFileName = QStringLiteral("Book");
    c.set(s);
    Open();
    QList<int> offered = Offered();
    std::sort(offered.begin(), offered.end());
    QList<int> expected = c.offered;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(offered, expected) << c.name;
    EXPECT_EQ(WindowTop(editor->pbOK), c.okTop) << c.name;
    EXPECT_EQ(WindowTop(editor->pbCancel), c.okTop) << c.name;
    EXPECT_EQ(editor->height(), c.height) << c.name;
    EXPECT_EQ(WindowTop(editor->efLinkGotPage), 10) << c.name;
    EXPECT_EQ(WindowTop(editor->pbBrowserLocal), 40) << c.name;
  }
  // Every row shown keeps the design's places; the key-terms row follows the definitions.
  AllOn();
  settings().KeyTermsLoadedFlag = true;
  settings().ShowAutoTimer = true;
  Open();
  EXPECT_EQ(WindowTop(editor->cbxSelectWav), 190);
  EXPECT_EQ(WindowTop(editor->stKeyTerms), 700);
  EXPECT_EQ(WindowTop(editor->efAutoPage), 730);
  // The caption stands right above its field (its height holds its design size).
  EXPECT_EQ(WindowTop(editor->stPage) + editor->stPage->height(), 730);
  settings().KeyTermsLoadedFlag = false;
  Open();
  EXPECT_EQ(WindowTop(editor->stKeyTerms), 670);
  // A title set without the stamp switch hides the stamp picker; none set keeps it.
  AppObject().settings = Settings();
  settings().conf_Title = "T";
  Open();
  EXPECT_TRUE(editor->cbxStamp->isHidden());
  settings().conf_Title.clear();
  Open();
  EXPECT_FALSE(editor->cbxStamp->isHidden());
  EXPECT_EQ(editor->rbLinkType[3]->text(), "Web Link");
}

// The automatic page's captions keep their design size: the room down to their fields
// holds them.
TEST_F(HotLinkEditor, TheAutomaticPageCaptionsKeepTheirSizeAboveTheirFields) {
  AllOn();
  settings().ShowAutoTimer = true;
  GetLinkVLF& e = Open();
  for (QLabel* caption : {e.stPage, e.stPageTime}) {
    SCOPED_TRACE(caption->text().toStdString());
    EXPECT_EQ(caption->font().pixelSize(), 9);
    const QRect room = caption->contentsRect();
    EXPECT_TRUE(room.contains(caption->fontMetrics().boundingRect(room, int(caption->alignment()), caption->text())));
    EXPECT_LE(WindowTop(caption) + caption->height(), WindowTop(e.efAutoPage));
  }
}

TEST_F(HotLinkEditor, TheSecondaryPositionFollowsThePageAndTheLastKindComesBack) {
  const std::pair<const char*, int> positions[] = {{"RIGHT", 2}, {"left", 0}, {"", 1}, {"middle", 1}, {"CENTER", 1}};
  for (const auto& [word, button] : positions) {
    settings().PagePosition = word;
    Open();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(editor->rbSVLPPOS[i]->isChecked(), i == button) << word;
  }
  Settings& s = settings();
  s.conf_Title = "T";
  s.conf_VLRHOT_Web = "ON";
  s.conf_VLRHOT_Def = "ON";
  struct Case {
    int last, linkType;
    const char* tag;
  } cases[] = {{3, 3, ".web"}, {4, 0, ""}, {2, 2, ".def"}, {27, 0, ""}};
  for (const Case& c : cases) {
    s.HotLinkType = c.last;
    s.HotLinkTypeTag = "old";
    Open();
    EXPECT_EQ(editor->LinkType, c.linkType) << c.last;
    if (c.linkType) EXPECT_EQ(s.HotLinkTypeTag, c.tag) << c.last;
  }
}

TEST_F(HotLinkEditor, EachKindListsItsSourceAndTheArchiveTakesTheBookFoldersPlace) {
  for (const char* name : {"Theme.WAV", "song.mp3", "notes.txt", "p3.ipw", "clip.mp4", "map.png", "cover.png", "chap1.qiz"})
    book.WriteBookFile(QString::fromLatin1(name), "x");
  Settings& s = settings();
  GetLinkVLF& g = Open();
  auto rows = [](QComboBox* c) {
    QStringList r;
    for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
    return r;
  };
  g.cbxSelectWav->setEditText("typed");
  g.SelectKind(21);
  g.SelectKind(21);
  EXPECT_EQ(rows(g.cbxSelectWav), QStringList({"Theme.WAV", "song.mp3"}));
  EXPECT_EQ(g.cbxSelectWav->currentText(), "");
  EXPECT_EQ(s.HotLinkTypeTag, "WAV");
  EXPECT_EQ(s.HotLinkType, 21);

  // The archive beside the book file, in the folder named by the title.
  s.TitleID = "BIO101";
  s.MediaDatExists = true;
  QDir(book.path()).mkpath("BIO101");
  {
    platform::Volume v;
    ASSERT_TRUE(v.Open(book.path() + "/BIO101/Media.dat", true));
    ASSERT_TRUE(v.Write("voice.wav", "a"));
    ASSERT_TRUE(v.Write("sub/deep.wav", "b"));
  }
  g.SelectKind(21);
  EXPECT_EQ(rows(g.cbxSelectWav), QStringList({"voice.wav"}));
  g.SelectKind(5);
  EXPECT_EQ(rows(g.cbxSelectIPV), QStringList({"p3.ipw"}));
  g.SelectKind(31);
  EXPECT_EQ(rows(g.cbxSelectImage), QStringList({"map.png"}));

  // Definitions come from the reader's list; other kinds leave it without rows.
  p().lbDefs->AddRow({"basalt", "a rock"});
  g.SelectKind(2);
  g.SelectKind(2);
  EXPECT_EQ(rows(g.cbxSelect), QStringList({"basalt"}));
  g.SelectKind(1);
  EXPECT_EQ(g.cbxSelect->count(), 0);

  // The automatic page proposes the next page and the last seconds; entering its fields
  // while it is chosen keeps what was typed.
  s.PageLinkCount = 7;
  g.SelectKind(32);
  EXPECT_EQ(g.efAutoPage->text(), "8");
  EXPECT_EQ(g.efAutoTime->text(), "5");
  g.efAutoTime->setText("9");
  g.efAutoTime->events.MouseDown(1, 1);
  EXPECT_EQ(g.efAutoTime->text(), "9");
  EXPECT_EQ(s.HotLinkTypeTag, ".tmr");
}

TEST_F(HotLinkEditor, ConfirmingHandsBackTheComposedLinkAndClosingKeepsTheSeconds) {
  Settings& s = settings();
  s.TitleID = "EARTH";
  s.HotSpotCount = 3;
  p().CurPage = 37;
  p().LastPage = 320;
  struct Case {
    int kind;
    std::function<void(GetLinkVLF&)> fill;
    const char* link;
    const char* tag;
  };
  const Case cases[] = {
      {1, [](GetLinkVLF& g) { g.efLinkGotPage->setText("12"); }, "12", ".pag"},
      {3, [](GetLinkVLF& g) { g.efWebLink->setText("www.x.org"); }, "http://www.x.org", ".web"},
      {15, [](GetLinkVLF& g) { g.efQCTitle->setText(""); }, "EARTH DidorAridus page 37", "CHK"},
      {30, [](GetLinkVLF& g) { g.cbxSecondaryVLF->setEditText("Bio"); g.rbSVLPPOS[2]->setChecked(true); }, "Bio^RIGHT", ".vlp"},
      {21, [](GetLinkVLF& g) { g.cbxSelectWav->setEditText("theme.wav"); }, "theme.wav", "WAV"},
      {32, [](GetLinkVLF& g) { g.efAutoPage->setText(" 500"); g.efAutoTime->setText(" 12 "); }, "12-320", ".tmr"},
  };
  int count = 3;
  for (const Case& c : cases) {
    GetLinkVLF& g = Open();
    g.SelectKind(c.kind);
    c.fill(g);
    g.cbxStamp->setEditText("star.png");
    g.pbOK->click();
    EXPECT_EQ(g.result(), QDialog::Accepted);
    EXPECT_EQ(s.HotLinkText, c.link) << c.kind;
    EXPECT_EQ(s.HotLinkTypeTag, c.tag) << c.kind;
    EXPECT_EQ(s.HotSpotCount, ++count) << c.kind;
    EXPECT_EQ(p().CurStampFile, "star.png");
  }
  // Closing through either button keeps a positive number of seconds, and starts the
  // outline refresh once.
  EXPECT_EQ(s.AutoPageTime, 12);
  for (const auto& [typed, kept] : std::vector<std::pair<QString, int>>{{"", 12}, {"0", 12}, {"abc", 12}, {"7.9", 7}}) {
    GetLinkVLF& g = Open();
    g.efAutoTime->setText(typed);
    p().tmrRefreshPages->SetMode(0);
    g.pbCancel->click();
    EXPECT_EQ(s.AutoPageTime, kept) << typed.toStdString();
    EXPECT_EQ(p().tmrRefreshPages->Mode(), 1);
    EXPECT_TRUE(s.HotLinkText.isEmpty());
  }
  EXPECT_EQ(s.HotSpotCount, count);
  // No kind chosen: no link, and no hotspot counted. Escape closes nothing.
  GetLinkVLF& g = Open();
  QTest::keyClick(&g, Qt::Key_Escape);
  EXPECT_EQ(g.result(), 0);
  g.pbOK->click();
  EXPECT_TRUE(s.HotLinkText.isEmpty());
  EXPECT_EQ(s.HotSpotCount, count);
  // A full answer set gives no link.
  GetLinkVLF& full = Open();
  p().txtAnswer[19]->setVisible(true);
  full.SelectKind(12);
  full.efQCAAnswer->setText("basalt");
  full.pbOK->click();
  EXPECT_TRUE(s.HotLinkText.isEmpty());
  EXPECT_TRUE(full.efQCAAnswer->text().isEmpty());
  // What the hotspot record cannot hold keeps the form open.
  GetLinkVLF& bar = Open();
  bar.SelectKind(26);
  bar.efWRF_Term->setText("a|b");
  bar.pbOK->click();
  EXPECT_EQ(bar.result(), 0);
  EXPECT_EQ(Texts().last(), "A HotLink cannot hold \"|\" or a line break.");
}

TEST_F(HotLinkEditor, BrowsingBringsEveryFileIntoTheBookFolder) {
  Settings& s = settings();
  QTemporaryDir outside;
  auto make = [](const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
  };
  make(outside.path() + "/map.png", "picture");
  GetLinkVLF& g = Open();
  host.host.openFileAnswers = {outside.path() + "/map.png"};
  g.pbBrowse_Action(10);
  EXPECT_EQ(g.cbxSelectImage->currentText(), "map.png");
  EXPECT_EQ(ReadBookFile("map.png"), "picture");
  EXPECT_EQ(g.LinkType, 31);
  EXPECT_EQ(s.LastMediaFolder, outside.path());

  // The stamp's button keeps the kind; a different file of the same name asks first.
  make(outside.path() + "/map2/map.png", "other");
  host.host.openFileAnswers = {outside.path() + "/map2/map.png"};
  host.host.askAnswers = {1};  // keep the one in the book folder
  g.pbBrowse_Action(11);
  EXPECT_EQ(g.LinkType, 31);
  EXPECT_EQ(g.cbxStamp->currentText(), "map.png");
  EXPECT_EQ(ReadBookFile("map.png"), "picture");
  ASSERT_EQ(host.host.questions.size(), 1);
  host.host.openFileAnswers = {outside.path() + "/map2/map.png"};
  host.host.askAnswers = {0};
  g.pbBrowse_Action(11);
  EXPECT_EQ(ReadBookFile("map.png"), "other");

  // A name no link can hold is refused; a cancel stores nothing.
  make(outside.path() + "/a|b.wav", "x");
  host.host.openFileAnswers = {outside.path() + "/a|b.wav"};
  g.pbBrowse_Action(0);
  EXPECT_TRUE(g.cbxSelectWav->currentText().isEmpty());
  EXPECT_FALSE(QFile::exists(BookPath("a|b.wav")));
  g.efCopyFile->setText("kept.txt");
  g.pbBrowse_Action(9);
  EXPECT_EQ(g.efCopyFile->text(), "kept.txt");
  EXPECT_EQ(s.HotLinkTypeTag, ".cpy");
  EXPECT_EQ(g.LinkType, 28);

  // A chosen mp3 is marked for the media kind.
  make(outside.path() + "/Talk.MP3", "s");
  host.host.openFileAnswers = {outside.path() + "/Talk.MP3"};
  g.pbBrowse_Action(1);
  EXPECT_EQ(g.cbxSelectVideo->currentText(), "Talk.MP3a");

  // A local page below the book folder is linked where it lies; one elsewhere is copied.
  make(BookPath("extras/intro.htm"), "<p>");
  host.host.messages.clear();
  host.host.openFileAnswers = {BookPath("extras/intro.htm")};
  g.pbBrowserLocal_Action();
  EXPECT_EQ(g.efWebLink->text(), "extras\\intro.htm");
  EXPECT_EQ(g.LinkType, 3);
  EXPECT_TRUE(Texts().last().startsWith("The file extras\\intro.htm is being referenced from: extras\\intro.htm"));
  make(outside.path() + "/page.html", "<p>");
  host.host.openFileAnswers = {outside.path() + "/page.html"};
  g.pbBrowseLocalIPW_Action();
  EXPECT_EQ(g.efIPW->text(), "page.html");
  EXPECT_EQ(g.efWebLink->text(), "extras\\intro.htm");
  EXPECT_EQ(ReadBookFile("page.html"), "<p>");
  EXPECT_TRUE(Texts().last().startsWith("The file page.html has been copied to the project folder.\n"));

  // The Web button opens only web addresses.
  host.host.openedUrls.clear();
  for (const char* typed : {"", "foo", "x.com", "javascript:alert(1.5)"}) {
    g.efWebLink->setText(typed);
    g.pbBrowser_Action();
  }
  ASSERT_EQ(host.host.openedUrls.size(), 4);
  EXPECT_EQ(host.host.openedUrls[0], QUrl(s.WebSearchSite));
  EXPECT_EQ(host.host.openedUrls[1], QUrl(s.WebSearchSite));
  EXPECT_EQ(host.host.openedUrls[2].host(), "x.com");
  EXPECT_EQ(host.host.openedUrls[3], QUrl(s.WebSearchSite));
}

TEST_F(HotLinkEditor, ChosenFilesArriveWholeWhereTheLinkLeadsOrTheAuthorHears) {
  Settings& s = settings();
  QTemporaryDir outside;
  auto make = [](const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  auto at = [&](const QString& rel) {
    return rel.startsWith("Book/") ? BookPath(rel.mid(5)) : outside.path() + "/" + rel.mid(8);
  };
  for (const char* f : {"Book/index.htm", "Book/a/index.htm", "Book/a/b/index.htm", "Book/a/b/c/index.htm",
                        "outside/Clip.mov", "outside/page.shtml", "outside/pic.png", "Book/top.mp4"})
    make(at(f), QByteArray("content of ") + f);
  GetLinkVLF& g = Open();
  using Browse = QString (GetLinkVLF::*)(const QString&, const QString&);
  const Browse media = &GetLinkVLF::BrowseMedia, html = &GetLinkVLF::BrowseMediaLocalHTML,
               ipw = &GetLinkVLF::BrowseLocalIPW;
  const struct {
    const char* chosen;
    Browse browse;
    int kind;
    const char* link;
    bool copied;
    bool asked;  // a different file of that name lies in the book folder (replaced)
  } cases[] = {
      {"Book/index.htm", html, 3, "index.htm", false, false},
      {"Book/a/index.htm", html, 3, "a\\index.htm", false, false},
      {"Book/a/b/index.htm", ipw, 7, "a\\b\\index.htm", false, false},
      {"Book/a/b/c/index.htm", html, 3, "index.htm", true, true},
      {"outside/page.shtml", html, 3, "page.shtml", true, false},
      {"outside/Clip.mov", html, 3, "Clip.mov", false, false},
      {"outside/Clip.mov", media, 4, "Clip.mov", true, false},
      {"outside/pic.png", media, 3, "pic.png", true, false},
      {"Book/a/index.htm", ipw, 3, "index.htm", false, false},  // not its own kind
      {"Book/top.mp4", media, 23, "top.mp4", false, false},     // already there
  };
  for (const auto& c : cases) {
    host.host.questions.clear();
    host.host.askAnswers = {0};
    host.host.openFileAnswers = {at(c.chosen)};
    g.LinkType = c.kind;
    EXPECT_EQ((g.*c.browse)(QString(), QString()), QString::fromLatin1(c.link)) << c.chosen;
    EXPECT_EQ(host.host.questions.size(), c.asked ? 1 : 0) << c.chosen;
    if (c.copied) EXPECT_EQ(ReadBookFile(QString::fromLatin1(c.link)), QByteArray("content of ") + c.chosen);
  }
  // The file chosen from the book folder itself is left whole; pages linked in place stay.
  EXPECT_EQ(ReadBookFile("top.mp4"), "content of Book/top.mp4");
  EXPECT_EQ(ReadBookFile("a/index.htm"), "content of Book/a/index.htm");

  // With the archive, media go into it under every chooser and not into the book folder.
  QFile::remove(BookPath("Clip.mov"));
  s.TitleID = "BIO101";
  s.MediaDatExists = true;
  QDir(book.path()).mkpath("BIO101");
  {
    platform::Volume v;
    ASSERT_TRUE(v.Open(book.path() + "/BIO101/Media.dat", true));
  }
  for (Browse browse : {media, html}) {
    host.host.openFileAnswers = {at("outside/Clip.mov")};
    g.LinkType = 3;
    EXPECT_EQ((g.*browse)(QString(), QString()), "Clip.mov");
    EXPECT_FALSE(QFile::exists(BookPath("Clip.mov")));
  }
  {
    platform::Volume v;
    ASSERT_TRUE(v.Open(book.path() + "/BIO101/Media.dat"));
    EXPECT_EQ(v.Read("Clip.mov").value_or("-"), QByteArray("content of outside/Clip.mov"));
  }
  // An archive that cannot take the file is reported, not called done.
  s.TitleID = "BAD";
  make(book.path() + "/BAD/Media.dat", "plain text");
  host.host.messages.clear();
  host.host.openFileAnswers = {at("outside/Clip.mov")};
  g.LinkType = 4;
  EXPECT_TRUE(g.BrowseMedia(QString(), QString()).isEmpty());
  ASSERT_EQ(Texts().size(), 1);
  EXPECT_TRUE(Texts().first().startsWith("Cannot write ")) << Texts().first().toStdString();
}

TEST_F(HotLinkEditor, TheStampPickerOffersTheBooksOwnPicturesOnly) {
  for (const char* name : {"logo.PNG", "photo.jpeg", "photo2.jpg", "anim.gif", "notes.txt", "._logo.png", "cover.png",
                           "BtnNext.png", "btnnext2.png"})
    book.WriteBookFile(QString::fromLatin1(name), "x");
  QDir(BookPath("")).mkpath("sub");
  book.WriteBookFile("sub/inner.png", "x");
  GetLinkVLF& g = Open();
  for (int press = 0; press < 2; ++press) {
    g.cbxStamp->setEditText("typed.png");
    QTest::mouseClick(g.cbxStamp->lineEdit(), Qt::LeftButton);
    QStringList rows;
    for (int i = 0; i < g.cbxStamp->count(); ++i) rows << g.cbxStamp->itemText(i);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, QStringList({"anim.gif", "btnnext2.png", "logo.PNG", "photo.jpeg", "photo2.jpg"}));
    EXPECT_TRUE(g.cbxStamp->currentText().isEmpty());
  }
}

TEST_F(HotLinkEditor, FieldKeysAreFilteredByFieldAndReturnConfirms) {
  struct Case {
    const char* field;
    char key;
    bool taken;
  } cases[] = {{"efLinkGotPage", '5', true},  {"efLinkGotPage", 'O', false}, {"efLinkGotPage", 'o', false},
               {"efLinkGotPage", '.', false}, {"efLinkGotPage", ';', false}, {"efAutoTime", '|', false},
               {"efQCAAnswer", '|', false},   {"efQCAAnswer", '"', true},    {"efQCMessage", '"', false},
               {"efQCMessage", '|', false},   {"efQCMessage", 'a', true},    {"efWebLink", '|', true},
               {"efWRF_Term", '|', true}};
  for (const Case& c : cases) {
    GetLinkVLF& g = Open();
    settings().FocusedFieldCode = 0;
    auto* f = g.findChild<EditFieldTag*>(c.field);
    ASSERT_TRUE(f) << c.field;
    f->setText("ab");
    f->setCursorPosition(1);
    QTest::keyClick(f, c.key);
    EXPECT_EQ(f->text().size() == 3, c.taken) << c.field << " " << c.key;
    const bool filtered = QString(c.field) != "efWebLink" && QString(c.field) != "efWRF_Term";
    EXPECT_EQ(settings().FocusedFieldCode, filtered ? 99 : 0) << c.field;
    // Editing keys still work in the filtered fields.
    QTest::keyClick(f, Qt::Key_Home);
    QTest::keyClick(f, Qt::Key_Delete);
    EXPECT_EQ(f->cursorPosition(), 0) << c.field;
  }
  // Return in the page field of the automatic page moves on; in its seconds it confirms.
  p().LastPage = 20;
  GetLinkVLF& g = Open();
  g.SelectKind(32);
  QTest::keyClick(g.efAutoPage, Qt::Key_Return);
  EXPECT_EQ(g.result(), 0);
  QTest::keyClick(g.efAutoTime, Qt::Key_Enter);
  EXPECT_EQ(g.result(), QDialog::Accepted);
  EXPECT_EQ(settings().HotLinkText, "5-1");
  // Enter is an ordinary key in a plain field; Return confirms there.
  GetLinkVLF& w = Open();
  w.SelectKind(3);
  w.efWebLink->setText("x.org");
  QTest::keyClick(w.efWebLink, Qt::Key_Enter);
  EXPECT_EQ(w.result(), 0);
  QTest::keyClick(w.cbxSelectWav->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(HotLinkEditor, ContextMenusCutCopyAndPasteAtTheEnd) {
  GetLinkVLF& g = Open();
  g.efMsg->setText("hello world");
  g.efMsg->setSelection(0, 5);
  g.ContextualMenuAction(g.efMsg, "Copy");
  EXPECT_EQ(host.host.clipboard, "hello");
  host.host.clipboard = "!|\n";
  g.ContextualMenuAction(g.efMsg, "paste");
  g.ContextualMenuAction(g.efMsg, "Paste");
  EXPECT_EQ(g.efMsg->text(), "hello world!!");
  g.efMsg->setSelection(0, 6);
  g.ContextualMenuAction(g.efMsg, "Cut");
  EXPECT_EQ(g.efMsg->text(), "world!!");
  EXPECT_EQ(host.host.clipboard, "hello ");
  g.efWebLink->setText("x.org/a");
  g.efWebLink->setSelection(0, 5);
  g.ContextualMenuAction(g.efWebLink, "Cut");
  EXPECT_EQ(g.efWebLink->text(), "x.org/a");
  EXPECT_EQ(host.host.clipboard, "x.org");
  g.cbxSelectIIPVBox->setEditText("clip.mp4");
  g.ContextualMenuAction(g.cbxSelectIIPVBox, "Cut");
  EXPECT_EQ(host.host.clipboard, "clip.mp4");
  EXPECT_TRUE(g.cbxSelectIIPVBox->currentText().isEmpty());
  host.host.clipboard.clear();  // only a picture
  g.ContextualMenuAction(g.efMsg, "Paste");
  g.ContextualMenuAction(g.efMsg, "Other");
  EXPECT_EQ(g.efMsg->text(), "world!!");
}

TEST_F(HotLinkEditor, TheVideoCaptureWritesAWrapperPageOnlyForAPlayerOfTheSite) {
  Settings& s = settings();
  const QString embed = R"~(<iframe width="560" height="315" src="//www.youtube.com/embed/abc" allowfullscreen></iframe>)~";
  GetLinkVLF& g = Open();
  host.host.clipboard = "old";
  QTimer::singleShot(0, &g, [&] {
    EXPECT_TRUE(host.host.clipboard.isEmpty());
    EXPECT_FALSE(g.pbBrowse[7]->isEnabled());
    host.host.clipboard = "https://www.youtube.com/watch?v=abc";
    g.ClipTimer_Action();
    QTimer::singleShot(0, &g, [&] {
      host.host.clipboard = embed;
      g.ClipTimer_Action();
    });
  });
  g.pbBrowse_Action(7);
  EXPECT_EQ(g.cbxYouTube->currentText(), "yt1.htm");
  const QByteArray page = ReadBookFile("yt1.htm");
  EXPECT_TRUE(page.contains("window.resizeTo(580, 535);"));
  EXPECT_TRUE(page.contains("src=\"http://www.youtube.com/embed/abc\""));
  EXPECT_FALSE(page.endsWith('\n'));
  EXPECT_EQ(host.host.openedUrls.last(), QUrl("http://" + s.VideoSiteHost));
  EXPECT_EQ(Texts().last(), "YouTube video successfully selected!\n\nYou may now close the browser window.");

  // A player of another site writes nothing.
  QTimer::singleShot(0, &g, [&] {
    host.host.clipboard = R"~(<iframe src="https://evil.example/?youtube.com/embed/x"></iframe><script>x</script>)~";
    g.ClipTimer_Action();
  });
  g.pbBrowse_Action(7);
  EXPECT_FALSE(QFile::exists(BookPath("yt2.htm")));
  // Another kind ends the wait: nothing written, the button usable again, the timer off.
  QTimer::singleShot(0, &g, [&] { g.SelectKind(26); });
  g.pbBrowse_Action(7);
  EXPECT_FALSE(QFile::exists(BookPath("yt2.htm")));
  EXPECT_TRUE(g.pbBrowse[7]->isEnabled());
  EXPECT_EQ(g.ClipTimer->Mode(), 0);
  EXPECT_TRUE(g.cbxYouTube->currentText().isEmpty());
  // Cancel during the wait closes the form without a page.
  QTimer::singleShot(0, &g, [&] { g.pbCancel->click(); });
  g.pbBrowse_Action(7);
  EXPECT_EQ(g.result(), QDialog::Rejected);
  EXPECT_FALSE(QFile::exists(BookPath("yt2.htm")));
}


// Each kind as the window itself sets it: the type tag, the extension and the kind, and
// the composer's copy of the tags agrees with the window.
TEST_F(HotLinkEditor, EveryKindSetsTheTagAndExtensionOfItsTable) {
  AllOn();
  Settings& s = settings();
  const struct {
    const char* tag;
    const char* extension;
  } kinds[GetLinkVLF::kKinds] = {
      {"", ""},           {".pag", ".pag"}, {".def", ".def"}, {".web", ".web"}, {"VID", ".avi"},
      {"IPV", ".ipv"},    {"SWF", ".swf"},  {"IPW", ".ipw"},  {"KTS", ".kts"},  {"IPS", ".ips"},
      {"LAB", ".lab"},    {"QIZ", ".qiz"},  {"TXT", "TXT"},   {"TXTB", "TXTB"}, {"TXTC", "TXTC"},
      {"CHK", "CHK"},     {"CHKB", "CHKB"}, {"CHKC", "CHKC"}, {"ISU", "ISU"},   {"SAV", "SAV"},
      {"KEY", "KEY"},     {"WAV", ".wav"},
      {"", ".wav"},  // the MIDI kind keeps the extension of the pick before it (21 here)
      {"IPVB", ".avi"},   {"HTM", ".htm"},  {"QIZ", ".qiz"},  {".wrf", ".wrf"}, {".msg", ".msg"},
      {".cpy", ".cpy"},   {"QCM", "QCM"},   {".vlp", ".vlp"}, {".img", ".img"}, {".tmr", ".tmr"},
  };
  GetLinkVLF& g = Open();
  for (int k = 0; k < GetLinkVLF::kKinds; ++k) {
    SCOPED_TRACE(k);
    s.HotLinkTypeTag = QStringLiteral("old");
    g.SelectKind(k);
    EXPECT_EQ(s.HotLinkTypeTag, QLatin1String(kinds[k].tag));
    EXPECT_EQ(g.LinkExtension, QLatin1String(kinds[k].extension));
    EXPECT_EQ(s.HotLinkType, k);
    EXPECT_EQ(g.LinkType, k);
    EXPECT_EQ(authoring::HotLinkKindTag(k), s.HotLinkTypeTag);
  }
  g.StopClipWatching();
}

}  // namespace
