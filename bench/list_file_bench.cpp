// Loading and saving a list of 100,000 jobs, and showing it in the window's grid, against
// plain line-by-line file I/O measured in the same run; and checking the plan of a run of
// 100,000 jobs against one stat of each of its paths. Not a test: it prints figures.
#include <sys/stat.h>
#include <QApplication>
#include <QTableView>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "jobs/job_runner.h"
#include "jobs/plan_check.h"
#include "shell/principal.h"
#include "support/scripted_host.h"
#include "timing.h"
#include "views/qt/form_view.h"

namespace {

namespace fs = std::filesystem;
using vz::bench::seconds;

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets the benchmark run without a display, unless the caller has
    // already chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int jobs = 100000;
    fs::path folder = fs::temp_directory_path() / "vz-list-bench";
    fs::create_directories(folder);
    // Two lines per job, 200,000 lines, each ending in CRLF.
    fs::path list = folder / "cien-mil.lvt";
    {
        std::ofstream out(list, std::ios::binary);
        for (int i = 0; i < jobs; ++i) {
            out << "/home/usuario/PSP/juegos/juego numero " << i << ".iso\r\n";
            out << "/home/usuario/PSP/comprimidos/juego numero " << i << ".dax\r\n";
        }
    }

    std::vector<std::string> lines;
    // getline splits on '\n' only, so every line keeps its '\r'; the vector is cleared because
    // seconds() runs the work three times.
    double plainRead = seconds([&] {
        lines.clear();
        std::ifstream in(list, std::ios::binary);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    });
    double plainWrite = seconds([&] {
        // The kept '\r' plus this '\n' give each line its CRLF back, so this file matches the list
        // in size.
        std::ofstream out(folder / "plain.lvt", std::ios::binary);
        for (const auto& line : lines)
            out << line << '\n';
    });

    vz::test::ScriptedHost host;
    vz::test::FakeSystem system;
    vz::TPrincipal form(host, system);
    form.create("");
    double load = seconds([&] { form.CargarLista(list.string()); });
    double save = seconds([&] {
        // The save asks for a file name; one answer is queued before each click, as seconds()
        // clicks three times.
        host.fileAnswers.push_back((folder / "guardada.lvt").string());
        form.BotonSaveLVT.click();
    });
    // Sizes only are compared, not the bytes.
    bool same = fs::file_size(folder / "guardada.lvt") == fs::file_size(list);

    form.setVisible(true);
    vz::FormView view(form, host);
    auto* grid = qobject_cast<QTableView*>(view.widgetFor("suiStringGrid1"));
    // An open pane lets the grid be laid out, so the scrolls below draw rows.
    form.PaneLotes.setCollapsed(false);
    // Each processEvents lets the view lay out and paint before the next step, so the drawing
    // counts in the time.
    double shown = seconds([&] {
        form.CargarLista(list.string());
        QCoreApplication::processEvents();
        grid->scrollToBottom();
        QCoreApplication::processEvents();
        grid->scrollToTop();
        QCoreApplication::processEvents();
    });

    // A run as a user has it: the inputs are there, the outputs not yet.
    fs::create_directories(folder / "juegos");
    vz::RunPlan plan;
    plan.format = &vz::traitsOf(vz::Format::Dax);
    plan.listRun = true;
    for (int i = 0; i < jobs; ++i) {
        std::string name = (folder / "juegos" / ("juego " + std::to_string(i))).string();
        // Each input gets one byte so that it exists; no output is made.
        std::ofstream(name + ".iso").put('x');
        plan.jobs.push_back({name + ".iso", name + ".dax", {}});
    }
    double statted = seconds([&] {
        // One buffer for every call; the results are ignored, only the cost of two stats per job
        // is measured.
        struct stat info {};
        for (const vz::RunJob& job : plan.jobs) {
            stat(job.source.c_str(), &info);
            stat(job.output.c_str(), &info);
        }
    });
    vz::PlanCheck check;
    double checked = seconds([&] { check = vz::checkPlan(plan, vz::SystemFileKeys()); });
    std::size_t refused = 0;
    // An empty refusal is a row the check accepted; only non-empty ones count.
    for (const std::string& refusal : check.refusals)
        refused += !refusal.empty();

    // 1048576 bytes is one MiB.
    std::printf("list of %d jobs (%.1f MiB)\n", jobs,
                static_cast<double>(fs::file_size(list)) / 1048576.0);
    std::printf("%-44s %8.1f ms\n", "baseline: getline read into a vector", plainRead * 1e3);
    std::printf("%-44s %8.1f ms  x%.2f of baseline\n", "CargarLista into the grid", load * 1e3,
                load / plainRead);
    std::printf("%-44s %8.1f ms\n", "baseline: ofstream write of the lines", plainWrite * 1e3);
    std::printf("%-44s %8.1f ms  x%.2f of baseline\n", "BotonSaveLVT (sibling, fsync, rename)",
                save * 1e3, save / plainWrite);
    std::printf("%-44s %8.1f ms\n", "load, show, scroll to the end and back", shown * 1e3);
    std::printf("saved list byte-identical in size: %s; grid rows: %d\n", same ? "yes" : "NO",
                grid->model()->rowCount());
    std::printf("%-44s %8.1f ms\n", "baseline: stat of every input and output", statted * 1e3);
    std::printf("%-44s %8.1f ms  x%.2f of baseline\n", "the plan check before the run",
                checked * 1e3, checked / statted);
    std::printf("rows refused: %zu\n", refused);
    // Removes the lists, the saved copies and the 100,000 inputs with the folder.
    fs::remove_all(folder);
    return 0;
}
