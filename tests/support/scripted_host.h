// A host that answers from queues and records what the behaviour showed, and a system
// that records requests instead of carrying them out.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "forms/dialogs.h"
#include "forms/form.h"
#include "forms/host.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/system.h"

namespace vz::test {

struct ShownMessage {
    std::string caption;
    std::string text;
    MessageIcon icon;
    int buttonCount;
};

struct ShownFileDialog {
    std::string name;
    std::string presetFileName;
    std::string initialFolder;
};

class ScriptedHost : public Host {
  public:
    // Answers for the next message boxes; 1 ("OK") when the queue is empty.
    std::deque<int> messageAnswers;
    // Answers for the next file dialogs; cancelled when the queue is empty.
    std::deque<std::optional<std::string>> fileAnswers;
    // Run while a form is shown modally, before it is hidden again.
    std::function<void(Form&)> whileModal;
    // Run while a message box is open, before it is answered.
    std::function<void()> whileMessage;

    std::vector<ShownMessage> messages;
    std::vector<ShownFileDialog> fileDialogs;
    std::vector<std::string> modalForms;
    std::vector<std::string> errors;
    // In order: "minimized", "restored", "modal Tformini", "shown TProgreso", "minimized to
    // taskbar"; a FakeSystem may add its own.
    std::vector<std::string> events;
    bool notificationArea = true;

    int showMessage(const MessageDialog& dialog) override;
    std::optional<std::string> runFileDialog(const FileDialog& dialog) override;
    void showModal(Form& form) override;
    void showForm(Form& form) override;
    void reportError(const std::string& text) override;
    bool hasNotificationArea() override { return notificationArea; }
    void minimizedToTray() override;
    void restoredFromTray() override;
    void minimizeToTaskbar() override { events.push_back("minimized to taskbar"); }
    // Queued from any thread; the test runs the queue.
    void post(std::function<void()> task) override;

    // Runs posted tasks, waiting for more, until `done` holds; false when a minute passes
    // first.
    bool runPostedUntil(const std::function<bool()>& done);
    // Runs what has been posted so far, and what that posts in turn.
    void runPosted();

  private:
    // The next posted task, waiting until `deadline` for one; none when the time is up.
    std::function<void()> nextTask(std::chrono::steady_clock::time_point deadline);

    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
};

// Files are real (tests use temporary folders); power-off and sound are only recorded.
class FakeSystem : public System {
  public:
    FakeSystem();
    ~FakeSystem() override;
    FakeSystem(const FakeSystem&) = delete;
    FakeSystem& operator=(const FakeSystem&) = delete;

    std::string executable = "/opt/vortel/vortel";
    bool failExecutablePath = false;
    std::vector<std::string> ownEvents;
    // Where "deleted PATH", "power off" and "sound PATH" are recorded.
    std::vector<std::string>* events = &ownEvents;

    std::string executablePath() override;
    bool fileExists(const std::string& path) override;
    // Files that stay, as on a read-only mount, with the reason the system gives.
    std::map<std::string, std::string> undeletable;
    std::optional<std::string> deleteFile(const std::string& path) override;
    // The program folder counts as writable unless told otherwise; the rest is real.
    bool programFolderWritable = true;
    std::string configFolder;  // a fresh folder of its own, removed with the fake
    // The settings, and what lives beside them, in `folder` (ending in a separator) instead,
    // as where the program folder cannot be written; the folder goes with the fake.
    void keepSettingsIn(const std::string& folder);
    bool folderWritable(const std::string& folder) override;
    bool installed = false;
    bool installedCopy() override { return installed; }
    std::string userConfigFolder() override { return configFolder; }
    bool createFolders(const std::string& folder) override;
    void powerOff() override;
    // Recorded as "open ADDRESS"; false, as when no browser can start, once openFails is set.
    bool openFails = false;
    bool openAddress(const std::string& address) override {
        events->push_back("open " + address);
        return !openFails;
    }
    void startProgram(const CommandLine& line) override { events->push_back("start " + line.text); }
    // Real tools unless a test starts its own.
    std::function<std::unique_ptr<ToolProcess>(const CommandLine&, ToolEvents)> toolStarter;
    std::unique_ptr<ToolProcess> startTool(const CommandLine& line, ToolEvents tool) override;
    // Recorded as "sound PATH"; told as not played, as when no player could play it, once
    // soundFails is set.
    bool soundFails = false;
    std::unique_ptr<Playback> playSound(const std::string& path,
                                        std::function<void(bool played)> ended) override;

    MemoryRegistry registry;
    int shellNotifications = 0;
    std::vector<std::string> desktopRegistrations;  // "register EXE", "unregister"
    Registry& classesRoot() override { return registry; }
    void notifyAssociationsChanged() override { ++shellNotifications; }
    void registerDesktopFileTypes(const std::string& program) override {
        desktopRegistrations.push_back("register " + program);
    }
    void unregisterDesktopFileTypes() override { desktopRegistrations.push_back("unregister"); }
};

using Rows = std::vector<std::pair<std::string, std::string>>;
// Makes the grid hold exactly these rows.
void setGridRows(StringGrid& grid, const Rows& rows);
Rows gridRows(const StringGrid& grid);

}  // namespace vz::test
