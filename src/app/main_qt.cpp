// Program start: the answers that need no window, the application object, the two forms,
// the message loop.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "loader/formini.h"
#include "platform/system.h"
#include "platform/xdg_file_types.h"
#include "shell/command_line_answer.h"
#include "shell/principal.h"
#include "views/qt/application.h"
#include "views/qt/form_view.h"
#include "views/qt/qt_host.h"
#include "views/qt/tray_view.h"

int main(int argc, char** argv) {
    if (std::optional<std::string> answer = vz::commandLineAnswer(argc > 1 ? argv[1] : ""))
        return std::fputs(answer->c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    std::unique_ptr<QApplication> application = vz::openApplication(argc, argv);
    if (!application)
        return 1;
    vz::setUpApplication(*application);
    // Hiding in the notification area must not end the program; closing the main form does.
    QApplication::setQuitOnLastWindowClosed(false);

    // A copy of the program whose folder was deleted leaves nothing behind on the desktop.
    vz::forgetGoneCopies(vz::userXdgFolders());

    vz::QtHost host;
    host.setTitle(QString::fromUtf8(vz::kApplicationTitle));
    vz::TPrincipal principal(host, vz::realSystem());
    // The toolkit takes its own options out of the command line.
    principal.create(argc > 1 ? argv[1] : "");
    vz::Tformini formini(principal.editini);
    principal.setConfigurationForm(formini);

    vz::FormView window(principal, host, [&principal] { principal.MinimizaralTray1Click(); });
    host.setMainWindow(&window);
    vz::TrayView tray(principal.FormTrayIcon1, host);
    principal.observe([&principal] {
        if (principal.closed())
            QTimer::singleShot(0, &QCoreApplication::quit);
    });
    principal.setVisible(true);
    return QApplication::exec();
}
