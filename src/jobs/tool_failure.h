// How a tool's failure reads in the window. A tool started for the window ends a failure with a
// line "failure KIND [FORMAT] [FILE]" after its English one; the window says the kind in its
// own words, with the file's name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vz {

struct ToolFailure {
    std::string kind;  // "not-iso"
    std::string rest;  // what follows the kind: the format and the file, as the kind has them
    bool cancelled() const { return kind == "cancelled"; }
};

// Nothing for any other line.
std::optional<ToolFailure> parseFailureLine(std::string_view line);

// "juego.cso: ya es una imagen CSO, no una ISO"; nothing for a kind the window does not know.
std::optional<std::string> failureText(const ToolFailure& failure);

// Why a step failed, as its result line says it: the Spanish text of the failure the tool
// named, else the tool's own last line, else its exit code. A compare that found a difference
// (`comparing`) says the input was kept; any other failure of a compare gives the reason.
std::string failureMessage(int exitCode, const std::optional<ToolFailure>& failure,
                           const std::string& toolLine, bool comparing);

}  // namespace vz
