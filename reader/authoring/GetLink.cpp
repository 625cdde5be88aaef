/*
 * Shows a dialog in which an author picks a kind of hotspot link and enters or selects its target.
 * A table drives one radio button per kind; choosing a button sets the prompt, the tag and
 * extension, and whether the text field or the combo box takes the input. Event_Open must run
 * after construction, because it decides between the full set of kinds and the small in-place set
 * and makes the first selection. Results travel through the shared settings: the kind and its tag
 * are stored on selection, the link text on OK.
 */
#include "GetLink.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>

#include "app/App.h"
#include "display/PageDisplay.h"
#include "window/ControlDesign.h"
#include "window/Pages.h"

namespace {

// One link kind. The position of a row in the table is its identity: it becomes the button's
// Index, the argument of rbLinkType_Action and the stored HotLinkType. Left and top are relative
// to cnLinkTypes.
struct Kind {
  const char* caption;
  int left, top, width;
  const char* tag;
  const char* extension;
  const char* prompt;
  // Field shows the text field, List replaces it with the combo box, and None hides both while the
  // text field still carries fieldText for OK.
  enum Input { Field, List, None } input;
  const char* fieldText;  // for Field and None: what the field is given
  const char* patterns;   // for List (file kinds): ";"-separated
};

const char* const kAnswerPrompt = "Enter the correct answer(s), using ^ between possible correct answers.";

// The hidden field of the two issue kinds holds a fixed text, so that their OK hands back
// a link and the new hotspot is kept (as "KEY" does for the key-term kind).
const Kind kKindTable[GetLink::kKinds] = {
    {"Manual", 12, 45, 98, "", "", "Enter the manual link below.", Kind::Field, "", ""},
    {"PAG Goto Page", 12, 73, 98, ".pag", ".pag", "Enter the page number to jump to below.", Kind::Field, "", ""},
    {"DEF Popup", 12, 101, 98, ".def", ".def", "Type the term to link to below.", Kind::List, "", ""},
    {"WEB Link", 12, 129, 98, ".web", ".web", "Enter the URL below.", Kind::Field, "", ""},
    {"AVI/WMV Video", 122, 45, 110, "VID", ".avi", "Enter the video filename below.", Kind::List, "", "*.avi;*.wmv;*.mov"},
    {"IPV Inplace video", 122, 73, 110, "IPV", ".ipv", "Enter the name of the IPV file below.", Kind::List, "", "*.ipv"},
    {"SWF Flash", 122, 101, 110, "SWF", ".swf", "Enter the name of the SWF file below.", Kind::List, "", "*.swf"},
    {"IPW Inplace Web", 122, 129, 110, "IPW", ".ipw", "Enter the name of the IPW file below.", Kind::List, "", "*.ipw"},
    {"KTS Anim", 241, 45, 102, "KTS", ".kts", "Enter the name of the KTS file below.", Kind::List, "", "*.kts"},
    {"IPS Inplace Anim", 241, 73, 102, "IPS", ".ips", "Enter the name of the IPS file below.", Kind::List, "", "*.ips"},
    {"LAB Lab", 241, 101, 102, "LAB", ".lab", "Enter the LAB file below.", Kind::List, "", "*.lab"},
    {"QIZ Quiz", 241, 129, 102, "QIZ", ".qiz", "Enter the name of hte QIZ or QZ2 file below.", Kind::List, "", "*.qiz;*.qz2"},
    {"DidorAriduA", 355, 47, 89, "TXT", "TXT", kAnswerPrompt, Kind::Field, "", ""},
    {"DidorAriduB", 355, 75, 89, "TXTB", "TXTB", kAnswerPrompt, Kind::Field, "", ""},
    {"DidorAriduC", 355, 103, 89, "TXTC", "TXTC", kAnswerPrompt, Kind::Field, "", ""},
    {"CheckQCA", 456, 47, 84, "CHK", "CHK", "Enter the result title for DidorAridu A questions.", Kind::Field, "DidorAridu A", ""},
    {"CheckQCB", 456, 75, 84, "CHKB", "CHKB", "Enter the result title for DidorAridu B questions.", Kind::Field, "DidorAridu B", ""},
    {"CheckQCC", 456, 103, 84, "CHKC", "CHKC", "Enter the result title for DidorAridu C questions.", Kind::Field, "DidorAridu C", ""},
    {"IssueAnswer", 552, 47, 84, "ISU", "ISU", "An set of Issue response buttons will be placed in the specified location.",
     Kind::None, "ISU", ""},
    {"IssueSave", 552, 75, 84, "SAV", "SAV", "This hotspot  will save Issue responses.", Kind::None, "SAV", ""},
    {"KeyTermsPage", 552, 103, 98, "KEY", "KEY", "This page will be formatted as a key terms page.", Kind::None, "KEY", ""},
    {"WAV Audio", 122, 157, 98, "WAV", ".wav", "Enter the name of the WAV file below.", Kind::List, "", "*.wav"},
    {"MID MIDI Audio", 122, 185, 98, "MID", ".mid", "Enter the name of the MID file below.", Kind::List, "", "*.mid"},
};

QFont systemFont(bool bold = false) {
  QFont f = QApplication::font();
  f.setPixelSize(11);
  f.setBold(bold);
  return f;
}

}  // namespace

// Builds both button sets and both input controls; Event_Open chooses which are seen. The window
// has a title but no close button, and pages is kept by reference, so it must outlive the dialog.
GetLink::GetLink(Pages& pages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), pages_(pages) {
  setObjectName(QStringLiteral("GetLink"));
  setWindowTitle(QStringLiteral("GetLink"));
  setFixedSize(726, 381);
  setModal(true);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setFont(systemFont());

  cnLinkTypes = new QWidget(this);
  cnLinkTypes->setGeometry(0, 0, 726, 209);
  for (int i = 0; i < kKinds; ++i) {
    const Kind& k = kKindTable[i];
    auto* rb = new RadioButton(QString::fromLatin1(k.caption), cnLinkTypes);
    rb->Index = i;
    rb->setGeometry(k.left, k.top, k.width, 16);
    // Switching kinds emits toggled twice, once for the button going off and once for the one
    // going on; the test lets just the newly chosen kind set up the controls.
    connect(rb, &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) rbLinkType_Action(i);
    });
    rb->events.MouseExit = [this] { rbLinkType_MouseExit(); };
    rbLinkType[i] = rb;
  }
  auto group = [this](const char* text, int x, int w) {
    auto* l = new QLabel(QString::fromLatin1(text), cnLinkTypes);
    l->setFont(systemFont(true));
    l->setGeometry(x, 15, w, 18);
    return l;
  };
  StaticText1 = group("Basic Links", 10, 124);
  StaticText2 = group("Media Links", 122, 102);
  StaticText3 = group("Textbook Links", 243, 124);

  efLink = new EditFieldTag(this);
  efLink->setGeometry(15, 236, 459, 33);
  efLink->events.KeyDown = [this](const QString& k) { return efLink_KeyDown(k); };
  pbOK = new PushButton(this);
  pbOK->setText(QStringLiteral("&OK"));
  pbOK->setGeometry(387, 339, 87, 22);
  // As a default button, OK would also be clicked by the dialog's own handling of Return, in
  // addition to the click efLink_KeyDown makes.
  pbOK->setAutoDefault(false);
  pbOK->setDefault(false);
  connect(pbOK, &QPushButton::clicked, this, [this] { pbOK_Action(); });
  stPrompt = new QLabel(QStringLiteral("Prompt"), this);
  stPrompt->setGeometry(15, 216, 463, 17);
  stPrompt->setVisible(false);
  stPrompt1 = new QLabel(QStringLiteral(
                             "NOTE: PAG jumps must end with .pag, DEFinitions must end with .def, and WEB links must end "
                             "with .web. The appropriate extension will be appended to the link as neeed for those link "
                             "types."),
                         this);
  stPrompt1->setWordWrap(true);
  stPrompt1->setGeometry(15, 275, 463, 32);
  stPrompt11 = new QLabel(QStringLiteral("The other types of links utilize the file extension of the filename."), this);
  stPrompt11->setGeometry(15, 311, 463, 17);
  cbxSelect = new QComboBox(this);
  cbxSelect->setEditable(true);
  cbxSelect->setInsertPolicy(QComboBox::NoInsert);
  cbxSelect->setGeometry(55, 340, 288, 18);
  // The editable combo box and its inner line edit are separate objects, so both are filtered to
  // catch Return wherever the key press arrives.
  cbxSelect->installEventFilter(this);
  if (cbxSelect->lineEdit()) cbxSelect->lineEdit()->installEventFilter(this);

  // Radio buttons exclude each other among siblings, so a separate parent keeps this choice
  // independent of the link kinds. The two panels overlap and are shown one at a time.
  cnInPlace = new QWidget(this);
  cnInPlace->setGeometry(540, 172, 186, 209);
  const char* inPlace[4] = {"InPlace Video", "Inplace KTS", "Inplace Web", "Inplace Flash"};
  for (int i = 0; i < 4; ++i) {
    auto* rb = new RadioButton(QString::fromLatin1(inPlace[i]), cnInPlace);
    rb->Index = i;
    rb->setGeometry(10, 10 + 28 * i, 150, 16);
    connect(rb, &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) rbIPSel_Action(i);
    });
    rbIPSel[i] = rb;
  }
  rbIPSel[3]->setVisible(false);
  // Where a design width cannot hold its caption in this system's font, the font gives.
  for (RadioButton* rb : rbLinkType) design::FitCaption(rb);
  design::FitFontToHeight(stPrompt1, stPrompt1->height());
}

void GetLink::Event_Open() {
  Settings& s = settings();
  // With an existing link only the in-place choices are offered. Checking the first one runs
  // rbIPSel_Action(0) through toggled, which fills the list of video files.
  if (!s.ExistingHotLink.isEmpty()) {
    cnLinkTypes->setVisible(false);
    cbxSelect->setVisible(false);
    cnInPlace->setVisible(true);
    rbIPSel[0]->setChecked(true);
    return;
  }
  cnInPlace->setVisible(false);
  cnLinkTypes->setVisible(true);
  // Reuses the last kind if it is a valid index above 0. For example, 21 preselects WAV again,
  // while 0 (Manual) or an index past the table falls back to 2, the definitions list.
  const int kind = s.HotLinkType > 0 && s.HotLinkType < kKinds ? s.HotLinkType : 2;
  // The preselected kind shows its own input, exactly as when the author chooses it.
  rbLinkType[kind]->setChecked(true);
}

// Resets both inputs to the plain field first, then adapts them to the kind, so nothing of a
// previous list remains. The extension is only stored here, not appended: typing 12 for the page
// kind gives the link text "12" with LinkExtension ".pag".
void GetLink::rbLinkType_Action(int index) {
  Settings& s = settings();
  const Kind& k = kKindTable[index];
  efLink->setVisible(true);
  cbxSelect->setVisible(false);
  cbxSelect->clear();
  s.HotLinkTypeTag.clear();
  if (k.input == Kind::None) efLink->setVisible(false);
  if (k.input != Kind::List) efLink->setText(QString::fromLatin1(k.fieldText));
  LinkExtension = QString::fromLatin1(k.extension);
  s.HotLinkTypeTag = QString::fromLatin1(k.tag);
  stPrompt->setText(QString::fromLatin1(k.prompt));
  stPrompt->setVisible(true);
  // Indexes 2 and 5 are fixed positions in the table, so reordering its rows means changing these
  // tests too. Kind 2 has no file patterns and takes its terms from the first column of lbDefs.
  if (index == 2) {
    for (int r = 0; r < pages_.lbDefs->ListCount(); ++r) cbxSelect->addItem(pages_.lbDefs->Cell(r, 0));
  } else if (k.input == Kind::List) {
    const QStringList patterns = QString::fromLatin1(k.patterns).split(QLatin1Char(';'));
    for (const QString& pattern : patterns) AddListing(pattern);
    // The in-place video kind also offers *.ips files when IPFlashEnabled is set; they follow the
    // *.ipv names, since each listing is appended.
    if (index == 5 && s.IPFlashEnabled) AddListing(QStringLiteral("*.ips"));
  }
  if (k.input == Kind::List) SwitchToList();
  s.HotLinkType = index;
}

void GetLink::rbLinkType_MouseExit() {
  if (!efLink->isHidden())
    efLink->setFocus();
  else
    cbxSelect->setFocus();
}

// Only the first two choices fill a list from the book folder; the others leave the plain text
// field in view. The type tag is cleared for each choice.
void GetLink::rbIPSel_Action(int index) {
  Settings& s = settings();
  efLink->setVisible(true);
  cbxSelect->setVisible(false);
  cbxSelect->clear();
  s.HotLinkTypeTag.clear();
  if (index == 0 || index == 1) {
    stPrompt->setText(index == 0 ? QStringLiteral("Enter the video filename below.")
                                 : QStringLiteral("Enter the name of the KTS file below."));
    stPrompt->setVisible(true);
    const QStringList patterns = index == 0 ? QStringList{"*.avi", "*.wmv", "*.mov"} : QStringList{"*.kts"};
    for (const QString& pattern : patterns) AddListing(pattern);
    SwitchToList();
  }
}

// Character 13 is Return, which confirms through the OK button, so keyboard and mouse take the
// same path.
bool GetLink::efLink_KeyDown(const QString& key) {
  if (!key.isEmpty() && key.at(0).unicode() == 13) pbOK->click();
  return false;
}

bool GetLink::cbxSelect_KeyDown(const QString& key) { return efLink_KeyDown(key); }

void GetLink::pbOK_Action() {
  Settings& s = settings();
  // The combo box's visibility decides the source. For a kind without input both controls are
  // hidden, so the fixed text in the field is returned, such as "ISU".
  s.HotLinkText = !cbxSelect->isHidden() ? cbxSelect->currentText() : efLink->text();
  accept();
}

QStringList GetLink::ListBookFolder(const QString& pattern) {
  const Settings& s = settings();
  const QString folder = s.ProgramFolder.Child(s.BookFileName).Path();
  // QDir treats an empty path as the current directory, so without this test unrelated files would
  // be listed.
  if (folder.isEmpty()) return {};
  // The folder's own listing: no command line is built from its path.
  return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

void GetLink::AddListing(const QString& pattern) { cbxSelect->addItems(ListBookFolder(pattern)); }

// Call this after the list is filled: adding to an empty combo box selects its first item, and
// clearing the index and text here keeps that item from being returned as the author's choice.
void GetLink::SwitchToList() {
  cbxSelect->setGeometry(efLink->geometry());
  efLink->setVisible(false);
  cbxSelect->setVisible(true);
  cbxSelect->setCurrentIndex(-1);
  cbxSelect->setEditText(QString());
  cbxSelect->setFocus();
}

bool GetLink::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::KeyPress &&
      (object == cbxSelect || (cbxSelect->lineEdit() && object == cbxSelect->lineEdit()))) {
    const QString key = KeyText(static_cast<QKeyEvent*>(event));
    cbxSelect_KeyDown(key);
    // Return has confirmed; the combo box must not act on it as well.
    if (!key.isEmpty() && key.at(0).unicode() == 13) return true;
  }
  return QDialog::eventFilter(object, event);
}

// Refuses requests to close the window. OK is unaffected, as accept() hides the dialog without
// sending a close event.
void GetLink::closeEvent(QCloseEvent* event) { event->ignore(); }
