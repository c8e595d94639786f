/*
 * Wraps zlib's deflate for compression, and libdeflate, or zlib's inflate when VZ_INFLATE_ZLIB is
 * defined, for decompression, each object reusing one stream or decompressor across calls.
 * Deflater resets its stream per call, so each call yields one complete raw or zlib stream in a
 * caller-sized buffer, or no value when it does not fit. Inflater::inflate returns how many bytes
 * a stream produced, and inflateExact also requires that count to fill the output exactly.
 */
#include "image/deflate_codec.h"

#ifndef VZ_INFLATE_ZLIB
#include <libdeflate.h>
#endif
#include <zlib.h>

#include <new>
#include <stdexcept>

namespace vz::image {

// windowBits -15 asks zlib for a raw deflate stream, 15 for one with the zlib header and checksum;
// the stream lives on the heap so the header needs only z_stream_s declared.
Deflater::Deflater(int level, Wrapper wrapper) : stream_(new z_stream{}) {
    int windowBits = wrapper == Wrapper::Raw ? -15 : 15;
    // The largest window and hash table, as the field's one-trial zlib compressors use them:
    // no block of ours comes out larger than theirs.
    if (deflateInit2(stream_, level, Z_DEFLATED, windowBits, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        // A throwing constructor gets no destructor call, so the stream is freed here.
        delete stream_;
        throw std::runtime_error("zlib: cannot start the compressor");
    }
}

Deflater::~Deflater() {
    deflateEnd(stream_);
    delete stream_;
}

std::optional<std::size_t> Deflater::compress(std::span<const std::uint8_t> in,
                                              std::span<std::uint8_t> out) {
    // Keeps the level and window set at construction and drops the state of the previous stream.
    deflateReset(stream_);
    stream_->next_in = const_cast<Bytef*>(in.data());
    stream_->avail_in = static_cast<uInt>(in.size());
    stream_->next_out = out.data();
    stream_->avail_out = static_cast<uInt>(out.size());
    // One Z_FINISH call returns Z_STREAM_END when the whole stream fit; otherwise out ran full
    // first.
    int result = deflate(stream_, Z_FINISH);
    if (result == Z_OK && stream_->avail_out == 0) {
        // zlib calls a stream that fills the buffer exactly unfinished: asked again with room
        // to spare, it ends without writing anything when the stream is in fact complete.
        std::uint8_t spare = 0;
        stream_->next_out = &spare;
        stream_->avail_out = 1;
        result = deflate(stream_, Z_FINISH);
        // Only an unused spare byte shows the stream was complete at exactly out.size() bytes; a
        // used one means the stream is longer than out.
        if (result == Z_STREAM_END && stream_->avail_out == 1)
            return out.size();
        return std::nullopt;
    }
    if (result != Z_STREAM_END)
        return std::nullopt;
    // With 100 bytes of room and 37 left over, the stream is 63 bytes.
    return out.size() - stream_->avail_out;
}

#ifdef VZ_INFLATE_ZLIB

Inflater::Inflater() : stream_(new z_stream{}) {
    // Only the starting window; each inflate call picks raw or zlib with inflateReset2.
    if (inflateInit2(stream_, 15) != Z_OK) {
        delete stream_;
        throw std::bad_alloc();
    }
}

Inflater::~Inflater() {
    inflateEnd(stream_);
    delete stream_;
}

std::optional<std::size_t> Inflater::inflate(Wrapper wrapper, std::span<const std::uint8_t> in,
                                             std::span<std::uint8_t> out) {
    inflateReset2(stream_, wrapper == Wrapper::Raw ? -15 : 15);
    stream_->next_in = const_cast<Bytef*>(in.data());
    stream_->avail_in = static_cast<uInt>(in.size());
    stream_->next_out = out.data();
    stream_->avail_out = static_cast<uInt>(out.size());
    // The :: reaches zlib's inflate past this member of the same name. Any result but
    // Z_STREAM_END, including out filling before the end, counts as failure; bytes after the
    // stream end are left unread.
    if (::inflate(stream_, Z_FINISH) != Z_STREAM_END)
        return std::nullopt;
    return out.size() - stream_->avail_out;
}

#else

Inflater::Inflater() : decompressor_(libdeflate_alloc_decompressor()) {
    if (!decompressor_)
        throw std::bad_alloc();
}

Inflater::~Inflater() {
    libdeflate_free_decompressor(decompressor_);
}

std::optional<std::size_t> Inflater::inflate(Wrapper wrapper, std::span<const std::uint8_t> in,
                                             std::span<std::uint8_t> out) {
    std::size_t consumed = 0;
    std::size_t produced = 0;
    // The _ex forms, given consumed and produced, accept a stream that ends before the input does
    // and output shorter than out.
    libdeflate_result result =
        wrapper == Wrapper::Raw
            ? libdeflate_deflate_decompress_ex(decompressor_, in.data(), in.size(), out.data(),
                                               out.size(), &consumed, &produced)
            : libdeflate_zlib_decompress_ex(decompressor_, in.data(), in.size(), out.data(),
                                            out.size(), &consumed, &produced);
    // Covers corrupt data as well as output that would not fit in out.
    if (result != LIBDEFLATE_SUCCESS)
        return std::nullopt;
    return produced;
}

#endif

bool Inflater::inflateExact(Wrapper wrapper, std::span<const std::uint8_t> in,
                            std::span<std::uint8_t> out) {
    // A stream inflating to 2000 bytes into a 2048-byte out gives false.
    auto produced = inflate(wrapper, in, out);
    return produced && *produced == out.size();
}

}  // namespace vz::image
