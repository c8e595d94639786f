// The notification-area icon with its context menu, following the tray icon control.
#pragma once

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include "forms/form.h"

namespace vz {

class Host;

class TrayView : public QObject {
  public:
    TrayView(TrayIcon& tray, Host& host, QObject* parent = nullptr);
    QSystemTrayIcon& icon() { return icon_; }

  private:
    QMenu menu_;
    QSystemTrayIcon icon_;
};

}  // namespace vz
