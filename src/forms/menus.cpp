/*
 * Menu items add themselves to their menu or parent item when constructed; the lists hold only
 * pointers, so each item must outlive the list that holds it.
 */
#include "forms/menus.h"

namespace vz {

MenuItem::MenuItem(MenuItemSpec spec)
    : onClick(std::move(spec.onClick)),
      name_(std::move(spec.name)),
      caption_(std::move(spec.caption)),
      enabled_(spec.enabled),
      visible_(spec.visible),
      checked_(spec.checked) {}

MenuItem::MenuItem(Menu& menu, MenuItemSpec spec) : MenuItem(std::move(spec)) {
    menu.add(*this);
}

MenuItem::MenuItem(MenuItem& parent, MenuItemSpec spec) : MenuItem(std::move(spec)) {
    parent.items_.push_back(this);
}

void MenuItem::click() {
    // A click with no handler does nothing.
    if (onClick)
        onClick();
}

void TrayIcon::doubleClick() {
    if (onDoubleClick)
        onDoubleClick();
}

}  // namespace vz
