// Program start on Windows: the answers that need no window, the two forms, their native
// windows, the tray, the message loop. A window program all the same: the build links it for
// the Windows subsystem.
#include <optional>
#include <string>

#include "loader/formini.h"
#include "platform/system.h"
#include "shell/command_line_answer.h"
#include "shell/principal.h"
#include "views/win32/console_text.h"
#include "views/win32/form_window.h"
#include "views/win32/text.h"
#include "views/win32/tray_view.h"
#include "views/win32/win32_host.h"

int main() {
    const std::string argument = vz::firstProgramArgument();
    if (std::optional<std::string> answer = vz::commandLineAnswer(argument)) {
        vz::showOnConsole(*answer, vz::kApplicationTitle);
        return 0;
    }
    vz::Win32Host host;
    vz::TPrincipal principal(host, vz::realSystem());
    principal.create(argument);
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
