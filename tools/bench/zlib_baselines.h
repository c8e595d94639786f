// What a simple one-thread zlib program does with the same image: the yardsticks.
#pragma once

#include <cstdint>
#include <filesystem>

namespace vz::bench {

// One-trial zlib at memory level 9 and a 15-bit window, every block deflated: the size any
// writer with zlib reaches. CSO: raw 2048-byte blocks, stored when not smaller; DAX:
// 8192-byte zlib frames. Returns the size of the image file it stands for.
std::uint64_t baselineDeflate(const std::filesystem::path& image, int level, bool dax);

// zlib inflate of every block of a CSO file, or of every frame of a DAX file without NC
// areas; returns the image size.
std::uint64_t baselineInflateCso(const std::filesystem::path& cso);
std::uint64_t baselineInflateDax(const std::filesystem::path& dax);

// Writes the first `bytes` of the image as a CSO of blocks of `blockSize`, zlib level 1: the
// inputs that other writers may make, for measuring a decoder's memory.
void writeCso(const std::filesystem::path& image, std::uint64_t bytes, std::uint32_t blockSize,
              const std::filesystem::path& cso);

}  // namespace vz::bench
