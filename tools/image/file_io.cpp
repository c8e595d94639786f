// What the file classes do alike on every OS: buffering, bounds and error texts.
#include "image/file_io.h"

#include "image/temporary_files.h"
#include "image/tool_error.h"

namespace vz::image {

void FileSource::readAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    bool endOfFile = false;
    // readFully fills all of out or fails; endOfFile tells a file that ends too early from an OS
    // error, which is reported with its text.
    if (os::readFully(file_, out, offset, endOfFile))
        return;
    if (endOfFile)
        throw inputError(path_, "unexpected end of file");
    throw inputError(path_, "read error: " + os::lastError(), Failure::ReadError);
}

void OutputFile::write(std::span<const std::uint8_t> data) {
    // Flushing before the data keeps the buffer within kWriteBuffer, unless one write alone is
    // larger, which is then flushed at once. written_ counts bytes accepted and flushed_ bytes in
    // the file, so their difference is buffer_.size().
    if (buffer_.size() + data.size() > kWriteBuffer)
        flush();
    buffer_.insert(buffer_.end(), data.begin(), data.end());
    if (buffer_.size() >= kWriteBuffer)
        flush();
    written_ += data.size();
}

void OutputFile::flush() {
    if (!os::writeFully(file_, buffer_, flushed_)) {
        throw writeError(path_, "write error");
    }
    // flushed_ is where the buffered bytes begin in the file.
    os::startWriteBack(file_, flushed_, buffer_.size());
    flushed_ += buffer_.size();
    buffer_.clear();
}

void OutputFile::writeAt(std::uint64_t offset, std::span<const std::uint8_t> data) {
    // Only bytes already written may be overwritten, such as reserved zeros; the test subtracts so
    // offset + size cannot wrap.
    if (offset > written_ || data.size() > written_ - offset) {
        throw outputError(path_, "write outside the reserved area");
    }
    // If the range reaches into buffered bytes, they go out first, so a later flush cannot write
    // the older bytes over this patch.
    if (offset + data.size() > flushed_)
        flush();
    if (!os::writeFully(file_, data, offset)) {
        throw writeError(path_, "write error");
    }
}

void OutputFile::readBack(std::uint64_t offset, std::span<std::uint8_t> out) {
    if (offset > written_ || out.size() > written_ - offset) {
        throw outputError(path_, "read outside what was written");
    }
    // Bytes still in the buffer are not in the file yet.
    if (offset + out.size() > flushed_)
        flush();
    bool endOfFile = false;
    if (!os::readFully(file_, out, offset, endOfFile)) {
        throw outputError(path_, "cannot read back: " + os::lastError());
    }
}

// Gives the closed temporary file the output's name, unless the run is being cancelled.
void OutputFile::takeName() {
    lookBeforeCommit();
    std::string failure;
    Failure kind = Failure::CannotCreate;
    if (outputsAbandoned()) {
        failure = "not replaced: the run was cancelled";
        kind = Failure::Cancelled;
    } else if (!os::replaceFile(temporaryPath_, path_)) {
        failure = "cannot replace: " + os::lastError();
    }
    // On either failure the temporary file is removed; forgetTemporary runs in every case.
    if (!failure.empty())
        os::removeFile(temporaryPath_.c_str());
    forgetTemporary(watchSlot_);
    if (!failure.empty())
        throw outputError(path_, failure, kind);
}

}  // namespace vz::image
