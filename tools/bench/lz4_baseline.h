// What a simple one-thread LZ4 program makes of the same image: the yardstick for ZSO.
#pragma once

#include <cstdint>
#include <filesystem>

namespace vz::bench {

// One-trial LZ4-HC at the level ciso takes for a tool level (9: LZ4-HC's highest), every
// 2048-byte block on its own, stored when not smaller. Returns the size of the ZSO file it
// stands for.
std::uint64_t baselineLz4(const std::filesystem::path& image, int level);
// Decodes every block of a ZSO file in memory on one thread, as a PSP's loader does on its
// one core; returns the bytes decoded. Against the same for CSO with zlib, it tells what ZSO
// saves the console, whatever the PC's disk costs.
std::uint64_t baselineDecodeZso(const std::filesystem::path& zso);

}  // namespace vz::bench
