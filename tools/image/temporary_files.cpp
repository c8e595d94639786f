/*
 * Keeps the temporary output paths in fixed static arrays so that a signal handler can remove them
 * without allocating or locking. A slot is claimed by moving it from free to filling with a
 * compare-exchange, so two threads never copy into the same path. It turns watched only after the
 * whole path, with its NUL, is copied, so abandonOutputs never removes a half-written name.
 */
#include "image/temporary_files.h"

#include <atomic>
#include <cstring>

#include "image/os_file.h"
#include "image/tool_error.h"

namespace vz::image {
namespace {

// A DAX image laid out twice and its log are the most a run keeps open at once.
constexpr int kSlots = 8;
constexpr std::size_t kPathBytes = 4096;
enum Slot { kFree, kFilling, kWatched };

char paths[kSlots][kPathBytes];
std::atomic<int> slots[kSlots];
std::atomic<bool> abandoned{false};
std::atomic<void (*)()> lastLook{nullptr};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "a signal handler reads them");

}  // namespace

int watchTemporary(const std::string& path) {
    // One byte must stay free for the terminating NUL that memcpy copies with the path.
    if (path.size() >= kPathBytes)
        throw outputError(path, "the path is too long", Failure::CannotCreate);
    for (int slot = 0; slot < kSlots; ++slot) {
        int expected = kFree;
        if (!slots[slot].compare_exchange_strong(expected, kFilling))
            continue;
        std::memcpy(paths[slot], path.c_str(), path.size() + 1);
        slots[slot].store(kWatched);
        return slot;
    }
    throw outputError(path, "too many outputs open at once", Failure::NotDone);
}

void forgetTemporary(int slot) {
    // A negative slot is ignored, so a caller holding no slot can still call this.
    if (slot >= 0)
        slots[slot].store(kFree);
}

void abandonOutputs() {
    // Set before removing anything, so a commit checking outputsAbandoned is refused even while
    // files are still being removed.
    abandoned.store(true);
    for (int slot = 0; slot < kSlots; ++slot) {
        if (slots[slot].load() == kWatched)
            os::removeFile(paths[slot]);
    }
}

bool outputsAbandoned() {
    return abandoned.load();
}

void setLastLookBeforeCommit(void (*look)()) {
    lastLook.store(look);
}

void lookBeforeCommit() {
    if (auto look = lastLook.load())
        look();
}

}  // namespace vz::image
