// What a simple one-thread LZ4 program makes of the same image: the yardstick for ZSO.
#pragma once

#include <cstdint>
#include <filesystem>

namespace vz::bench {

// One-trial LZ4-HC at the level ciso takes for a tool level (9: LZ4-HC's highest), every
// 2048-byte block on its own, stored when not smaller. Returns the size of the ZSO file it
// stands for.
std::uint64_t baselineLz4(const std::filesystem::path& image, int level);

}  // namespace vz::bench
