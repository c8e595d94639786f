// Main and popup menus, their items, and the tray icon that carries a popup menu.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/observable.h"

namespace vz {

struct MenuItemSpec {
    std::string name{};
    std::string caption{};  // "-" makes a separator
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    std::function<void()> onClick{};
};

class MenuItem;

// The top-level items of a menu bar or of a context menu.
class Menu {
  public:
    explicit Menu(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    const std::vector<MenuItem*>& items() const { return items_; }
    void add(MenuItem& item) { items_.push_back(&item); }

  private:
    std::string name_;
    std::vector<MenuItem*> items_;
};

// An item of a main or popup menu. Setting its check mark runs nothing; a click runs the
// handler.
class MenuItem : public Observable {
  public:
    MenuItem(Menu& menu, MenuItemSpec spec);
    MenuItem(MenuItem& parent, MenuItemSpec spec);

    const std::string& name() const { return name_; }
    const std::vector<MenuItem*>& items() const { return items_; }
    bool isSeparator() const { return caption_ == "-"; }
    const std::string& caption() const { return caption_; }
    bool enabled() const { return enabled_; }
    bool visible() const { return visible_; }
    bool checked() const { return checked_; }
    void setChecked(bool checked) { assign(checked_, checked); }
    void click();

    std::function<void()> onClick;

  private:
    explicit MenuItem(MenuItemSpec spec);

    std::string name_;
    std::string caption_;
    bool enabled_;
    bool visible_;
    bool checked_;
    std::vector<MenuItem*> items_;
};

class TrayIcon : public Observable {
  public:
    TrayIcon(std::string name, Menu& popupMenu, std::function<void()> doubleClickHandler)
        : onDoubleClick(std::move(doubleClickHandler)),
          name_(std::move(name)),
          popupMenu_(popupMenu) {}
    const std::string& name() const { return name_; }
    Menu& popupMenu() const { return popupMenu_; }
    bool visible() const { return visible_; }
    void setVisible(bool visible) { assign(visible_, visible); }
    // The text shown when the pointer rests on the icon.
    const std::string& hint() const { return hint_; }
    void setHint(std::string hint) { assign(hint_, std::move(hint)); }
    void doubleClick();

    std::function<void()> onDoubleClick;

  private:
    std::string name_;
    Menu& popupMenu_;
    bool visible_ = false;
    std::string hint_;
};

}  // namespace vz
