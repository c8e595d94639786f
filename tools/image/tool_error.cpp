/*
 * Names each failure kind with the word printed for programs, and builds a write error from the
 * system's last error, choosing NoSpace over WriteError when the disk is full.
 */
#include "image/tool_error.h"

#include "image/os_file.h"

namespace vz::image {

const char* failureName(Failure failure) {
    switch (failure) {
        case Failure::Usage:
            return "usage";
        case Failure::SameFile:
            return "same-file";
        case Failure::CannotOpen:
            return "cannot-open";
        case Failure::NotAFile:
            return "not-a-file";
        case Failure::ReadError:
            return "read-error";
        case Failure::Damaged:
            return "damaged";
        case Failure::WrongFormat:
            return "wrong-format";
        case Failure::Unsupported:
            return "unsupported";
        case Failure::NotIso:
            return "not-iso";
        case Failure::AlreadyCompressed:
            return "already-compressed";
        case Failure::TooLarge:
            return "too-large";
        case Failure::CannotCreate:
            return "cannot-create";
        case Failure::WriteError:
            return "write-error";
        case Failure::NoSpace:
            return "no-space";
        case Failure::Differ:
            return "differ";
        case Failure::Cancelled:
            return "cancelled";
        case Failure::NoMemory:
            return "no-memory";
        case Failure::NotDone:
            // NotDone breaks out to share the fallback, so any value not listed here also yields
            // "not-done".
            break;
    }
    return "not-done";
}

ToolError writeError(const std::string& file, const std::string& what) {
    // Asked first: building the text may touch the error.
    const bool full = os::lastErrorIsDiskFull();
    // With what "cannot write", the message reads "FILE: cannot write: REASON", because
    // outputError puts the file name first; the exit code is NotDone in both cases.
    return outputError(file, what + ": " + os::lastError(),
                       full ? Failure::NoSpace : Failure::WriteError);
}

}  // namespace vz::image
