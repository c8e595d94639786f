/*
 * Stands in for the window system and the operating system in tests. ScriptedHost answers dialogs
 * from queues and records what was shown. It also holds a mutex-guarded task queue that any thread
 * posts to and the test drains against a deadline. FakeSystem uses real files in a temporary
 * settings folder and logs other requests into the list that events points at.
 */
#include "support/scripted_host.h"

#include <filesystem>
#include <stdexcept>

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "support/tool_support.h"

namespace vz::test {

// The message is recorded before whileMessage runs, so the hook already sees it in messages.
int ScriptedHost::showMessage(const MessageDialog& dialog) {
    messages.push_back({dialog.caption, dialog.text, dialog.icon, dialog.buttonCount});
    if (whileMessage)
        whileMessage();
    if (messageAnswers.empty())
        return 1;
    int answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
}

// Recorded even when no answer is queued; an empty queue answers as a cancelled dialog.
std::optional<std::string> ScriptedHost::runFileDialog(const FileDialog& dialog) {
    fileDialogs.push_back({dialog.name(), dialog.fileName, dialog.initialFolder()});
    if (fileAnswers.empty())
        return std::nullopt;
    // A queued nullopt also cancels; an answer whose extension is empty gets a dot and the save
    // dialog's default extension appended.
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    // As the system's save dialog does.
    if (answer && dialog.kind() == FileDialog::Kind::Save && !dialog.defaultExtension().empty() &&
        extensionOf(*answer).empty()) {
        *answer += "." + dialog.defaultExtension();
    }
    return answer;
}

// Opened before whileModal so the hook finds the form open, and hidden afterwards, as a closed
// modal form would be.
void ScriptedHost::showModal(Form& form) {
    modalForms.push_back(form.name());
    events.push_back("modal " + form.name());
    form.open();
    if (whileModal)
        whileModal(form);
    form.setVisible(false);
}

void ScriptedHost::showForm(Form& form) {
    events.push_back("shown " + form.name());
    form.open();
}

void ScriptedHost::post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    posted_.notify_one();
}

std::function<void()> ScriptedHost::nextTask(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    if (!posted_.wait_until(lock, deadline, [this] { return !tasks_.empty(); }))
        return {};
    // The task is taken under the lock but run by the caller after the lock is released, so a task
    // may post more without deadlocking.
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    return task;
}

bool ScriptedHost::runPostedUntil(const std::function<bool()>& done) {
    // One deadline covers the whole loop, not each task; when done already holds, nothing runs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        std::function<void()> task = nextTask(deadline);
        if (!task)
            return false;
        task();
    }
    return true;
}

void ScriptedHost::runPosted() {
    // What is queued now is ready at once: a deadline already past takes it without waiting.
    while (std::function<void()> task = nextTask(std::chrono::steady_clock::now()))
        task();
}

void ScriptedHost::reportError(const std::string& text) {
    errors.push_back(text);
}

void ScriptedHost::minimizedToTray() {
    events.push_back("minimized");
}

void ScriptedHost::restoredFromTray() {
    events.push_back("restored");
}

FakeSystem::FakeSystem() {
    // The trailing slash lets names be joined by plain concatenation, as folderWritable does with
    // vortel.
    configFolder = freshFolder("vz-config-").string() + "/";
}

FakeSystem::~FakeSystem() {
    std::error_code ignored;
    std::filesystem::remove_all(configFolder, ignored);
}

void FakeSystem::keepSettingsIn(const std::string& folder) {
    std::error_code ignored;
    // The fresh folder made by the constructor is removed at once; the destructor later removes
    // the given folder instead.
    std::filesystem::remove_all(configFolder, ignored);
    configFolder = folder;
    programFolderWritable = false;
}

std::string FakeSystem::executablePath() {
    if (failExecutablePath)
        throw Error("executable path unavailable");
    return executable;
}

bool FakeSystem::fileExists(const std::string& path) {
    return std::filesystem::is_regular_file(path);
}

std::optional<std::string> FakeSystem::deleteFile(const std::string& path) {
    if (auto refused = undeletable.find(path); refused != undeletable.end())
        return refused->second;
    std::error_code error;
    // Only an actual removal is recorded; a missing file makes remove return false with no error,
    // so it yields nullopt unrecorded.
    if (std::filesystem::remove(path, error))
        events->push_back("deleted " + path);
    if (error)
        return error.message();
    return std::nullopt;
}

bool FakeSystem::folderWritable(const std::string& folder) {
    // Matches only the folder holding the executable: with /opt/vortel/vortel, the folder
    // /opt/vortel/ is refused.
    if (!programFolderWritable && folder + "vortel" == executable)
        return false;
    return std::filesystem::is_directory(folder);
}

bool FakeSystem::createFolders(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return std::filesystem::is_directory(folder);
}

void FakeSystem::powerOff() {
    events->push_back("power off");
}

std::unique_ptr<ToolProcess> FakeSystem::startTool(const CommandLine& line, ToolEvents tool) {
    if (toolStarter)
        return toolStarter(line, std::move(tool));
    return startToolProcess(line, std::move(tool));
}

std::unique_ptr<Playback> FakeSystem::playSound(const std::string& path,
                                                std::function<void(bool played)> ended) {
    events->push_back("sound " + path);
    // ended is called before returning, so the caller learns the result synchronously and gets no
    // Playback.
    ended(!soundFails);
    return nullptr;
}

void setGridRows(StringGrid& grid, const Rows& rows) {
    grid.setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        grid.setCell(0, static_cast<int>(i), rows[i].first);
        grid.setCell(1, static_cast<int>(i), rows[i].second);
    }
}

Rows gridRows(const StringGrid& grid) {
    Rows all;
    for (int row = 0; row < grid.rowCount(); ++row) {
        all.push_back({grid.cell(0, row), grid.cell(1, row)});
    }
    return all;
}

}  // namespace vz::test
