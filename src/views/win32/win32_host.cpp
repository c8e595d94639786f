/*
 * Implements Host on Windows around a message-only window and the thread's message queue. post may
 * be called from any thread: it queues a task under the mutex and posts one kRunPosted message
 * when the queue was empty, and procedure runs the whole batch on the window's thread. A form
 * window is created at a form's first showing and kept for that form. showModal disables the main
 * window and runs a nested pump until the form hides. pumpMessage and pumpPending pass keys to
 * dialog handling and post WM_QUIT again, so an outer loop also ends.
 */
#include "views/win32/win32_host.h"

#include "forms/form.h"
#include "views/win32/file_dialog.h"
#include "views/win32/message_dialog.h"
#include "views/win32/text.h"
#include "views/win32/window_class.h"

namespace vz {
namespace {

constexpr const wchar_t* kHostClass = L"VortelHost";
constexpr UINT kRunPosted = WM_APP + 2;

void deliver(MSG& message) {
    // Dialog handling is asked on the top-level window, so keys in any child control get tab and
    // default-button behaviour.
    HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (root && IsDialogMessageW(root, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

}  // namespace

bool pumpMessage() {
    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 on error, and both end the pump.
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
        // Whoever runs the outer loop must see the end too.
        PostQuitMessage(static_cast<int>(message.wParam));
        return false;
    }
    deliver(message);
    return true;
}

void pumpPending() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        deliver(message);
    }
}

Win32Host::Win32Host() {
    WNDCLASSEXW type = windowClass(kHostClass, procedure);
    RegisterClassExW(&type);
    messages_ = CreateWindowExW(0, kHostClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    // The pointer is stored only after creation, so procedure finds 0 for messages sent during
    // creation and ignores kRunPosted then.
    SetWindowLongPtrW(messages_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32Host::~Win32Host() {
    // Cleared before destruction, so a kRunPosted still waiting cannot reach the host being
    // destroyed.
    SetWindowLongPtrW(messages_, GWLP_USERDATA, 0);
    DestroyWindow(messages_);
}

LRESULT CALLBACK Win32Host::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunPosted) {
        if (auto* host = reinterpret_cast<Win32Host*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            host->runPosted();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void Win32Host::post(std::function<void()> task) {
    bool first;
    {
        std::lock_guard lock(mutex_);
        // Only a task that enters an empty queue posts a message. Three posts before the loop runs
        // give one message, and the three tasks then run in order.
        first = tasks_.empty();
        tasks_.push_back(std::move(task));
    }
    // One message wakes the loop for everything queued until it runs.
    if (first)
        PostMessageW(messages_, kRunPosted, 0, 0);
}

void Win32Host::runPosted() {
    std::deque<std::function<void()>> due;
    {
        std::lock_guard lock(mutex_);
        // The queue is swapped out under the lock and run outside it. A task that posts again
        // finds the queue empty, so its task goes in a new batch with a message of its own.
        due.swap(tasks_);
    }
    for (auto& task : due)
        task();
}

HWND Win32Host::owner() const {
    return main_ ? main_->hwnd() : nullptr;
}

FormWindow* Win32Host::windowFor(const Form& form) const {
    auto found = windows_.find(&form);
    return found == windows_.end() ? nullptr : found->second.get();
}

int Win32Host::showMessage(const MessageDialog& dialog) {
    return runMessageDialog(dialog, owner());
}

std::optional<std::string> Win32Host::runFileDialog(const FileDialog& dialog) {
    return runSystemFileDialog(dialog, owner());
}

void Win32Host::showModal(Form& form) {
    // One window per form for the whole run, so repeated showings build nothing new.
    auto& window = windows_[&form];
    if (!window)
        window = std::make_unique<FormWindow>(form, *this, FormWindow::Options{owner(), true});
    HWND ownerWindow = owner();
    if (ownerWindow)
        EnableWindow(ownerWindow, FALSE);
    form.open();
    SetForegroundWindow(window->hwnd());
    // The loop ends when the form hides or the program is asked to quit; in the second case
    // pumpMessage has already posted WM_QUIT again.
    while (form.visible() && pumpMessage()) {
    }
    // The owner is enabled before the modal window goes, so the system activates it next.
    if (ownerWindow)
        EnableWindow(ownerWindow, TRUE);
    // The form is marked hidden even when the loop ended because the program is quitting.
    form.setVisible(false);
    if (ownerWindow && IsWindowVisible(ownerWindow))
        SetActiveWindow(ownerWindow);
}

void Win32Host::showForm(Form& form) {
    auto& window = windows_[&form];
    if (!window)
        window = std::make_unique<FormWindow>(form, *this, FormWindow::Options{});
    form.open();
    SetForegroundWindow(window->hwnd());
}

void Win32Host::reportError(const std::string& text) {
    HWND ownerWindow = owner();
    // The error box takes the main window's caption as its title, or "Error" when there is no main
    // window.
    std::wstring title = ownerWindow ? toWide(windowText(ownerWindow)) : L"Error";
    MessageBoxW(ownerWindow && IsWindowVisible(ownerWindow) ? ownerWindow : nullptr,
                toWide(text).c_str(), title.c_str(), MB_OK | MB_ICONERROR);
}

bool Win32Host::hasNotificationArea() {
    // Checks whether a window of the taskbar's class exists.
    return FindWindowW(L"Shell_TrayWnd", nullptr) != nullptr;
}

void Win32Host::restoredFromTray() {
    if (!main_)
        return;
    HWND window = main_->hwnd();
    // SW_RESTORE brings a minimized window back to its former size and position; any other window
    // is shown normally.
    ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOWNORMAL);
    SetForegroundWindow(window);
    main_->restoreFocus();
}

void Win32Host::minimizeToTaskbar() {
    if (main_)
        ShowWindow(main_->hwnd(), SW_MINIMIZE);
}

}  // namespace vz
