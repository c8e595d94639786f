// The window's side of a run in a process of its own, for a test that kills it as a crash
// would: it converts the CSO image given (".CSO -> .DAX", a list of one row, so the temporary
// ISO is temp.iso in the input's folder) with the real tools of the build tree, keeping its
// settings in the folder given. Once the tool of the step asked for has started, it stops
// that tool, so that it is still in the middle when the test kills this process, and says
// "herramienta PID" on standard output. Usage: front_end_stand_in CONFIG INPUT OUTPUT STEP
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "jobs/progress_form.h"
#include "shell/principal.h"
#include "support/scripted_host.h"

namespace {

// The running child of this process: the tool.
pid_t toolOfThisProcess() {
    DIR* processes = opendir("/proc");
    pid_t found = 0;
    while (dirent* entry = processes ? readdir(processes) : nullptr) {
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
            continue;
        char state = 0;
        int parent = 0;
        // After the name in parentheses: the state, then the parent's id.
        if (std::sscanf(line.c_str() + line.rfind(')') + 1, " %c %d", &state, &parent) == 2 &&
            parent == getpid() && state != 'Z') {
            found = std::atoi(entry->d_name);
        }
    }
    if (processes)
        closedir(processes);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5)
        return 1;
    // A group of its own with its tool: the test that kills it keeps the tool's group whole,
    // so nothing but its parent's end tells the tool.
    setpgid(0, 0);
    const std::string step = std::string("Paso ") + argv[4] + " de 2";
    vz::test::ScriptedHost host;
    vz::test::FakeSystem system;
    system.executable = VZ_PROGRAM_DIR "/vortel";
    system.keepSettingsIn(argv[1]);
    // Leaves without cleaning up: the settings folder is the test's.
    auto fail = [](int code) { std::_Exit(code); };
    vz::TPrincipal form{host, system};
    form.create("");
    form.mtrans.click();
    form.pausaresumen.setChecked(false);
    form.suiStringGrid1.setCell(0, 0, argv[2]);
    form.suiStringGrid1.setCell(1, 0, argv[3]);
    form.Iniciar.click();
    vz::TProgreso* progress = form.progressForm();
    if (!progress || !host.runPostedUntil([&] {
            return progress->labelPaso.caption() == step || progress->finished();
        })) {
        fail(2);
    }
    pid_t tool = toolOfThisProcess();
    if (tool == 0 || kill(tool, SIGSTOP) != 0)
        fail(3);
    std::printf("herramienta %d\n", static_cast<int>(tool));
    std::fflush(stdout);
    // Until the test kills it, as a crash would.
    for (;;)
        pause();
}
