/*
 * Runs the modal glossary window, whose list repeats the rows of the reader's lbDefs in the same
 * order, so one row number serves both. Typing, a list click and Return all work through the text
 * box: its textChanged signal runs efTerm_TextChange, which finds the row and shows it with
 * ShowRow. A press on the page reference leaves the page in GlossaryTargetPage and closes the
 * window. The reader's PollTimer is stopped in Event_Open and started again by Event_Close, which
 * done() calls once.
 */
#include "Glossary.h"

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QValidator>

#include <algorithm>

#include "app/App.h"
#include "platform/Host.h"
#include "study/Defbox.h"
#include "study/StudyFormats.h"
#include "tracking/TrackingDialog.h"
#include "window/ControlDesign.h"
#include "window/Controls.h"
#include "window/Pages.h"

namespace {

StaticTextTag* label(QWidget* parent, int left, int top, int width, int height, bool multiLine) {
  auto* l = new StaticTextTag(parent);
  l->setGeometry(left, top, width, height);
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(multiLine);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  design::SetFont(l, 14, false);
  return l;
}

constexpr qsizetype kTermBoxLength = 50;

}  // namespace

// The box holds 50 characters: what is typed or pasted is cut to what fits. A longer term
// that the window itself puts in (a list click, Return) is kept whole, so that the
// type-ahead finds that very term; the student may shorten it, never lengthen it.
class TermLengthLimit : public QValidator {
 public:
  explicit TermLengthLimit(QLineEdit* box) : QValidator(box), box_(box) {
    // before_ is the text as it stood before the next edit; validate() needs it to tell what that
    // edit put in. The signal also fires for setText, so a term put in by the window is recorded
    // as well.
    QObject::connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
  }
  void PutTerm(const QString& term) {
    // setText runs the validator too, so the flag has to be up during the call or a term of more
    // than 50 characters would be cut.
    putting_ = true;
    box_->setText(term);
    putting_ = false;
  }
  // Returns Acceptable throughout: an edit that is too long is shortened in place, not refused.
  // With 48 characters in the box and 5 different ones pasted at position 10, input has 53 and
  // room is 50; head is 10, tail 38, inserted 5 and kept 2, so 3 characters go at position 12 and
  // the cursor lands there.
  State validate(QString& input, int& pos) const override {
    // After a 60 character term was put in, room is 60; once the student cuts it to 55, room is
    // 55, and below 50 it stays at 50.
    const qsizetype room = std::max(kTermBoxLength, before_.size());
    if (putting_ || input.size() <= room) return Acceptable;
    // What the edit put in is what lies between the part both texts begin with and the
    // part they end with; its end is cut off.
    const qsizetype common = std::min(input.size(), before_.size());
    qsizetype head = 0;
    while (head < common && input[head] == before_[head]) ++head;
    // The tail may not run into the head: typing another "a" after "aaa" gives head 3, and the
    // limit common - head then holds tail at 0, leaving 1 inserted character.
    qsizetype tail = 0;
    while (tail < common - head && input[input.size() - 1 - tail] == before_[before_.size() - 1 - tail]) ++tail;
    const qsizetype inserted = input.size() - head - tail;
    const qsizetype kept = std::max<qsizetype>(0, inserted - (input.size() - room));
    input.remove(head + kept, inserted - kept);
    pos = int(head + kept);
    return Acceptable;
  }

 private:
  QLineEdit* box_;
  QString before_;
  bool putting_ = false;
};

// The window has no parent and deletes itself on closing, but it keeps a reference to pages, which
// must therefore outlive it.
Glossary::Glossary(Pages& pages)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), pages_(pages) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Glossary"));
  setModal(true);
  setFixedSize(592, 489);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);

  StaticText1 = label(this, 20, 14, 542, 20, false);
  StaticText1->setText(QStringLiteral("Type a term in the box or click any term in the list to view a definition."));
  efTerm = new EditFieldTag(this);
  efTerm->setGeometry(20, 37, 542, 23);
  termLimit_ = new TermLengthLimit(efTerm);
  efTerm->setValidator(termLimit_);
  design::SetFont(efTerm, 14, false);
  lsTerms = new ListBox(this);
  lsTerms->setGeometry(20, 66, 542, 173);
  lsTerms->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lsTerms->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  lsTerms->setSelectionMode(QAbstractItemView::SingleSelection);
  design::SetFont(lsTerms, 14, false);
  stTerm = label(this, 11, 242, 551, 26, false);
  stDef = label(this, 20, 274, 542, 132, true);
  stDef->setText(QStringLiteral("Untitled"));
  stPageRef = label(this, 20, 418, 450, 20, false);
  design::SetFont(stPageRef, 14, true);
  Close = new PushButton(this);
  Close->setText(QStringLiteral("C&lose"));
  Close->setGeometry(482, 419, 80, 20);
  // Buttons in a QDialog are auto-default unless told otherwise, and Return could then press
  // Close.
  Close->setAutoDefault(false);
  Close->setDefault(false);
  stGlossarySearch = label(this, 20, 451, 552, 18, false);
  stGlossarySearch->setVisible(false);

  setTabOrder(efTerm, stDef);
  setTabOrder(stDef, lsTerms);
  setTabOrder(lsTerms, Close);

  QObject::connect(efTerm, &QLineEdit::textChanged, this, [this] { efTerm_TextChange(); });
  lsTerms->events.CellClick = [this](int row, int column) { lsTerms_CellClick(row, column); };
  stPageRef->events.MouseDown = [this](int, int) {
    stPageRef_MouseDown();
    return true;
  };
  stGlossarySearch->events.MouseDown = [this](int, int) {
    stGlossarySearch_MouseDown();
    return true;
  };
  // A press on one of these labels also puts away a definition box that is still up.
  for (StaticTextTag* l : {stTerm, stDef, StaticText1})
    l->events.MouseDown = [](int, int) {
      CloseDefbox();
      return false;
    };
  for (StaticTextTag* l : {stPageRef, stGlossarySearch}) {
    // The hand is set on the whole window, not on the label, so MouseExit has to put the arrow
    // back.
    l->events.MouseEnter = [this] { setCursor(Qt::PointingHandCursor); };
    l->events.MouseExit = [this] { setCursor(Qt::ArrowCursor); };
  }
  QObject::connect(Close, &QPushButton::clicked, this, [this] { Close_Action(); });
  // The filter gets Return before the text box or the list can act on it; other widgets' unhandled
  // keys arrive at keyPressEvent.
  efTerm->installEventFilter(this);
  lsTerms->installEventFilter(this);
}

// Meant to run once per window: the terms are appended to the list without clearing it, and a
// second run would break the match between its rows and those of lbDefs.
void Glossary::Event_Open() {
  Pages& p = pages_;
  const Settings& s = settings();
  p.PollTimer->SetEnabled(false);
  move(PlaceOverReader(ReaderFrame(&p), size(), s.CenterDialogBoxes));
  for (int row = 0; row < p.lbDefs->ListCount(); ++row) lsTerms->addItem(p.lbDefs->Cell(row, 0));
  // An empty definitions list shows nothing (the glossary is normally off then).
  if (p.lbDefs->ListCount() > 0) {
    stTerm->setText(lsTerms->item(0)->text());
    stDef->setText(p.lbDefs->Cell(0, 1));
    ShowRow(0, p.LastContentPage);
  } else {
    stDef->setText(QString());
  }
  // The line needs both its wording and its address; with either one empty it stays hidden.
  if (!s.GlossarySearch.isEmpty() && !s.GlossarySearch2.isEmpty()) {
    stGlossarySearch->setText(s.GlossarySearch);
    stGlossarySearch->setVisible(true);
  }
}

// Shows row j, with its page reference only if the first page number is not past limit: at a limit
// of 120, "130" hides the line and "45" shows it. With ShowPageRefs off or an empty reference cell
// the line is left as it was, which is why efTerm_TextChange hides it beforehand.
void Glossary::ShowRow(int j, int limit) {
  const Pages& p = pages_;
  const QString refs = p.lbDefs->Cell(j, 2);
  if (settings().ShowPageRefs && !refs.isEmpty()) {
    if (study::LeadingInteger(refs) > limit) {
      stPageRef->setVisible(false);
    } else {
      stPageRef->setText(QStringLiteral("See page: ") + refs);
      LimitPageRefsToCurrentBook();
      // Set only when a reference is put on screen, so that a press on the line opens the page of
      // the row it was taken from.
      curDefRow = j;
      stPageRef->setVisible(true);
    }
  }
  stDef->setText(p.lbDefs->Cell(j, 1));
  stTerm->setText(p.lbDefs->Cell(j, 0));
}

void Glossary::LimitPageRefsToCurrentBook() {
  stPageRef->setText(study::LimitPageRefs(stPageRef->text(), pages_.LastContentPage));
}

// Type-ahead without regard to case: the first row in list order that equals the text or begins
// with it is shown. With the rows "Atom" and "Cell", typing "ce" shows "Cell". When nothing
// matches, term and def stay empty, so both labels go blank and the page line stays hidden.
void Glossary::efTerm_TextChange() {
  const Pages& p = pages_;
  const QString t = efTerm->text().toUpper();
  const qsizetype n = t.size();
  QString term, def;
  if (n > 0) {
    stPageRef->setVisible(false);
    stTerm->setVisible(false);
    stDef->setVisible(false);
  }
  for (int j = 0; j < p.lbDefs->ListCount(); ++j) {
    const QString rowTerm = p.lbDefs->Cell(j, 0).toUpper();
    const bool exact = rowTerm == t;
    if (!exact && !(n > 0 && rowTerm.left(n) == t && rowTerm.size() >= n)) continue;
    ShowRow(j, p.LastContentPage);
    term = p.lbDefs->Cell(j, 0);
    def = p.lbDefs->Cell(j, 1);
    // A clicked term that matches exactly is already in view, so the list is not moved under the
    // pointer; in the other cases the found row is scrolled to the top.
    if (!exact || !lbDefClickFlag) {
      if (QListWidgetItem* item = lsTerms->item(j)) lsTerms->scrollToItem(item, QAbstractItemView::PositionAtTop);
    }
    break;
  }
  stTerm->setVisible(true);
  stDef->setVisible(true);
  stTerm->setText(term);
  stDef->setText(def);
}

bool Glossary::lsTerms_CellClick(int row, int) {
  const QListWidgetItem* item = lsTerms->item(row);
  if (!item) return false;
  // textChanged is delivered inside PutTerm, so efTerm_TextChange has finished, and has seen the
  // flag, before it is lowered again. If the box already holds this term no signal comes and
  // nothing changes.
  lbDefClickFlag = true;
  termLimit_->PutTerm(item->text());
  lbDefClickFlag = false;
  return false;
}

bool Glossary::Event_KeyDown(const QString& key) {
  if (key.size() != 1 || (key[0].unicode() != 13 && key[0].unicode() != 3)) return false;
  const Pages& p = pages_;
  // With no terms at all Return has nothing to show.
  if (lsTerms->count() == 0) return false;
  // The current item need not be selected, so both are tested; without a selection Return takes
  // the first term.
  const QListWidgetItem* selected = lsTerms->currentItem() && lsTerms->currentItem()->isSelected()
                                        ? lsTerms->currentItem()
                                        : lsTerms->item(0);
  const QString term = selected->text();
  for (int j = 0; j < p.lbDefs->ListCount(); ++j) {
    if (p.lbDefs->Cell(j, 0).compare(term, Qt::CaseInsensitive) == 0) {
      // Shown directly because PutTerm below gives no signal when the box already holds the term.
      // When the text does change, efTerm_TextChange runs afterwards and applies its own limit,
      // LastContentPage.
      ShowRow(j, p.LastPage - p.FMPages);
      break;
    }
  }
  termLimit_->PutTerm(term);
  return false;
}

void Glossary::stPageRef_MouseDown() {
  // A line that shows no reference opens nothing.
  if (!stPageRef->isVisible() || stPageRef->text().isEmpty()) return;
  // Read from the reference cell, since the label's text begins with words. It is stored before
  // done(), so it is already in place when the dialog reports that it has finished.
  settings().GlossaryTargetPage = study::LeadingInteger(pages_.lbDefs->Cell(curDefRow, 2));
  done(QDialog::Accepted);
  DoEventsTwice();
}

// Looks up the term on display in stTerm, not the text typed in the box. When no address can be
// made from the two, the student gets a message and nothing is opened.
void Glossary::stGlossarySearch_MouseDown() {
  const Settings& s = settings();
  if (s.GlossarySearch2.isEmpty()) return;
  const std::optional<QUrl> url = study::GlossaryLookupAddress(s.GlossarySearch2, stTerm->text());
  if (!url) {
    platform::host().MsgBox(QStringLiteral("The glossary's look-up address is not a web address, so it was not opened."));
    return;
  }
  platform::host().OpenUrl(*url);
}

void Glossary::Close_Action() { done(QDialog::Rejected); }

// At shutdown the timer is left off.
void Glossary::Event_Close() {
  if (!settings().ShuttingDown) pages_.PollTimer->SetEnabled(true);
}

bool Glossary::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      // The filter returns true afterwards, so the same key does not travel on to keyPressEvent
      // and is handled once.
      Event_KeyDown(KeyText(k));
      // Return closes nothing and presses no button here.
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

void Glossary::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Event_KeyDown(KeyText(e));
      e->accept();
      return;
    case Qt::Key_Escape:
      // The window is closed by its button or a page reference only.
      e->accept();
      return;
    // Escape must not get here: QDialog would answer it by rejecting the dialog.
    default:
      QDialog::keyPressEvent(e);
  }
}

void Glossary::done(int result) {
  if (closed_) return;
  // Set before QDialog::done, so that a further call, even one made while the dialog is finishing,
  // returns at once and Event_Close runs a single time.
  closed_ = true;
  QDialog::done(result);
  // WA_DeleteOnClose deletes the window later, not inside QDialog::done, so pages_ can still be
  // used here.
  Event_Close();
}

// Returns the window filled and placed but not shown. PollTimer is already stopped by then, and
// only closing through done() starts it again, so the caller has to show the window and must not
// delete it directly.
Glossary* NewGlossaryWindow(Pages& pages) {
  auto* g = new Glossary(pages);
  g->Event_Open();
  return g;
}
