// Failures of the tools, each with the exit code that tells what went wrong and the kind of
// failure that a program starting the tool can name in its own words.
#pragma once

#include <stdexcept>
#include <string>

namespace vz::image {

// 3 also ends a run that could not be finished for want of memory or threads: the output
// was not written either way. 4 says that two images compared differ.
enum class ExitCode { Done = 0, Usage = 1, BadInput = 2, NotDone = 3, Differ = 4 };

// What went wrong, whatever the English text says about it.
enum class Failure {
    Usage,
    SameFile,    // an output names the input, or the other output
    CannotOpen,  // the input
    NotAFile,    // a folder, a FIFO or a device where a file was expected
    ReadError,   // the input
    Damaged,     // the input is corrupt or truncated
    // Those that name an image format ("CSO"):
    WrongFormat,        // not an image of the format that was to be read
    Unsupported,        // an image of a format (or a version of one) the tools do not read
    NotIso,             // an image of that format where an ISO image was expected
    AlreadyCompressed,  // an image of the very format it was to be compressed into
    TooLarge,           // an image too large for that format
    CannotCreate,       // the output
    WriteError,         // the output
    NoSpace,            // the output's disk is full
    Differ,             // two images compared differ
    Cancelled,
    NoMemory,
    NotDone,  // anything else that ended the run before its output was written
};

// The word that names the failure on the line for programs, such as "not-iso".
const char* failureName(Failure failure);

class ToolError : public std::runtime_error {
  public:
    // `file` is the file the failure is about, if any; `format` is the image format of the
    // kinds that name one.
    ToolError(ExitCode code, const std::string& message, Failure failure, std::string file = {},
              std::string format = {})
        : std::runtime_error(message),
          code_(code),
          failure_(failure),
          file_(std::move(file)),
          format_(std::move(format)) {}
    ToolError(ExitCode code, const std::string& message)
        : ToolError(code, message, failureOf(code)) {}
    ExitCode code() const { return code_; }
    Failure failure() const { return failure_; }
    const std::string& file() const { return file_; }
    const std::string& format() const { return format_; }

  private:
    static Failure failureOf(ExitCode code) {
        switch (code) {
            case ExitCode::Usage:
                return Failure::Usage;
            case ExitCode::BadInput:
                return Failure::Damaged;
            case ExitCode::Differ:
                return Failure::Differ;
            case ExitCode::Done:
            case ExitCode::NotDone:
                break;
        }
        return Failure::NotDone;
    }

    ExitCode code_;
    Failure failure_;
    std::string file_;
    std::string format_;
};

// The input cannot be read, or is not a valid image; most often it is damaged.
inline ToolError inputError(const std::string& file, const std::string& reason,
                            Failure failure = Failure::Damaged, const std::string& format = {}) {
    return ToolError(ExitCode::BadInput, file + ": " + reason, failure, file, format);
}
// The output cannot be written.
inline ToolError outputError(const std::string& file, const std::string& reason,
                             Failure failure = Failure::WriteError,
                             const std::string& format = {}) {
    return ToolError(ExitCode::NotDone, file + ": " + reason, failure, file, format);
}
// The last write to `file` failed: "WHAT: the system's reason", NoSpace on a full disk.
ToolError writeError(const std::string& file, const std::string& what);
inline ToolError usageError(const std::string& message) {
    return ToolError(ExitCode::Usage, message);
}

}  // namespace vz::image
