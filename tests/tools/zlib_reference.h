// What one-trial zlib makes of a block on its own, the measure our writers are held to, and
// the stream other writers would store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vz::test {

// The block as one stream: raw deflate (CSO) or a zlib stream (DAX), 15-bit window, at the
// memory level given.
std::vector<std::uint8_t> zlibStream(std::span<const std::uint8_t> block, int level, bool raw,
                                     int memLevel = 9);
// What one such stream inflates to, at most `most` bytes; empty when it does not inflate.
std::vector<std::uint8_t> zlibInflated(std::span<const std::uint8_t> stream, bool raw,
                                       std::size_t most);
// The length of that stream.
std::size_t zlibLength(std::span<const std::uint8_t> block, int level, bool raw, int memLevel = 9);

}  // namespace vz::test
