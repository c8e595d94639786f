// What one-trial zlib makes of a block on its own, the measure our writers are held to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vz::test {

// The compressed length of the block: raw deflate (CSO) or a zlib stream (DAX), 15-bit
// window, at the memory level given.
std::size_t zlibLength(std::span<const std::uint8_t> block, int level, bool raw, int memLevel = 9);

}  // namespace vz::test
