#include "GetLinkVLF.h"

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStandardPaths>
#include <QUrl>

#include "app/App.h"
#include "app/KeyFilters.h"
#include "authoring/HotLinkComposer.h"
#include "authoring/HotLinkListing.h"
#include "hotspots/HotSpotRecord.h"
#include "hotspots/HotspotLoader.h"
#include "platform/Host.h"
#include "platform/PathGuard.h"
#include "platform/Volume.h"
#include "platform/Wait.h"
#include "window/ControlDesign.h"
#include "window/Pages.h"
#include "window/Timer.h"

std::function<void(GetLinkVLF&)> AnswerHotLinkEditor;

namespace {

bool on(const QString& v) { return v.toUpper() == QLatin1String("ON"); }
bool off(const QString& v) { return v.toUpper() == QLatin1String("OFF"); }

platform::FolderItem bookFolder() {
  const Settings& s = settings();
  auto folder = platform::SafeChild(s.ProgramFolder, s.BookFileName);
  return folder ? *folder : platform::FolderItem();
}

platform::FolderItem mediaArchive() {
  const Settings& s = settings();
  auto titleFolder = platform::SafeChild(s.VLFBookFile.Parent(), s.TitleID);
  return titleFolder ? titleFolder->Child(QStringLiteral("Media.dat")) : platform::FolderItem();
}

// A filter of ";"-separated extensions as a dialog's file type "Media".
QString dialogFilter(const QString& filter) {
  QStringList patterns;
  for (QString e : filter.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    if (e.startsWith(QLatin1Char('.'))) e.remove(0, 1);
    patterns << QStringLiteral("*.") + e;
  }
  return patterns.isEmpty() ? QString() : QStringLiteral("Media (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// A window's re-activation, or a list or menu that closed, gives the focus back: the
// author entered nothing, so no kind is chosen again (its set-up would empty the list
// and lose the row just picked).
bool givenBack(Qt::FocusReason reason) {
  return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

// Rows added to an empty box make the first one current; a listing selects no row, so
// that the first Down picks row 0. The text stays what it was.
void addRows(QComboBox* box, const QStringList& rows) {
  const QString text = box->currentText();
  box->addItems(rows);
  box->setCurrentIndex(-1);
  box->setEditText(text);
}

}  // namespace

GetLinkVLF::GetLinkVLF(Pages& pages, QWidget* parent) : QDialog(parent), pages_(pages) {
  setObjectName(QStringLiteral("GetLinkVLF"));
  setWindowTitle(QStringLiteral("Specify HotLinks"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  setFixedSize(800, 780);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);
  CreateControls();
  BindFieldHandlers();
  SetTabOrder();
}

GetLinkVLF::~GetLinkVLF() {
  // A capture still waiting must not go on inside a window that is gone.
  if (waitLoop_) waitLoop_->Finish();
}

void GetLinkVLF::CreateControls() {
  auto put = [](QWidget* w, const QString& name, int index, int l, int t, int wd, int h) {
    design::Place(w, name, index, l, t, wd, h);
    design::SetFont(w, 11, false);
  };
  auto label = [&](QWidget* parent, const QString& name, const QString& text, int l, int t, int w, int h, bool visible) {
    auto* lb = new QLabel(text, parent);
    put(lb, name, -1, l, t, w, h);
    lb->setWordWrap(true);
    lb->setVisible(visible);
    return lb;
  };
  auto field = [&](QWidget* parent, const QString& name, int l, int t, int w, int h, int max) {
    auto* f = new EditFieldTag(parent);
    put(f, name, -1, l, t, w, h);
    f->SetLimitText(max);
    return f;
  };
  auto combo = [&](QWidget* parent, const QString& name, int l, int t, int w, int h) {
    auto* c = new QComboBox(parent);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    put(c, name, -1, l, t, w, h);
    return c;
  };
  auto button = [&](QWidget* parent, const QString& name, int index, const QString& text, int l, int t, int w, int h) {
    auto* b = new PushButton(parent);
    b->setText(text);
    b->setAutoDefault(false);
    b->setDefault(false);
    put(b, name, index, l, t, w, h);
    return b;
  };

  cnInPlace = new QWidget(this);
  put(cnInPlace, QStringLiteral("cnInPlace"), -1, 954, 78, 699, 92);
  cnInPlace->setVisible(false);
  cnLinkTypes = new QWidget(this);
  put(cnLinkTypes, QStringLiteral("cnLinkTypes"), -1, 0, 1, 800, 727);
  QWidget* L = cnLinkTypes;

  efLink = field(cnInPlace, QStringLiteral("efLink"), 954, 133, 477, 21, 0);
  efLink->setVisible(false);
  stPrompt12 = label(cnInPlace, QStringLiteral("stPrompt12"),
                     QStringLiteral("Select the in-place video file (.ipv file) to play when this link is clicked."), 973,
                     109, 463, 18, true);

  struct KindDef {
    int l, t, w;
    bool window;
    const char* caption;
  };
  static const KindDef kinds[kKinds] = {
      {947, -61, 98, true, "Manual"},
      {14, 10, 139, false, "Goto Page"},
      {14, 670, 169, false, "Select Term from Defs.dat"},
      {14, 40, 169, false, "Web Link (Ctrl+V to paste)"},
      {14, 70, 169, false, "Media (floating)"},
      {14, 160, 169, false, "In-place Media Trigger"},
      {14, 220, 169, false, "SWF Flash (floating)"},
      {14, 610, 169, false, "In-place Web Element"},
      {1002, -16, 102, true, "KTS Anim"},
      {1004, 19, 102, true, "IPS Inplace Anim"},
      {1118, 1, 102, true, "LAB Lab"},
      {1124, -33, 102, true, "QIZ Quiz"},
      {14, 430, 169, false, "DidorAridu Answer A"},
      {14, 490, 161, false, "DidorAridu Answer B"},
      {14, 550, 161, false, "DidorAridu Answer C"},
      {14, 460, 169, false, "Check DidorAridu A"},
      {14, 520, 161, false, "Check DidorAridu B"},
      {14, 580, 161, false, "Check DidorAridu C"},
      {1057, 29, 84, true, "IssueAnswer"},
      {1057, 57, 84, true, "IssueSave"},
      {14, 700, 169, false, "KeyTermsPage"},
      {14, 190, 169, false, "Sound"},
      {998, 306, 141, true, "MIDI Audio"},
      {14, 130, 169, false, "In-place Media Box"},
      {14, 100, 169, false, "YouTube (floating)"},
      {14, 250, 169, false, "Practice Test"},
      {14, 310, 169, false, "Web Reference"},
      {14, 340, 169, false, "Message Box"},
      {14, 640, 169, false, "Copy File"},
      {15, 370, 169, false, "DidorAridu Message"},
      {14, 400, 169, false, "Secondary VLP"},
      {14, 280, 169, false, "Image"},
      {523, 700, 98, false, "AutoPage"},
  };
  for (int i = 0; i < kKinds; ++i) {
    const KindDef& d = kinds[i];
    auto* rb = new RadioButton(d.window ? static_cast<QWidget*>(this) : L);
    rb->setText(QString::fromLatin1(d.caption));
    put(rb, QStringLiteral("rbLinkType"), i, d.l, d.t, d.w, 16);
    // The kinds placed beyond the window's edges are never offered: kept as hidden
    // objects, so that neither the keyboard focus nor a mnemonic reaches them.
    if (d.window) rb->setVisible(false);
    connect(rb, &QRadioButton::clicked, this, [this, i] { rbLinkType_Action(i); });
    rbLinkType[i] = rb;
  }

  rbIPSel[0] = new RadioButton(cnInPlace);
  rbIPSel[0]->setText(QStringLiteral("InPlace Video"));
  put(rbIPSel[0], QStringLiteral("rbIPSel"), 0, 1384, 132, 160, 25);
  const char* ipCaptions[] = {"Inplace KTS", "Inplace Web", "Inplace Flash"};
  const int ipPlaces[][2] = {{987, 242}, {993, 167}, {993, 204}};
  for (int i = 1; i < 4; ++i) {
    rbIPSel[i] = new RadioButton(this);
    rbIPSel[i]->setText(QString::fromLatin1(ipCaptions[i - 1]));
    put(rbIPSel[i], QStringLiteral("rbIPSel"), i, ipPlaces[i - 1][0], ipPlaces[i - 1][1], 160, 25);
    rbIPSel[i]->setVisible(false);
  }
  for (int i = 0; i < 4; ++i) connect(rbIPSel[i], &QRadioButton::clicked, this, [this, i] { rbIPSel_Action(i); });

  recSecondaryVLPPosition = new Rectangle(L);
  put(recSecondaryVLPPosition, QStringLiteral("recSecondaryVLPPosition"), -1, 518, 400, 275, 24);
  recSecondaryVLPPosition->SetFill(Qt::white);
  recSecondaryVLPPosition->SetBorder(0);
  const char* positions[] = {"Left", "Center", "Right"};
  const int posLeft[] = {525, 599, 678};
  for (int i = 0; i < 3; ++i) {
    rbSVLPPOS[i] = new RadioButton(recSecondaryVLPPosition);
    rbSVLPPOS[i]->setText(QString::fromLatin1(positions[i]));
    put(rbSVLPPOS[i], QStringLiteral("rbSVLPPOS"), i, posLeft[i], 402, 67, 18);
  }

  stPromptQCA = label(L, "stPromptQCA", "Type the answer(s) separated with ~", 523, 430, 241, 16, false);
  stPromptQCACheck = label(L, "stPromptQCACheck", "Type the DidorAridu A Title", 523, 460, 261, 16, false);
  stPromptWRF = label(L, "stPromptWRF", "Word or phrase to send to reference site", 524, 310, 241, 16, false);
  stPromptMSG = label(L, "stPromptMSG", "Type the message to appear when clicked", 523, 340, 247, 16, false);
  stPromptQCC = label(L, "stPromptQCC", "3rd or \"C\" set of DidorAridus on this page", 523, 550, 262, 16, false);
  stPromptQCBCheck = label(L, "stPromptQCBCheck", "Type the DidorAridu B Title", 523, 520, 261, 16, false);
  stPromptQCCCheck = label(L, "stPromptQCCCheck", "Type the DidorAridu C Title", 523, 580, 261, 16, false);
  stPromptQCB = label(L, "stPromptQCB", "2nd or \"B\" set of DidorAridus on this page", 523, 490, 262, 16, false);
  stPromptIPW = label(L, "stPromptIPW", "URL of Web Element", 587, 610, 193, 16, false);
  stDefs = label(L, "stDefs", "Select term from prepared defs.dat file", 523, 670, 261, 16, false);
  stKeyTerms = label(L, "stKeyTerms", "Ask for assistance with KeyTerms.", 187, 700, 317, 16, false);
  stPromptQCM = label(L, "stPromptQCM", "Message displayed when Enter is pressed", 524, 370, 241, 16, true);
  stStamp = label(L, "stStamp", "Select Stamp:", 290, 11, 118, 16, true);
  stStamp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  stPage = label(L, "stPage", "Page#", 659, 685, 51, 10, false);
  stPageTime = label(L, "stPageTime", "Seconds", 725, 685, 55, 10, false);
  design::SetFont(stPage, 9, false);
  design::SetFont(stPageTime, 9, false);
  // The captions stand right above their fields, in a height that this system's font at
  // the design size overfills: they grow upwards to their text, their foot kept.
  for (QLabel* l : {stPage, stPageTime}) {
    const int foot = l->y() + l->height();
    const auto holds = [l](int h) {
      const QRect room(0, 0, l->width(), h);
      return room.contains(l->fontMetrics().boundingRect(room, int(l->alignment()), l->text()));
    };
    int h = l->height();
    while (!holds(h) && h < 2 * l->height()) ++h;
    l->setGeometry(l->x(), foot - h, l->width(), h);
  }
  StaticText3 = label(this, "StaticText3", "Textbook Links", 1002, -46, 124, 18, false);
  stPrompt = label(this, "stPrompt", "Prompt", 915, 10, 137, 17, false);

  efLinkGotPage = field(L, "efLinkGotPage", 187, 10, 58, 21, 5);
  efWebLink = field(L, "efWebLink", 187, 40, 456, 21, 255);
  cbxSelectIPV = combo(L, "cbxSelectIPV", 187, 160, 456, 18);
  cbxSelectIIPVBox = combo(L, "cbxSelectIIPVBox", 187, 130, 456, 18);
  cbxYouTube = combo(L, "cbxYouTube", 187, 100, 456, 18);
  cbxSelectVideo = combo(L, "cbxSelectVideo", 187, 70, 456, 18);
  cbxSelectQuiz = combo(L, "cbxSelectQuiz", 187, 250, 456, 18);
  efQCAAnswer = field(L, "efQCAAnswer", 187, 430, 325, 21, 255);
  efQCTitle = field(L, "efQCTitle", 187, 460, 325, 21, 255);
  efWRF_Term = field(L, "efWRF_Term", 187, 310, 325, 21, 255);
  efMsg = field(L, "efMsg", 187, 340, 325, 21, 255);
  efIPW = field(L, "efIPW", 187, 610, 325, 21, 255);
  efQCBTitle = field(L, "efQCBTitle", 187, 520, 325, 21, 255);
  efQCCTitle = field(L, "efQCCTitle", 187, 580, 325, 21, 255);
  efQCBAnswer = field(L, "efQCBAnswer", 187, 490, 325, 21, 255);
  efQCCAnswer = field(L, "efQCCAnswer", 187, 550, 325, 21, 255);
  cbxSelect = combo(L, "cbxSelect", 187, 670, 324, 18);
  cbxSelectFlash = combo(L, "cbxSelectFlash", 187, 220, 456, 18);
  cbxSelectWav = combo(L, "cbxSelectWav", 187, 190, 456, 18);
  efCopyFile = field(L, "efCopyFile", 187, 640, 325, 21, 255);
  efQCMessage = field(L, "efQCMessage", 188, 370, 325, 21, 255);
  cbxSecondaryVLF = combo(L, "cbxSecondaryVLF", 187, 400, 324, 18);
  cbxSelectImage = combo(L, "cbxSelectImage", 187, 280, 456, 18);
  cbxStamp = combo(L, "cbxStamp", 420, 10, 222, 18);
  efAutoPage = field(L, "efAutoPage", 655, 698, 58, 21, 5);
  efAutoTime = field(L, "efAutoTime", 725, 698, 58, 21, 5);
  cbxSelectMIDI = combo(this, "cbxSelectMIDI", 1079, 311, 288, 18);
  cbxSelectMIDI->setVisible(false);

  struct BrowseDef {
    const char* caption;
    int l, t, w;
    bool window;
  };
  static const BrowseDef browse[12] = {{"&Browse", 655, 190, 110, false}, {"B&rowse", 655, 70, 110, false},
                                       {"Br&owse", 1238, 341, 87, true},  {"Bro&wse", 654, 220, 110, false},
                                       {"Brow&se", 655, 160, 110, false}, {"Brows&e", 655, 130, 110, false},
                                       {"Browse", 533, -174, 87, true},   {"Bro&wse", 655, 100, 110, false},
                                       {"Bro&wse", 655, 250, 110, false}, {"Bro&wse", 523, 640, 110, false},
                                       {"Bro&wse", 655, 280, 110, false}, {"Bro&wse", 655, 9, 110, false}};
  for (int i = 0; i < 12; ++i) {
    const BrowseDef& d = browse[i];
    pbBrowse[i] = button(d.window ? static_cast<QWidget*>(this) : L, "pbBrowse", i, d.caption, d.l, d.t, d.w, 22);
    if (d.window) pbBrowse[i]->setVisible(false);
    pbBrowse[i]->events.Action = [this, i] { pbBrowse_Action(i); };
  }
  pbBrowser = button(L, "pbBrowser", -1, "Web", 710, 40, 55, 20);
  pbBrowserLocal = button(L, "pbBrowserLocal", -1, "Local", 655, 40, 55, 20);
  pbBrowseLocalIPW = button(L, "pbBrowseLocalIPW", -1, "Local", 524, 608, 55, 20);
  pbCancel = button(this, "pbCancel", -1, "Ca&ncel", 523, 740, 110, 20);
  pbOK = button(this, "pbOK", -1, "&Continue", 645, 740, 110, 20);
  pbBrowser->events.Action = [this] { pbBrowser_Action(); };
  pbBrowserLocal->events.Action = [this] { pbBrowserLocal_Action(); };
  pbBrowseLocalIPW->events.Action = [this] { pbBrowseLocalIPW_Action(); };
  pbCancel->events.Action = [this] { pbCancel_Action(); };
  pbOK->events.Action = [this] { pbOK_Action(); };

  ClipTimer = new Timer(this);
  ClipTimer->setObjectName(QStringLiteral("ClipTimer"));
  ClipTimer->SetPeriod(1000);
  ClipTimer->SetMode(0);
  ClipTimer->Action = [this] { ClipTimer_Action(); };
}

// Tab moves through each container in the design's order of the controls, not in the order
// in which they are made here: the in-place panel, the rows, then the window's own controls.
void GetLinkVLF::SetTabOrder() {
  auto rb = [this](int k) -> QWidget* { return rbLinkType[k]; };
  const std::initializer_list<QWidget*> order = {
      efLink, rbIPSel[0],
      efLinkGotPage, efWebLink, cbxSelectIPV, cbxSelectIIPVBox, pbBrowse[1], pbBrowse[4], pbBrowse[5], rb(1), rb(3),
      rb(4), rb(5), rb(23), pbBrowser, cbxYouTube, pbBrowse[7], rb(24), rb(25), pbBrowse[8], cbxSelectVideo,
      cbxSelectQuiz, rb(12), rb(15), efQCAAnswer, efQCTitle, rb(26), efWRF_Term, efMsg, rb(27), efIPW, rb(7), rb(14),
      rb(16), rb(13), rb(17), efQCBTitle, efQCCTitle, efQCBAnswer, efQCCAnswer, rb(2), cbxSelect, rb(20), pbBrowse[3],
      cbxSelectFlash, rb(6), pbBrowse[0], cbxSelectWav, rb(21), rb(28), efCopyFile, pbBrowse[9], efQCMessage, rb(29),
      rb(30), cbxSecondaryVLF, rbSVLPPOS[0], rbSVLPPOS[1], rbSVLPPOS[2], rb(31), pbBrowse[10], cbxSelectImage,
      cbxStamp, pbBrowse[11], pbBrowserLocal, rb(32), efAutoPage, efAutoTime, pbBrowseLocalIPW,
      rb(0), rb(8), rb(9), rb(10), rb(11), rb(18), rb(19), rbIPSel[1], rbIPSel[2], rbIPSel[3], pbOK, pbBrowse[6],
      pbCancel, pbBrowse[2], cbxSelectMIDI, rb(22)};
  QWidget* previous = nullptr;
  for (QWidget* w : order) {
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

int GetLinkVLF::KindOfControl(const QWidget* c) const {
  const std::pair<const QWidget*, int> map[] = {
      {efLinkGotPage, 1}, {cbxSelect, 2},         {efWebLink, 3},     {cbxSelectVideo, 4},  {cbxSelectIPV, 5},
      {cbxSelectFlash, 6}, {efIPW, 7},            {efQCAAnswer, 12},  {efQCBAnswer, 13},    {efQCCAnswer, 14},
      {efQCTitle, 15},    {efQCBTitle, 16},       {efQCCTitle, 17},   {cbxSelectWav, 21},   {cbxSelectMIDI, 22},
      {cbxSelectIIPVBox, 23}, {cbxYouTube, 24},   {cbxSelectQuiz, 25}, {efWRF_Term, 26},    {efMsg, 27},
      {efCopyFile, 28},   {efQCMessage, 29},      {cbxSecondaryVLF, 30}, {cbxSelectImage, 31}, {efAutoPage, 32},
      {efAutoTime, 32}};
  for (const auto& [w, k] : map)
    if (w == c) return k;
  return -1;
}

void GetLinkVLF::BindFieldHandlers() {
  Settings& s = settings();
  // Return confirms; nothing is refused.
  auto plain = [this](const QString& key) {
    if (key == QString(QChar(13))) pbOK->click();
    return false;
  };
  auto number = [this, &s](QWidget* next) {
    return [this, &s, next](const QString& key) {
      s.FocusedFieldCode = 99;
      // Keys without a character (Home, End, the arrows) are edits, not typed text.
      if (key.isEmpty()) return false;
      if (key == QLatin1String("O") || key == QLatin1String("o")) return true;
      const ushort code = key.at(0).unicode();
      if (code == 3 || code == 13) {
        if (next)
          next->setFocus();
        else
          pbOK->click();
        return false;
      }
      if (code < 32 || code == 127) return false;
      if (key == QLatin1String(".")) return true;
      return CheckIllegalChar(key);
    };
  };
  auto bar = [this, &s](bool quote) {
    return [this, &s, quote](const QString& key) {
      s.FocusedFieldCode = 99;
      if (key.isEmpty()) return false;
      const ushort code = key.at(0).unicode();
      if (code == 3 || code == 13) {
        pbOK->click();
        return false;
      }
      if (code < 32 || code == 127) return false;
      return CheckIllegalBarChar(quote && code == 34 ? QString() : key);
    };
  };
  for (EditFieldTag* f : {efLink, efWebLink, efWRF_Term}) f->events.KeyDown = plain;
  efLinkGotPage->events.KeyDown = number(nullptr);
  efAutoTime->events.KeyDown = number(nullptr);
  efAutoPage->events.KeyDown = number(efAutoTime);
  for (EditFieldTag* f : {efQCAAnswer, efQCBAnswer, efQCCAnswer, efQCTitle, efQCBTitle, efQCCTitle, efIPW, efMsg,
                          efCopyFile})
    f->events.KeyDown = bar(false);
  efQCMessage->events.KeyDown = bar(true);

  for (EditFieldTag* f : {efLinkGotPage, efWebLink, efIPW, efQCAAnswer, efQCBAnswer, efQCCAnswer, efQCTitle,
                          efQCBTitle, efQCCTitle, efWRF_Term, efMsg, efCopyFile, efQCMessage}) {
    const int kind = KindOfControl(f);
    f->events.GotFocus = [this, f, kind] {
      if (!selecting_ && !givenBack(f->focusReason)) SelectKind(kind);
    };
    f->events.MouseDown = [this, kind](int, int) {
      SelectKind(kind);
      return false;
    };
  }
  for (EditFieldTag* f : {efAutoPage, efAutoTime}) {
    f->events.GotFocus = [this, f] {
      if (!selecting_ && !givenBack(f->focusReason) && !rbLinkType[32]->isChecked()) SelectKind(32);
    };
    f->events.MouseDown = [this](int, int) {
      if (!rbLinkType[32]->isChecked()) SelectKind(32);
      return false;
    };
  }
  for (QComboBox* c : {cbxSelectIPV, cbxSelectIIPVBox, cbxYouTube, cbxSelectVideo, cbxSelectQuiz, cbxSelect,
                       cbxSelectFlash, cbxSelectWav, cbxSecondaryVLF, cbxSelectImage, cbxStamp, cbxSelectMIDI}) {
    c->installEventFilter(this);
    if (c->lineEdit()) c->lineEdit()->installEventFilter(this);
  }
  for (QWidget* f : std::initializer_list<QWidget*>{efWebLink, efQCAAnswer, efQCBAnswer, efQCCAnswer, efQCTitle,
                                                    efQCBTitle, efQCCTitle, efWRF_Term, efMsg, efIPW, efCopyFile,
                                                    efQCMessage, cbxSelectIIPVBox}) {
    QWidget* target = f;
    if (auto* c = qobject_cast<QComboBox*>(f)) target = c->lineEdit();
    target->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(target, &QWidget::customContextMenuRequested, this,
            [this, f, target](const QPoint& at) { ShowContextMenu(f, target->mapToGlobal(at)); });
  }
}

bool GetLinkVLF::eventFilter(QObject* object, QEvent* event) {
  QWidget* w = qobject_cast<QWidget*>(object);
  QComboBox* box = qobject_cast<QComboBox*>(w);
  if (!box && w) box = qobject_cast<QComboBox*>(w->parentWidget());
  if (!box) return QDialog::eventFilter(object, event);
  const int kind = KindOfControl(box);
  switch (event->type()) {
    case QEvent::KeyPress:
      // The keyboard's keys reach the combo box itself, which hands them to its field
      // directly; a key sent to the field is taken there alike.
      if (object == box || object == box->lineEdit()) {
        if (KeyText(static_cast<QKeyEvent*>(event)) == QString(QChar(13))) {
          pbOK->click();
          return true;
        }
      }
      break;
    case QEvent::FocusIn:
      if (object == box && kind >= 0 && !selecting_ && !givenBack(static_cast<QFocusEvent*>(event)->reason()))
        SelectKind(kind);
      break;
    case QEvent::MouseButtonPress:
      if (box == cbxStamp) {
        // A contextual click copies or pastes the stamp's name as it stands; only a left
        // press fills the list afresh and empties the text.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) cbxStamp_MouseDown();
      } else if (box != cbxSelect && box != cbxSecondaryVLF && kind >= 0 &&
                 static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // A contextual click opens the box's menu, which works on the text as it stands.
        WipeOtherMediaSelections();
        SelectKind(kind);
      }
      break;
    default:
      break;
  }
  return QDialog::eventFilter(object, event);
}

// ---------------------------------------------------------------------------------------
// Opening and closing

void GetLinkVLF::AllHotlinksOff() {
  for (QWidget* w : std::initializer_list<QWidget*>{
           rbLinkType[1], efLinkGotPage, rbLinkType[3], efWebLink, pbBrowser, rbLinkType[4], cbxSelectVideo,
           pbBrowse[1], rbLinkType[24], cbxYouTube, pbBrowse[7], rbLinkType[23], cbxSelectIIPVBox, pbBrowse[5],
           rbLinkType[5], cbxSelectIPV, pbBrowse[4], rbLinkType[21], cbxSelectWav, pbBrowse[0], rbLinkType[6],
           cbxSelectFlash, pbBrowse[3], rbLinkType[25], cbxSelectQuiz, pbBrowse[8], rbLinkType[31],
           cbxSelectImage, pbBrowse[10], rbLinkType[26], efWRF_Term, stPromptWRF, rbLinkType[27], efMsg,
           stPromptMSG, rbLinkType[29], efQCMessage, stPromptQCM, rbLinkType[30], cbxSecondaryVLF,
           recSecondaryVLPPosition, rbLinkType[12], efQCAAnswer, stPromptQCA, rbLinkType[15], efQCTitle,
           stPromptQCACheck, rbLinkType[13], efQCBAnswer, stPromptQCB, rbLinkType[16], efQCBTitle,
           stPromptQCBCheck, rbLinkType[14], efQCCAnswer, stPromptQCC, rbLinkType[17], efQCCTitle,
           stPromptQCCCheck, rbLinkType[7], efIPW, stPromptIPW, rbLinkType[28], efCopyFile, pbBrowse[9],
           rbLinkType[2], cbxSelect, rbLinkType[20], stKeyTerms})
    w->setVisible(false);
}

void GetLinkVLF::Event_Open() {
  Settings& s = settings();
  AllHotlinksOff();
  rbSVLPPOS[0]->setChecked(false);
  rbSVLPPOS[1]->setChecked(true);
  rbSVLPPOS[2]->setChecked(false);
  const QString pos = s.PagePosition.toUpper();
  if (pos == QLatin1String("LEFT")) rbSVLPPOS[0]->setChecked(true);
  if (pos == QLatin1String("RIGHT")) rbSVLPPOS[2]->setChecked(true);

  if (!s.conf_Title.isEmpty()) {
    const std::pair<const QString*, std::vector<QWidget*>> switches[] = {
        {&s.conf_VLRHOT_CopyFile, {rbLinkType[28], efCopyFile, pbBrowse[9]}},
        {&s.conf_VLRHOT_GoPage, {rbLinkType[1], efLinkGotPage}},
        {&s.conf_VLRHOT_Web, {rbLinkType[3], efWebLink, pbBrowser}},
        {&s.conf_VLRHOT_VideoFloating, {rbLinkType[4], cbxSelectVideo, pbBrowse[1]}},
        {&s.conf_VLRHOT_YouTube, {rbLinkType[24], cbxYouTube, pbBrowse[7]}},
        {&s.conf_VLRHOT_VideoIP,
         {rbLinkType[23], cbxSelectIIPVBox, pbBrowse[5], rbLinkType[5], cbxSelectIPV, pbBrowse[4]}},
        {&s.conf_VLRHOT_Sound, {rbLinkType[21], cbxSelectWav, pbBrowse[0]}},
        {&s.conf_VLRHOT_FlashFloating, {rbLinkType[6], cbxSelectFlash, pbBrowse[3]}},
        {&s.conf_VLRHOT_PT, {rbLinkType[25], cbxSelectQuiz, pbBrowse[8]}},
        {&s.conf_VLRHOT_Image, {rbLinkType[31], cbxSelectImage, pbBrowse[10]}},
        {&s.conf_VLRHOT_WRF, {rbLinkType[26], efWRF_Term, stPromptWRF}},
        {&s.conf_VLRHOT_Msg, {rbLinkType[27], efMsg, stPromptMSG}},
        {&s.conf_VLRHOT_SecondaryVLP, {rbLinkType[30], cbxSecondaryVLF, recSecondaryVLPPosition}},
        {&s.conf_VLRHOT_QCA, {rbLinkType[12], efQCAAnswer, stPromptQCA, rbLinkType[15], efQCTitle, stPromptQCACheck}},
        {&s.conf_VLRHOT_QCB, {rbLinkType[13], efQCBAnswer, stPromptQCB, rbLinkType[16], efQCBTitle, stPromptQCBCheck}},
        {&s.conf_VLRHOT_QCC, {rbLinkType[14], efQCCAnswer, stPromptQCC, rbLinkType[17], efQCCTitle, stPromptQCCCheck}},
        {&s.conf_VLRHOT_QCM, {rbLinkType[29], efQCMessage, stPromptQCM}},
        {&s.conf_VLRHOT_IPW, {rbLinkType[7], efIPW, stPromptIPW}},
        {&s.conf_VLRHOT_Def, {rbLinkType[2], cbxSelect}},
        {&s.conf_VLRHOT_KeyTerms, {rbLinkType[20], stKeyTerms}},
        {&s.conf_VLRHOT_Stamps, {stStamp, pbBrowse[11], cbxStamp}},
    };
    for (const auto& [value, controls] : switches) {
      if (on(*value))
        for (QWidget* w : controls) w->setVisible(true);
      else if (off(*value))
        for (QWidget* w : controls) w->setVisible(false);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{rbLinkType[32], efAutoPage, efAutoTime, stPage, stPageTime})
      w->setVisible(s.ShowAutoTimer);
  }
  rbLinkType[3]->setText(QStringLiteral("Web Link"));

  // The kind chosen last: its entry control takes the focus, and entering it selects the
  // kind. A hidden control takes no focus, so a kind the book no longer offers stays off.
  const std::pair<int, QWidget*> back[] = {
      {1, efLinkGotPage}, {3, efWebLink},    {7, efIPW},       {12, efQCAAnswer}, {13, efQCBAnswer},
      {14, efQCCAnswer},  {15, efQCTitle},   {16, efQCBTitle}, {17, efQCCTitle},  {26, efWRF_Term},
      {27, efMsg},        {28, efCopyFile},  {29, efQCMessage}, {30, cbxSecondaryVLF}, {31, cbxSelectImage}};
  if (s.HotLinkType == 2) {
    SelectKind(2);
  } else {
    for (const auto& [kind, control] : back)
      if (kind == s.HotLinkType && !control->isHidden()) {
        control->setFocus();
        SelectKind(kind);
      }
  }

  if (!s.KeyTermsLoadedFlag)
    for (QWidget* w : std::initializer_list<QWidget*>{rbLinkType[2], cbxSelect, stDefs}) w->setVisible(false);

  const int chapter = authoring::ChapterBeforePage(s.ChapterList, pages_.FMPages, pages_.CurPage);
  const platform::FolderItem folder = bookFolder();
  if (folder.IsNull() || !folder.Child(authoring::ChapterKeyTermsFileName(chapter)).Exists())
    for (QWidget* w : std::initializer_list<QWidget*>{rbLinkType[20], stKeyTerms}) w->setVisible(false);

  PositionHotLinks();
}

void GetLinkVLF::PositionHotLinks() {
  const std::vector<std::pair<QWidget*, std::vector<QWidget*>>> rows = {
      {efWebLink, {rbLinkType[3], efWebLink, pbBrowser}},
      {cbxSelectVideo, {rbLinkType[4], cbxSelectVideo, pbBrowse[1]}},
      {cbxYouTube, {rbLinkType[24], cbxYouTube, pbBrowse[7]}},
      {cbxSelectIIPVBox, {rbLinkType[23], cbxSelectIIPVBox, pbBrowse[5]}},
      {cbxSelectIPV, {rbLinkType[5], cbxSelectIPV, pbBrowse[4]}},
      {cbxSelectWav, {rbLinkType[21], cbxSelectWav, pbBrowse[0]}},
      {cbxSelectFlash, {rbLinkType[6], cbxSelectFlash, pbBrowse[3]}},
      {cbxSelectQuiz, {rbLinkType[25], cbxSelectQuiz, pbBrowse[8]}},
      {cbxSelectImage, {rbLinkType[31], cbxSelectImage, pbBrowse[10]}},
      {efWRF_Term, {rbLinkType[26], efWRF_Term, stPromptWRF}},
      {efMsg, {rbLinkType[27], efMsg, stPromptMSG}},
      {efQCMessage, {rbLinkType[29], efQCMessage, stPromptQCM}},
      {cbxSecondaryVLF, {rbLinkType[30], cbxSecondaryVLF, recSecondaryVLPPosition}},
      {efQCAAnswer, {rbLinkType[12], efQCAAnswer, stPromptQCA}},
      {efQCTitle, {rbLinkType[15], efQCTitle, stPromptQCACheck}},
      {efQCBAnswer, {rbLinkType[13], efQCBAnswer, stPromptQCB}},
      {efQCBTitle, {rbLinkType[16], efQCBTitle, stPromptQCBCheck}},
      {efQCCAnswer, {rbLinkType[14], efQCCAnswer, stPromptQCC}},
      {efQCCTitle, {rbLinkType[17], efQCCTitle, stPromptQCCCheck}},
      {efIPW, {rbLinkType[7], efIPW, stPromptIPW}},
      {efCopyFile, {rbLinkType[28], efCopyFile, pbBrowse[9]}},
      {cbxSelect, {rbLinkType[2], cbxSelect, stDefs}},
      {stKeyTerms, {rbLinkType[20], stKeyTerms}},
  };
  // Rows stand 30 px apart as designed. Where that makes the form taller than the screen
  // (many kinds switched on, a low screen), they close up so that OK and Cancel stay on it,
  // never closer than their tallest control and a small gap.
  int shown = 0, tallest = efLinkGotPage->height();
  for (const auto& [test, controls] : rows) {
    if (test->isHidden()) continue;
    ++shown;
    for (QWidget* w : controls) tallest = std::max(tallest, w->height());
  }
  int pitch = 30;
  const QRect screen = platform::host().AvailableGeometry();
  // The desktop's title bar is not known before the window is first shown.
  const int frame = std::max(30, frameGeometry().height() - height());
  const int designHeight = 10 + shown * 30 + (settings().ShowAutoTimer ? 30 : 0) + 60;
  if (shown > 0 && !screen.isEmpty() && designHeight + frame > screen.height())
    pitch = std::min(30, std::max(tallest + 3, (screen.height() - frame - designHeight + shown * 30) / shown));
  int y = 10;
  rbLinkType[1]->setVisible(true);
  efLinkGotPage->setVisible(true);
  SetWindowTop(rbLinkType[1], y);
  SetWindowTop(efLinkGotPage, y);
  for (const auto& [test, controls] : rows) {
    if (test->isHidden()) continue;
    y += pitch;
    for (QWidget* w : controls) SetWindowTop(w, y);
    // The two "Local" buttons keep their design places, which are those of their rows at the
    // design's pitch; rows closed up take them along, or they would lie over another row.
    if (pitch < 30 && test == efWebLink) SetWindowTop(pbBrowserLocal, y);
    if (pitch < 30 && test == efIPW) SetWindowTop(pbBrowseLocalIPW, y - 2);
  }
  if (settings().ShowAutoTimer) {
    y += 30;
    for (QWidget* w : std::initializer_list<QWidget*>{rbLinkType[32], efAutoPage, efAutoTime}) SetWindowTop(w, y);
    SetWindowTop(stPage, WindowTop(efAutoPage) - stPage->height());
    SetWindowTop(stPageTime, WindowTop(efAutoTime) - stPageTime->height());
  }
  cnLinkTypes->resize(cnLinkTypes->width(), y + 30);
  SetWindowTop(pbCancel, cnLinkTypes->height());
  SetWindowTop(pbOK, cnLinkTypes->height());
  setFixedSize(width(), cnLinkTypes->height() + 30);
}

void GetLinkVLF::Event_Close() {
  Settings& s = settings();
  const int seconds = hotspots::Trunc(hotspots::Val(efAutoTime->text()));
  if (hotspots::Val(efAutoTime->text()) > 0 && seconds > 0) s.AutoPageTime = seconds;
  StopClipWatching();
  QCoreApplication::processEvents();
  ClipTimer->SetMode(0);
  if (pages_.tmrRefreshPages) pages_.tmrRefreshPages->SetMode(1);
}

void GetLinkVLF::done(int result) {
  // The close event runs from here: a dialog's close through done() sends no close event.
  if (!closing_) {
    closing_ = true;
    Event_Close();
  }
  QDialog::done(result);
}

// Escape presses nothing: the editor ends only through its two buttons.
void GetLinkVLF::reject() {}

// ---------------------------------------------------------------------------------------
// Confirming

void GetLinkVLF::pbOK_Action() {
  if (closing_) return;
  Settings& s = settings();
  authoring::HotLinkForm f;
  f.LinkType = LinkType;
  f.efLinkGotPage = efLinkGotPage->text();
  f.cbxSelect = cbxSelect->currentText();
  f.efWebLink = efWebLink->text();
  f.cbxSelectVideo = cbxSelectVideo->currentText();
  f.cbxSelectIPV = cbxSelectIPV->currentText();
  f.cbxSelectFlash = cbxSelectFlash->currentText();
  f.efIPW = efIPW->text();
  f.efQCAAnswer = efQCAAnswer->text();
  f.efQCBAnswer = efQCBAnswer->text();
  f.efQCCAnswer = efQCCAnswer->text();
  f.efQCTitle = efQCTitle->text();
  f.efQCBTitle = efQCBTitle->text();
  f.efQCCTitle = efQCCTitle->text();
  f.cbxSelectWav = cbxSelectWav->currentText();
  f.cbxSelectMIDI = cbxSelectMIDI->currentText();
  f.cbxSelectIIPVBox = cbxSelectIIPVBox->currentText();
  f.cbxYouTube = cbxYouTube->currentText();
  f.cbxSelectQuiz = cbxSelectQuiz->currentText();
  f.efWRF_Term = efWRF_Term->text();
  f.efMsg = efMsg->text();
  f.efCopyFile = efCopyFile->text();
  f.efQCMessage = efQCMessage->text();
  f.cbxSecondaryVLF = cbxSecondaryVLF->currentText();
  f.cbxSelectImage = cbxSelectImage->currentText();
  f.efAutoPage = efAutoPage->text();
  f.efAutoTime = efAutoTime->text();
  for (int i = 0; i < 3; ++i) f.rbSVLPPOS[i] = rbSVLPPOS[i]->isChecked();
  const int last = PageAreaControls::kFieldCount - 1;
  f.setFull[0] = pages_.txtAnswer[last] && !pages_.txtAnswer[last]->isHidden();
  f.setFull[1] = pages_.txtAnswerB[last] && !pages_.txtAnswerB[last]->isHidden();
  f.setFull[2] = pages_.txtAnswerC[last] && !pages_.txtAnswerC[last]->isHidden();
  f.setFull[3] = pages_.txtQCM[last] && !pages_.txtQCM[last]->isHidden();

  const QString stamp = cbxStamp->currentText();
  const QString link = authoring::ComposeHotLink(f, authoring::ComposeContext{s.TitleID, pages_.CurPage, pages_.LastPage});
  // A "|" or line break (pasted, or in a picked name) would split the page's hotspot
  // record: the form stays open for the author to mend it.
  if (hotspots::BreaksRecord(link) || hotspots::BreaksRecord(stamp)) {
    platform::host().MsgBox(QStringLiteral("A HotLink cannot hold \"|\" or a line break."));
    return;
  }
  pages_.CurStampFile = stamp;
  efWebLink->setText(f.efWebLink);
  efIPW->setText(f.efIPW);
  efAutoPage->setText(f.efAutoPage);
  const std::pair<int, EditFieldTag*> answers[] = {{12, efQCAAnswer}, {13, efQCBAnswer}, {14, efQCCAnswer}, {29, efQCMessage}};
  for (int i = 0; i < 4; ++i)
    if (answers[i].first == LinkType && f.setFull[i]) {
      answers[i].second->clear();
      pages_.hotspots().ARefreshAllRectangles();
    }
  s.HotLinkText = link;
  // An empty link makes no hotspot, so it adds none to the page's count.
  if (!link.isEmpty()) s.HotSpotCount += 1;
  done(QDialog::Accepted);
}

void GetLinkVLF::pbCancel_Action() {
  if (closing_) return;
  settings().HotLinkText.clear();
  done(QDialog::Rejected);
}

// ---------------------------------------------------------------------------------------
// Link kinds

void GetLinkVLF::SelectKind(int n) {
  if (n < 0 || n >= kKinds) return;
  rbLinkType[n]->setChecked(true);
  rbLinkType_Action(n);
}

QStringList GetLinkVLF::BookFolderNames() const {
  QStringList names;
  const platform::FolderItem folder = bookFolder();
  if (folder.IsNull() || !folder.IsFolder()) return names;
  for (const platform::FolderItem& item : folder.Items()) names << item.Name();
  return names;
}

QStringList GetLinkVLF::MediaSourceNames() const {
  return settings().MediaDatExists ? authoring::ArchiveRootNames(mediaArchive()) : BookFolderNames();
}

void GetLinkVLF::ListInto(QComboBox* box, int kind, const QStringList& names, bool endListing) {
  const Settings& s = settings();
  const bool player = s.conf_VLRHOT_CustomPlayer.compare(QLatin1String("On"), Qt::CaseInsensitive) == 0 &&
                      s.conf_VLRHOT_CustomPlayerPath.compare(QLatin1String("XRolvy.exe"), Qt::CaseInsensitive) == 0;
  addRows(box, authoring::ListingRows(kind, names, player));
  if (endListing) {
    box->setEditText(QString());
    box->setFocus();
  }
}

void GetLinkVLF::SetLinkTag(const char* ext, const char* code) {
  LinkExtension = QString::fromLatin1(ext);
  settings().HotLinkTypeTag = code ? QString::fromLatin1(code) : LinkExtension;
}

// The kinds whose set-up is their entry control's alone: the link's extension and type code
// (none: the extension), the prompt (none leaves the one shown), and the control: a field
// that takes the focus, or a box whose rows are listed anew from the media source or the
// book folder, keeping its text (typed, picked, or a capture's new page) where keepsText.
struct GetLinkVLF::KindEntry {
  int kind;
  const char* ext;
  const char* code;
  const char* prompt;
  EditFieldTag* GetLinkVLF::*field = nullptr;
  QComboBox* GetLinkVLF::*box = nullptr;
  bool media = false;
  bool keepsText = false;
};

void GetLinkVLF::SetUpEntry(int kind) {
  static const char* const answers = "Enter the correct answer(s), using ^ between possible correct answers.";
  using G = GetLinkVLF;
  static const KindEntry entries[] = {
      {1, ".pag", nullptr, nullptr, &G::efLinkGotPage},
      {3, ".web", nullptr, nullptr, &G::efWebLink},
      {4, ".avi", "VID", "Enter the media filename below.", nullptr, &G::cbxSelectVideo, true},
      {5, ".ipv", "IPV", nullptr, nullptr, &G::cbxSelectIPV},
      {6, ".swf", "SWF", "Enter the name of the SWF file below.", nullptr, &G::cbxSelectFlash, true},
      {7, ".ipw", "IPW", nullptr, &G::efIPW},
      {12, "TXT", "TXT", answers, &G::efQCAAnswer},
      {13, "TXTB", "TXTB", answers, &G::efQCBAnswer},
      {14, "TXTC", "TXTC", answers, &G::efQCCAnswer},
      {15, "CHK", "CHK", "Enter the result title for DidorAridu A questions.", &G::efQCTitle},
      {16, "CHKB", "CHKB", "Enter the result title for DidorAridu B questions.", &G::efQCBTitle},
      {17, "CHKC", "CHKC", "Enter the result title for DidorAridu C questions.", &G::efQCCTitle},
      {21, ".wav", "WAV", "Enter the name of the WAV file below.", nullptr, &G::cbxSelectWav, true},
      {23, ".avi", "IPVB", "Enter the video filename below.", nullptr, &G::cbxSelectIIPVBox, true},
      {24, ".htm", "HTM", "Enter the name of the HTM file below.", nullptr, &G::cbxYouTube, false, true},
      {25, ".qiz", "QIZ", "Enter the name of the QIZ or QZ2 file below.", nullptr, &G::cbxSelectQuiz},
      {26, ".wrf", nullptr, nullptr, &G::efWRF_Term},
      {27, ".msg", nullptr, nullptr, &G::efMsg},
      {28, ".cpy", nullptr, nullptr, &G::efCopyFile},
      {29, "QCM", nullptr, nullptr, &G::efQCMessage},
      {31, ".img", nullptr, nullptr, nullptr, &G::cbxSelectImage, false, true},
  };
  const auto e =
      std::find_if(std::begin(entries), std::end(entries), [kind](const KindEntry& k) { return k.kind == kind; });
  if (e == std::end(entries)) return;
  SetLinkTag(e->ext, e->code);
  if (e->prompt) stPrompt->setText(QString::fromLatin1(e->prompt));
  if (e->field) {
    (this->*(e->field))->setFocus();
    return;
  }
  QComboBox* box = this->*(e->box);
  const QString kept = box->currentText();
  box->clear();
  ListInto(box, kind, e->media ? MediaSourceNames() : BookFolderNames(), !e->keepsText);
  if (e->keepsText) {
    box->setEditText(kept);
    box->setFocus();
  }
}

// The list box takes the place of the manual link's field, empty and focused.
void GetLinkVLF::ListInPlaceOfLink() {
  SetWindowBounds(cbxSelect, WindowLeft(efLink), WindowTop(efLink), efLink->width(), efLink->height());
  efLink->setVisible(false);
  cbxSelect->setVisible(true);
  cbxSelect->setEditText(QString());
  cbxSelect->setFocus();
}

void GetLinkVLF::rbLinkType_Action(int k) {
  Settings& s = settings();
  const bool wasSelecting = selecting_;
  selecting_ = true;
  cbxSelect->clear();
  s.HotLinkTypeTag.clear();
  stPrompt->setVisible(false);
  LinkType = k;
  if (k != 24) {
    StopClipWatching();
    cbxYouTube->setEditText(QString());
  }
  switch (k) {
    case 0:
      LinkExtension.clear();
      stPrompt->setText(QStringLiteral("Enter the manual link below."));
      break;
    case 2: {
      SetLinkTag(".def");
      HiddenList* defs = pages_.lbDefs;
      QStringList terms;
      for (int r = 0; defs && r <= defs->ListCount() - 1; ++r) terms << defs->Cell(r, 0);
      addRows(cbxSelect, terms);
      cbxSelect->setVisible(true);
      cbxSelect->setEditText(QString());
      cbxSelect->setFocus();
      break;
    }
    case 8:
    case 9:
    case 10:
    case 11: {
      static const char* const codes[] = {"KTS", "IPS", "LAB", "QIZ"};
      static const char* const exts[] = {".kts", ".ips", ".lab", ".qiz"};
      static const char* const prompts[] = {"Enter the name of the KTS file below.", "Enter the name of the IPS file below.",
                                            "Enter the LAB file below.", "Enter the name of the QIZ or QZ2 file below."};
      SetLinkTag(exts[k - 8], codes[k - 8]);
      stPrompt->setText(QString::fromLatin1(prompts[k - 8]));
      if (k == 8) stPrompt->setVisible(true);
      ListInto(cbxSelect, k, BookFolderNames(), false);
      ListInPlaceOfLink();
      break;
    }
    case 18:
    case 19:
    case 20: {
      static const char* const codes[] = {"ISU", "SAV", "KEY"};
      static const char* const prompts[] = {
          "An set of Issue response buttons will be placed in the specified location.",
          "This hotspot  will save Issue responses.", "This page will be formatted as a key terms page."};
      efLink->setVisible(false);
      SetLinkTag(codes[k - 18], codes[k - 18]);
      stPrompt->setText(QString::fromLatin1(prompts[k - 18]));
      break;
    }
    case 30: {
      const QString kept = cbxSecondaryVLF->currentText();
      cbxSecondaryVLF->clear();
      addRows(cbxSecondaryVLF, authoring::SecondaryBookRows(s.ProgramFolder));
      cbxSecondaryVLF->setEditText(kept);
      SetLinkTag(".vlp");
      cbxSecondaryVLF->setFocus();
      break;
    }
    case 32:
      SetLinkTag(".tmr");
      efAutoPage->setText(QString::number(s.PageLinkCount + 1));
      efAutoTime->setText(QString::number(s.AutoPageTime));
      efAutoPage->setFocus();
      break;
    default:
      // A field to enter or a list of files; kind 22 has no set-up.
      SetUpEntry(k);
      break;
  }
  s.HotLinkType = k;
  selecting_ = wasSelecting;
}

void GetLinkVLF::rbIPSel_Action(int index) {
  cbxSelect->setVisible(false);
  cbxSelect->clear();
  settings().HotLinkTypeTag.clear();
  // The book folder's names by pattern, letter case ignored; no shell is involved.
  auto list = [](const QString& pattern) {
    const platform::FolderItem folder = bookFolder();
    if (folder.IsNull()) return QStringList();
    return QDir(folder.Path()).entryList({pattern}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  };
  switch (index) {
    case 0:
      cbxSelectIPV->addItems(list(QStringLiteral("*.avi")));
      cbxSelect->addItems(list(QStringLiteral("*.wmv")));
      cbxSelect->addItems(list(QStringLiteral("*.mov")));
      cbxSelect->setEditText(QString());
      cbxSelect->setFocus();
      break;
    case 1:
      stPrompt->setText(QStringLiteral("Enter the name of the KTS file below."));
      stPrompt->setVisible(true);
      cbxSelect->addItems(list(QStringLiteral("*.kts")));
      ListInPlaceOfLink();
      break;
    case 3:
      cbxSelectIPV->addItems(list(QStringLiteral("*.swf")));
      cbxSelectIPV->setEditText(QString());
      cbxSelectIPV->setFocus();
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------
// Field handlers

void GetLinkVLF::WipeOtherMediaSelections() {
  for (QComboBox* c : {cbxSelectFlash, cbxSelectIPV, cbxSelectMIDI, cbxSelectVideo, cbxSelectWav, cbxSelectIIPVBox,
                       cbxYouTube})
    c->setEditText(QString());
}

bool GetLinkVLF::cbxStamp_MouseDown() {
  cbxStamp->setFocus();
  cbxStamp->clear();
  addRows(cbxStamp, authoring::StampCandidates(bookFolder()));
  cbxStamp->setEditText(QString());
  cbxStamp->setFocus();
  return false;
}

void GetLinkVLF::ShowContextMenu(QWidget* field, const QPoint& at) {
  QMenu menu(this);
  for (const char* item : {"Cut", "Copy", "Paste"}) menu.addAction(QString::fromLatin1(item));
  if (QAction* chosen = menu.exec(at)) ContextualMenuAction(field, chosen->text());
}

void GetLinkVLF::ContextualMenuAction(QWidget* field, const QString& item) {
  platform::Host& host = platform::host();
  auto* box = qobject_cast<QComboBox*>(field);
  QLineEdit* edit = box ? box->lineEdit() : qobject_cast<QLineEdit*>(field);
  if (!edit) return;
  const bool cut = item.compare(QLatin1String("Cut"), Qt::CaseInsensitive) == 0;
  const bool copy = item.compare(QLatin1String("Copy"), Qt::CaseInsensitive) == 0;
  const bool paste = item.compare(QLatin1String("Paste"), Qt::CaseInsensitive) == 0;
  if (cut || copy) {
    host.SetClipboardText(box ? box->currentText() : edit->selectedText());
    // The web address keeps its text on Cut; the media box gives up all of it.
    if (cut && box)
      box->setEditText(QString());
    else if (cut && field != efWebLink && edit->hasSelectedText())
      edit->del();
  } else if (paste) {
    QString text = host.ClipboardText();
    if (text.isEmpty()) return;
    // Pasted text keeps out what the hotspot record cannot hold, and goes after the last
    // character whatever is selected.
    text.remove(QLatin1Char('|')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    edit->deselect();
    edit->end(false);
    edit->insert(text);
  }
}

// ---------------------------------------------------------------------------------------
// Browsing

void GetLinkVLF::pbBrowse_Action(int index) {
  Settings& s = settings();
  for (QComboBox* c : {cbxSelectFlash, cbxSelectIPV, cbxSelectMIDI, cbxSelectVideo, cbxSelectWav, cbxSelectIIPVBox})
    c->setEditText(QString());
  if (index == 7) {
    pbBrowse[7]->setEnabled(false);
  } else {
    StopClipWatching();
    cbxYouTube->setEditText(QString());
  }
  auto into = [](QComboBox* c) -> PickTarget { return [c](const QString& r) { c->setEditText(r); }; };
  switch (index) {
    case 0:
      Browse(21, s.VLPStatus == 1 ? QStringLiteral("wav") : QStringLiteral("wav;wma;mp3;mid;midi"), into(cbxSelectWav));
      break;
    case 1:
      Browse(4, QStringLiteral("wmv;mov;m4v;mp4;mp3"), [this](const QString& r) {
        cbxSelectVideo->setEditText(r.toLower().contains(QLatin1String(".mp3")) ? r + QLatin1Char('a') : r);
      });
      break;
    case 3:
      Browse(6, QStringLiteral("swf"), into(cbxSelectFlash));
      StopClipWatching();
      break;
    case 4: {
      const platform::FolderItem folder = bookFolder();
      Browse(5, QStringLiteral("ipv;ips;ipw"), into(cbxSelectIPV), folder.IsNull() ? QString() : folder.AbsolutePath());
      break;
    }
    case 5:
      Browse(23, QStringLiteral("wmv;mov;m4v;mp4;swf;ipw"), into(cbxSelectIIPVBox));
      break;
    case 7:
      VideoCapture();
      break;
    case 8:
      Browse(25, QStringLiteral(".qiz;.qz2;.tst"), into(cbxSelectQuiz));
      break;
    case 9:
      efLink->clear();
      LinkExtension = QStringLiteral(".cpy");
      s.HotLinkTypeTag = LinkExtension;
      Browse(28, QString(), [this](const QString& r) { efCopyFile->setText(r); });
      SelectKind(28);
      efCopyFile->setFocus();
      break;
    case 10:
      Browse(31, QStringLiteral(".png;.gif;jpg;jpeg"), into(cbxSelectImage));
      break;
    case 11:
      // The stamp is no kind of its own: the kind chosen stays.
      Browse(-1, QStringLiteral(".png;.gif;jpg;jpeg"), into(cbxStamp));
      break;
    default:
      break;
  }
}

void GetLinkVLF::Browse(int kind, const QString& filter, const PickTarget& store, const QString& startFolder) {
  if (kind >= 0) {
    LinkType = kind;
    SelectKind(kind);
  }
  const QString r = BrowseMedia(filter, startFolder);
  if (!r.isEmpty()) store(r);
}

QString GetLinkVLF::BrowseMedia(const QString& filter, const QString& startFolder) {
  return ChooseFile(int(authoring::Chooser::BrowseMedia), filter, startFolder);
}
QString GetLinkVLF::BrowseMediaLocalHTML(const QString& filter, const QString& startFolder) {
  return ChooseFile(int(authoring::Chooser::LocalHtml), filter, startFolder);
}
QString GetLinkVLF::BrowseLocalIPW(const QString& filter, const QString& startFolder) {
  return ChooseFile(int(authoring::Chooser::LocalIpw), filter, startFolder);
}

QString GetLinkVLF::ChooseFile(int variant, const QString& filter, const QString& startFolder) {
  Settings& s = settings();
  platform::Host& host = platform::host();
  QString start = startFolder;
  if (start.isEmpty()) start = s.LastMediaFolder;
  if (start.isEmpty()) start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString chosen = host.OpenFileDialog(QStringLiteral("Select a media file"), start, dialogFilter(filter));
  if (chosen.isEmpty()) return QString();
  const QFileInfo info(chosen);
  s.LastMediaFolder = info.absolutePath();
  if (authoring::UnusableFileName(info.fileName())) {
    host.MsgBox(QStringLiteral("A linked file's name cannot hold \"\\\", \"|\" or a line break: ") + info.fileName());
    return QString();
  }
  const platform::FolderItem folder = bookFolder();
  const auto chooser = authoring::Chooser(variant);
  const authoring::Placement placed =
      authoring::PlaceChosenFile(chooser, LinkType, info.absoluteFilePath(), folder.AbsolutePath(), s.MediaDatExists);
  if (placed.toArchive && !AddToArchive(info.absoluteFilePath(), info.fileName())) return QString();
  if (placed.copy && !BringIntoBook(info.absoluteFilePath(), info.fileName())) return QString();
  if (chooser == authoring::Chooser::LocalHtml || (chooser == authoring::Chooser::BrowseMedia && placed.resolved))
    efWebLink->setText(placed.linkText);
  if (chooser == authoring::Chooser::LocalIpw) efIPW->setText(placed.linkText);
  return placed.linkText;
}

bool GetLinkVLF::BringIntoBook(const QString& source, const QString& name) {
  platform::Host& host = platform::host();
  const platform::FolderItem folder = bookFolder();
  const auto dest = folder.IsNull() ? std::nullopt : platform::SafeChild(folder, name);
  if (!dest) {
    host.MsgBox(QStringLiteral("Cannot write ") + name);
    return false;
  }
  const platform::FolderItem from(source);
  bool sourceRead = false;
  const QByteArray bytes = from.ReadAll(&sourceRead);
  // Read checked: two failed reads give two empty texts that would pass as equal.
  auto arrivedWhole = [&] {
    bool destRead = false;
    const QByteArray there = dest->ReadAll(&destRead);
    return sourceRead && destRead && there == bytes;
  };
  if (dest->Exists()) {
    // Already the book folder's own file: nothing to copy.
    if (QFileInfo(dest->Path()).canonicalFilePath() == QFileInfo(source).canonicalFilePath()) return true;
    if (arrivedWhole()) return true;
    const int answer = host.Ask(QStringLiteral("The project folder already holds a different file named ") + name + '.',
                                QStringLiteral("Replace it with the chosen file, or keep the one in the project folder?"),
                                {QStringLiteral("Replace"), QStringLiteral("Keep Existing"), QStringLiteral("Cancel")}, 1, 2);
    if (answer == 1) return true;
    if (answer != 0) return false;
  }
  // Copied through a temporary name and put in place whole, then checked.
  if (!sourceRead || !from.CopyFileTo(*dest) || !arrivedWhole()) {
    host.MsgBox(QStringLiteral("Cannot write ") + dest->AbsolutePath());
    return false;
  }
  return true;
}

bool GetLinkVLF::AddToArchive(const QString& source, const QString& name) {
  platform::Host& host = platform::host();
  const platform::FolderItem archive = mediaArchive();
  bool ok = false;
  const QByteArray bytes = platform::FolderItem(source).ReadAll(&ok);
  platform::Volume volume;
  if (!ok || archive.IsNull() || !archive.Exists() || !volume.Open(archive.Path())) {
    host.MsgBox(QStringLiteral("Cannot write ") + (archive.IsNull() ? QStringLiteral("Media.dat") : archive.AbsolutePath()));
    return false;
  }
  if (volume.Read(name) == bytes) return true;
  if (!volume.Write(name, bytes) || volume.Read(name) != bytes) {
    host.MsgBox(QStringLiteral("Cannot write ") + archive.AbsolutePath());
    return false;
  }
  return true;
}

void GetLinkVLF::LocalPage(int kind, int variant, EditFieldTag* target) {
  StopClipWatching();
  LinkType = kind;
  SelectKind(kind);
  const QString r = ChooseFile(variant, QStringLiteral("htm;html"), QString());
  if (r.isEmpty()) return;
  target->setText(r);
  const QString nl = QStringLiteral("\n");
  if (r.contains(QLatin1Char('\\')))
    platform::host().MsgBox(QStringLiteral("The file ") + r + QStringLiteral(" is being referenced from: ") + r + nl + nl +
                            QStringLiteral("If this file uses support files such as graphics or style sheets, you should "
                                           "copy those files to that same folder if you have not already done so."));
  else
    platform::host().MsgBox(QStringLiteral("The file ") + r + QStringLiteral(" has been copied to the project folder.") +
                            nl +
                            QStringLiteral("If this file uses support files such as graphics or style sheets, you should "
                                           "copy those files to the project folder.") +
                            nl + nl +
                            QStringLiteral("If using many local HTML files with support files, create a folder under the "
                                           "projects/titleid/ folder and link to the HTML files from that folder."));
}

void GetLinkVLF::pbBrowserLocal_Action() { LocalPage(3, int(authoring::Chooser::LocalHtml), efWebLink); }
void GetLinkVLF::pbBrowseLocalIPW_Action() { LocalPage(7, int(authoring::Chooser::LocalIpw), efIPW); }

void GetLinkVLF::pbBrowser_Action() {
  StopClipWatching();
  LinkType = 3;
  SelectKind(3);
  const QString typed = efWebLink->text();
  const QUrl url = QUrl::fromUserInput(typed);
  // Only web addresses go to the browser; anything else opens the search site.
  if (!typed.isEmpty() && typed.contains(QLatin1Char('.')) && url.isValid() &&
      (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
    platform::host().OpenUrl(url);
  else
    platform::host().OpenUrl(QUrl(settings().WebSearchSite));
}

void GetLinkVLF::StopClipWatching() {
  gotYouTubeFlag = true;
  ClipResults = QStringLiteral("Done");
  captureEnded_ = true;
  pbBrowse[7]->setEnabled(true);
  // A capture that was ended must not take a later clipboard text.
  ClipTimer->SetMode(0);
  if (waitLoop_) waitLoop_->Finish();
}

void GetLinkVLF::ClipTimer_Action() {
  const QString text = platform::host().ClipboardText();
  if (!text.isEmpty() && text.contains(settings().VideoSiteHost + QLatin1Char('/'), Qt::CaseInsensitive)) {
    ClipTimer->SetMode(0);
    ClipResults = text;
    if (waitLoop_) waitLoop_->Finish();
  }
}

void GetLinkVLF::VideoCapture() {
  Settings& s = settings();
  platform::Host& host = platform::host();
  LinkType = 24;
  SelectKind(24);
  host.SetClipboardText(QString());
  ClipTimer->SetMode(2);
  ClipResults.clear();
  host.MsgBox(QStringLiteral("When the browser is displayed, locate the YouTube video that you want to play.\n\n"
                             "To link to the video, click Share, click Embed, then right-click the Embed field and click Copy."),
              platform::Icon::Note, platform::Buttons::Ok, QStringLiteral("Selecting a Youtube Video"));
  gotYouTubeFlag = false;
  captureEnded_ = false;
  host.OpenUrl(QUrl(QStringLiteral("http://") + s.VideoSiteHost));
  QPointer<GetLinkVLF> self(this);
  while (!gotYouTubeFlag) {
    if (ClipResults.isEmpty()) {
      // The editor's wait for the clipboard: the clipboard timer, ending the capture
      // (captureEnded_) or the editor's close end it. It waits for the author: no deadline.
      platform::Wait wait(this);
      wait.SetCancelFlag(&captureEnded_);
      waitLoop_ = &wait;
      const platform::WaitEnd end = wait.Run();
      if (!self) return;
      waitLoop_ = nullptr;
      if (end == platform::WaitEnd::OwnerGone) return;
      continue;
    }
    if (ClipResults.contains(s.VideoSiteHost + QStringLiteral("/watch"), Qt::CaseInsensitive)) {
      ClipResults.clear();
      ClipTimer->SetMode(2);
    } else {
      gotYouTubeFlag = true;
    }
  }
  if (captureEnded_) return;
  const QString clip = ClipResults;
  const QString embed = authoring::CheckedEmbed(clip, s.VideoSiteHost);
  if (embed.isEmpty()) {
    host.MsgBox(QStringLiteral("The copied text is not the embed code of one video of the video site. Nothing was written."));
    return;
  }
  const authoring::EmbedSize size = authoring::WrapperSize(clip);
  const platform::FolderItem folder = bookFolder();
  const QString name = folder.IsNull() ? QString() : authoring::NextWrapperName(folder);
  const platform::FolderItem page = folder.IsNull() ? platform::FolderItem() : folder.Child(name);
  // The page is written first, so that success is told only of a page that exists.
  if (page.IsNull() || !page.WriteAllAtomic(authoring::VideoWrapperPage(size.width, size.height, embed))) {
    host.MsgBox(QStringLiteral("Cannot write ") + (page.IsNull() ? name : page.AbsolutePath()));
    return;
  }
  host.MsgBox(QStringLiteral("YouTube video successfully selected!\n\nYou may now close the browser window."));
  cbxYouTube->setEditText(name);
}

// ---------------------------------------------------------------------------------------

void ShowHotLinkEditor(Pages& pages) {
  GetLinkVLF editor(pages, &pages);
  editor.Event_Open();
  if (AnswerHotLinkEditor)
    AnswerHotLinkEditor(editor);
  else
    editor.exec();
}
