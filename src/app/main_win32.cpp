// Program start on Windows: the two forms, their native windows, the tray, the message loop.
#include <windows.h>

#include <shellapi.h>

#include "loader/formini.h"
#include "platform/system.h"
#include "platform/win32/form_window.h"
#include "platform/win32/text.h"
#include "platform/win32/tray_view.h"
#include "platform/win32/win32_host.h"
#include "shell/principal.h"

namespace {

// The first argument as the ANSI functions can open it: Explorer hands over any name, and one
// the code page cannot spell is opened by its short form.
std::string firstArgument() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::string first;
    if (arguments && count > 1)
        first = vz::ansiPath(arguments[1]).value_or(vz::fromWide(arguments[1]));
    LocalFree(arguments);
    return first;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    vz::Win32Host host;
    vz::TPrincipal principal(host, vz::realSystem());
    principal.create(firstArgument());
    vz::Tformini formini(principal.editini);
    principal.setConfigurationForm(formini);

    vz::FormWindow window(principal, host,
                          {.onTrayButton = [&principal] { principal.MinimizaralTray1Click(); }});
    host.setMainWindow(&window);
    vz::TrayView tray(principal.FormTrayIcon1, host);
    principal.setVisible(true);
    while (!principal.closed() && vz::pumpMessage()) {
    }
    return 0;
}
