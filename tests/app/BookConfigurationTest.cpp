// The book configuration's rows, value rules and key table, applied to a Settings and to
// stand-ins for the reader window's properties and menu bar.

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "BookFixture.h"
#include "app/BookConfiguration.h"
#include "app/BuiltInKeys.h"
#include "app/Settings.h"
#include "menus/MyMenuBar.h"

namespace {

// The reader window's properties that the key table writes, with their window defaults.
struct WindowProps {
  int FMPages = 0, LastPage = 0, LastContentPage = 0, DeductCoverFromLastPage = 0, OrientationPageStart = 0;
  // Starts at 1, so the 3 expected in the chapter test can only have been written by the CHAP1
  // row.
  int Chap1_Offset = 1;
  bool ShowTestButton = false, AutoLoadIPV = false, AutoLoadIPW = false;
  QString AmbrelSubmitFolder, AmbrelDataFolder;
};

// Owns everything one configuration run writes to. The target binds to these members, which is why
// values read from s and w after apply are the applied ones, and why a target must not outlive its
// Book. Settings stay between two apply calls on the same Book, so a second call shows what a
// reread resets.
struct Book {
  Settings s;
  WindowProps w;
  MyMenuBar menu;
  ConfigApplyResult result;

  // With withMenu false the menu pointer is null. Rows are still recognised and chapters still
  // counted then, but there are no menu items to fill.
  ConfigTarget target(bool withMenu = true) {
    return ConfigTarget{s,
                        w.FMPages,
                        w.LastPage,
                        w.LastContentPage,
                        w.DeductCoverFromLastPage,
                        w.OrientationPageStart,
                        w.Chap1_Offset,
                        w.ShowTestButton,
                        w.AutoLoadIPV,
                        w.AutoLoadIPW,
                        w.AmbrelSubmitFolder,
                        w.AmbrelDataFolder,
                        withMenu ? &menu : nullptr};
  }
  // Applies the text as LoadDAT does around the options file: keys, after-key rules, final rules.
  Book& apply(const QString& text) {
    // One target serves both row steps, and the result is kept because the later rules need to
    // know what the rows gave, such as the book's own submission address.
    ConfigTarget t = target();
    result = ApplyConfigRows(ParseConfigText(text), t);
    ApplyAfterKeys(result, t);
    ApplyFinalConfigRules(result, s);
    return *this;
  }
};

TEST(ConfigText, RowsSplitAtEveryLineEndAndLoseLeadingControlCharacters) {
  // Each %1 becomes the line end under test. The doubled one makes an empty line, which must give
  // no row, so three rows remain. The literal is split after \x01 because the B of BIO1 is a hex
  // digit and would otherwise be read as part of the escape.
  const QString body = QStringLiteral("TITLE|Biology%1\tTITLEID|\x01" "BIO1|x%1%1FMPAGES|4");
  const QVector<ConfigRow> crlf = ParseConfigText(body.arg(QStringLiteral("\r\n")));
  for (const QString& eol : {QStringLiteral("\n"), QStringLiteral("\r")}) {
    const QVector<ConfigRow> other = ParseConfigText(body.arg(eol));
    ASSERT_EQ(other.size(), crlf.size());
    for (int i = 0; i < crlf.size(); ++i) {
      EXPECT_EQ(other[i].key, crlf[i].key);
      EXPECT_EQ(other[i].values, crlf[i].values);
    }
  }
  ASSERT_EQ(crlf.size(), 3);
  EXPECT_EQ(crlf[1].key, QStringLiteral("TITLEID"));  // the tab went
  EXPECT_EQ(crlf[1].values, (QStringList{QStringLiteral("BIO1"), QStringLiteral("x")}));  // so did \x01
  EXPECT_EQ(crlf[2].value(), QStringLiteral("4"));

  // And the settings they give are the same.
  Book a, b, c;
  // The lower-case keys must be found like upper-case ones. CHAP2 alone makes the chapter count 2,
  // because the count is the highest chapter number and not the number of chapter rows.
  const QString config = QStringLiteral("title|T%1tracking|TRUE%1CHAP2|Two|7%1LASTPAGE|30");
  a.apply(config.arg(QStringLiteral("\r\n")));
  b.apply(config.arg(QStringLiteral("\n")));
  c.apply(config.arg(QStringLiteral("\r")));
  for (Book* x : {&b, &c}) {
    EXPECT_EQ(x->s.BookTitle, a.s.BookTitle);
    EXPECT_EQ(x->s.TrackingEnabled, a.s.TrackingEnabled);
    EXPECT_EQ(x->s.ChapterCount, a.s.ChapterCount);
    EXPECT_EQ(x->w.LastContentPage, a.w.LastContentPage);
  }
  EXPECT_EQ(a.s.BookTitle, QStringLiteral("T"));
  EXPECT_TRUE(a.s.TrackingEnabled);
  EXPECT_EQ(a.s.ChapterCount, 2);
}

// W, W+ and F4 through a key of each, and keys whose default is true.
TEST(ConfigKeys, BooleanRulesTable) {
  // The column w is the outcome for keys that accept only TRUE, in any letter case. The column f4
  // is the outcome for keys that also accept something after it: "TRUE " with a trailing space
  // gives false for w and true for f4.
  struct Case {
    std::optional<QString> value;  // nullopt: the key is absent
    bool w, f4;
  };
  const Case cases[] = {
      {QStringLiteral("TRUE"), true, true},   {QStringLiteral("true"), true, true},
      {QStringLiteral("TRUE "), false, true}, {QStringLiteral("TRUEX"), false, true},
      {QStringLiteral(""), false, false},     {std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? ("value \"" + c.value->toStdString() + "\"") : std::string("absent"));
    // Both starting states are needed for W+: beginning with true and giving an empty or wrong
    // value shows that the key can switch the setting on but leaves it on otherwise.
    for (bool startOn : {false, true}) {
      Book b;
      b.s.ShowPageRefs = startOn;
      // This unknown row keeps the configuration from being empty in the case where the tested
      // keys are absent.
      QString text = QStringLiteral("OTHER|x\n");
      if (c.value)
        for (const char* key : {"ALLOWBOOKMARKS", "SHOWPAGEREFS", "CONF_VLR_CLEARQCONEXIT", "TEXTSEARCH",
                                "CONF_VLR_CHECKQCONCE", "CONF_VLR_AUTOLOADIPV"})
          text += QLatin1String(key) + QLatin1Char('|') + *c.value + QLatin1Char('\n');
      b.apply(text);
      EXPECT_EQ(b.s.AllowBookmarks, c.w);
      EXPECT_EQ(b.s.ShowPageRefs, startOn || c.w);  // W+ never switches off
      EXPECT_EQ(b.s.conf_VLR_ClearQCOnExit, c.f4);
      EXPECT_EQ(b.w.AutoLoadIPV, c.f4);
      // For a key whose default is true, absent and empty differ: no row keeps true, while a row
      // with an empty value switches the setting off.
      EXPECT_EQ(b.s.TextSearch, c.value ? c.w : true);
      EXPECT_EQ(b.s.conf_VLR_CheckQCOnce, c.value ? c.f4 : true);
    }
  }
}

TEST(ConfigKeys, DefaultsBeforeAnyKey) {
  Book b;
  b.apply(QStringLiteral("TITLE|Only a title"));
  EXPECT_TRUE(b.s.TextSearch);
  EXPECT_TRUE(b.s.conf_VLR_CheckQCOnce);
  EXPECT_EQ(b.s.MinScreenWidth, 800);
  EXPECT_EQ(b.s.conf_VLRHOT_Stamps, QStringLiteral("Off"));
  EXPECT_EQ(b.s.conf_VLRHOT_CustomPlayer, QString());
  EXPECT_EQ(b.s.conf_VLRHOT_CustomPlayerPath, QStringLiteral("XRolvy.exe"));
  EXPECT_EQ(b.s.conf_VLR_FloatVideoSize, QStringLiteral("768x494"));
  EXPECT_EQ(b.s.conf_DefaultTrackingSystem, QStringLiteral("Ambrel"));
  EXPECT_EQ(b.s.PageFileExtension, QStringLiteral("pag"));
  // The default address is put together from another setting, so it is compared with that setting
  // and not with a fixed text.
  EXPECT_EQ(b.s.ActivityEmail, QStringLiteral("Unknown@") + b.s.DefaultStudentDomain);

  Book given;
  // The mixed-case keys must be found too. PAGEPOSITION stores its value in upper case, so left
  // becomes LEFT, while the YouTube value keeps its letters as given.
  given.apply(QStringLiteral("MINSCREENWIDTH|1024\nCONF_VLRHOT_STAMPS|On\nCONF_VLRHOT_CUSTOMPLAYERPATH|p.exe\n"
                             "PAGEFILEEXTENSION|\npagePosition|left\nconf_vlrhot_youtube|Yes"));
  EXPECT_EQ(given.s.MinScreenWidth, 1024);
  EXPECT_EQ(given.s.conf_VLRHOT_Stamps, QStringLiteral("On"));
  EXPECT_EQ(given.s.conf_VLRHOT_CustomPlayerPath, QStringLiteral("p.exe"));
  EXPECT_EQ(given.s.PageFileExtension, QStringLiteral("pag"));  // empty counts as missing
  EXPECT_EQ(given.s.PagePosition, QStringLiteral("LEFT"));
  EXPECT_EQ(given.s.conf_VLRHOT_YouTube, QStringLiteral("Yes"));
}

// A number is read from the front of the text: leading spaces are skipped and reading stops at the
// first character that does not fit, so "7 pages" gives 7. Fractions are cut towards zero, which
// makes -3.7 into -3 and not -4. Text without a leading number gives 0, and a number too large for
// an int is held at INT_MAX.
TEST(ConfigKeys, NumberRule) {
  const struct {
    const char* text;
    int n;
  } cases[] = {{"12", 12},  {"  12.9", 12}, {"-3.7", -3}, {"7 pages", 7}, {"abc", 0},
               {"", 0},     {".5", 0},      {"99999999999", INT_MAX}};
  for (const auto& c : cases) EXPECT_EQ(RuleN(QString::fromLatin1(c.text)), c.n) << c.text;
}

// A plain number such as 5 is taken as the page and leaves OpenToPageSet false. Other values are
// tried as Roman numerals in either letter case, up to xx for page 20, and set the flag. What fits
// neither way, such as xxi, abc or 0, falls back to page 1 with the flag set.
TEST(ConfigKeys, OpenToPageTable) {
  const struct {
    const char* value;
    int page;
    bool set;
  } cases[] = {{"5", 5, false},   {"0", 1, true},   {"iv", 4, true}, {"IV", 4, true},
               {"xx", 20, true},  {"xxi", 1, true}, {"abc", 1, true}};
  for (const auto& c : cases) {
    Book b;
    b.apply(QStringLiteral("OPENTOPAGE|") + QLatin1String(c.value));
    EXPECT_EQ(b.s.OpenToPage, c.page) << c.value;
    EXPECT_EQ(b.s.OpenToPageSet, c.set) << c.value;
  }
}

TEST(ConfigKeys, PageNumbering) {
  Book none;
  // A start of 0 stays 0, whereas the 4 given further down becomes 5, so one is added only to a
  // start that is not zero. The value yes does not count as TRUE, so no cover is deducted.
  none.apply(QStringLiteral("ORIENTATIONPAGESTART|0\nLASTPAGE|40\nFMPAGES|6\nFIRSTPAGEISCOVER|yes"));
  EXPECT_EQ(none.w.OrientationPageStart, 0);
  EXPECT_EQ(none.w.LastContentPage, 40);  // absent: the last page
  EXPECT_EQ(none.w.FMPages, 6);
  EXPECT_EQ(none.w.DeductCoverFromLastPage, 0);
  // One entry for each page number from 0 to 40, so that a page number can serve as the index.
  EXPECT_EQ(none.s.Annotations.size(), 41);

  Book given;
  given.apply(QStringLiteral("ORIENTATIONPAGESTART|4\nLASTPAGE|40\nLASTCONTENTPAGE|35\nFIRSTPAGEISCOVER|true"));
  EXPECT_EQ(given.w.OrientationPageStart, 5);
  EXPECT_EQ(given.w.LastContentPage, 35);
  // The deduction is stored as -1, ready to be added to a page count, and not as 1.
  EXPECT_EQ(given.w.DeductCoverFromLastPage, -1);

  Book zero;
  // A last content page of 0 counts as missing, so the last page, 12, takes its place.
  zero.apply(QStringLiteral("LASTPAGE|12\nLASTCONTENTPAGE|0"));
  EXPECT_EQ(zero.w.LastContentPage, 12);
}

// Each kept field ends with its own line feed, so A||B becomes two lines without a blank one
// between them. Fields 8 and 9 of the long row are dropped. A repeated key adds to the text
// already there, as the two CREDITS rows show.
TEST(ConfigKeys, TextBlocksAppendNonEmptyFieldsUpToSeven) {
  Book b;
  b.apply(QStringLiteral("TITLEINFO|A||B\nCOPYRIGHTS|1|2|3|4|5|6|7|8|9\nCREDITS|x\nCREDITS|y"));
  EXPECT_EQ(b.s.TitleInfo, QStringLiteral("A\nB\n"));
  EXPECT_EQ(b.s.Copyrights, QStringLiteral("1\n2\n3\n4\n5\n6\n7\n"));
  EXPECT_EQ(b.s.Credits, QStringLiteral("x\ny\n"));
}

TEST(ConfigMenus, ChaptersWithSectionsAndTheMacBranch) {
  Book b;
  // The platform has to be set before apply, since the removal of unused chapter items and the
  // hiding of the File menu are decided there.
  b.s.PlatformName = QStringLiteral("Mac");
  // Hidden beforehand, so that finding it visible afterwards proves that the configuration showed
  // it.
  b.menu.mnuContentsMenu.SetVisible(false);
  // In the CHAP1 row the text before the caret in 3^a is the page, 3. Each later field is a
  // section name and its page, as in Membranes^5, and the empty field between the two sections is
  // passed over.
  b.apply(QStringLiteral("CHAP0|Preface|0^x|Ignored^9\n"
                         "CHAP1|Cells|3^a|Membranes^5||Organelles^9\n"
                         "CHAP3|Genes|40\n"
                         "CHAPFM|Front Matter|1\n"
                         "FILEMENU2|Submit\nWEBMENU1|Syllabus|http://a\nWEBMENU2|Site|http://b\nHELPMENU6|About|about"));
  MyMenuBar& m = b.menu;
  // CHAP2 is missing, yet the count is 3, since the highest number decides.
  EXPECT_EQ(b.s.ChapterCount, 3);
  // The offset is the page on which chapter 1 starts, taken from the CHAP1 row.
  EXPECT_EQ(b.w.Chap1_Offset, 3);
  EXPECT_TRUE(m.mnuContentsMenu.Visible());
  EXPECT_EQ(m.mnuChap[1].Text(), QStringLiteral("Cells"));
  EXPECT_EQ(m.mnuChap[1].Tag, QStringLiteral("3"));
  ASSERT_EQ(m.ChapterSections(1).size(), 2u);
  EXPECT_EQ(m.ChapterSections(1)[0]->Text(), QStringLiteral("Membranes"));
  EXPECT_EQ(m.ChapterSections(1)[0]->Tag, QStringLiteral("5"));
  EXPECT_EQ(m.ChapterSections(1)[1]->Tag, QStringLiteral("9"));
  EXPECT_TRUE(m.ChapterSections(0).empty());  // chapter 0 takes no sections
  EXPECT_EQ(m.mnuChap[0].Tag, QStringLiteral("0"));
  EXPECT_EQ(m.mnuChapFM.Text(), QStringLiteral("Front Matter"));
  EXPECT_TRUE(m.mnuChapFM.Visible());
  EXPECT_TRUE(m.mnuChap[3].Visible());
  EXPECT_FALSE(m.mnuChap[4].Visible());  // above the highest chapter: removed
  EXPECT_FALSE(m.mnuFileMenu.Visible());  // tracking is off
  EXPECT_EQ(m.mnuFile[2].Text(), QStringLiteral("Submit"));
  EXPECT_EQ(m.mnuWeb[1].Tag, QStringLiteral("http://a"));
  EXPECT_EQ(m.mnuWeb[2].Text(), QStringLiteral("Site"));
  EXPECT_EQ(m.mnuHelp[6].Tag, QStringLiteral("about"));

  // Reading the same configuration again rebuilds the sections instead of adding to them.
  b.apply(QStringLiteral("CHAP1|Cells|3^a|Membranes^5||Organelles^9"));
  EXPECT_EQ(m.ChapterSections(1).size(), 2u);
  // The count falls back from 3 to 1, so it is worked out afresh on each run and not carried over.
  EXPECT_EQ(b.s.ChapterCount, 1);

  // Other platforms, Linux among them, keep every chapter item and the File menu.
  for (const char* platform : {"Windows", "Linux"}) {
    SCOPED_TRACE(platform);
    Book w;
    w.s.PlatformName = QString::fromLatin1(platform);
    w.apply(QStringLiteral("CHAP1|One|1"));
    EXPECT_TRUE(w.menu.mnuChap[4].Visible());
    EXPECT_TRUE(w.menu.mnuFileMenu.Visible());
  }
}

TEST(ConfigMenus, AdvancedChaptersFillTheChapterList) {
  Book b;
  b.s.PlatformName = QStringLiteral("Mac");
  // The listed chapters become sections of menu item 0, and no CHAPn row is involved, which is why
  // the count stays 0. The page follows the last # of a field: "Ecology #5#40" gives the name
  // "Ecology #5" and page 40.
  b.apply(QStringLiteral("ADVANCEDCHAPTERS|Chapters|1|Cells#3|Genes#12|Ecology #5#40"));
  // The leading 0 puts the first chapter's page, 3, at index 1, so a chapter number can be used as
  // the index.
  EXPECT_EQ(b.s.ChapterList, (QVector<int>{0, 3, 12, 40}));
  EXPECT_EQ(b.s.ChapterCount, 0);
  EXPECT_EQ(b.menu.mnuChap[0].Text(), QStringLiteral("Chapters"));
  EXPECT_TRUE(b.menu.mnuChap[0].Visible());  // survives the removal above the highest CHAPn
  ASSERT_EQ(b.menu.ChapterSections(0).size(), 3u);
  EXPECT_EQ(b.menu.ChapterSections(0)[2]->Text(), QStringLiteral("Ecology #5"));
  EXPECT_EQ(b.menu.ChapterSections(0)[2]->Tag, QStringLiteral("40"));

  // A run without the key must empty the list, or chapters from the earlier configuration would
  // remain.
  b.apply(QStringLiteral("TITLE|rewritten without chapters"));
  EXPECT_TRUE(b.s.ChapterList.isEmpty());
}

TEST(ConfigServices, AddressDefaultsAndTheAlternateLearningRecordPath) {
  Book plain;
  plain.apply(QStringLiteral("TITLE|x"));
  EXPECT_TRUE(plain.s.conf_MiddlewarePostURL.endsWith(QStringLiteral("/DexlS3/php2/showpost.php")));
  EXPECT_TRUE(plain.s.AmbrelQueryURL.startsWith(QStringLiteral("http://")));
  EXPECT_TRUE(plain.s.AmbrelQueryURL.endsWith(QStringLiteral("/aspfiles/ambrel_QueryASP.asp")));
  EXPECT_NE(plain.s.AmbrelQueryURL, plain.s.AmbrelQueryURL2);  // primary and backup servers
  EXPECT_TRUE(plain.w.AmbrelSubmitFolder.endsWith(QStringLiteral("/aspfiles/")));
  EXPECT_TRUE(plain.w.AmbrelDataFolder.endsWith(QStringLiteral("/data/")));
  EXPECT_TRUE(plain.s.WRF_URL.endsWith(QStringLiteral("/wiki/")));
  EXPECT_FALSE(plain.s.IPFlashEnabled);

  Book alt;
  // The address holds DexlS3 twice to show that the alternate path replaces each occurrence, not
  // just the first. The built-in bulk address, which has no row here, is changed in the same way.
  alt.apply(QStringLiteral("CONF_DEXLSALT|True\nCONF_MIDDLEWAREPOSTURL|http://h/DexlS3/a/DexlS3/b\n"
                           "WRF_URL|http://ref/#LINK#\nAMBRELQUERYURL|http://q\nCONF_VLRHOT_IPFLASH|on"));
  EXPECT_EQ(alt.s.conf_MiddlewarePostURL, QStringLiteral("http://h/DexlS/a/DexlS/b"));
  EXPECT_TRUE(alt.s.conf_MiddlewareBulkPostURL.endsWith(QStringLiteral("/DexlS/php2/showbulkpost.php")));
  // An address that is given is taken as written, with its #LINK# mark still in place.
  EXPECT_EQ(alt.s.WRF_URL, QStringLiteral("http://ref/#LINK#"));
  EXPECT_EQ(alt.s.AmbrelQueryURL, QStringLiteral("http://q"));
  EXPECT_TRUE(alt.s.IPFlashEnabled);
}

TEST(ConfigServices, SubmissionAddressAndItsDefault) {
  // An empty configuration leaves the built-in address in the settings, so the test takes it from
  // there and does not need to spell out the server.
  const QString builtIn = [] {
    Book b;
    b.apply(QString());
    return b.s.AmbrelSubmit;
  }();
  EXPECT_TRUE(builtIn.endsWith(QStringLiteral("/aspfiles/ambrel_Check_Addressx.asp")));

  // The book's own address is the default the submission starts from, even when the
  // options file replaced the address itself.
  Book b;
  // The steps are called one by one because apply leaves no gap between the after-key rules and
  // the final ones, and the options file has its turn in that gap.
  ConfigTarget t = b.target();
  const ConfigApplyResult r = ApplyConfigRows(ParseConfigText(QStringLiteral("AMBRELSUBMIT|http://book")), t);
  ApplyAfterKeys(r, t);
  // Plays the part of the options file. The final rules must keep this address as the one in use
  // and still take the default from the result of the book's rows.
  b.s.AmbrelSubmit = QStringLiteral("http://options");
  ApplyFinalConfigRules(r, b.s);
  EXPECT_EQ(b.s.AmbrelSubmit, QStringLiteral("http://options"));
  EXPECT_EQ(b.s.AmbrelSubmitDefault, QStringLiteral("http://book"));

  // Without one, the default is what the address became: an emptied one gets the built-in.
  Book none;
  ConfigTarget tn = none.target();
  const ConfigApplyResult rn = ApplyConfigRows({}, tn);
  none.s.AmbrelSubmit.clear();
  ApplyFinalConfigRules(rn, none.s);
  EXPECT_EQ(none.s.AmbrelSubmit, builtIn);
  EXPECT_EQ(none.s.AmbrelSubmitDefault, builtIn);
}

TEST(ConfigServices, ResultsAsHtmlSwitchTrackingOff) {
  Book b;
  // The three tracking rows say TRUE, so the false values below can only come from saving results
  // as HTML overruling them.
  b.apply(QStringLiteral("TRACKING|TRUE\nSHOWTRACKINGONOPEN|TRUE\nSHOWTRACKINGDIALOG|TRUE\nSAVERESULTSASHTML|TRUE"));
  EXPECT_TRUE(b.s.SaveResultsAsHTML);
  EXPECT_FALSE(b.s.TrackingEnabled);
  EXPECT_FALSE(b.s.ShowTrackingOnOpen);
  EXPECT_FALSE(b.s.ShowTrackingDialog);

  Book kept;
  kept.apply(QStringLiteral("TRACKING|TRUE\nSHOWTRACKINGONOPEN|TRUE"));
  EXPECT_TRUE(kept.s.TrackingEnabled);
  EXPECT_TRUE(kept.s.ShowTrackingOnOpen);
  // This setting is on without a row of its own, which shows that tracking alone does not switch
  // it off.
  EXPECT_TRUE(kept.s.ShowTrackingDialog);
}

TEST(ConfigKeys, UnknownKeysAreNotCounted) {
  Book b;
  ConfigTarget t = b.target(false);
  // The numbered keys have limits and an exact spelling: CHAP51 and FILEMENU7 are past the end,
  // and CHAP01 is not another way to write CHAP1.
  EXPECT_EQ(ApplyConfigRows(ParseConfigText(QStringLiteral("NOPE|1\nCHAP51|x\nCHAP01|x\nFILEMENU7|x\n"
                                                           "LastKeyTermChapter|0\nCLOSEMODAL|FALSE")),
                            t)
                .knownRows,
            0);
  // Two of the three rows are known, chap7 and Title, both matched without regard to letter case.
  EXPECT_EQ(ApplyConfigRows(ParseConfigText(QStringLiteral("NOPE|1\nchap7|x|3\nTitle|y")), t).knownRows, 2);
  EXPECT_EQ(b.s.ChapterCount, 7);  // counted without a menu bar too
}

// The endings vlf, vlf2 and vlf3 are removed in either letter case, and the rest of the name keeps
// its letters. A longer ending such as vlfx is not a book extension and stays.
TEST(BookFile, StripBookExtensionTable) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"Book.vlf", "Book"}, {"BOOK.VLF2", "BOOK"}, {"a.vlf3", "a"}, {"book", "book"},
               {"book.vlfx", "book.vlfx"}};
  for (const auto& c : cases)
    EXPECT_EQ(StripBookExtension(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

// The password is made from the file name. A true return says only that the file could be read,
// not that the password was right; a caller learns that from the number of known rows, which is 0
// for garbled text. Only the missing file returns false.
TEST(BookFile, EncipheredConfigReadsBackOnlyUnderItsPassword) {
  BookFixture book;
  // The accented letters and the line end are there to show that the text comes back unchanged,
  // character for character.
  book.WriteConfig(QStringLiteral("TITLE|Ünïcode Biology\r\nTITLEID|BIO"));
  const platform::FolderItem file = book.folder().Child(QStringLiteral("Book.vlf"));

  QString text;
  ASSERT_TRUE(ReadEncipheredConfig(file, keys::SingleFileBookPassword(QStringLiteral("Book.vlf")), &text));
  EXPECT_EQ(text, QStringLiteral("TITLE|Ünïcode Biology\r\nTITLEID|BIO"));

  // A renamed file is deciphered under another password: it reads, but no key matches.
  ASSERT_TRUE(ReadEncipheredConfig(file, keys::SingleFileBookPassword(QStringLiteral("Other.vlf")), &text));
  Book b;
  ConfigTarget t = b.target(false);
  EXPECT_EQ(ApplyConfigRows(ParseConfigText(text), t).knownRows, 0);

  EXPECT_FALSE(ReadEncipheredConfig(book.folder().Child(QStringLiteral("Missing.vlf")), QByteArray("k"), &text));
}

}  // namespace
