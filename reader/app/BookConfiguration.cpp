/*
 * Turns a book's enciphered configuration into settings, page numbers and menu items.
 * ReadEncipheredConfig gives the text, ParseConfigText cuts it into rows, and ApplyConfigRows
 * sends each row to a handler from a fixed key table or to the numbered menu keys. What depends on
 * several rows is collected in ConfigApplyResult and settled afterwards: ApplyAfterKeys fills gaps
 * with defaults, and ApplyFinalConfigRules sets the submit address and lets HTML results override
 * tracking. Both need the result of ApplyConfigRows, so they run after it.
 */
#include "BookConfiguration.h"

#include <QHash>

#include <functional>
#include <limits>

#include "app/CipherTable.h"
#include "app/ServiceHosts.h"
#include "app/Settings.h"
#include "menus/MyMenuBar.h"
#include "platform/Base64Forms.h"
#include "platform/FileCeilings.h"
#include "platform/TextEncodings.h"

// ---- File form and rows ----

QVector<ConfigRow> ParseConfigText(const QString& text) {
  // Rows keep the order of the file, which matters because a later row with the same key usually
  // overwrites the earlier one.
  QVector<ConfigRow> rows;
  for (const QString& line : platform::SplitLines(text)) {
    if (line.isEmpty()) continue;
    QStringList fields = line.split(QLatin1Char('|'));
    // Drops one leading control character per field, so that a tab before TRUE does not spoil the
    // comparison; a second one would stay.
    for (QString& f : fields)
      if (!f.isEmpty() && f.at(0).unicode() < 32) f.remove(0, 1);
    ConfigRow row;
    // "A|b|c" gives key "A" and values "b" and "c". Splitting a non-empty line yields at least one
    // field, so takeFirst has something to take.
    row.key = fields.takeFirst();
    row.values = fields;
    rows.push_back(row);
  }
  return rows;
}

// True means only that the file could be read. Damaged content still returns true along with
// whatever text came out, so a caller that cares has to look at whole.
bool ReadEncipheredConfig(const platform::FolderItem& file, const QByteArray& password, QString* text,
                          bool* whole) {
  // Set before the early returns, so that whole is defined on failure too.
  if (whole) *whole = false;
  if (file.IsNull()) return false;
  bool ok = false;
  const QByteArray encoded = file.ReadAll(platform::ceilings::Configuration, &ok);
  if (!ok) return false;
  const QByteArray plain = Decrypt(platform::DecodeBase64(encoded), password, 0);
  const QString decoded = platform::DecodeText(plain, platform::Encoding::UTF8);
  if (whole) *whole = ConfigLooksWhole(encoded, decoded);
  if (text) *text = decoded;
  return true;
}

// Two signs are needed: the encoded data ends on a full Base64 group, and the deciphered text has
// a TITLE row. The first catches many cut files, the second a text that did not decipher to a
// configuration.
bool ConfigLooksWhole(const QByteArray& encoded, const QString& text) {
  if (!platform::EndsOnWholeGroup(encoded)) return false;
  for (const ConfigRow& row : ParseConfigText(text))
    if (row.key.compare(QLatin1String("TITLE"), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// ---- Value rules ----

bool RuleW(const QString& value) { return value.toUpper() == QLatin1String("TRUE"); }

// Can switch the target on but not off: "FALSE" or an empty value leaves it as it was.
void RuleWPlus(const QString& value, bool& target) {
  if (RuleW(value)) target = true;
}

// Looks at the first four characters only, so "True;x" counts as true here while RuleW refuses it.
bool RuleF4(const QString& value) { return value.left(4).toUpper() == QLatin1String("TRUE"); }

// Reads a leading number and ignores the rest: " -12.7abc" gives -12, "+5" gives 5, and "abc" or
// an empty text gives 0.
int RuleN(const QString& value) {
  qsizetype i = 0;
  const qsizetype n = value.size();
  while (i < n && (value.at(i) == QLatin1Char(' ') || value.at(i) == QLatin1Char('\t'))) ++i;
  bool negative = false;
  if (i < n && (value.at(i) == QLatin1Char('-') || value.at(i) == QLatin1Char('+'))) {
    negative = value.at(i) == QLatin1Char('-');
    ++i;
  }
  // Only the whole part matters once truncated; the fraction after "." is dropped.
  double whole = 0;
  // isDigit also accepts the digits of other scripts, for which subtracting '0' would give
  // nonsense; the test below 128 keeps to ASCII.
  while (i < n && value.at(i).isDigit() && value.at(i).unicode() < 128) {
    // Summing in a double avoids integer overflow: a very long number just grows, at worst to
    // infinity, and is clamped below.
    whole = whole * 10 + (value.at(i).unicode() - '0');
    ++i;
  }
  if (negative) whole = -whole;
  // A number beyond the integer range would be undefined when stored; keep its sign.
  if (whole > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (whole < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return int(whole);
}

QString RuleU(const QString& value) { return value.toUpper(); }

// "XII" matches at index 11 and gives 12. The text is not trimmed, and 0 stands for anything
// outside i to xx.
int RomanLabelValue(const QString& label) {
  static const char* const kLabels[] = {"i",    "ii",  "iii",  "iv",  "v",    "vi",    "vii",
                                        "viii", "ix",  "x",    "xi",  "xii",  "xiii",  "xiv",
                                        "xv",   "xvi", "xvii", "xviii", "xix", "xx"};
  const QString lower = label.toLower();
  for (int i = 0; i < 20; ++i)
    if (lower == QLatin1String(kLabels[i])) return i + 1;
  return 0;
}

QString StripBookExtension(const QString& bookFileName) {
  const QString tail = bookFileName.right(4).toLower();
  if (tail == QLatin1String(".vlf")) return bookFileName.left(bookFileName.size() - 4);
  // The tail has no room for the dot, so five characters go: "Book.vlf3" has 9, and 9 - 5 leaves
  // "Book". For the bare name "vlf3" the count would be -1, which left() takes as the whole
  // string; qMax makes it 0.
  if (tail == QLatin1String("vlf2") || tail == QLatin1String("vlf3"))
    return bookFileName.left(qMax<qsizetype>(0, bookFileName.size() - 5));
  return bookFileName;
}

// ---- The key table ----

namespace {


using Handler = std::function<void(const ConfigRow&, ConfigTarget&, ConfigApplyResult&)>;

// Maps each key to the function that applies its row. The helpers capture a pointer to a member of
// Settings, not an object, so one table serves every ConfigTarget. Keys have to be written in
// upper case, because ApplyConfigRows looks them up that way, and inserting a key twice keeps the
// later handler.
struct KeyTable {
  QHash<QString, Handler> handlers;

  // Assigns in both directions: any value but TRUE switches the field off, whatever it held
  // before.
  void boolW(const char* key, bool Settings::*field) {
    handlers.insert(QLatin1String(key), [field](const ConfigRow& r, ConfigTarget& t, ConfigApplyResult&) {
      t.s.*field = RuleW(r.value());
    });
  }
  // Leaves the field alone unless the value is TRUE, so a default of true survives a row that says
  // FALSE.
  void boolWPlus(const char* key, bool Settings::*field) {
    handlers.insert(QLatin1String(key), [field](const ConfigRow& r, ConfigTarget& t, ConfigApplyResult&) {
      RuleWPlus(r.value(), t.s.*field);
    });
  }
  void boolF4(const char* key, bool Settings::*field) {
    handlers.insert(QLatin1String(key), [field](const ConfigRow& r, ConfigTarget& t, ConfigApplyResult&) {
      t.s.*field = RuleF4(r.value());
    });
  }
  // Stores the value as written, without trimming.
  void text(const char* key, QString Settings::*field) {
    handlers.insert(QLatin1String(key), [field](const ConfigRow& r, ConfigTarget& t, ConfigApplyResult&) {
      t.s.*field = r.value();
    });
  }
  void number(const char* key, int Settings::*field) {
    handlers.insert(QLatin1String(key), [field](const ConfigRow& r, ConfigTarget& t, ConfigApplyResult&) {
      t.s.*field = RuleN(r.value());
    });
  }
  void on(const char* key, Handler h) { handlers.insert(QLatin1String(key), std::move(h)); }

  KeyTable();
};

// Appends each non-empty value field 1 to 7, each followed by a line end.
void appendFields(QString& target, const ConfigRow& r) {
  // Adds to the target instead of replacing it, so a second row with the same key continues the
  // text of the first.
  for (int i = 0; i < 7 && i < r.values.size(); ++i)
    if (!r.values[i].isEmpty()) target += r.values[i] + QLatin1Char('\n');
}

KeyTable::KeyTable() {
  // Identity and texts.
  text("TITLE", &Settings::BookTitle);
  text("TITLEID", &Settings::TitleID);
  on("TITLEINFO", [](const ConfigRow& r, ConfigTarget& t, ConfigApplyResult&) { appendFields(t.s.TitleInfo, r); });
  on("COPYRIGHTS", [](const ConfigRow& r, ConfigTarget& t, ConfigApplyResult&) { appendFields(t.s.Copyrights, r); });
  on("CREDITS", [](const ConfigRow& r, ConfigTarget& t, ConfigApplyResult&) { appendFields(t.s.Credits, r); });
  text("CONF_COPYRIGHT", &Settings::conf_Copyright);
  text("CONF_TITLE", &Settings::conf_Title);
  text("DIGITALISBN", &Settings::DigitalISBN);
  text("CONF_PUBLISHERURL", &Settings::conf_PublisherURL);
  text("CUSTOMHELPMENU", &Settings::CustomHelpMenu);
  text("CONF_PUBLISHERHELPURL", &Settings::conf_PublisherHelpURL);

  // Files, location, numbering and geometry.
  text("PAGELOC", &Settings::PageLoc);
  // The fallback covers a row with an empty value; without a row the setting keeps what it had.
  on("PAGEFILEEXTENSION", [](const ConfigRow& r, ConfigTarget& t, ConfigApplyResult&) {
    t.s.PageFileExtension = r.value().isEmpty() ? QStringLiteral("pag") : r.value();
  });
  number("VLPSTATUS", &Settings::VLPStatus);
  // Page counts size lists and loops (annotations, labels, page turns): a number beyond any
  // book is clamped rather than taken.
  on("FMPAGES", [](const ConfigRow& r, ConfigTarget& t, ConfigApplyResult&) {
    // Only the upper side is limited; a negative number passes through.
    t.FMPages = qMin(RuleN(r.value()), kMaxBookPages);
  });
  on("LASTPAGE", [](const ConfigRow& r, ConfigTarget& t, ConfigApplyResult&) {
    t.LastPage = qMin(RuleN(r.value()), kMaxBookPages);
    // One entry for each page from 0 to LastPage: LASTPAGE 10 gives 11 entries, and a negative
    // number below -1 gives none. The list is made anew, so annotations held before this row are
    // lost.
    const int entries = qBound(0, t.LastPage + 1, kMaxBookPages + 1);
    t.s.Annotations = QStringList();
    t.s.Annotations.reserve(entries);
    for (int i = 0; i < entries; ++i) t.s.Annotations.append(QString());
  });
  on("LASTCONTENTPAGE",
     [](const ConfigRow& r, ConfigTarget& t, ConfigApplyResult&) { t.LastContentPage = qMin(RuleN(r.value()), kMaxBookPages); });
  // Any value but TRUE leaves the deduction as it stands rather than setting it to 0.
  on("FIRSTPAGEISCOVER", [](const ConfigRow& r, ConfigTarget& t, ConfigApplyResult&) {
    if (RuleW(r.value())) t.DeductCoverFromLastPage = -1;
  });
  on("ORIENTATIONPAGESTART", [](const ConfigRow& r, ConfigTarget& t, ConfigApplyResult&) {
    // A positive page is stored one higher, so 5 becomes 6; 0 and negative numbers stay as they
    // are.
    const int n = RuleN(r.value());
    t.OrientationPageStart = n > 0 ? n + 1 : n;
  });
  on("OPENTOPAGE", [](const ConfigRow& r, ConfigTarget& t, ConfigApplyResult&) {
    // "12" stores 12 and returns without touching OpenToPageSet. "iv" has no leading number, so it
    // sets the flag and stores 4; a text that is neither, such as "abc", sets the flag and stores
    // 1.
    const int n = RuleN(r.value());
    if (n >= 1) {
      t.s.OpenToPage = n;
      return;
    }
    t.s.OpenToPageSet = true;
    const int roman = RomanLabelValue(r.value());
    t.s.OpenToPage = roman > 0 ? roman : 1;
  });
  number("MARGINFIX", &Settings::MarginFix);
  number("MINSCREENWIDTH", &Settings::MinScreenWidth);
  number("PAGECROPLEFT", &Settings::PageCropLeft);
  number("PAGECROPRIGHT", &Settings::PageCropRight);
  number("KEYTERMSLEFT", &Settings::KeyTermsLeft);
  number("KEYTERMSTOP", &Settings::KeyTermsTop);
  text("CONF_VLR_FLOATVIDEOSIZE", &Settings::conf_VLR_FloatVideoSize);

  // Feature switches.
  boolW("ALLOWBOOKMARKS", &Settings::AllowBookmarks);
  boolW("SHOWNOTES", &Settings::ShowNotes);
  boolW("GLOSSARY", &Settings::GlossaryEnabled);
  boolW("ALLOWSTUDENTMESSAGES", &Settings::AllowStudentMessages);
  boolW("TEXT2SPEECH", &Settings::Text2Speech);
  boolW("TEXTSEARCH", &Settings::TextSearch);
  boolW("SPEAKDEFS", &Settings::SpeakDefs);
  boolW("SHOWVIDEOCONTROLLER", &Settings::ShowVideoController);
  boolWPlus("SHOWPAGEREFS", &Settings::ShowPageRefs);
  boolWPlus("SHOWTOOLTIPS", &Settings::ShowToolTips);
  on("SHOWTESTBUTTON", [](const ConfigRow& r, ConfigTarget& t, ConfigApplyResult&) { t.ShowTestButton = RuleW(r.value()); });
  boolW("SHOWAUTOTIMER", &Settings::ShowAutoTimer);
  boolW("CENTERDIALOGBOXES", &Settings::CenterDialogBoxes);
  boolW("WEBSTORAGEBYTITLEID", &Settings::WebStorageByTitleID);
  boolW("SAVERESULTSASHTML", &Settings::SaveResultsAsHTML);
  boolW("QCSHOWBESTANSWER", &Settings::QCShowBestAnswer);
  boolF4("CONF_VLR_CHECKQCONCE", &Settings::conf_VLR_CheckQCOnce);
  boolF4("CONF_VLR_CLEARQCONEXIT", &Settings::conf_VLR_ClearQCOnExit);
  boolF4("CONF_VLR_TITLESHOWPAGENUM", &Settings::conf_VLR_TitleShowPageNum);
  on("CONF_VLR_AUTOLOADIPV",
     [](const ConfigRow& r, ConfigTarget& t, ConfigApplyResult&) { t.conf_VLR_AutoLoadIPV = RuleF4(r.value()); });
  on("CONF_VLR_AUTOLOADIPW",
     [](const ConfigRow& r, ConfigTarget& t, ConfigApplyResult&) { t.conf_VLR_AutoLoadIPW = RuleF4(r.value()); });

  // String switches and the web reference.
  on("GLOSSARYSEARCH", [](const ConfigRow& r, ConfigTarget& t, ConfigApplyResult&) {
    t.s.GlossarySearch = r.value(0);
    t.s.GlossarySearch2 = r.value(1);
  });
  on("PAGEPOSITION", [](const ConfigRow& r, ConfigTarget& t, ConfigApplyResult&) { t.s.PagePosition = RuleU(r.value()); });
  text("WRF_URL", &Settings::WRF_URL);

  // Tracking and services.
  boolW("TRACKING", &Settings::TrackingEnabled);
  boolW("SHOWTRACKINGDIALOG", &Settings::ShowTrackingDialog);
  boolW("SHOWTRACKINGONOPEN", &Settings::ShowTrackingOnOpen);
  boolW("DEFAULTTRACKINGDATATOAPPFOLDER", &Settings::DefaultTrackingDataToAppFolder);
  text("TRACKINGDLBPOSITION", &Settings::TrackingDlbPosition);
  boolF4("CONF_ACTIVITYTRACKING", &Settings::conf_ActivityTracking);
  boolF4("CONF_ACTIVITYPAGETRACKING", &Settings::conf_ActivityPageTracking);
  text("CONF_DEFAULTACTIVITYID", &Settings::conf_DefaultActivityID);
  text("CONF_DEFAULTINSTRUCTORID", &Settings::conf_DefaultInstructorID);
  text("CONF_MIDDLEWAREPOSTURL", &Settings::conf_MiddlewarePostURL);
  text("CONF_MIDDLEWAREBULKPOSTURL", &Settings::conf_MiddlewareBulkPostURL);
  // Only noted here, since the address rows it affects may come later in the file; ApplyAfterKeys
  // does the replacing.
  on("CONF_DEXLSALT", [](const ConfigRow& r, ConfigTarget&, ConfigApplyResult& res) { res.dexlsAlt = RuleF4(r.value()); });
  text("CONF_DEFAULTTRACKINGSYSTEM", &Settings::conf_DefaultTrackingSystem);
  text("CONF_VLP_PUBLISHERDOMAIN", &Settings::conf_VLP_PublisherDomain);
  boolW("USEAMBREL4", &Settings::UseAmbrel4);
  text("AMBRELQUERYURL", &Settings::AmbrelQueryURL);
  text("AMBRELQUERYURL2", &Settings::AmbrelQueryURL2);
  // The book's own address is also kept in the result, where ApplyFinalConfigRules finds it even
  // if the setting has changed since.
  on("AMBRELSUBMIT", [](const ConfigRow& r, ConfigTarget& t, ConfigApplyResult& res) {
    t.s.AmbrelSubmit = r.value();
    res.bookAmbrelSubmit = r.value();
  });
  text("AMBRELSUBMIT2", &Settings::AmbrelSubmit2);
  text("AMBRELSUBMITGETFORM", &Settings::AmbrelSubmitGetForm);
  on("AMBRELSUBMITFOLDER", [](const ConfigRow& r, ConfigTarget& t, ConfigApplyResult&) { t.AmbrelSubmitFolder = r.value(); });
  on("AMBRELDATAFOLDER", [](const ConfigRow& r, ConfigTarget& t, ConfigApplyResult&) { t.AmbrelDataFolder = r.value(); });

  // Hotspot-kind switches: the key is the setting's suffix in upper case.
  const struct {
    const char* key;
    QString Settings::*field;
  } hot[] = {
      {"CONF_VLRHOT_COPYFILE", &Settings::conf_VLRHOT_CopyFile},
      {"CONF_VLRHOT_GOPAGE", &Settings::conf_VLRHOT_GoPage},
      {"CONF_VLRHOT_WEB", &Settings::conf_VLRHOT_Web},
      {"CONF_VLRHOT_VIDEOFLOATING", &Settings::conf_VLRHOT_VideoFloating},
      {"CONF_VLRHOT_YOUTUBE", &Settings::conf_VLRHOT_YouTube},
      {"CONF_VLRHOT_VIDEOIP", &Settings::conf_VLRHOT_VideoIP},
      {"CONF_VLRHOT_SOUND", &Settings::conf_VLRHOT_Sound},
      {"CONF_VLRHOT_FLASHFLOATING", &Settings::conf_VLRHOT_FlashFloating},
      {"CONF_VLRHOT_PT", &Settings::conf_VLRHOT_PT},
      {"CONF_VLRHOT_IMAGE", &Settings::conf_VLRHOT_Image},
      {"CONF_VLRHOT_WRF", &Settings::conf_VLRHOT_WRF},
      {"CONF_VLRHOT_MSG", &Settings::conf_VLRHOT_Msg},
      {"CONF_VLRHOT_SECONDARYVLP", &Settings::conf_VLRHOT_SecondaryVLP},
      {"CONF_VLRHOT_QCA", &Settings::conf_VLRHOT_QCA},
      {"CONF_VLRHOT_QCB", &Settings::conf_VLRHOT_QCB},
      {"CONF_VLRHOT_QCC", &Settings::conf_VLRHOT_QCC},
      {"CONF_VLRHOT_QCM", &Settings::conf_VLRHOT_QCM},
      {"CONF_VLRHOT_IPW", &Settings::conf_VLRHOT_IPW},
      {"CONF_VLRHOT_DEF", &Settings::conf_VLRHOT_Def},
      {"CONF_VLRHOT_KEYTERMS", &Settings::conf_VLRHOT_KeyTerms},
      {"CONF_VLRHOT_STAMPS", &Settings::conf_VLRHOT_Stamps},
      {"CONF_VLRHOT_CUSTOMPLAYER", &Settings::conf_VLRHOT_CustomPlayer},
      {"CONF_VLRHOT_CUSTOMPLAYERPATH", &Settings::conf_VLRHOT_CustomPlayerPath},
  };
  // The key is copied into the hash and the member pointer into the handler, so the local array
  // may go away afterwards.
  for (const auto& h : hot) text(h.key, h.field);
  on("CONF_VLRHOT_IPFLASH", [](const ConfigRow& r, ConfigTarget&, ConfigApplyResult& res) { res.ipFlash = r.value(); });

  // Menus: the Contents front-matter item.
  on("CHAPFM", [](const ConfigRow& r, ConfigTarget& t, ConfigApplyResult&) {
    // A target without a menu is allowed: handlers then skip the menu items, and the row still
    // counts as known.
    if (!t.menu) return;
    t.menu->mnuChapFM.SetText(r.value(0));
    t.menu->mnuChapFM.Tag = r.value(1);
    t.menu->mnuChapFM.SetVisible(true);
  });

  // The chapter list: entries "title#page" become section items under the first Contents
  // item and the next chapter's first page; a leading field without "#" captions that item
  // and a second one gives its target.
  on("ADVANCEDCHAPTERS", [](const ConfigRow& r, ConfigTarget& t, ConfigApplyResult&) {
    int plainFields = 0;
    for (const QString& field : r.values) {
      // The last "#" separates title and page, so "C# basics#12" gives the title "C# basics" and
      // page 12.
      const qsizetype hash = field.lastIndexOf(QLatin1Char('#'));
      if (hash < 0) {
        if (t.menu && plainFields == 0 && !field.isEmpty()) t.menu->mnuChap[0].SetText(field);
        if (t.menu && plainFields == 1) t.menu->mnuChap[0].Tag = field;
        // Empty fields count too: an empty first field keeps the caption, and the next plain field
        // is still taken as the target.
        ++plainFields;
        continue;
      }
      const QString title = field.left(hash);
      const QString page = field.mid(hash + 1);
      QVector<int>& list = t.s.ChapterList;
      // A 0 fills index 0 so that the first entry sits at index 1: pages 5 and 9 give the list 0,
      // 5, 9.
      if (list.isEmpty()) list.append(0);
      list.append(RuleN(page));
      if (t.menu) t.menu->AddChapterSection(0, title, page);
    }
    if (t.menu) {
      t.menu->mnuChap[0].SetVisible(true);
      t.menu->mnuContentsMenu.SetVisible(true);
    }
  });
}

// Built on the first call and shared, unchanged, by later ones.
const KeyTable& keyTable() {
  static const KeyTable table;
  return table;
}

// The number after prefix when the key is prefix followed by lo..hi in plain decimal.
int indexedKey(const QString& key, const QLatin1String& prefix, int lo, int hi) {
  if (!key.startsWith(prefix)) return -1;
  const QString digits = key.mid(prefix.size());
  bool ok = false;
  const int n = digits.toInt(&ok);
  // Comparing with the number written back refuses other spellings: "CHAP1" gives 1, while
  // "CHAP01" and "CHAP+1" give -1.
  if (!ok || n < lo || n > hi || QString::number(n) != digits) return -1;
  return n;
}

// Keys that carry an item number: chapters and the File, Web Links and Help items.
bool applyIndexedKey(const QString& key, const ConfigRow& r, ConfigTarget& t, ConfigApplyResult& res,
                     QString* chap1Tag) {
  MyMenuBar* menu = t.menu;
  int n = indexedKey(key, QLatin1String("CHAP"), 0, MyMenuBar::kChapters - 1);
  if (n >= 0) {
    // Keeps what stands before the first "^": "12^x" gives "12".
    const QString tag = r.value(1).section(QLatin1Char('^'), 0, 0);
    // Item 0 is left out of the chapter count, and its sections are not rebuilt below.
    if (n >= 1) res.highestChapter = qMax(res.highestChapter, n);
    // Noted before the menu check, so that the opening page is also found when there is no menu.
    if (n == 1) *chap1Tag = tag;
    if (!menu) return true;
    menu->mnuChap[n].SetText(r.value(0));
    menu->mnuChap[n].Tag = tag;
    menu->mnuChap[n].SetVisible(true);
    menu->mnuContentsMenu.SetVisible(true);
    if (n >= 1) {
      // A repeated row replaces the chapter's sections rather than adding to them.
      menu->ClearChapterSections(n);
      // Fields 0 and 1 were the caption and the target; the rest are sections. "Intro^14" gives
      // the title "Intro" and the target "14", and a further "^" stays in the target.
      for (int i = 2; i < r.values.size(); ++i) {
        const QString& field = r.values[i];
        if (field.isEmpty()) continue;
        menu->AddChapterSection(n, field.section(QLatin1Char('^'), 0, 0), field.section(QLatin1Char('^'), 1));
      }
    }
    return true;
  }
  // Changes the caption alone; whether a File item shows is not decided by its row.
  n = indexedKey(key, QLatin1String("FILEMENU"), 1, 6);
  if (n >= 0) {
    if (menu) menu->mnuFile[n].SetText(r.value(0));
    return true;
  }
  n = indexedKey(key, QLatin1String("WEBMENU"), 1, 6);
  if (n >= 0) {
    if (menu) {
      menu->mnuWeb[n].SetText(r.value(0));
      menu->mnuWeb[n].Tag = r.value(1);
      // The first Web Links item gets its caption and target, but its visibility is left as it is.
      if (n != 1) menu->mnuWeb[n].SetVisible(true);
    }
    return true;
  }
  n = indexedKey(key, QLatin1String("HELPMENU"), 1, 6);
  if (n >= 0) {
    if (menu) {
      menu->mnuHelp[n].SetText(r.value(0));
      menu->mnuHelp[n].Tag = r.value(1);
      menu->mnuHelp[n].SetVisible(true);
    }
    return true;
  }
  return false;
}

// Nothing is put between host and path, so path has to begin with a slash.
QString trackingAddress(const QString& host, const char* path) {
  return QStringLiteral("http://") + host + QLatin1String(path);
}

}  // namespace

ConfigApplyResult ApplyConfigRows(const QVector<ConfigRow>& rows, ConfigTarget& t) {
  ConfigApplyResult res;
  // The ADVANCEDCHAPTERS handler appends, so the list and the menu sections are emptied first;
  // otherwise applying a configuration again would double them.
  t.s.ChapterList.clear();
  if (t.menu)
    for (int i = 0; i < MyMenuBar::kChapters; ++i) t.menu->ClearChapterSections(i);
  QString chap1Tag;
  const KeyTable& table = keyTable();
  for (const ConfigRow& row : rows) {
    const QString key = row.key.toUpper();
    const auto it = table.handlers.constFind(key);
    // The table is asked before the numbered keys, so a key found in it never reaches
    // applyIndexedKey. A row that neither knows is passed over and not counted.
    if (it != table.handlers.constEnd()) {
      it.value()(row, t, res);
      ++res.knownRows;
    } else if (applyIndexedKey(key, row, t, res, &chap1Tag)) {
      ++res.knownRows;
    }
  }
  // This is the highest chapter number seen, not the number of rows: CHAP1 and CHAP5 alone give 5.
  t.s.ChapterCount = res.highestChapter;
  // The opening page counts from chapter 1's first page, never from page 0.
  const int chap1 = RuleN(chap1Tag);
  // A tag of "9" gives 9; a missing chapter 1, or a tag without a leading number, gives 0 and so
  // becomes 1.
  t.Chap1_Offset = chap1 >= 1 ? chap1 : 1;
  return res;
}

// Settles what needs all the rows to have been applied. Defaults go only into fields that are
// still empty, so addresses from the book or set earlier win.
void ApplyAfterKeys(const ConfigApplyResult& res, ConfigTarget& t) {
  Settings& s = t.s;
  if (res.dexlsAlt) {
    s.conf_MiddlewarePostURL.replace(QLatin1String("/DexlS3/"), QLatin1String("/DexlS/"));
    s.conf_MiddlewareBulkPostURL.replace(QLatin1String("/DexlS3/"), QLatin1String("/DexlS/"));
  }
  if (res.ipFlash.compare(QLatin1String("On"), Qt::CaseInsensitive) == 0) s.IPFlashEnabled = true;
  if (s.WRF_URL.isEmpty()) s.WRF_URL = hosts::EncyclopediaArticleUrl();
  if (s.AmbrelQueryURL.isEmpty())
    s.AmbrelQueryURL = trackingAddress(hosts::PrimaryTrackingHost(), "/aspfiles/ambrel_QueryASP.asp");
  if (s.AmbrelQueryURL2.isEmpty())
    s.AmbrelQueryURL2 = trackingAddress(hosts::BackupTrackingHost(), "/aspfiles/ambrel_QueryASP.asp");
  if (t.AmbrelSubmitFolder.isEmpty()) t.AmbrelSubmitFolder = trackingAddress(hosts::PrimaryTrackingHost(), "/aspfiles/");
  if (t.AmbrelDataFolder.isEmpty()) t.AmbrelDataFolder = trackingAddress(hosts::PrimaryTrackingHost(), "/data/");
  // 0 stands for not given here, so the content is taken to run to the last page.
  if (t.LastContentPage == 0) t.LastContentPage = t.LastPage;
  // Only the Mac removes these: Linux has no application menu that would keep Exit, so it
  // takes the other side, as the menu refresh does.
  if (t.menu && s.PlatformName.compare(QLatin1String("Mac"), Qt::CaseInsensitive) == 0) {
    // With highestChapter 0, when no chapter from 1 up had a row, the call gets 0 as its limit.
    t.menu->RemoveChaptersAbove(res.highestChapter);
    if (!s.TrackingEnabled) t.menu->mnuFileMenu.SetVisible(false);
  }
}

void ApplyFinalConfigRules(const ConfigApplyResult& res, Settings& s) {
  if (s.AmbrelSubmit.isEmpty())
    s.AmbrelSubmit = trackingAddress(hosts::PrimaryTrackingHost(), "/aspfiles/ambrel_Check_Addressx.asp");
  // The book's own address is preferred as the default; otherwise the current one serves, which is
  // no longer empty after the step above.
  s.AmbrelSubmitDefault = res.bookAmbrelSubmit.isEmpty() ? s.AmbrelSubmit : res.bookAmbrelSubmit;
  // Comes after the rows have been applied, so it overrides a TRACKING row wherever that stood in
  // the file.
  if (s.SaveResultsAsHTML) {
    s.TrackingEnabled = false;
    s.ShowTrackingOnOpen = false;
    s.ShowTrackingDialog = false;
  }
}
