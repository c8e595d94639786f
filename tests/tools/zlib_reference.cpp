#include "zlib_reference.h"

#include <zlib.h>

#include <stdexcept>
#include <vector>

namespace vz::test {

std::size_t zlibLength(std::span<const std::uint8_t> block, int level, bool raw, int memLevel) {
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, raw ? -15 : 15, memLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(block.size())));
    stream.next_in = const_cast<Bytef*>(block.data());
    stream.avail_in = static_cast<uInt>(block.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int result = deflate(&stream, Z_FINISH);
    std::size_t length = stream.total_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate");
    return length;
}

}  // namespace vz::test
