// A real compression of a PSP-like image through the window's runner and progress window,
// against the same tool started directly, measured in the same run; and how long the event
// loop ever waited meanwhile. Not a test: it prints figures.
// Usage: run_bench [--size MiB] [--repeat N]
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "jobs/command_lines.h"
#include "jobs/progress_form.h"
#include "platform/process.h"
#include "psp_like_image.h"
#include "shell/principal.h"
#include "support/scripted_host.h"
#include "views/qt/form_view.h"
#include "views/qt/qt_host.h"

namespace {

namespace fs = std::filesystem;

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct WindowRun {
    double seconds = 0;
    int updates = 0;
    double worstDelayMs = 0;
};

// Progress shown in the progress window, over the whole benchmark.
int progressShown = 0;

// "Iniciar" in the real window, with the event loop running until the run is over.
WindowRun runThroughWindow(vz::TPrincipal& window, const fs::path& input, const fs::path& output) {
    window.editiso.setText(input.string());
    window.editdax.setText(output.string());
    WindowRun result;
    QElapsedTimer tick;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        result.worstDelayMs = std::max(result.worstDelayMs, tick.restart() - 10.0);
    });
    auto start = std::chrono::steady_clock::now();
    const int shownBefore = progressShown;
    window.Iniciar.click();
    tick.start();
    timer.start();
    vz::TProgreso& progress = *window.progressForm();
    // Each progress line shows a new percent, speed or time left; the window's clearing of
    // the line between steps is no update.
    static bool counting = false;
    if (!counting) {
        counting = true;
        progress.labelDetalle.observe([&progress] {
            if (!progress.labelDetalle.caption().empty())
                ++progressShown;
        });
    }
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!window.runGoingOn())
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    result.seconds = since(start);
    result.updates = progressShown - shownBefore;
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::uint64_t mebibytes = 300;
    int repeat = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--size") == 0)
            mebibytes = std::stoull(argv[i + 1]);
        if (std::strcmp(argv[i], "--repeat") == 0)
            repeat = std::stoi(argv[i + 1]);
    }
    fs::path folder = fs::temp_directory_path() / "vz-run-bench";
    fs::create_directories(folder);
    fs::path image = folder / ("juego-" + std::to_string(mebibytes) + ".iso");
    if (!fs::exists(image)) {
        std::printf("making a %llu MiB PSP-like image...\n",
                    static_cast<unsigned long long>(mebibytes));
        vz::bench::makePspLikeImage(folder / "arbol", image, mebibytes);
    }

    vz::QtHost host;
    // The real tools of the build tree; power-off and sound are only recorded.
    vz::test::FakeSystem system;
    system.executable = VZ_PROGRAM_DIR "/vortel";
    vz::TPrincipal window(host, system);
    window.create("");
    vz::FormView view(window, host);
    host.setMainWindow(&view);
    window.setVisible(true);
    window.formatocso.click();
    window.suiComboBox1.setText("9");

    const vz::CommandLine direct = vz::cisoMainLine(
        window.programFolder(),
        {.csoLevel = " 9", .input = image.string(), .output = (folder / "directo.cso").string()});
    std::vector<double> directTimes, windowTimes, delays;
    std::vector<int> updates;
    // Alternate which goes first, so the file cache and the machine's load favour neither.
    for (int round = 0; round < repeat; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            if ((round + turn) % 2 == 0) {
                auto start = std::chrono::steady_clock::now();
                if (vz::runAndWait(direct) != 0) {
                    std::fprintf(stderr, "run_bench: %s failed\n", direct.text.c_str());
                    return 1;
                }
                directTimes.push_back(since(start));
            } else {
                WindowRun run = runThroughWindow(window, image, folder / "ventana.cso");
                windowTimes.push_back(run.seconds);
                updates.push_back(run.updates);
                delays.push_back(run.worstDelayMs);
            }
        }
    }
    double directSeconds = median(directTimes);
    double windowSeconds = median(windowTimes);
    std::printf("image: %llu MiB, ciso 9, %d rounds (medians)\n",
                static_cast<unsigned long long>(mebibytes), repeat);
    std::printf("tool started directly:        %.2f s\n", directSeconds);
    std::printf("through the runner and window: %.2f s  (%.3f times; goal at most 1.02)\n",
                windowSeconds, windowSeconds / directSeconds);
    std::printf("progress updates received:    %d\n",
                *std::max_element(updates.begin(), updates.end()));
    std::printf("worst event loop delay:       %.1f ms  (goal at most 50)\n",
                *std::max_element(delays.begin(), delays.end()));
    fs::remove(folder / "directo.cso");
    fs::remove(folder / "ventana.cso");
    return 0;
}
