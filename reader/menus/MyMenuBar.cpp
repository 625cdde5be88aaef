/*
 * Builds the four menus once and reports choices through callbacks, so the code that acts on them
 * stays outside. Each MenuItem only points to its action; the menus own the actions. A triggered
 * action looks up its item's current Tag and passes name, index and Tag to onChoose, while opening
 * a menu first calls onRefresh. A chapter starts as a plain item and becomes a submenu when its
 * first section is added.
 */
#include "MyMenuBar.h"

MyMenuBar::MyMenuBar() {
  // The menus have no parent: every window's menu bar shows the same ones.
  file_ = new QMenu(QStringLiteral("&File"));
  mnuFileMenu = MenuItem(file_->menuAction());
  for (int i = 1; i <= 6; ++i)
    mnuFile[i] = MenuItem(add(file_, QStringLiteral("File%1").arg(i), QStringLiteral("mnuFile"), i), i);
  mnuSpecial = MenuItem(add(file_, QStringLiteral("Special"), QStringLiteral("mnuSpecial"), -1));
  mnuFileQuit = MenuItem(add(file_, QStringLiteral("E&xit"), QStringLiteral("mnuFileQuit"), -1));

  contents_ = new QMenu(QStringLiteral("&Contents"));
  mnuContentsMenu = MenuItem(contents_->menuAction());
  mnuChapFM = MenuItem(add(contents_, QStringLiteral("ChapFM"), QStringLiteral("mnuChapFM"), -1));
  for (int i = 0; i < kChapters; ++i) {
    // Every chapter item can carry section items, so each is a submenu whose own action
    // is chosen when it has none.
    mnuChap[i] = MenuItem(add(contents_, QStringLiteral("Chap%1").arg(i), QStringLiteral("mnuChap"), i), i);
  }

  web_ = new QMenu(QStringLiteral("Web &Links"));
  mnuWebLinksMenu = MenuItem(web_->menuAction());
  for (int i = 1; i <= 6; ++i)
    mnuWeb[i] = MenuItem(add(web_, QStringLiteral("Web%1").arg(i), QStringLiteral("mnuWeb"), i), i);

  help_ = new QMenu(QStringLiteral("&Help_"));
  for (QMenu* menu : {file_, contents_, web_})
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this] {
      if (onRefresh) onRefresh();
    });
  QObject::connect(help_, &QMenu::aboutToShow, help_, [this] {
    if (onRefresh) onRefresh();
  });
  mnuHelpMenu = MenuItem(help_->menuAction());
  for (int i = 1; i <= 6; ++i)
    mnuHelp[i] = MenuItem(add(help_, QStringLiteral("Help%1").arg(i), QStringLiteral("mnuHelp"), i), i);
}

// A chapter turned into a submenu is no longer listed in the Contents menu itself, so its entries
// need the second loop. Chapters without sections have a null submenu.
void MyMenuBar::EnableAll() {
  for (QMenu* menu : {file_, contents_, web_, help_}) {
    menu->menuAction()->setEnabled(true);
    for (QAction* a : menu->actions()) a->setEnabled(true);
  }
  for (QMenu* sub : chapterMenus_)
    if (sub)
      for (QAction* a : sub->actions()) a->setEnabled(true);
}

// Chapter submenus are children of the Contents menu and go with it.
MyMenuBar::~MyMenuBar() {
  delete file_;
  delete contents_;
  delete web_;
  delete help_;
}

void MyMenuBar::AttachTo(QMenuBar* bar) const {
  bar->addMenu(file_);
  bar->addMenu(contents_);
  bar->addMenu(web_);
  bar->addMenu(help_);
}

QAction* MyMenuBar::add(QMenu* menu, const QString& caption, const QString& name, int index) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(name);
  QObject::connect(a, &QAction::triggered, a, [this, name, index] {
    // The Tag is looked up at the moment of choice, so a Tag set or changed after the menus were
    // built still counts.
    if (onChoose) onChoose(name, index, tagOf(name, index));
  });
  return a;
}

// The name is checked along with the index because chapters run from 0 to 50 and the other arrays
// from 1 to 6. An item without a Tag of its own here, such as Exit, gives an empty string.
QString MyMenuBar::tagOf(const QString& name, int index) const {
  if (name == QLatin1String("mnuChap") && index >= 0 && index < kChapters) return mnuChap[index].Tag;
  if (name == QLatin1String("mnuChapFM")) return mnuChapFM.Tag;
  if (name == QLatin1String("mnuSpecial")) return mnuSpecial.Tag;
  if (index >= 1 && index <= 6) {
    if (name == QLatin1String("mnuFile")) return mnuFile[index].Tag;
    if (name == QLatin1String("mnuWeb")) return mnuWeb[index].Tag;
    if (name == QLatin1String("mnuHelp")) return mnuHelp[index].Tag;
  }
  return QString();
}

// Returns null for a chapter out of range. The returned item belongs to this object and is valid
// until ClearChapterSections is called for its chapter.
MenuItem* MyMenuBar::AddChapterSection(int chapter, const QString& caption, const QString& tag) {
  if (chapter < 0 || chapter >= kChapters) return nullptr;
  QAction* chapAction = mnuChap[chapter].action();
  if (!chapterMenus_[chapter]) {
    // Turn the chapter item into a submenu: its first entry opens the chapter itself.
    auto* sub = new QMenu(chapAction->text(), contents_);
    QAction* subAction = sub->menuAction();
    // The submenu goes in before the chapter's action is taken out, so it keeps the chapter's
    // place in the list.
    contents_->insertAction(chapAction, subAction);
    subAction->setVisible(chapAction->isVisible());
    // Callers go on changing the chapter through mnuChap, so each change to its action is copied
    // to the submenu's title, visibility and enabling.
    QObject::connect(chapAction, &QAction::changed, subAction, [chapAction, subAction, sub] {
      sub->setTitle(chapAction->text());
      subAction->setVisible(chapAction->isVisible());
      subAction->setEnabled(chapAction->isEnabled());
    });
    contents_->removeAction(chapAction);
    sub->addAction(chapAction);
    sub->addSeparator();
    chapterMenus_[chapter] = sub;
  }
  QAction* action = chapterMenus_[chapter]->addAction(caption);
  action->setObjectName(QStringLiteral("mnuChap"));
  auto item = std::make_unique<MenuItem>(action, chapter);
  item->Tag = tag;
  MenuItem* raw = item.get();
  // The raw pointer stays good while the vector grows, because each item is allocated separately.
  QObject::connect(action, &QAction::triggered, action, [this, chapter, raw] {
    if (onChoose) onChoose(QStringLiteral("mnuChap"), chapter, raw->Tag);
  });
  sections_[chapter].push_back(std::move(item));
  return raw;
}

void MyMenuBar::ClearChapterSections(int chapter) {
  if (chapter < 0 || chapter >= kChapters) return;
  // Deleting an action also takes it out of the submenu. This comes before the clear, which drops
  // the items that lead to the actions. The submenu stays and is used again by later sections.
  for (auto& s : sections_[chapter]) delete s->action();
  sections_[chapter].clear();
}

// With 12 as the highest, items 13 to 50 are hidden.
void MyMenuBar::RemoveChaptersAbove(int highest) {
  for (int i = highest + 1; i < kChapters; ++i) {
    mnuChap[i].SetVisible(false);
    mnuChap[i].SetEnabled(false);
  }
}
