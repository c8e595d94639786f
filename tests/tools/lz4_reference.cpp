#include "lz4_reference.h"

#include <lz4.h>
#include <lz4hc.h>

#include <stdexcept>

namespace vz::test {

std::vector<std::uint8_t> lz4Stream(std::span<const std::uint8_t> block, int level) {
    std::vector<std::uint8_t> out(
        static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(block.size()))));
    const int length = LZ4_compress_HC(
        reinterpret_cast<const char*>(block.data()), reinterpret_cast<char*>(out.data()),
        static_cast<int>(block.size()), static_cast<int>(out.size()), level);
    if (length <= 0)
        throw std::runtime_error("LZ4_compress_HC failed");
    out.resize(static_cast<std::size_t>(length));
    return out;
}

}  // namespace vz::test
