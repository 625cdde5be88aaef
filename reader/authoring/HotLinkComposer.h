#pragma once
// The link text the hot-link editor hands back for each of its 33 link kinds, composed
// from the form's entry fields, and the text a new hotspot finally stores (the kind's tag
// appended where the target does not name its file). Plain code: the editor's form only
// gathers the fields.

#include <QString>
#include <QStringList>

#include "platform/FolderItem.h"

namespace authoring {

constexpr int kHotLinkKinds = 33;

// The type tag or extension a kind leaves in HotLinkTypeTag ("" for Manual and MIDI).
QString HotLinkKindTag(int kind);

// The entry fields the composition reads, by their control names.
struct HotLinkForm {
  int LinkType = 0;
  QString efLinkGotPage, cbxSelect, efWebLink, cbxSelectVideo, cbxSelectIPV, cbxSelectFlash, efIPW;
  QString efQCAAnswer, efQCBAnswer, efQCCAnswer, efQCTitle, efQCBTitle, efQCCTitle;
  QString cbxSelectWav, cbxSelectMIDI, cbxSelectIIPVBox, cbxYouTube, cbxSelectQuiz, efWRF_Term, efMsg;
  QString efCopyFile, efQCMessage, cbxSecondaryVLF, cbxSelectImage, efAutoPage, efAutoTime;
  // The secondary book's position buttons Left, Center, Right.
  bool rbSVLPPOS[3] = {false, false, false};
  // Whether the answer set of the kind (A, B, C, DidorAridu messages) has its last of the
  // 20 fields in use on the page.
  bool setFull[4] = {false, false, false, false};
};

struct ComposeContext {
  QString TitleID;
  int CurPage = 0;
  int LastPage = 0;
};

// The composed HotLinkText. Like the editor, it changes the fields it corrects: a web
// address gains "http://", an automatic page beyond the book becomes the last page, an
// answer for a full set is emptied (and then composes to nothing).
QString ComposeHotLink(HotLinkForm& form, const ComposeContext& context);

// The link a new hotspot stores: tags that name no media kind are appended unless the
// link already ends with them (any case); media tags leave the link as it is.
QString FinalLinkText(const QString& link, const QString& tag);

// The stamp pictures the editor's stamp picker offers: the entries of the book folder (in
// its own listing order, sub-folders not visited) whose names end in "png", "gif", "jpg"
// or "jpeg" (any case), do not begin with "._", and are none of the reader's own
// interface pictures.
QStringList StampCandidates(const platform::FolderItem& bookFolder);

}  // namespace authoring
