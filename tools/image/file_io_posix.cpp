/*
 * POSIX half of FileSource, OutputFile and the os helpers. Reads and writes are positional pread
 * and pwrite loops, so the file position never matters. An OutputFile is a hidden file beside the
 * target, made with mkostemp while cancel signals are held and registered with watchTemporary; it
 * is later either discarded or committed: flushed, synced, given the target's permissions, closed
 * and renamed over the target through takeName. FileSource and refuseSameFile go by stat results,
 * so a path is judged by the file it names.
 */
#include "image/file_io.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "image/temporary_files.h"
#include "image/tool_error.h"

namespace vz::image {

namespace os {

// pwrite may write fewer bytes than asked; the loop resumes at the next offset, retries on EINTR
// and leaves errno for lastError on other failures.
bool writeFully(File file, std::span<const std::uint8_t> data, std::uint64_t offset) {
    for (std::size_t done = 0; done < data.size();) {
        ssize_t put = pwrite(static_cast<int>(file), data.data() + done, data.size() - done,
                             static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

bool readFully(File file, std::span<std::uint8_t> out, std::uint64_t offset, bool& endOfFile) {
    endOfFile = false;
    for (std::size_t done = 0; done < out.size();) {
        ssize_t got = pread(static_cast<int>(file), out.data() + done, out.size() - done,
                            static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // pread returning 0 means the file ends before out is full.
        if (got == 0)
            endOfFile = true;
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// Asks the kernel to start writing out the range just flushed, so the fdatasync in commit has less
// left to wait for.
void startWriteBack(File file, std::uint64_t offset, std::uint64_t length) {
#ifdef SYNC_FILE_RANGE_WRITE
    // A hint: a failure here shows again, and is reported, at the sync.
    sync_file_range(static_cast<int>(file), static_cast<off_t>(offset), static_cast<off_t>(length),
                    SYNC_FILE_RANGE_WRITE);
#else
    (void)file;
    (void)offset;
    (void)length;
#endif
}

void removeFile(const char* path) {
    unlink(path);
}

bool replaceFile(const std::string& from, const std::string& to) {
    return rename(from.c_str(), to.c_str()) == 0;
}

std::string lastError() {
    return std::strerror(errno);
}

bool lastErrorIsDiskFull() {
    // EDQUOT is an exhausted quota, which the user meets the same way as a full disk.
    return errno == ENOSPC || errno == EDQUOT;
}

}  // namespace os

namespace {

int fdOf(os::File file) {
    return static_cast<int>(file);
}

// Holds back the signals that cancel a run while a temporary file is created and not yet
// watched, so that none slips through between the two.
class CancelSignalsHeld {
  public:
    // The mask is per thread; previous_ keeps the caller's mask so the destructor restores exactly
    // it, even when some of these signals were blocked already. A signal arriving meanwhile stays
    // pending until the mask is restored.
    CancelSignalsHeld() {
        sigset_t cancel;
        sigemptyset(&cancel);
        for (int signal : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&cancel, signal);
        pthread_sigmask(SIG_BLOCK, &cancel, &previous_);
    }
    ~CancelSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    CancelSignalsHeld(const CancelSignalsHeld&) = delete;
    CancelSignalsHeld& operator=(const CancelSignalsHeld&) = delete;

  private:
    sigset_t previous_;
};

// The same folder keeps the final rename on one filesystem; the name gets a leading dot and the
// six X that mkostemp replaces: "out/game.dax" gives "out/.game.dax.XXXXXX", and "game.dax" gives
// ".game.dax.XXXXXX".
std::string siblingTemplate(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + ".XXXXXX";
}

// The permissions of the file the output replaces, or those an ordinary new file gets; the
// temporary one starts private.
mode_t outputMode(const std::string& path) {
    struct stat replaced {};
    if (stat(path.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode))
        return replaced.st_mode & 07777;
    // The umask can only be read by setting it, so it is set to 0 and put back; with a mask of 022
    // the output gets 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Why a path that is not a regular file cannot be read or replaced.
std::string notRegular(mode_t mode) {
    if (S_ISDIR(mode))
        return "not a regular file (a folder)";
    if (S_ISFIFO(mode))
        return "not a regular file (a FIFO)";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "not a regular file (a device)";
    return "not a regular file";
}

}  // namespace

FileSource::FileSource(std::string path) : path_(std::move(path)) {
    // Looked at before it is opened: opening a FIFO would wait for a writer.
    struct stat info {};
    if (stat(path_.c_str(), &info) != 0)
        throw inputError(path_, "cannot open: " + os::lastError(), Failure::CannotOpen);
    if (!S_ISREG(info.st_mode))
        throw inputError(path_, notRegular(info.st_mode), Failure::NotAFile);
    // Without blocking, should the name have become a FIFO since.
    file_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file_ < 0)
        throw inputError(path_, "cannot open: " + os::lastError(), Failure::CannotOpen);
    std::string failure;
    Failure kind = Failure::NotAFile;
    // Checked again on the opened descriptor, since the name may no longer lead to the file the
    // first stat saw.
    if (fstat(fdOf(file_), &info) != 0) {
        failure = "cannot read: " + os::lastError();
        kind = Failure::ReadError;
    } else if (!S_ISREG(info.st_mode)) {
        failure = notRegular(info.st_mode);
    }
    if (!failure.empty()) {
        close(fdOf(file_));
        file_ = os::kNoFile;
        throw inputError(path_, failure, kind);
    }
    size_ = static_cast<std::uint64_t>(info.st_size);
    // A read-ahead hint; its result is not needed.
    posix_fadvise(fdOf(file_), 0, 0, POSIX_FADV_SEQUENTIAL);
}

FileSource::~FileSource() {
    if (file_ >= 0)
        close(fdOf(file_));
}

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    // Only a regular file is replaced: renaming over a device or a FIFO would take its place.
    struct stat info {};
    if (stat(path_.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        throw outputError(path_, S_ISDIR(info.st_mode) ? "is a folder" : notRegular(info.st_mode),
                          Failure::NotAFile);
    std::string name = siblingTemplate(path_);
    // Held until the constructor returns, covering both mkostemp and watchTemporary.
    CancelSignalsHeld held;
    // mkostemp rewrites the X in name in place and creates the file with mode 0600, which commit
    // replaces with outputMode.
    file_ = mkostemp(name.data(), O_CLOEXEC);
    if (file_ < 0)
        throw outputError(path_, "cannot create: " + os::lastError(), Failure::CannotCreate);
    temporaryPath_ = name;
    try {
        watchSlot_ = watchTemporary(temporaryPath_);
    } catch (...) {
        close(fdOf(file_));
        unlink(temporaryPath_.c_str());
        throw;
    }
    buffer_.reserve(kWriteBuffer);
}

OutputFile::~OutputFile() {
    discard();
}

void OutputFile::discard() {
    // A negative file_ means it was closed already, by commit or an earlier discard, so a second
    // call does nothing.
    if (file_ < 0)
        return;
    close(fdOf(file_));
    file_ = -1;
    unlink(temporaryPath_.c_str());
    forgetTemporary(watchSlot_);
}

void OutputFile::writeAll(std::span<const std::span<const std::uint8_t>> pieces) {
    // Buffered bytes go first so the pieces land at flushed_, right after them; the pieces
    // themselves bypass the buffer.
    flush();
    std::vector<iovec> vectors;
    std::uint64_t total = 0;
    for (auto piece : pieces) {
        // Empty pieces are dropped from the vector list.
        if (piece.empty())
            continue;
        vectors.push_back({const_cast<std::uint8_t*>(piece.data()), piece.size()});
        total += piece.size();
    }
    std::size_t first = 0;
    std::uint64_t done = 0;
    while (first < vectors.size()) {
        // pwritev takes at most IOV_MAX vectors per call, so a long list goes in several calls.
        int count = static_cast<int>(std::min<std::size_t>(vectors.size() - first, IOV_MAX));
        ssize_t put = pwritev(fdOf(file_), vectors.data() + first, count,
                              static_cast<off_t>(flushed_ + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            throw writeError(path_, "write error");
        done += static_cast<std::uint64_t>(put);
        // Step past what was written, possibly part of a piece.
        for (std::size_t left = static_cast<std::size_t>(put); left > 0;) {
            iovec& vector = vectors[first];
            // With pieces of 100 and 200 bytes and 150 written, the first is finished and the
            // second resumes 50 bytes in.
            std::size_t step = std::min(left, vector.iov_len);
            vector.iov_base = static_cast<std::uint8_t*>(vector.iov_base) + step;
            vector.iov_len -= step;
            left -= step;
            if (vector.iov_len == 0)
                ++first;
        }
        while (first < vectors.size() && vectors[first].iov_len == 0)
            ++first;
    }
    os::startWriteBack(file_, flushed_, total);
    // Both counters move together, keeping written_ - flushed_ equal to the empty buffer's size.
    flushed_ += total;
    written_ += total;
}

void OutputFile::commit() {
    flush();
    // Complete on disk before it takes the target's name.
    if (fdatasync(fdOf(file_)) != 0)
        throw writeError(path_, "write error");
    // Set before the rename, so the file appears under the target's name with its final
    // permissions.
    if (fchmod(fdOf(file_), outputMode(path_)) != 0) {
        throw writeError(path_, "cannot set permissions");
    }
    // A failing close can still report a write error, so it is checked before the rename.
    if (close(fdOf(file_)) != 0) {
        // Taken before the clean-up can change the error.
        ToolError failure = writeError(path_, "write error");
        file_ = -1;
        unlink(temporaryPath_.c_str());
        forgetTemporary(watchSlot_);
        throw failure;
    }
    file_ = -1;
    takeName();
}

void refuseSameFile(const std::string& input, const std::string& output) {
    struct stat in {
    }, out{};
    // Nothing to compare when either path is missing, as with an output not made yet.
    if (stat(input.c_str(), &in) != 0 || stat(output.c_str(), &out) != 0)
        return;
    // Device and inode identify one file whatever the spelling; stat follows links, so a symbolic
    // or hard link to the input is caught too.
    if (in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
        throw ToolError(ExitCode::Usage, "input and output are the same file: " + output,
                        Failure::SameFile, output);
    }
}

}  // namespace vz::image
