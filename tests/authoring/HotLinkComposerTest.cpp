// The hot-link editor's link composition per kind, and each composed link read back by the
// link-text parser that hotspot activation uses, so that what the editor writes is what a
// click runs.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include "authoring/HotLinkComposer.h"
#include "hotspots/HotSpotRecord.h"
#include "hotspots/LinkText.h"

using namespace authoring;

namespace {

// What a new hotspot's row becomes for a tag (as hotspot drawing places it).
QString RecordType(const QString& tag) {
  // These tags serve as their own record type. A row of such a type keeps its link exactly as
  // composed, because the test adds an extension only for HOT.
  for (const char* own : {"TXT", "TXTB", "TXTC", "QCM", "ISU", "CHK", "CHKB", "CHKC", "SAV", "KEY"})
    if (tag == QLatin1String(own)) return tag;
  if (tag == QLatin1String("IPVB") || tag == QLatin1String("IPW")) return QStringLiteral("IPVB");
  // An empty tag, as kinds 0 and 22 have, gives an empty type rather than HOT, so "chime.mid" also
  // stays as composed.
  return tag.isEmpty() ? QString() : QStringLiteral("HOT");
}

// Each case fills a form, composes it, looks up the kind's tag, turns the tag into a record type
// and from that decides whether the link gets an extension. The stored text then goes to the
// reader's parser and through a record line.
TEST(HotLinkComposer, EachKindComposesItsLinkAndTheReaderReadsItBack) {
  // The values are the title identifier, the current page and the last page. Kind 15 writes the 7
  // into its link, and kind 32 limits its page to 320.
  const ComposeContext context{QStringLiteral("EARTHSCI101"), 7, 320};
  struct Case {
    int kind;
    std::function<void(HotLinkForm&)> fill;
    const char* composed;
    const char* stored;  // the hotspot's link once drawing has placed it
    // Null where the case has no parser check of its own; the loop tests for that, since calling
    // an empty std::function throws.
    std::function<void(const QString&)> readBack;
  };
  const Case cases[] = {
      {1, [](HotLinkForm& f) { f.efLinkGotPage = "12"; }, "12", "12.pag",
       [](const QString& l) {
         EXPECT_EQ(hotspots::TypeCode(l), "pag");
         // The second argument shifts numbered pages, so 12 becomes 14. The roman "iv" in the next
         // case comes out as 4 with the same argument, so it is not shifted.
         EXPECT_EQ(hotspots::PageOfLink(l, 2, 0), 14);
       }},
      {1, [](HotLinkForm& f) { f.efLinkGotPage = "iv"; }, "iv", "iv.pag",
       [](const QString& l) { EXPECT_EQ(hotspots::PageOfLink(l, 2, 0), 4); }},
      {1, [](HotLinkForm& f) { f.efLinkGotPage = "12.PAG"; }, "12.PAG", "12.PAG", nullptr},
      {2, [](HotLinkForm& f) { f.cbxSelect = "basalt"; }, "basalt", "basalt.def",
       [](const QString& l) {
         EXPECT_EQ(hotspots::TypeCode(l), "def");
         EXPECT_EQ(hotspots::LinkTarget(l), "basalt");
       }},
      {3, [](HotLinkForm& f) { f.efWebLink = "WWW.example.org/a"; }, "http://WWW.example.org/a",
       "http://WWW.example.org/a.web",
       [](const QString& l) { EXPECT_TRUE(hotspots::IsWebAddress(hotspots::LinkTarget(l))); }},
      {3, [](HotLinkForm& f) { f.efWebLink = "https://x.org"; }, "https://x.org", "https://x.org.web", nullptr},
      {3, [](HotLinkForm& f) { f.efWebLink = "ex.www.org"; }, "ex.www.org", "ex.www.org.web", nullptr},
      {4, [](HotLinkForm& f) { f.cbxSelectVideo = "river.avi"; }, "river.avi", "river.avi",
       [](const QString& l) { EXPECT_EQ(hotspots::TypeCode(l), "avi"); }},
      {5, [](HotLinkForm& f) { f.cbxSelectIPV = "quake.ipv"; }, "quake.ipv", "quake.ipv", nullptr},
      {6, [](HotLinkForm& f) { f.cbxSelectFlash = "act.swf"; }, "act.swf", "act.swf", nullptr},
      {7, [](HotLinkForm& f) { f.efIPW = "www.x.org"; }, "http://www.x.org", "http://www.x.org", nullptr},
      {0, [](HotLinkForm&) {}, "", "", nullptr},
      {8, [](HotLinkForm&) {}, "", "", nullptr},
      {18, [](HotLinkForm&) {}, "", "", nullptr},
      {12, [](HotLinkForm& f) { f.efQCAAnswer = "granite^Granite"; }, "granite^Granite", "granite^Granite", nullptr},
      {13,
       [](HotLinkForm& f) {
         f.efQCBAnswer = "b";
         // Marks the answer set of kind 13 as full, so the link comes out empty although an answer
         // was typed.
         f.setFull[1] = true;
       },
       "", "", nullptr},
      {15, [](HotLinkForm&) {}, "EARTHSCI101 DidorAridus page 7", "EARTHSCI101 DidorAridus page 7", nullptr},
      {16, [](HotLinkForm& f) { f.efQCBTitle = "_"; }, "_", "_", nullptr},
      {17, [](HotLinkForm& f) { f.efQCCTitle = "Rocks"; }, "EARTHSCI101 Rocks", "EARTHSCI101 Rocks", nullptr},
      {20, [](HotLinkForm&) {}, "KEY", "KEY", nullptr},
      {21, [](HotLinkForm& f) { f.cbxSelectWav = "chime.wav"; }, "chime.wav", "chime.wav", nullptr},
      {22, [](HotLinkForm& f) { f.cbxSelectMIDI = "chime.mid"; }, "chime.mid", "chime.mid", nullptr},
      {23, [](HotLinkForm& f) { f.cbxSelectIIPVBox = "clip.mp4"; }, "clip.mp4", "clip.mp4", nullptr},
      {24, [](HotLinkForm& f) { f.cbxYouTube = "VLP_640x480_quake.htm"; }, "VLP_640x480_quake.htm",
       "VLP_640x480_quake.htm",
       [](const QString& l) {
         // The size is taken from the file name alone: 640x480 between the underscores. No such
         // file exists here.
         EXPECT_EQ(hotspots::NameSize(l), QSize(640, 480));
         EXPECT_EQ(hotspots::TypeCode(l), "htm");
       }},
      {25, [](HotLinkForm& f) { f.cbxSelectQuiz = "PRE-u1.qiz"; }, "PRE-u1.qiz", "PRE-u1.qiz",
       [](const QString& l) { EXPECT_TRUE(hotspots::ParseQuizLink(l).preTest); }},
      {26, [](HotLinkForm& f) { f.efWRF_Term = "basalt"; }, "basalt", "basalt.wrf",
       [](const QString& l) {
         // The address takes the term without its ".wrf" ending in place of #LINK#.
         EXPECT_EQ(hotspots::ReferenceAddress(l, "https://ref.example/?q=#LINK#"), "https://ref.example/?q=basalt");
       }},
      {27, [](HotLinkForm& f) { f.efMsg = "Rocks record their history"; }, "Rocks record their history",
       "Rocks record their history.msg",
       [](const QString& l) { EXPECT_EQ(hotspots::LinkTarget(l), "Rocks record their history"); }},
      {28, [](HotLinkForm& f) { f.efCopyFile = "glossary.txt"; }, "glossary.txt", "glossary.txt.cpy",
       [](const QString& l) { EXPECT_EQ(hotspots::LinkTarget(l), "glossary.txt"); }},
      {29, [](HotLinkForm& f) { f.efQCMessage = "Did you read it?"; }, "Did you read it?", "Did you read it?", nullptr},
      {30,
       [](HotLinkForm& f) {
         f.cbxSecondaryVLF = "fieldguide";
         // With the first and third positions both set, the third one, RIGHT, decides the link.
         f.rbSVLPPOS[0] = f.rbSVLPPOS[2] = true;
       },
       "fieldguide^RIGHT", "fieldguide^RIGHT.vlp",
       [](const QString& l) {
         const hotspots::SecondBookLink b = hotspots::ParseSecondBookLink(l);
         EXPECT_EQ(b.book, "fieldguide");
         EXPECT_EQ(b.position, "RIGHT");
       }},
      {31, [](HotLinkForm& f) { f.cbxSelectImage = "basalt.png"; }, "basalt.png", "basalt.png.img",
       [](const QString& l) { EXPECT_EQ(hotspots::LinkTarget(l), "basalt.png"); }},
      {32,
       [](HotLinkForm& f) {
         // The blanks around both values are dropped, and page 500 lies past the last page, so the
         // link becomes "5-320".
         f.efAutoTime = " 5 ";
         f.efAutoPage = "500 ";
       },
       "5-320", "5-320.tmr",
       [](const QString& l) {
         const auto t = hotspots::ParseTimedLink(l);
         // A failed assertion leaves only this lambda, before the empty optional is dereferenced;
         // the loop goes on with the next case.
         ASSERT_TRUE(t.has_value());
         // The link holds seconds and the parser gives milliseconds, so 5 becomes 5000.
         EXPECT_EQ(t->delayMs, 5000);
         EXPECT_EQ(t->page, 320);
       }},
  };
  for (const Case& c : cases) {
    // A new form for each case, because composing writes corrected values back into the form and
    // they would leak into the next kind.
    HotLinkForm form;
    form.LinkType = c.kind;
    c.fill(form);
    const QString composed = ComposeHotLink(form, context);
    EXPECT_EQ(composed, QString::fromUtf8(c.composed)) << c.kind;
    const QString tag = HotLinkKindTag(c.kind);
    // Only HOT rows pass through FinalLinkText. It appends a tag that starts with a dot, so "12"
    // becomes "12.pag", but leaves "12.PAG" alone because the ending is already there in capitals.
    // "river.avi" with the tag VID also stays unchanged.
    const QString stored = RecordType(tag) == QLatin1String("HOT") ? FinalLinkText(composed, tag) : composed;
    EXPECT_EQ(stored, QString::fromUtf8(c.stored)) << c.kind;
    if (c.readBack) c.readBack(stored);
    // Written into a record and read back, the link stays one field.
    if (!stored.isEmpty()) {
      hotspots::HotSpotRecord r;
      r.Type = RecordType(tag);
      r.Link = stored;
      EXPECT_EQ(hotspots::ParseRecordLine(r.ToLine()).Link, stored) << c.kind;
    }
  }
}

// One form is reused throughout, so each step sets the kind and the fields it depends on, and the
// checks look at what composing wrote back into the form as well as at the link.
TEST(HotLinkComposer, TheFormsCorrectedFieldsAndTheKindTags) {
  HotLinkForm f;
  f.LinkType = 3;
  f.efWebLink = QStringLiteral("www.x.org");
  ComposeHotLink(f, {});
  EXPECT_EQ(f.efWebLink, QStringLiteral("http://www.x.org"));
  f.LinkType = 32;
  f.efAutoPage = QStringLiteral("500");
  ComposeHotLink(f, {QString(), 1, 320});
  EXPECT_EQ(f.efAutoPage, QStringLiteral("320"));
  f.LinkType = 12;
  f.efQCAAnswer = QStringLiteral("a");
  // A full set clears the typed answer in the form too, not just the returned link.
  f.setFull[0] = true;
  EXPECT_TRUE(ComposeHotLink(f, {}).isEmpty());
  EXPECT_TRUE(f.efQCAAnswer.isEmpty());
  // An empty title identifier leaves the link starting with a blank.
  f.LinkType = 15;
  EXPECT_EQ(ComposeHotLink(f, {QString(), 3, 9}), QStringLiteral(" DidorAridus page 3"));
  f.LinkType = 30;
  f.cbxSecondaryVLF = QStringLiteral("book");
  // No position is chosen, so nothing follows the caret, but the caret itself is still written.
  EXPECT_EQ(ComposeHotLink(f, {}), QStringLiteral("book^"));

  // Indexed by kind number, so the order matters. A tag does not identify its kind: QIZ stands at
  // 11 and 25, and the empty tag at 0 and 22.
  const char* tags[kHotLinkKinds] = {"",    ".pag", ".def", ".web", "VID",  "IPV",  "SWF",  "IPW", "KTS",
                                     "IPS", "LAB",  "QIZ",  "TXT",  "TXTB", "TXTC", "CHK",  "CHKB", "CHKC",
                                     "ISU", "SAV",  "KEY",  "WAV",  "",     "IPVB", "HTM",  "QIZ", ".wrf",
                                     ".msg", ".cpy", "QCM", ".vlp", ".img", ".tmr"};
  for (int k = 0; k < kHotLinkKinds; ++k) EXPECT_EQ(HotLinkKindTag(k), QLatin1String(tags[k])) << k;
  // The table ends at 32, so 33 is the first number past it and must give an empty tag.
  EXPECT_TRUE(HotLinkKindTag(33).isEmpty());
  EXPECT_EQ(FinalLinkText("12", ".pag"), QStringLiteral("12.pag"));
  // The link is shorter than the extension, so the check for an existing ending has to cope with a
  // text of only two characters.
  EXPECT_EQ(FinalLinkText("ab", ".pag"), QStringLiteral("ab.pag"));
  EXPECT_EQ(FinalLinkText("movie.avi", "VID"), QStringLiteral("movie.avi"));
  EXPECT_EQ(FinalLinkText("x", ""), QStringLiteral("x"));
}

TEST(StampPicker, OffersTheBooksPicturesButNotTheReadersOwn) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The names mix upper and lower case, a file that is no picture, a "._" companion, the cover and
  // button pictures. "btnnext2.png" is offered while "BtnNext.png" and "btnProcess2.png" are not,
  // so neither the "btn" prefix nor a trailing 2 decides alone.
  for (const char* name : {"logo.PNG", "photo.jpeg", "photo2.jpg", "anim.gif", "notes.txt", "._logo.png", "cover.png",
                           "BtnNext.png", "btnnext2.png", "btnProcess2.png"}) {
    QFile f(dir.filePath(QString::fromLatin1(name)));
    // Opening for writing creates an empty file, which is enough because the candidates are chosen
    // without valid picture data.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // The folder must exist first, since QFile does not create missing folders. The picture inside
  // it must not be offered: subfolders are not searched.
  QDir(dir.path()).mkpath(QStringLiteral("sub"));
  QFile inner(dir.filePath(QStringLiteral("sub/inner.png")));
  ASSERT_TRUE(inner.open(QIODevice::WriteOnly));
  QStringList offered = StampCandidates(platform::FolderItem(dir.path()));
  // Sorted so that the comparison does not depend on the order in which the folder is listed.
  offered.sort(Qt::CaseInsensitive);
  EXPECT_EQ(offered, (QStringList{"anim.gif", "btnnext2.png", "logo.PNG", "photo.jpeg", "photo2.jpg"}));
  // A folder that does not exist gives an empty list.
  EXPECT_TRUE(StampCandidates(platform::FolderItem(dir.filePath(QStringLiteral("missing")))).isEmpty());
}

}  // namespace
