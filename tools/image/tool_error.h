// Failures of the tools, each with the exit code that tells what went wrong.
#pragma once

#include <stdexcept>
#include <string>

namespace vz::image {

// 3 also ends a run that could not be finished for want of memory or threads: the output
// was not written either way. 4 says that two images compared differ.
enum class ExitCode { Done = 0, Usage = 1, BadInput = 2, NotDone = 3, Differ = 4 };

class ToolError : public std::runtime_error {
  public:
    ToolError(ExitCode code, const std::string& message)
        : std::runtime_error(message), code_(code) {}
    ExitCode code() const { return code_; }

  private:
    ExitCode code_;
};

// The input cannot be read, or is not a valid image.
inline ToolError inputError(const std::string& file, const std::string& reason) {
    return ToolError(ExitCode::BadInput, file + ": " + reason);
}
// The output cannot be written.
inline ToolError outputError(const std::string& file, const std::string& reason) {
    return ToolError(ExitCode::NotDone, file + ": " + reason);
}
inline ToolError usageError(const std::string& message) {
    return ToolError(ExitCode::Usage, message);
}

}  // namespace vz::image
