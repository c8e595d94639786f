// Program start on Windows: the two forms, their native windows, the tray, the message loop.
// A window program all the same: the build links it for the Windows subsystem.
#include "loader/formini.h"
#include "platform/system.h"
#include "shell/principal.h"
#include "views/win32/form_window.h"
#include "views/win32/text.h"
#include "views/win32/tray_view.h"
#include "views/win32/win32_host.h"

int main() {
    vz::Win32Host host;
    vz::TPrincipal principal(host, vz::realSystem());
    principal.create(vz::firstProgramArgument());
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
