/*
 * Gives the tests one-call zlib results to compare against. zlibStream deflates a whole block with
 * a single Z_FINISH into a buffer sized by deflateBound. zlibInflated inflates one stream in one
 * call into a buffer of a given size. zlibLength is just the size of zlibStream's result. Window
 * bits of -15 select raw deflate and 15 a zlib header and checksum.
 */
#include "zlib_reference.h"

#include <zlib.h>

#include <stdexcept>

namespace vz::test {

std::vector<std::uint8_t> zlibStream(std::span<const std::uint8_t> block, int level, bool raw,
                                     int memLevel) {
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, raw ? -15 : 15, memLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    // deflateBound is large enough for one Z_FINISH call to finish the stream, so any result other
    // than Z_STREAM_END is an error.
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(block.size())));
    stream.next_in = const_cast<Bytef*>(block.data());
    stream.avail_in = static_cast<uInt>(block.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    // The stream is freed before the throw below, so a failed deflate does not leak it.
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate");
    return out;
}

std::vector<std::uint8_t> zlibInflated(std::span<const std::uint8_t> stream, bool raw,
                                       std::size_t most) {
    z_stream inflater{};
    if (inflateInit2(&inflater, raw ? -15 : 15) != Z_OK)
        throw std::runtime_error("inflateInit2");
    std::vector<std::uint8_t> out(most);
    inflater.next_in = const_cast<Bytef*>(stream.data());
    inflater.avail_in = static_cast<uInt>(stream.size());
    inflater.next_out = out.data();
    inflater.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&inflater, Z_FINISH);
    // Anything short of Z_STREAM_END yields an empty vector: a bad stream, a cut one, or one that
    // needs more than `most` bytes.
    out.resize(result == Z_STREAM_END ? inflater.total_out : 0);
    inflateEnd(&inflater);
    return out;
}

std::size_t zlibLength(std::span<const std::uint8_t> block, int level, bool raw, int memLevel) {
    return zlibStream(block, level, raw, memLevel).size();
}

}  // namespace vz::test
