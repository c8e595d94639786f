// A window of the program: its controls, its menu bar, its caption and size.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/menus.h"

namespace vz {

class Form : public Observable, public Container {
  public:
    Form(std::string name, std::string caption, int clientWidth, int clientHeight);

    const std::string& name() const { return name_; }
    const std::string& caption() const { return caption_; }
    int clientWidth() const { return clientWidth_; }
    int clientHeight() const { return clientHeight_; }
    bool visible() const { return visible_; }
    void setVisible(bool visible) { assign(visible_, visible); }
    // Shows the form again after it was closed, as a modal showing does.
    void open();
    // The menu bar, when the form has one.
    const Menu* mainMenu() const { return mainMenu_; }
    void setMainMenu(Menu& menu) { mainMenu_ = &menu; }

    // Runs the close handler; an error there keeps the form open.
    void close();
    bool closed() const { return closed_; }
    std::function<void()> onClose;
    // Files and folders dropped on the form, by path; a form without it takes no drops.
    std::function<void(const std::vector<std::string>& paths)> onDropFiles;

  private:
    std::string name_;
    std::string caption_;
    int clientWidth_;
    int clientHeight_;
    bool visible_ = false;
    bool closed_ = false;
    const Menu* mainMenu_ = nullptr;
};

}  // namespace vz
