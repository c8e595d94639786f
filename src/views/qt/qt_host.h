// The host of the real program: Qt dialogs, the tray, and modal forms.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <map>

#include "forms/host.h"

namespace vz {

class QtHost : public Host {
  public:
    QtHost() = default;
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;
    // The windows made for forms go with the host.
    ~QtHost() override;

    // The window that dialogs centre on and that the tray hides and restores.
    void setMainWindow(QWidget* window) { mainWindow_ = window; }
    // The title of the boxes that report errors, which no form names.
    void setTitle(const QString& title) { title_ = title; }

    int showMessage(const MessageDialog& dialog) override;
    std::optional<std::string> runFileDialog(const FileDialog& dialog) override;
    void showModal(Form& form) override;
    void showForm(Form& form) override;
    void reportError(const std::string& text) override;
    bool hasNotificationArea() override;
    void minimizedToTray() override;
    void restoredFromTray() override;
    void minimizeToTaskbar() override;
    void post(std::function<void()> task) override;

  private:
    QPointer<QWidget> mainWindow_;
    QString title_;
    std::map<Form*, QPointer<QDialog>> modalDialogs_;
    std::map<Form*, QPointer<QWidget>> formViews_;
};

// Turns "Description|pattern|..." into Qt's "Description (pattern)" entries.
QStringList qtNameFilters(const std::string& filter);

}  // namespace vz
