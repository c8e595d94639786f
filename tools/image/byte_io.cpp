/*
 * In-memory byte sources and sinks, and a sink that keeps nothing. Each bounds check subtracts
 * from the size instead of adding to the offset, so a huge offset cannot wrap around and pass.
 */
#include "image/byte_io.h"

#include <algorithm>
#include <stdexcept>

#include "image/tool_error.h"

namespace vz::image {

void MemorySource::readAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    // Testing the offset first keeps size minus offset from underflowing. A read that ends exactly
    // at the end passes: 6 bytes at offset 10 of 16.
    if (offset > bytes_.size() || out.size() > bytes_.size() - offset) {
        throw inputError(name_, "unexpected end of file");
    }
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
}

void MemorySink::write(std::span<const std::uint8_t> data) {
    bytes.insert(bytes.end(), data.begin(), data.end());
}

void MemorySink::writeAt(std::uint64_t offset, std::span<const std::uint8_t> data) {
    if (offset > bytes.size() || data.size() > bytes.size() - offset) {
        throw outputError(name_, "write outside the reserved area");
    }
    std::copy(data.begin(), data.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

void MemorySink::readBack(std::uint64_t offset, std::span<std::uint8_t> out) {
    // Reading through a source over what was written makes a read past it fail as any source read
    // would.
    MemorySource(name_, bytes).readAt(offset, out);
}

void NullSink::readBack(std::uint64_t, std::span<std::uint8_t>) {
    throw std::logic_error("nothing is kept to read back");
}

}  // namespace vz::image
