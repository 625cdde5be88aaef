/*
 * Turns the editor's entry fields into the text of a link and lists the pictures offered as
 * stamps. ComposeHotLink picks a field by link kind and may correct it in place; HotLinkKindTag
 * gives the tag for the same kind number; FinalLinkText joins text and tag. The functions keep no
 * state between calls. The kind number ties the tag table to the switch, so the two have to change
 * together.
 */
#include "HotLinkComposer.h"

#include <QStringList>

namespace authoring {

namespace {

// The position of an entry is its link kind: index 4 gives "VID", index 26 gives ".wrf", and both
// 11 and 25 give "QIZ". Inserting an entry in the middle would shift the tags of the kinds after
// it.
const char* const kTags[kHotLinkKinds] = {"",    ".pag", ".def", ".web", "VID",  "IPV",  "SWF",  "IPW",  "KTS",
                                          "IPS", "LAB",  "QIZ",  "TXT",  "TXTB", "TXTC", "CHK",  "CHKB", "CHKC",
                                          "ISU", "SAV",  "KEY",  "WAV",  "",     "IPVB", "HTM",  "QIZ",  ".wrf",
                                          ".msg", ".cpy", "QCM", ".vlp", ".img", ".tmr"};

// Works on the caller's field, so the form holds the corrected address as well. A second call
// changes nothing, because the text then no longer begins with "www".
QString webAddress(QString& field) {
  if (field.left(3).toLower() == QLatin1String("www")) field = QStringLiteral("http://") + field;
  return field;
}

QString fullSet(QString& field, bool full) {
  if (full) field.clear();
  return field;
}

// With TitleID "B1", the text "Quiz" gives "B1 Quiz". An empty title is replaced by one made from
// the current page, and a lone "_" passes through without the TitleID.
QString title(const QString& t, const ComposeContext& c) {
  if (t.isEmpty()) return c.TitleID + QStringLiteral(" DidorAridus page ") + QString::number(c.CurPage);
  if (t == QLatin1String("_")) return t;
  return c.TitleID + QLatin1Char(' ') + t;
}

int leadingNumber(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i].isSpace()) ++i;
  // Taking at most nine digits keeps the value inside an int. " 12a" gives 12; "a12" and "-3" give
  // 0, since neither starts with a digit.
  const qsizetype start = i;
  while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9') && i - start < 9) ++i;
  return i == start ? 0 : text.mid(start, i - start).toInt();
}

}  // namespace

QString HotLinkKindTag(int kind) {
  return kind >= 0 && kind < kHotLinkKinds ? QString::fromLatin1(kTags[kind]) : QString();
}

QString ComposeHotLink(HotLinkForm& f, const ComposeContext& c) {
  switch (f.LinkType) {
    case 1: return f.efLinkGotPage;
    case 2: return f.cbxSelect;
    case 3: return webAddress(f.efWebLink);
    case 4: return f.cbxSelectVideo;
    case 5: return f.cbxSelectIPV;
    case 6: return f.cbxSelectFlash;
    case 7: return webAddress(f.efIPW);
    case 12: return fullSet(f.efQCAAnswer, f.setFull[0]);
    case 13: return fullSet(f.efQCBAnswer, f.setFull[1]);
    case 14: return fullSet(f.efQCCAnswer, f.setFull[2]);
    case 15: return title(f.efQCTitle, c);
    case 16: return title(f.efQCBTitle, c);
    case 17: return title(f.efQCCTitle, c);
    case 20: return QStringLiteral("KEY");
    case 21: return f.cbxSelectWav;
    case 22: return f.cbxSelectMIDI;
    case 23: return f.cbxSelectIIPVBox;
    case 24: return f.cbxYouTube;
    case 25: return f.cbxSelectQuiz;
    case 26: return f.efWRF_Term;
    case 27: return f.efMsg;
    case 28: return f.efCopyFile;
    case 29: return fullSet(f.efQCMessage, f.setFull[3]);
    case 30: {
      // Stays empty when no button is set, and the link then ends in "^".
      QString position;
      if (f.rbSVLPPOS[0]) position = QStringLiteral("LEFT");
      if (f.rbSVLPPOS[1]) position = QStringLiteral("CENTER");
      if (f.rbSVLPPOS[2]) position = QStringLiteral("RIGHT");
      return f.cbxSecondaryVLF + QLatin1Char('^') + position;
    }
    case 31: return f.cbxSelectImage;
    case 32:
      // Corrected before the two parts are joined: with LastPage 40, time "10" and page "55" give
      // "10-40".
      if (c.LastPage < leadingNumber(f.efAutoPage)) f.efAutoPage = QString::number(c.LastPage);
      return f.efAutoTime.trimmed() + QLatin1Char('-') + f.efAutoPage.trimmed();
    default: return QString();  // Manual and the kinds without an entry field
  }
}

QString FinalLinkText(const QString& link, const QString& tag) {
  static const QStringList kNamed = {"VID", "AVI", "WMV", "MOV", "M4V", "IPV", "SWF", "IPW", "KTS",
                                     "IPS", "LAB", "QIZ", "WAV", "MID", "HTM", "MP4", "QZ2"};
  if (tag.isEmpty() || kNamed.contains(tag)) return link;
  // Compares four characters, which fits a tag of a dot and three letters: "12.PAG" stays as it
  // is, while "12" becomes "12.pag".
  return link.right(4).toUpper() == tag.toUpper() ? link : link + tag;
}

QStringList StampCandidates(const platform::FolderItem& bookFolder) {
  static const char* const kInterface[] = {
      "btnannotations.png", "btnpipit.png",    "btnfinal.png",       "btnglossary.png",    "btngoback.png",
      "btngotopage.png",    "btngotonextpage.png", "btnmidterm.png", "btnnext.png",        "btnprev.png",
      "btnProcess.png",     "btnProcess2.png", "btnqback.png",       "btnqClose.png",      "btnqstudy.png",
      "btnquiz.png",        "btnspeak.png",    "btntest.png",        "buttonbar.png",      "mplayBackground.png",
      "mplayPause.png",     "mplayStart.png",  "btngotopagetext.png", "btnnotes.png",      "btnqcheck.png",
      "btnqnext.png",       "cover.png",       "text2speech.png",    "btnzoom.png",        "btnPauseSound.png",
      "btnStartSound.png"};
  QStringList names;
  if (bookFolder.IsNull() || !bookFolder.IsFolder()) return names;
  for (const platform::FolderItem& item : bookFolder.Items()) {
    const QString name = item.Name();
    const QString lower = name.toLower();
    if (!(lower.endsWith(QLatin1String("png")) || lower.endsWith(QLatin1String("gif")) ||
          lower.endsWith(QLatin1String("jpg")) || lower.endsWith(QLatin1String("jpeg"))))
      continue;
    // macOS leaves such companion files beside the real ones on some volumes; they carry a
    // picture's extension without being a picture.
    if (name.startsWith(QLatin1String("._"))) continue;
    bool own = false;
    for (const char* i : kInterface) own = own || name.compare(QLatin1String(i), Qt::CaseInsensitive) == 0;
    if (!own) names << name;
  }
  return names;
}

}  // namespace authoring
