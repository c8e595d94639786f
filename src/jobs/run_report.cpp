/*
 * Keeps a run's result lines in a report file in the settings folder, and on a later start shows
 * that file once as a warning and then deletes it. writeRunReport builds the whole text, each line
 * ended by CRLF, and replaces the file in one step. showLastRunReport does nothing when no report
 * file exists.
 */
#include "jobs/run_report.h"

#include "forms/dialogs.h"
#include "platform/file_text.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "shell/principal.h"

namespace vz {
namespace {

constexpr const char* kReportName = "vortel-informe.txt";

}  // namespace

void writeRunReport(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    replaceFile(path, text);
}

std::string TPrincipal::runReportPath() const {
    return folderPart(settingsPath()) + kReportName;
}

void TPrincipal::showLastRunReport() {
    const std::string path = runReportPath();
    std::optional<std::string> report = readFileIfPresent(path);
    if (!report)
        return;
    MiMensaje.show(
        "Resultado de la última conversión",
        "La última conversión terminó con errores antes de apagar el equipo:\r\n\r\n" + *report,
        MessageIcon::Warning, 1);
    // Only once it has been read: a start that ends before keeps it for the next.
    system.deleteFile(path);
}

}  // namespace vz
