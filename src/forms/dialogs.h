// The form's message box and its common open and save dialogs, shown through the host.
#pragma once

#include <functional>
#include <string>

namespace vz {

class Host;

enum class MessageIcon { Warning, Stop, Information, Help };

// The form's one message box: each use sets caption, text, icon and buttons, then shows it.
// The result is 1 for "OK", 2 for "Cancelar", 3 for "Abortar".
class MessageDialog {
  public:
    explicit MessageDialog(Host& host) : host_(host) {}
    std::string caption;
    std::string text;
    MessageIcon icon = MessageIcon::Information;
    int buttonCount = 1;
    int showModal();
    // Sets caption, text, icon and buttons, then shows the box.
    int show(std::string caption, std::string text, MessageIcon icon, int buttons);

  private:
    Host& host_;
};

struct FileDialogOptions {
    bool pathMustExist = false;
    bool fileMustExist = false;
    bool createPrompt = false;
    bool overwritePrompt = false;
};

struct FileDialogSpec {
    enum class Kind { Open, Save };
    std::string name{};
    Kind kind = Kind::Open;
    std::string title{};
    // Pairs of description and pattern, separated by '|'.
    std::string filter{};
    std::string defaultExtension{};
    std::string fileName{};  // the name proposed at the first use
    FileDialogOptions options{};
};

// Where file dialogs keep the folder last used for each purpose, from one run to the next.
struct FolderMemory {
    // The folder last used for the purpose; empty when there is none.
    std::function<std::string(const std::string& purpose)> recall;
    // Keeps the folder of the file just chosen for the purpose.
    std::function<void(const std::string& purpose, const std::string& chosenFile)> remember;
};

// A common open or save dialog. A successful run leaves the chosen path in fileName.
class FileDialog {
  public:
    using Kind = FileDialogSpec::Kind;
    using Options = FileDialogOptions;
    FileDialog(Host& host, FileDialogSpec spec);

    const std::string& name() const { return spec_.name; }
    Kind kind() const { return spec_.kind; }
    const std::string& title() const { return spec_.title; }
    const std::string& filter() const { return spec_.filter; }
    const std::string& defaultExtension() const { return spec_.defaultExtension; }
    const Options& options() const { return spec_.options; }

    std::string fileName;
    bool execute();

    // Opens in the folder last used for the purpose, and remembers the folder of the file
    // chosen; a dialog that serves several purposes is given the one of each use.
    void keepFolders(FolderMemory memory, std::string purpose);
    void setPurpose(std::string purpose) { purpose_ = std::move(purpose); }
    // The folder the dialog opens in when fileName names none; empty for the system's own.
    const std::string& initialFolder() const { return initialFolder_; }

  private:
    Host& host_;
    FileDialogSpec spec_;
    FolderMemory folders_;
    std::string purpose_;
    std::string initialFolder_;
};

}  // namespace vz
