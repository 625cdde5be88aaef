/*
 * Shows the start-up window, reads the title list and the first listed book's enciphered
 * configuration from the program folder, and hands over to the reader window a second later.
 * OpenFirstWindow makes the window through SplashScreenWindow, whose open event runs
 * LoadDATSplash, fills the labels and starts the one-shot timer that ends in DisplayPages. What is
 * read goes into the shared settings() object, so order matters: the program folder must be set
 * before the files are read, and the labels are filled from what was read. Closing the window
 * stops the timer and clears SplashOpen.
 */
#include "SplashScreen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPalette>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "app/App.h"
#include "app/BuiltInKeys.h"
#include "app/CipherTable.h"
#include "platform/Base64Forms.h"
#include "platform/FolderItem.h"
#include "platform/FileCeilings.h"
#include "platform/Host.h"
#include "platform/PathGuard.h"
#include "platform/TextEncodings.h"
#include "window/ControlDesign.h"
#include "window/Pages.h"

namespace {

// A window left over when the application object is already gone cannot be destroyed
// safely; the process is ending then anyway.
struct ReleaseWhileAppRuns {
  void operator()(SplashScreen* w) const {
    if (QCoreApplication::instance()) delete w;
  }
};
// Static, so its destructor runs after main has returned, when the application object is normally
// gone and the deleter leaves the window alone. ReleaseSplashScreenWindow destroys it earlier,
// while Qt can still take it down.
std::unique_ptr<SplashScreen, ReleaseWhileAppRuns> g_splash;

const QString kEndOfLine = QStringLiteral("\n");

QLabel* makeLabel(QWidget* parent, int left, int top, int width, int height, int points, const QString& text) {
  auto* label = new QLabel(parent);
  label->setGeometry(left, top, width, height);
  QFont f = QApplication::font();
  design::SetDesignFontSize(f, points);
  label->setFont(f);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(false);
  // Book titles are shown as written, never read as markup.
  label->setTextFormat(Qt::PlainText);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(pal);
  label->setText(text);
  return label;
}

bool endsWithNoCase(const QString& s, const char* tail) {
  return s.endsWith(QLatin1String(tail), Qt::CaseInsensitive);
}

// A field that begins with a control character (the LF of a split CR LF, say) loses it.
QString dropLeadingControl(const QString& field) {
  // Only one character goes, and a tab counts as a control character too. "\nTITLE" becomes
  // "TITLE", which the exact key comparison in LoadDATSplash needs.
  if (!field.isEmpty() && field.at(0).unicode() < 0x20) return field.mid(1);
  return field;
}

// The copyright label holds one line: the book's copyright lines side by side.
QString oneLine(const QString& text) {
  QStringList parts;
  for (const QString& line : platform::SplitLines(text))
    if (!line.trimmed().isEmpty()) parts.append(line.trimmed());
  return parts.join(QLatin1Char(' '));
}

}  // namespace

SplashScreen::SplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QString());
  setFixedSize(362, 81);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  const QRect avail = platform::host().AvailableGeometry();
  // Centred in the available area, whose left and top need not be 0 beside a dock or on another
  // screen. With 1440 pixels available from 0, the left edge is (1440 - 362) / 2 = 539.
  move(avail.left() + (avail.width() - width()) / 2, avail.top() + (avail.height() - height()) / 2);

  Timer1 = new QTimer(this);
  Timer1->setInterval(1000);
  Timer1->setSingleShot(true);
  QObject::connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Action(); });

  stCopyright = makeLabel(this, 13, 45, 329, 16, 12, QStringLiteral("Copyright 2024 VelmoraReader"));
  stStatus = makeLabel(this, 13, 65, 329, 18, 10, QStringLiteral("Loading..."));
  stTitle = makeLabel(this, 13, 6, 329, 38, 32, QStringLiteral("VelmoraReader"));

  // The flag is read only after PagesWindow() has returned, so an exit asked for during that call
  // still keeps the window hidden.
  showReaderWindow = [] {
    // A book that could not be opened is quitting: its window is not shown.
    Pages& pages = PagesWindow();
    if (!pages.QuickExitFlag) pages.show();
  };
}

// Longer titles step down in size: 12 characters give 32, 13 give 22, 80 give 8. From 81 on the
// label keeps the size it already has.
int SplashScreen::TitleFontSize(int n, int currentSize) {
  if (n <= 12) return 32;
  if (n <= 24) return 22;
  if (n <= 32) return 20;
  if (n <= 48) return 14;
  if (n <= 80) return 8;
  return currentSize;
}

void SplashScreen::Event_Open() {
  Settings& s = settings();
  // The timer stays off until the last line of this method, so a message box waiting below cannot
  // let the reader window come up early.
  Timer1->stop();
  // The key only switches debug mode on; a debug mode already set stays set when Ctrl is up.
  if (platform::host().KeyDown(platform::Key::Control)) s.DebugMode = true;
  // A program folder given on the command line holds over the application's own folder.
  if (!s.ProgramFolderFromArgument) s.ProgramFolder = platform::FolderItem::ApplicationFolder();
  if (s.DebugMode)
    platform::host().MsgBox(QStringLiteral("1. Starting in DebugMode.") + kEndOfLine +
                            QStringLiteral("Release the Ctrl key, then click OK."));
  s.SplashOpen = true;

  LoadDATSplash();

  // The book's title wins over its TitleID, and the program's name stands in when both are empty.
  QString title = s.TitleID;
  if (!s.BookTitle.isEmpty()) title = s.BookTitle;
  if (title.isEmpty()) title = QStringLiteral("VelmoraReader");
  QFont f = stTitle->font();
  design::SetDesignFontSize(f, TitleFontSize(int(title.size()), f.pixelSize()));
  stTitle->setFont(f);
  stTitle->setText(title);

  stCopyright->setText(s.Copyrights.isEmpty() ? s.conf_Copyright : oneLine(s.Copyrights));

  CheckWindowsVersion();
  // Started last, so the second on show counts from the end of loading and of any message box, not
  // from the making of the window.
  Timer1->start();
}

void SplashScreen::Event_Close() {
  // Without this a splash closed early would still bring up the reader window when its second ran
  // out.
  Timer1->stop();
  settings().SplashOpen = false;
}

void SplashScreen::closeEvent(QCloseEvent* event) {
  Event_Close();
  event->accept();
}

void SplashScreen::Timer1_Action() { DisplayPages(); }

void SplashScreen::DisplayPages() {
  // The reader window's start-up closes this window while this runs; nothing after the
  // call may touch the splash.
  if (showReaderWindow) showReaderWindow();
}

void SplashScreen::CheckWindowsVersion() {
  // The value is fixed. SwitchbtnProcess compares it with "Win7" and "Win8" to widen a window gap,
  // so with this value the extra gap is 0.
  settings().WindowsVersion = QStringLiteral("Mac");
  if (settings().DebugMode) platform::host().MsgBox(QStringLiteral("4. OSVersion: ") + settings().WindowsVersion);
}

void SplashScreen::LoadDATSplash() {
  Settings& s = settings();

  lbTitles.DeleteAllRows();
  bool opened = false;
  const QByteArray titleBytes =
      s.ProgramFolder.Child(QStringLiteral("titles.dat")).ReadAll(platform::ceilings::Titles, &opened);
  // When the file cannot be read the table stays empty, and the count text below reports that no
  // titles were found.
  if (opened) {
    for (const QString& line : platform::SplitLines(platform::DecodeText(titleBytes, platform::Encoding::UTF8))) {
      const QStringList fields = line.split(QLatin1Char('\t'));
      lbTitlesColumnCount = std::max(lbTitlesColumnCount, int(fields.size()));
      lbTitles.AddRow(fields);
    }
  }
  // The first field of the first row names the book to open; further rows only affect the count
  // message.
  s.BookFileName = lbTitles.Cell(0, 0);

  // Told once, by whichever of the splash and the start-up reads the list first.
  const QString countText = lbTitles.ListCount() == 0   ? QStringLiteral("No titles found")
                            : lbTitles.ListCount() > 1  ? QStringLiteral("Multiple titles found")
                                      : QString();
  // Exactly one title gives an empty text and no message. The text is stored even then, so a
  // different count found later is told again.
  if (!countText.isEmpty() && countText != s.TitleCountTold)
    platform::host().MsgBox(countText, platform::Icon::None, platform::Buttons::Ok, QStringLiteral("Title List"));
  s.TitleCountTold = countText;

  // The suffixes do not overlap: "book.vlf2" does not end in ".vlf", so each form needs its own
  // test. The flag is only set here, never cleared.
  if (endsWithNoCase(s.BookFileName, ".vlf")) s.VLFBookFlag = true;
  if (endsWithNoCase(s.BookFileName, ".vlf2")) s.VLFBookFlag = true;
  if (endsWithNoCase(s.BookFileName, ".vlf3")) s.VLFBookFlag = true;

  // The name comes from the title list: it may only name a file of the program folder.
  const QString configName = s.VLFBookFlag ? s.BookFileName : s.BookFileName + QStringLiteral(".inx");
  // With the flag set the book file is itself the configuration; otherwise "book" leads to
  // "book.inx". A name that SafeChild refuses leaves configText empty, and no rows are added
  // below.
  const std::optional<platform::FolderItem> configFile = platform::SafeChild(s.ProgramFolder, configName);
  QString configText;
  if (configFile) {
    bool read = false;
    const QByteArray base64 = configFile->ReadAll(platform::ceilings::Configuration, &read);
    if (read) {
      // The password function follows the same flag as the file name above, so the two choices
      // must stay in step.
      const QByteArray password = s.VLFBookFlag ? keys::SingleFileBookPassword(s.BookFileName)
                                                : keys::IndexBookPassword(s.BookFileName);
      // The layers come off in this order: Base64 text to bytes, bytes deciphered, and only then
      // read as UTF-8.
      configText = QString::fromUtf8(Decrypt(platform::UtilityBase64::Base64Decode(base64), password, 0));
    }
  }

  for (const QString& line : platform::SplitLines(configText)) {
    QStringList fields = line.split(QLatin1Char('|'));
    lbDatColumnCount = std::max(lbDatColumnCount, int(fields.size()));
    for (QString& field : fields) field = dropLeadingControl(field);
    lbDat.AddRow(fields);
  }

  for (int row = 0; row < lbDat.ListCount(); ++row) {
    // Keys match in any letter case. Of several TITLE or TITLEID rows the last one wins, while the
    // three list keys gather the values of all their rows.
    const QString key = lbDat.Cell(row, 0).toUpper();
    // Stays null for TITLE, TITLEID and unknown keys, which then skip the column loop.
    QString* list = nullptr;
    if (key == QLatin1String("TITLE")) {
      s.BookTitle = lbDat.Cell(row, 1);
    } else if (key == QLatin1String("TITLEID")) {
      s.TitleID = lbDat.Cell(row, 1);
    } else if (key == QLatin1String("TITLEINFO")) {
      list = &s.TitleInfo;
    } else if (key == QLatin1String("COPYRIGHTS")) {
      list = &s.Copyrights;
    } else if (key == QLatin1String("CREDITS")) {
      list = &s.Credits;
    }
    if (!list) continue;
    // Column 0 is the key and empty cells are passed over: "CREDITS|A||B" appends "A\nB\n" to what
    // is already there.
    for (int column = 1; column <= 7; ++column) {
      const QString value = lbDat.Cell(row, column);
      if (!value.isEmpty()) *list += value + kEndOfLine;
    }
  }

  if (s.DebugMode) platform::host().MsgBox(QStringLiteral("3. Loaded project: ") + s.TitleID);
}

SplashScreen& SplashScreenWindow() {
  if (!g_splash) {
    // Kept before the open event runs, so that anything it calls finds this same window.
    g_splash.reset(new SplashScreen());
    g_splash->Event_Open();
    g_splash->show();
  }
  return *g_splash;
}

bool SplashScreenWindowExists() { return g_splash != nullptr; }

void CloseSplashScreen() {
  if (!g_splash) return;
  // close() hides the window without destroying it, so g_splash stays valid and
  // SplashScreenWindowExists() still answers true until the window is released.
  g_splash->close();
  if (settings().SplashOpen) {
    g_splash->Timer1->stop();
    g_splash->close();
  }
}

void ReleaseSplashScreenWindow() { g_splash.reset(); }

void OpenFirstWindow() { SplashScreenWindow(); }
