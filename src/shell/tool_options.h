// What the window hands to the tools: which tool a format is made with, and the option
// pieces of a main line. The lines themselves are built by the jobs.
#pragma once

#include <optional>
#include <string>

namespace vz {

// The console tool that makes and unpacks a format's images.
enum class Tool { Daxcr, Ciso };

// The option pieces of a daxcr line; each is empty or starts with one blank.
struct DaxOptionPieces {
    std::string level;
    std::string frame;
    std::string video;
    std::string audio;
};

// What a main line may carry; each tool takes the pieces that apply to it.
struct MainLine {
    bool wait = false;
    bool decompress = false;
    DaxOptionPieces options{};  // daxcr's
    std::string formatPiece{};  // ciso's, before its level: " --zso" writes ZSO
    std::string csoLevel{};     // ciso's level piece
    std::string input{};
    std::string output{};
    std::optional<std::string> log{};  // daxcr's log path, when a log is asked for
};

}  // namespace vz
