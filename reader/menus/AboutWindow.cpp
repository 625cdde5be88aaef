/*
 * Shows the open book's details in a fixed layout and gathers the program's own details for "More
 * Info". The constructor makes the controls; Event_Open then places the box and fills in the
 * book's texts, so it has to run before the box is shown. The link label's text is also the
 * address that a click opens. InfoText is static and needs no box, only the settings, the
 * application object and the folders.
 */
#include "AboutWindow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include "app/App.h"
#include "app/ServiceHosts.h"
#include "menus/MenuBox.h"
#include "menus/MenuHandlers.h"
#include "platform/FolderRights.h"
#include "platform/Host.h"
#include "platform/SpecialFolders.h"
#include "window/ControlDesign.h"
#include "window/Controls.h"
#include "window/Pages.h"

namespace {
// Makes a black label centred across its width. The text is marked plain because it comes from the
// book: by default Qt guesses whether a text is rich text and would take tags in it as formatting.
QLabel* centred(QWidget* parent, int x, int y, int w, int h, int points, bool multiLine) {
  auto* l = new QLabel(parent);
  l->setGeometry(x, y, w, h);
  l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  l->setWordWrap(multiLine);
  l->setTextFormat(Qt::PlainText);
  // A size of 0 or less keeps the font the label already has.
  if (points > 0) {
    QFont f = l->font();
    design::SetDesignFontSize(f, points);
    l->setFont(f);
  }
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  l->setPalette(pal);
  return l;
}
}  // namespace

QString About::BuiltInURL() { return QStringLiteral("https://") + hosts::PublisherDomain() + QLatin1Char('/'); }
QString About::BuiltInCopyright() {
  return QStringLiteral("Copyright Corvantel Corporation. All rights reserved.");
}

About::About(Pages& pages) : QDialog(&pages), pages_(pages) {
  Layout();
  CreateControls();
}

void About::Layout() { menus::SetUpMenuBox(*this, QStringLiteral("About this product"), 516, 454); }

void About::CreateControls() {
  pbContinue = new QPushButton(QStringLiteral("&Continue"), this);
  pbContinue->setGeometry(416, 414, 80, 20);
  pbInfo = new QPushButton(QStringLiteral("More Info"), this);
  pbInfo->setGeometry(20, 414, 80, 20);
  menus::NoDefaultButtons({pbContinue, pbInfo});
  // The three labels start at 20 and are 476 wide, which leaves 20 on either side of a box 516
  // wide.
  stTitleInfo = centred(this, 20, 14, 476, 98, 22, true);
  stCopyrights = centred(this, 20, 124, 476, 40, 12, true);
  stCredits = centred(this, 20, 347, 476, 55, 9, true);
  stURL = new StaticTextTag(this);
  // The link stands between the buttons: they leave 100 to 416 free and it takes 112 to 404, so 12
  // remain on each side.
  stURL->setGeometry(112, 414, 292, 20);
  stURL->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  stURL->setTextFormat(Qt::PlainText);
  QFont f = stURL->font();
  f.setUnderline(true);
  stURL->setFont(f);
  // Stands until Event_Open finds an address in the book's settings.
  stURL->setText(BuiltInURL());
  stURL->setAttribute(Qt::WA_Hover, true);
  stURL->events.MouseEnter = [this] { stURL_MouseEnter(); };
  stURL->events.MouseExit = [this] { stURL_MouseExit(); };
  stURL->events.MouseDown = [this](int x, int y) { return stURL_MouseDown(x, y); };
  stURL->events.MouseUp = [this](int x, int y) { stURL_MouseUp(x, y); };
  QObject::connect(pbContinue, &QPushButton::clicked, this, [this] { pbContinue_Action(); });
  QObject::connect(pbInfo, &QPushButton::clicked, this, [this] { pbInfo_Action(); });
}

void About::Event_Open() {
  const Settings& s = settings();
  const QRect reader = pages_.geometry();
  // The top halves the reader window's top and height together, as the box always did.
  const int top = (reader.y() + reader.height() - height()) / 2;
  // Across, the box is centred on the reader window: x 100 and width 1000 with a box 516 wide give
  // 100 + 484 / 2 = 342.
  const int left = reader.x() + (reader.width() - width()) / 2;
  move(left, top);
  const QString eol = QStringLiteral("\n");
  stTitleInfo->setText(s.BookTitle + eol + s.TitleInfo);
  stCopyrights->setText(s.Copyrights);
  // The ISBN line is left out when there is no number, so the credits then start at the top.
  stCredits->setText(s.DigitalISBN.isEmpty() ? s.Credits
                                             : QStringLiteral("Digital ISBN: ") + s.DigitalISBN + eol + s.Credits);
  if (!s.conf_PublisherURL.isEmpty()) stURL->setText(s.conf_PublisherURL);
}

// Ends through accept(), because reject() is overridden to do nothing: Escape and the close box
// leave the box open.
void About::pbContinue_Action() { accept(); }

void About::stURL_MouseEnter() { setCursor(Qt::PointingHandCursor); }
void About::stURL_MouseExit() { setCursor(Qt::ArrowCursor); }
// Does nothing with the press; the address opens on the release, in stURL_MouseUp.
bool About::stURL_MouseDown(int, int) { return true; }

void About::stURL_MouseUp(int, int) {
  // The book's own address, passed on unchanged through the same check as the Web and
  // Help items (no scheme is added).
  MenuHandlers::OpenAddress(stURL->text());
}

QString About::InfoText() {
  const Settings& s = settings();
  const App& app = AppObject();
  const QString eol = QStringLiteral("\n");
  QString stage;
  // Any text but these three, an empty one included, is reported as Release.
  const QString st = app.StageText();
  if (st == QLatin1String("development"))
    stage = QStringLiteral("Development");
  else if (st == QLatin1String("alpha"))
    stage = QStringLiteral("Alpha");
  else if (st == QLatin1String("beta"))
    stage = QStringLiteral("Beta");
  else
    stage = QStringLiteral("Release");
  const platform::FolderItem prefs = platform::PreferencesFolder();
  const platform::FolderItem docs = platform::DocumentsFolder();
  const platform::FolderItem temp = platform::TemporaryFolder();
  const QString exe = QCoreApplication::applicationFilePath();
  QString t;
  t += (s.conf_Title.isEmpty() ? QStringLiteral("Corvantel Corporation VelmoraPublish/VelmoraReader") : s.conf_Title) +
       eol;
  t += (s.conf_Copyright.isEmpty() ? BuiltInCopyright() : s.conf_Copyright) + eol;
  t += QStringLiteral("Engine version: ") + stage + QLatin1Char(' ') + QString::number(app.MajorVersion()) +
       QLatin1Char('.') + QString::number(app.MinorVersion()) + eol;
  t += eol;
  t += QStringLiteral("Specialfolder.Preferences: ") + prefs.AbsolutePath() + eol;
  t += QStringLiteral("Specialfolder.Documents: ") + docs.AbsolutePath() + eol;
  t += QStringLiteral("Specialfolder.Temporary: ") + temp.AbsolutePath() + eol;
  t += QStringLiteral("Application: ") + exe + eol;
  t += eol;
  platform::FolderRights& rights = platform::folderRights();
  // writeOk holds the whole success line, because its wording is not always made from name; the
  // other three results are put together from name.
  struct Folder {
    platform::FolderItem item;
    QString name;
    QString writeOk;
  };
  const Folder folders[] = {
      {prefs, QStringLiteral("Specialfolder.Preferences"), QStringLiteral("Writing to Specialfolder.Preferences = OK")},
      {temp, QStringLiteral("Specialfolder.Temporary"), QStringLiteral("Writing to Specialfolder.Temporary = OK")},
      {docs, QStringLiteral("Specialfolder.Documents"), QStringLiteral("Writing to Specialfolder.Documents = OK")},
      {s.ProgramFolder, QStringLiteral("executable folder"), QStringLiteral("Writing to executable  folder = OK")},
  };
  QStringList lines;
  // Two lines for each folder, writing before reading, in the order of the table: eight lines in
  // all.
  for (const Folder& f : folders) {
    lines << (rights.CanWrite(f.item) ? f.writeOk : QStringLiteral("Writing to ") + f.name + QStringLiteral(" = Not allowed"));
    lines << QStringLiteral("Reading from ") + f.name + (rights.CanRead(f.item) ? QStringLiteral(" = OK") : QStringLiteral(" = Not allowed"));
  }
  // The text so far ends with an empty line, so the folder lines follow at once; join puts breaks
  // only between them and leaves none at the end.
  return t + lines.join(eol);
}

void About::pbInfo_Action() {
  platform::host().MsgBox(InfoText(), platform::Icon::Note, platform::Buttons::Ok, QStringLiteral("More Info"));
}
