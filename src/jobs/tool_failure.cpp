/*
 * Turns a tool's closing "failure KIND ..." line into the Spanish reason that a step's result line
 * shows. parseFailureLine splits off the kind and keeps the rest. failureText looks the kind up in
 * a fixed table; for kinds that carry a format, it puts the first word of the rest into the text
 * and uses the remainder as the file. failureMessage chooses between that text, the tool's own
 * line and the exit code, and wraps the result for a compare.
 */
#include "jobs/tool_failure.h"

#include "jobs/job_runner.h"
#include "platform/paths.h"

namespace vz {
namespace {

struct FailureWords {
    const char* kind;
    bool format;       // an image format comes before the file
    const char* text;  // "%s" is the format
};

// The kinds the tools name, in the window's words.
constexpr FailureWords kFailureWords[] = {
    {"same-file", false, "es a la vez entrada y salida"},
    {"cannot-open", false, "no se puede abrir"},
    {"not-a-file", false, "no es un archivo"},
    {"read-error", false, "error al leer"},
    {"damaged", false, "la imagen está dañada"},
    {"wrong-format", true, "no es una imagen %s"},
    {"unsupported", true, "imagen %s no admitida"},
    {"not-iso", true, "ya es una imagen %s, no una ISO"},
    {"already-compressed", true, "ya está comprimida en %s"},
    {"too-large", true, "demasiado grande para una imagen %s"},
    {"cannot-create", false, "no se puede crear"},
    {"write-error", false, "error al escribir"},
    {"no-space", false, "no queda espacio en el disco"},
    {"differ", false, "la salida no coincide con la entrada"},
    {"cancelled", false, "cancelado"},
    {"no-memory", false, "no hay memoria suficiente"},
    {"not-done", false, "no se pudo terminar"},
};

// Linear search by exact match; an unknown kind gives null, which failureText turns into no text.
const FailureWords* wordsFor(const std::string& kind) {
    for (const FailureWords& words : kFailureWords) {
        if (kind == words.kind)
            return &words;
    }
    return nullptr;
}

}  // namespace

std::optional<ToolFailure> parseFailureLine(std::string_view line) {
    constexpr std::string_view kWord = "failure ";
    if (!line.starts_with(kWord))
        return std::nullopt;
    line.remove_prefix(kWord.size());
    const std::size_t blank = line.find(' ');
    // With no blank, the whole remainder is the kind and rest stays empty: "failure cancelled"
    // gives kind "cancelled" and rest "".
    ToolFailure failure{std::string(line.substr(0, blank)), ""};
    if (blank != std::string_view::npos)
        failure.rest = line.substr(blank + 1);
    // A line that is just "failure " or has a second blank right after it has an empty kind, so it
    // is not taken as a failure line.
    if (failure.kind.empty())
        return std::nullopt;
    return failure;
}

std::optional<std::string> failureText(const ToolFailure& failure) {
    const FailureWords* words = wordsFor(failure.kind);
    if (!words)
        return std::nullopt;
    std::string text = words->text;
    std::string file = failure.rest;
    if (words->format) {
        // For a rest of "CSO juego.cso" the format is "CSO" and the file is "juego.cso", giving
        // "ya es una imagen CSO, no una ISO".
        const std::size_t blank = file.find(' ');
        const std::string format = file.substr(0, blank);
        if (format.empty())
            return std::nullopt;
        text.replace(text.find("%s"), 2, format);
        file = blank == std::string::npos ? "" : file.substr(blank + 1);
    }
    // Only the name part of the file is shown; with no file the text stands alone.
    return file.empty() ? text : namePart(file) + ": " + text;
}

std::string failureMessage(int exitCode, const std::optional<ToolFailure>& failure,
                           const std::string& toolLine, bool comparing) {
    if (comparing && failure && failure->kind == "differ")
        return kOutputDiffers;
    std::optional<std::string> text = failure ? failureText(*failure) : std::nullopt;
    // Exit code -1 is read as a tool that never started, and it wins over any named failure.
    std::string reason = exitCode == -1      ? "no se pudo iniciar"
                         : text              ? *text
                         : !toolLine.empty() ? toolLine
                                             : "terminó con el código " + std::to_string(exitCode);
    return comparing ? std::string(kOutputDiffers) + " (" + reason + ")" : reason;
}

}  // namespace vz
