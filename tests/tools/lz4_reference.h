// What liblz4 itself makes of a block on its own: the measure the ZSO writer is held to, and a
// valid block for images made by hand.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vz::test {

// The block as one LZ4 raw block, by the high-compression mode at liblz4's level `level`.
std::vector<std::uint8_t> lz4Stream(std::span<const std::uint8_t> block, int level);

}  // namespace vz::test
