#include "Notes.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTextCursor>

#include "app/App.h"
#include "platform/FileCeilings.h"
#include "platform/Host.h"
#include "platform/SpecialFolders.h"
#include "platform/Wait.h"
#include "study/StudyFormats.h"
#include "tracking/TrackingDialog.h"
#include "window/ControlDesign.h"
#include "window/Controls.h"
#include "window/Pages.h"

namespace {

// Beyond this a line is laid out without looking for word breaks.
constexpr qsizetype kLongLine = 20000;

QPointer<Notes>& instance() {
  static QPointer<Notes> notes;
  return notes;
}

QFont NotesFont() {
  QFont f(QStringLiteral("Arial"));
  design::SetDesignFontSize(f, 13);
  return f;
}

// The edit pop-up of the window's background, kept for the whole run.
QMenu& EditMenu() {
  static QMenu* menu = [] {
    auto* m = new QMenu;
    const struct {
      const char* name;
      const char* caption;
      const char* shortcut;
    } items[] = {{"EditCut", "Cu&t", "Ctrl+X"},
                 {"EditCopy", "&Copy", "Ctrl+C"},
                 {"EditPaste", "&Paste", "Ctrl+V"},
                 {"EditClear", "&Delete", ""},
                 {"EditSelectAll", "Select &All", "Ctrl+A"}};
    for (const auto& i : items) {
      QAction* a = m->addAction(QString::fromLatin1(i.caption));
      a->setObjectName(QString::fromLatin1(i.name));
      if (*i.shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(i.shortcut)));
      a->setShortcutVisibleInContextMenu(true);
    }
    return m;
  }();
  return *menu;
}

}  // namespace

void Notes::setNotesText(const QString& text) {
  txaNotes->setPlainText(QString());
  // A line far longer than any window holds no word breaks worth seeking: laying it out
  // word by word takes minutes, broken anywhere it takes a moment and looks the same.
  qsizetype longest = 0;
  for (qsizetype start = 0; start < text.size();) {
    qsizetype end = text.indexOf(QLatin1Char('\n'), start);
    if (end < 0) end = text.size();
    longest = std::max(longest, end - start);
    start = end + 1;
  }
  txaNotes->setWordWrapMode(longest > kLongLine ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
  txaNotes->setPlainText(text);
}

bool NotesTextArea::CommandKey(const QString& letter) {
  const QString l = letter.toLower();
  QTextCursor c = textCursor();
  platform::Host& host = platform::host();
  if (l == QLatin1String("a")) {
    selectAll();
  } else if (l == QLatin1String("c")) {
    host.SetClipboardText(c.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
  } else if (l == QLatin1String("x")) {
    host.SetClipboardText(c.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
    c.removeSelectedText();
    setTextCursor(c);
  } else if (l == QLatin1String("v")) {
    // The clipboard's text goes in before the selection, which stays as text; the caret
    // ends after what was pasted.
    const QString pasted = host.ClipboardText();
    if (pasted.isEmpty()) return true;
    const int s = c.selectionStart();
    c.setPosition(s);
    c.insertText(pasted);
    setTextCursor(c);
  } else {
    return false;
  }
  return true;
}

void NotesTextArea::keyPressEvent(QKeyEvent* e) {
  settings().FocusedFieldCode = 99;
  if (e->modifiers().testFlag(Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) {
    const QString letter = QString(QChar(char16_t('a' + (e->key() - Qt::Key_A))));
    if (CommandKey(letter)) {
      e->accept();
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(e);
}

Notes::Notes(Pages& pages) : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                  Qt::WindowCloseButtonHint),
                             pages_(pages) {
  // No WA_DeleteOnClose: the window goes once no wait of its own (its edit pop-up) is on
  // the stack (closeEvent).
  setWindowTitle(QStringLiteral("Notes"));
  resize(425, 400);
  setMinimumSize(64, 64);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);

  pbContinue = new PushButton(this);
  pbContinue->setText(QStringLiteral("Save notes and close window"));
  pbContinue->setGeometry(12, 14, 393, 20);
  pbContinue->setAutoDefault(false);
  txaNotes = new NotesTextArea(this);
  txaNotes->setGeometry(0, 46, 425, 354);
  txaNotes->setFont(NotesFont());
  txaNotes->setTabChangesFocus(true);
  txaNotes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  txaNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette tp = txaNotes->palette();
  tp.setColor(QPalette::Base, Qt::white);
  tp.setColor(QPalette::Text, Qt::black);
  txaNotes->setPalette(tp);
  setTabOrder(pbContinue, txaNotes);

  QObject::connect(pbContinue, &QPushButton::clicked, this, [this] { pbContinue_Action(); });
  QObject::connect(txaNotes, &QPlainTextEdit::textChanged, this, [this] { txaNotes_TextChange(); });
  for (QAction* a : EditMenu().actions()) {
    // The menu serves every notes window of the run: each acts on the one open.
    QObject::connect(a, &QAction::triggered, this, [this, name = a->objectName()] {
      if (name == QLatin1String("EditCut")) txaNotes->CommandKey(QStringLiteral("x"));
      if (name == QLatin1String("EditCopy")) txaNotes->CommandKey(QStringLiteral("c"));
      if (name == QLatin1String("EditPaste")) txaNotes->CommandKey(QStringLiteral("v"));
      if (name == QLatin1String("EditClear")) txaNotes->textCursor().removeSelectedText();
      if (name == QLatin1String("EditSelectAll")) txaNotes->selectAll();
    });
  }
}

namespace {

// An entry of the Documents folder named from the book's title identifier. The name comes
// from the book, so it must be one bare name; a link the student put there is the
// student's own and is followed (to a synced folder, say).
std::optional<platform::FolderItem> InDocuments(const QString& name) {
  const platform::FolderItem documents = platform::DocumentsFolder();
  if (!documents.IsFolder() || !platform::FolderItem::IsBareName(name)) return std::nullopt;
  return documents.InternalPath(name);
}

// Whether anything at all, a dangling link included, has the name.
bool Taken(const platform::FolderItem& item) {
  const QFileInfo info(item.Path());
  return info.exists() || info.isSymLink();
}

QString NotesName() { return settings().TitleID + QStringLiteral("-Notes.txt"); }

}  // namespace

std::optional<platform::FolderItem> Notes::NotesFile() { return InDocuments(NotesName()); }

std::optional<platform::FolderItem> Notes::BackupFile() {
  return InDocuments(settings().TitleID + QStringLiteral("-Notes.bak"));
}

std::optional<platform::FolderItem> Notes::KeepOriginal(const QByteArray& bytes) {
  constexpr int kMostCopies = 999;
  for (int n = 1; n <= kMostCopies; ++n) {
    const QString name = NotesName() + QStringLiteral(".orig") + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
    const std::optional<platform::FolderItem> copy = InDocuments(name);
    if (!copy) return std::nullopt;
    if (!Taken(*copy)) {
      // A copy that cannot be written here (a full disc, a folder that cannot be written)
      // cannot be written under the next name either.
      if (!copy->WriteAllAtomic(bytes)) return std::nullopt;
      return copy;
    }
    const QFileInfo info(copy->Path());
    if (!info.isSymLink() && info.isFile()) {
      bool ok = false;
      const QByteArray kept = copy->ReadAll(platform::ceilings::Notes, &ok);
      if (ok && kept == bytes) return copy;  // this very original was kept before
    }
  }
  return std::nullopt;
}

bool Notes::KeepOtherCopy(const platform::FolderItem& file) {
  if (!file.Exists()) return true;  // gone, or a link to a file not made yet: nothing to lose
  bool ok = false;
  const QByteArray now = file.ReadAll(platform::ceilings::Notes, &ok);
  if (!ok) return false;
  if (diskBytes_ && now == *diskBytes_) return true;
  const QString stem = NotesName().endsWith(QLatin1String(".txt"), Qt::CaseInsensitive)
                           ? NotesName().chopped(4)
                           : NotesName();
  const QString when = platform::host().Now().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
  for (int n = 1; n <= 99; ++n) {
    const QString name = stem + QStringLiteral(" (other copy ") + when +
                         (n == 1 ? QString() : QStringLiteral(" %1").arg(n)) + QStringLiteral(").txt");
    const std::optional<platform::FolderItem> copy = InDocuments(name);
    if (!copy) return false;
    if (Taken(*copy)) continue;
    if (!copy->WriteAllAtomic(now)) return false;
    diskBytes_ = now;  // kept: a second save from this window makes no second copy
    // Said before the save itself, so it claims nothing of that save.
    platform::host().MsgBox(QStringLiteral("Your notes file\n") + file.AbsolutePath() +
                            QStringLiteral("\nwas changed by another window or program after this window opened it. "
                                           "So that nothing is lost, the text it held is kept in:\n") +
                            copy->AbsolutePath());
    return true;
  }
  return false;
}

void Notes::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  txaNotes->setGeometry(0, 46, width(), height() - 46);
}

void Notes::Event_Open() {
  const Settings& s = settings();
  move(PlaceOverReader(ReaderFrame(&pages_), size(), s.CenterDialogBoxes));
  LoadNotes();
  setWindowTitle(s.TitleID);
  if (!s.Msg_SaveNotesAndCloseWindow.isEmpty()) pbContinue->setText(s.Msg_SaveNotesAndCloseWindow);
  pages_.NotesOpen = true;
}

void Notes::LoadNotes() {
  loadFailed_ = false;
  lossy_ = false;
  readAsGood_ = false;
  readOnly_ = false;
  diskBytes_.reset();
  txaNotes->setReadOnly(false);
  const std::optional<platform::FolderItem> file = NotesFile();
  if (file && file->Exists()) {
    bool ok = false;
    const QByteArray bytes = file->ReadAll(platform::ceilings::Notes, &ok);
    if (ok) diskBytes_ = bytes;
    const study::NotesText notes = study::DecodeNotes(bytes);
    // The backup is replaced only by a file that read as good, never by a damaged one.
    if (ok && !notes.damaged)
      if (const std::optional<platform::FolderItem> backup = BackupFile()) {
        // Replaced as a whole, so a failed copy leaves the last backup.
        file->CopyFileTo(*backup);
      }
    std::optional<platform::FolderItem> original;
    // Text that is not UTF-8 is used as read, with replacement characters; its bytes are
    // kept where nothing rewrites them, so that a later save loses nothing.
    if (ok && notes.damaged) original = KeepOriginal(bytes);
    if (!ok) {
      loadFailed_ = true;
      platform::host().MsgBox(QStringLiteral("Your notes file could not be read:\n") + file->AbsolutePath() +
                              QStringLiteral("\n\nIt is kept as it is. What you type here will not be saved over it."));
    } else if (notes.damaged && !original) {
      // Nothing may replace bytes that are kept nowhere else.
      readOnly_ = true;
      setNotesText(notes.text);
      txaNotes->setReadOnly(true);
      platform::host().MsgBox(QStringLiteral("Your notes file holds characters that are not UTF-8, and no copy of its "
                                             "original bytes could be kept (the disc may be full, or its folder may "
                                             "not be writable):\n") +
                              file->AbsolutePath() +
                              QStringLiteral("\n\nThe original was not kept, so the notes are shown read-only and "
                                             "nothing is saved over the file."));
    } else if (notes.damaged) {
      setNotesText(notes.text);
      // Written again only once the student changes the notes.
      lossy_ = true;
      platform::host().MsgBox(QStringLiteral("Your notes file holds characters that are not UTF-8, shown here as "
                                             "replacement characters; its original bytes are kept in ") +
                              original->AbsolutePath() + QStringLiteral("."));
    } else {
      readAsGood_ = true;
      setNotesText(notes.text);
      loadedText_ = txaNotes->toPlainText();
      // The text area keeps one kind of line end: a file it cannot hold exactly is only
      // written again once the student changes the notes.
      lossy_ = txaNotes->toPlainText() != notes.text;
    }
  }
  txaNotes->document()->setModified(false);
  QTextCursor c = txaNotes->textCursor();
  c.movePosition(QTextCursor::End);
  txaNotes->setTextCursor(c);
  txaNotes->ensureCursorVisible();
  txaNotes->setFocus();
}

bool Notes::SaveNotes() {
  const std::optional<platform::FolderItem> file = NotesFile();
  if (!file || readOnly_) return true;
  // Notes left as they were read need no write: the file keeps its bytes.
  if (lossy_ && !txaNotes->document()->isModified()) return true;
  if (readAsGood_ && txaNotes->toPlainText() == loadedText_) return true;
  if (!KeepOtherCopy(*file)) return false;
  const QByteArray bytes = study::EncodeNotes(txaNotes->toPlainText());
  if (!file->WriteAllAtomic(bytes)) return false;
  diskBytes_ = bytes;
  return true;
}

bool Notes::Event_CancelClose(bool forced) {
  const std::optional<platform::FolderItem> file = NotesFile();
  const QString path = file ? file->AbsolutePath() : QString();
  QString problem;
  if (loadFailed_)
    problem = QStringLiteral("Your notes were not saved: the notes file could not be read when this window opened, "
                             "so it was not replaced.\n") + path;
  else if (!SaveNotes())
    problem = QStringLiteral("Your notes could not be saved to:\n") + path;
  if (!problem.isEmpty()) {
    // The first close keeps the window open with what was typed, so that it can be kept
    // elsewhere; a second close, or the reader's own close, goes on.
    if (!forced && !closeWarned_) {
      closeWarned_ = true;
      platform::host().MsgBox(problem + QStringLiteral("\n\nThe window stays open with your notes. Close it again to "
                                                       "discard them."));
      return false;
    }
    if (forced) platform::host().MsgBox(problem);
  }
  pages_.NotesOpen = false;
  return true;
}

void Notes::pbContinue_Action() { close(); }

void Notes::txaNotes_TextChange() {
  if (txaNotes->font() != NotesFont()) txaNotes->setFont(NotesFont());
}

void Notes::CloseForShutdown() {
  forcedClose_ = true;
  close();
}

void Notes::closeEvent(QCloseEvent* e) {
  if (closed_) {
    e->accept();
    return;
  }
  if (!Event_CancelClose(forcedClose_)) {
    e->ignore();
    return;
  }
  closed_ = true;
  if (instance() == this) instance().clear();
  e->accept();
  platform::DeleteAfterWaits(this);
}

void Notes::mousePressEvent(QMouseEvent* e) {
  // Only the window's own background (the strip above the notes) has the edit pop-up: a
  // press that a control let pass on (the notes text, the button) shows nothing.
  if (e->button() == Qt::RightButton && !childAt(e->position().toPoint())) {
    PopUpEditMenu(e->globalPosition().toPoint());
    e->accept();
    return;
  }
  QWidget::mousePressEvent(e);
}

void Notes::PopUpEditMenu(const QPoint& globalPos) {
  // The pop-up's loop is this window's wait: a close meanwhile closes the pop-up, and the
  // window goes after it.
  QMenu& menu = EditMenu();
  platform::WaitScope scope(this, [&menu] { menu.close(); });
  menu.exec(globalPos);
}

Notes& NotesWindow(Pages& pages) {
  QPointer<Notes>& notes = instance();
  if (!notes) {
    notes = new Notes(pages);
    notes->Event_Open();
  }
  return *notes;
}

Notes* OpenNotesWindow() { return instance(); }
