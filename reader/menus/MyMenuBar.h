#pragma once
// The reader's menu bar: File, Contents, Web Links and Help, with items addressed by
// name and index as the rest of the program expects (mnuFile(1) … mnuFile(6), mnuChap(n)).

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// One menu item; a menu title is an item too (its action is the menu's own).
class MenuItem {
 public:
  MenuItem() = default;
  explicit MenuItem(QAction* action, int index = -1) : action_(action), Index(index) {}

  QString Text() const { return action_ ? action_->text() : QString(); }
  void SetText(const QString& caption) { if (action_) action_->setText(caption); }
  bool Visible() const { return action_ && action_->isVisible(); }
  void SetVisible(bool v) { if (action_) action_->setVisible(v); }
  bool Enabled() const { return action_ && action_->isEnabled(); }
  void SetEnabled(bool e) { if (action_) action_->setEnabled(e); }
  QAction* action() const { return action_; }

  QString Tag;

 private:
  QAction* action_ = nullptr;

 public:
  int Index = -1;
};

class MyMenuBar {
 public:
  static constexpr int kChapters = 51;  // mnuChap 0 … 50

  MyMenuBar();
  ~MyMenuBar();

  // Shows the menus in a window's menu bar; the menus stay the application's.
  void AttachTo(QMenuBar* bar) const;

  MenuItem mnuFileMenu;
  std::array<MenuItem, 7> mnuFile;  // 1 … 6 (0 unused)
  MenuItem mnuSpecial;
  MenuItem mnuFileQuit;
  MenuItem mnuContentsMenu;
  MenuItem mnuChapFM;
  std::array<MenuItem, kChapters> mnuChap;
  MenuItem mnuWebLinksMenu;
  std::array<MenuItem, 7> mnuWeb;
  MenuItem mnuHelpMenu;
  std::array<MenuItem, 7> mnuHelp;

  // Section items of a chapter, made at run time from the configuration.
  MenuItem* AddChapterSection(int chapter, const QString& caption, const QString& tag);
  void ClearChapterSections(int chapter);
  const std::vector<std::unique_ptr<MenuItem>>& ChapterSections(int chapter) const { return sections_[chapter]; }
  // Every item enabled, as at the start of each menu refresh.
  void EnableAll();
  // Called just before a menu opens: the menu refresh.
  std::function<void()> onRefresh;

  // Removes (hides for good) the Contents chapter items above the given number.
  void RemoveChaptersAbove(int highest);

  // Called when a menu item is chosen: its name, index and Tag. A chapter's section items
  // come as "mnuChap" items with the chapter's index and the section's own Tag.
  std::function<void(const QString& name, int index, const QString& tag)> onChoose;

 private:
  QMenu* file_;
  QMenu* contents_;
  QMenu* web_;
  QMenu* help_;
  std::array<QMenu*, kChapters> chapterMenus_{};
  std::array<std::vector<std::unique_ptr<MenuItem>>, kChapters> sections_;
  QAction* add(QMenu* menu, const QString& caption, const QString& name, int index);
  QString tagOf(const QString& name, int index) const;
};
