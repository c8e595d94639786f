/*
 * Builds the tray icon's context menu from the control's popup menu, and keeps the icon's tooltip
 * and visibility matched to the control through an observer.
 */
#include "views/qt/tray_view.h"

#include <QPointer>

#include "forms/dispatch.h"
#include "views/qt/artwork.h"
#include "views/qt/form_view.h"
#include "views/qt/text.h"

namespace vz {

TrayView::TrayView(TrayIcon& tray, Host& host, QObject* parent) : QObject(parent) {
    buildMenu(menu_, tray.popupMenu().items(), host);
    icon_.setIcon(applicationIcon());
    icon_.setContextMenu(&menu_);
    connect(&icon_, &QSystemTrayIcon::activated, this,
            [&tray, &host](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick) {
                    dispatch(host, [&] { tray.doubleClick(); });
                }
            });
    // The observer can outlive this object, so it holds a guarded pointer and does nothing once
    // the view is gone.
    QPointer<TrayView> guard(this);
    auto sync = [guard, &tray] {
        if (!guard)
            return;
        guard->icon_.setToolTip(toQt(tray.hint()));
        guard->icon_.setVisible(tray.visible());
    };
    sync();
    tray.observe(sync);
}

}  // namespace vz
