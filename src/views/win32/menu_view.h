// A menu bar or context menu made from the model's items. Hidden items are left out, which the
// system's menus cannot do by themselves, so a menu is refilled whenever one of its items
// changes.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "forms/menus.h"

namespace vz {

class Host;

class MenuView {
  public:
    enum class Kind { Bar, Popup };
    // `changed` runs after the bar was refilled, so the window can redraw it.
    MenuView(const Menu& menu, Kind kind, Host& host, std::function<void()> changed = {});
    ~MenuView();
    MenuView(const MenuView&) = delete;
    MenuView& operator=(const MenuView&) = delete;

    HMENU handle() const { return root_; }
    // Runs the item with this command id; false when the id is none of this menu's.
    bool command(UINT id);
    // The command id of an item; 0 for a separator or a submenu.
    UINT commandOf(const MenuItem& item) const;
    // An item of the window's own at the right end of the bar, after the model's items.
    void addBarButton(UINT id, HBITMAP picture);

  private:
    struct Holder {
        HMENU menu;
        const std::vector<MenuItem*>* items;
    };
    void fill(const Holder& holder);
    HMENU submenuOf(MenuItem& item);

    HMENU root_;
    Host& host_;
    std::function<void()> changed_;
    const std::vector<MenuItem*>& top_;
    std::map<const MenuItem*, UINT> ids_;
    std::map<UINT, MenuItem*> items_;
    std::map<const MenuItem*, HMENU> submenus_;
    UINT barButton_ = 0;
    HBITMAP barPicture_ = nullptr;
    std::shared_ptr<MenuView*> self_;
};

}  // namespace vz
