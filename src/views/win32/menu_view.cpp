/*
 * Mirrors a Menu tree as native menus. The constructor gives each leaf item a command id from
 * kFirstCommand up and each item with children its own popup, then fills every menu from the
 * model. Each item observes its model and refills only the menu that holds it, through a shared
 * pointer to this view that the destructor nulls. fill rebuilds a menu from the visible items and,
 * for the root, re-adds the bar button and calls changed_. command maps a clicked id back to its
 * item and dispatches the click on the host.
 */
#include "views/win32/menu_view.h"

#include "forms/dispatch.h"
#include "views/win32/text.h"

namespace vz {
namespace {

constexpr UINT kFirstCommand = 0x2000;

}  // namespace

MenuView::MenuView(const Menu& menu, Kind kind, Host& host, std::function<void()> changed)
    : root_(kind == Kind::Bar ? CreateMenu() : CreatePopupMenu()),
      host_(host),
      changed_(std::move(changed)),
      top_(menu.items()),
      self_(std::make_shared<MenuView*>(this)) {
    // Ids follow tree order: with a File menu holding Open and Exit, Open gets 0x2000 and Exit
    // 0x2001. Separators and items with children get no id.
    UINT next = kFirstCommand;
    // Every item gets its id and its submenu once; each change refills only its own menu.
    std::function<void(HMENU, const std::vector<MenuItem*>&)> walk =
        [&](HMENU holder, const std::vector<MenuItem*>& items) {
            for (MenuItem* item : items) {
                if (!item->isSeparator() && item->items().empty()) {
                    ids_[item] = next;
                    items_[next++] = item;
                }
                if (!item->items().empty())
                    walk(submenuOf(*item), item->items());
                item->observe([self = self_, holder, &items] {
                    if (MenuView* view = *self)
                        view->fill({holder, &items});
                });
            }
        };
    walk(root_, menu.items());
    // Every popup exists before any fill, since fill attaches each submenu by its handle.
    fill({root_, &top_});
    for (auto& [item, submenu] : submenus_)
        fill({submenu, &item->items()});
}

MenuView::~MenuView() {
    *self_ = nullptr;
    // DestroyMenu also destroys the popups still attached to the bar.
    DestroyMenu(root_);
    // Submenus of hidden items hang on nothing.
    for (auto& [item, submenu] : submenus_) {
        if (IsMenu(submenu))
            DestroyMenu(submenu);
    }
}

HMENU MenuView::submenuOf(MenuItem& item) {
    auto& submenu = submenus_[&item];
    if (!submenu)
        submenu = CreatePopupMenu();
    return submenu;
}

void MenuView::fill(const Holder& holder) {
    // Taking items off leaves their submenus alive for the next filling.
    while (GetMenuItemCount(holder.menu) > 0)
        RemoveMenu(holder.menu, 0, MF_BYPOSITION);
    // Separators only between items, as hidden items would otherwise leave them at an end
    // or doubled.
    bool separatorDue = false;
    bool anyItem = false;
    for (MenuItem* item : *holder.items) {
        if (!item->visible())
            continue;
        if (item->isSeparator()) {
            // A separator is remembered only after a visible item, so leading ones are dropped,
            // runs collapse to one and a trailing one never appears: sep, A, sep, sep, B, sep
            // gives A, sep, B.
            separatorDue = anyItem;
            continue;
        }
        if (separatorDue)
            AppendMenuW(holder.menu, MF_SEPARATOR, 0, nullptr);
        separatorDue = false;
        anyItem = true;
        UINT flags = MF_STRING | (item->enabled() ? MF_ENABLED : MF_GRAYED) |
                     (item->checked() ? MF_CHECKED : MF_UNCHECKED);
        std::wstring caption = toWide(item->caption());
        if (!item->items().empty()) {
            AppendMenuW(holder.menu, flags | MF_POPUP,
                        reinterpret_cast<UINT_PTR>(submenus_.at(item)), caption.c_str());
        } else {
            AppendMenuW(holder.menu, flags, ids_.at(item), caption.c_str());
        }
    }
    // The bar button is added again after each refill of the root, since the removal above took it
    // off.
    if (holder.menu == root_ && barButton_) {
        MENUITEMINFOW button{};
        button.cbSize = sizeof button;
        button.fMask = MIIM_ID | MIIM_BITMAP | MIIM_FTYPE;
        button.fType = MFT_RIGHTJUSTIFY;
        button.wID = barButton_;
        button.hbmpItem = barPicture_;
        InsertMenuItemW(root_, GetMenuItemCount(root_), TRUE, &button);
    }
    if (holder.menu == root_ && changed_)
        changed_();
}

bool MenuView::command(UINT id) {
    // Ids this view did not hand out, such as the tray command, return false.
    auto found = items_.find(id);
    if (found == items_.end())
        return false;
    MenuItem* item = found->second;
    dispatch(host_, [item] { item->click(); });
    return true;
}

UINT MenuView::commandOf(const MenuItem& item) const {
    auto found = ids_.find(&item);
    return found == ids_.end() ? 0 : found->second;
}

void MenuView::addBarButton(UINT id, HBITMAP picture) {
    barButton_ = id;
    barPicture_ = picture;
    fill({root_, &top_});
}

}  // namespace vz
