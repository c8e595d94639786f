// Program start: the application object, the two forms, the message loop.
#include <QApplication>
#include <QTimer>

#include "loader/formini.h"
#include "platform/system.h"
#include "shell/principal.h"
#include "views/qt/application.h"
#include "views/qt/form_view.h"
#include "views/qt/qt_host.h"
#include "views/qt/tray_view.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    vz::setUpApplication(application);
    // Hiding in the notification area must not end the program; closing the main form does.
    QApplication::setQuitOnLastWindowClosed(false);

    vz::QtHost host;
    host.setTitle(QString::fromUtf8(vz::kApplicationTitle));
    vz::TPrincipal principal(host, vz::realSystem());
    std::string argument = argc > 1 ? argv[1] : "";
    principal.create(argument);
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
