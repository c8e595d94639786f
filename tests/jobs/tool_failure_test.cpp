// The tools' failures in the window's words: every kind a tool names, with the file's name,
// and the tool's own line for anything the window does not know.
#include "jobs/tool_failure.h"

#include <gtest/gtest.h>

#include "jobs/job_runner.h"

namespace vz {
namespace {

// One row of the wording table: a line given to parseFailureLine and the text failureText should
// make of it.
struct TextCase {
    const char* line;
    std::optional<std::string> text;  // nothing: the window does not know the kind
};

class FailureLine : public testing::TestWithParam<TextCase> {};

// Every row must parse, including rows with no text. A line can be a well-formed failure whose
// kind the window still cannot word.
TEST_P(FailureLine, ReadsInSpanishWithTheFilesName) {
    std::optional<ToolFailure> failure = parseFailureLine(GetParam().line);
    ASSERT_TRUE(failure) << GetParam().line;
    EXPECT_EQ(failureText(*failure), GetParam().text) << GetParam().line;
}

// A kind word follows "failure", then for some kinds a format word, then the path. Only the last
// path component appears in the text, so /d/otra/juego.cso becomes juego.cso. Kinds with no path
// are worded alone. not-iso without its format word gives no text.
INSTANTIATE_TEST_SUITE_P(
    Table, FailureLine,
    testing::Values(
        TextCase{"failure same-file /d/juego.cso", "juego.cso: es a la vez entrada y salida"},
        TextCase{"failure cannot-open /d/falta.iso", "falta.iso: no se puede abrir"},
        TextCase{"failure not-a-file /d/carpeta", "carpeta: no es un archivo"},
        TextCase{"failure read-error /d/juego.iso", "juego.iso: error al leer"},
        TextCase{"failure damaged /d/juego.dax", "juego.dax: la imagen está dañada"},
        TextCase{"failure wrong-format CSO /d/juego.iso", "juego.iso: no es una imagen CSO"},
        TextCase{"failure unsupported ZSO /d/juego.zso", "juego.zso: imagen ZSO no admitida"},
        TextCase{"failure not-iso CSO /d/juego.cso", "juego.cso: ya es una imagen CSO, no una ISO"},
        TextCase{"failure already-compressed DAX /d/juego.dax",
                 "juego.dax: ya está comprimida en DAX"},
        TextCase{"failure too-large DAX /d/juego.iso",
                 "juego.iso: demasiado grande para una imagen DAX"},
        TextCase{"failure cannot-create /d/otra/juego.cso", "juego.cso: no se puede crear"},
        TextCase{"failure write-error /d/juego.cso", "juego.cso: error al escribir"},
        TextCase{"failure no-space /d/juego.cso", "juego.cso: no queda espacio en el disco"},
        TextCase{"failure differ", "la salida no coincide con la entrada"},
        TextCase{"failure cancelled", "cancelado"},
        TextCase{"failure no-memory", "no hay memoria suficiente"},
        TextCase{"failure not-done", "no se pudo terminar"},
        // The file is the rest of the line, blanks and all.
        TextCase{"failure not-iso DAX /d/mis juegos/el juego.dax",
                 "el juego.dax: ya es una imagen DAX, no una ISO"},
        TextCase{"failure damaged mi juego.cso", "mi juego.cso: la imagen está dañada"},
        // What the window cannot say better than the tool.
        TextCase{"failure usage", std::nullopt},
        TextCase{"failure un-tipo-nuevo /d/juego.iso", std::nullopt},
        TextCase{"failure not-iso", std::nullopt}));

// Parsing is strict: the prefix must be lowercase and start the line, and a bare "failure", with
// or without a trailing blank, does not parse.
TEST(FailureLine, IsOnlyTheToolsFailureLine) {
    for (const char* line : {"progress 1 2", "failure", "failure ", "ciso: failure damaged x",
                             "Failure damaged x", ""}) {
        EXPECT_FALSE(parseFailureLine(line)) << line;
    }
}

// One case of failureMessage. An exit code of -1 means the tool never started, and comparing
// selects the comparison wording.
struct MessageCase {
    const char* name;
    int exitCode;
    std::optional<std::string> line;  // the failure line, if the tool gave one
    const char* toolLine;
    bool comparing;
    std::string message;
};

class StepFailure : public testing::TestWithParam<MessageCase> {};

// The table shows the order of choice. Not started gives its own text. A failure the window can
// word comes next, then the tool's own line, then the exit code. When comparing, kKept always
// leads, with any other reason in parentheses.
TEST_P(StepFailure, SaysWhy) {
    const MessageCase& c = GetParam();
    std::optional<ToolFailure> failure = c.line ? parseFailureLine(*c.line) : std::nullopt;
    EXPECT_EQ(failureMessage(c.exitCode, failure, c.toolLine, c.comparing), c.message);
}

// Held as a std::string so the table can append reasons to it with +.
const std::string kKept = kOutputDiffers;

INSTANTIATE_TEST_SUITE_P(
    Table, StepFailure,
    testing::Values(
        MessageCase{"not_started", -1, std::nullopt, "", false, "no se pudo iniciar"},
        MessageCase{"named", 2, "failure not-iso CSO /d/b.cso", "daxcr: /d/b.cso: this is a CSO",
                    false, "b.cso: ya es una imagen CSO, no una ISO"},
        MessageCase{"unknown_kind", 1, "failure usage", "ciso: LEVEL must be a number", false,
                    "ciso: LEVEL must be a number"},
        MessageCase{"older_tool", 2, std::nullopt, "ciso: b.cso: truncated", false,
                    "ciso: b.cso: truncated"},
        MessageCase{"said_nothing", 3, std::nullopt, "", false, "terminó con el código 3"},
        MessageCase{"compare_differs", 4, "failure differ", "ciso: a and b differ at byte 4", true,
                    kKept},
        MessageCase{"compare_of_a_damaged_output", 2, "failure damaged /d/a.cso",
                    "ciso: /d/a.cso: truncated", true, kKept + " (a.cso: la imagen está dañada)"},
        MessageCase{"compare_not_started", -1, std::nullopt, "", true,
                    kKept + " (no se pudo iniciar)"}),
    [](const testing::TestParamInfo<MessageCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vz
