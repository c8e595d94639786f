/*
 * zlib yardsticks for the CSO and DAX tools, each a simple one-thread loop. baselineDeflate
 * compresses the image block by block and adds up the bytes a file of those blocks would take. The
 * two inflate baselines decode every block of a CSO or DAX file read whole into memory. writeCso
 * writes a real level-1 CSO at any block size for the decoder memory table. CSO keeps its size at
 * byte 8 and blocks+1 offsets from byte 24; DAX keeps its size at byte 4, offsets from byte 32 and
 * two-byte lengths after them.
 */
#include "zlib_baselines.h"

#include "whole_file.h"

#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <vector>

namespace vz::bench {
namespace {

namespace fs = std::filesystem;

// Reads the image block by block, as a simple one-thread tool would.
void forEachBlock(const fs::path& image, std::size_t blockSize,
                  const std::function<void(const std::uint8_t*)>& use) {
    std::ifstream in(image, std::ios::binary);
    // 1 MiB is a multiple of both block sizes, 2048 and 8192, so a block never spans two reads.
    std::vector<std::uint8_t> buffer(1 << 20);
    for (;;) {
        in.read(reinterpret_cast<char*>(buffer.data()),
                static_cast<std::streamsize>(buffer.size()));
        std::size_t got = static_cast<std::size_t>(in.gcount());
        if (got == 0)
            break;
        // The last read is padded with zeros to whole blocks. With 5000 bytes left, blocks start
        // at 0, 2048 and 4096, the last holding 904 real bytes.
        std::memset(buffer.data() + got, 0, buffer.size() - got);
        for (std::size_t at = 0; at < got; at += blockSize)
            use(buffer.data() + at);
    }
}

// One stream into `out`, whole; the measurement ends at once on one that does not inflate.
void inflateOrExit(z_stream& stream, const std::uint8_t* in, std::uint32_t length,
                   std::vector<std::uint8_t>& out) {
    // Resetting reuses the stream's state, so one z_stream serves every block.
    inflateReset(&stream);
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = length;
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // Exits without unwinding. The parent --measure process reports code 1, and measure then
    // throws.
    if (inflate(&stream, Z_FINISH) != Z_STREAM_END)
        _exit(1);
}

void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    std::memcpy(out.data() + at, &value, 4);
}

}  // namespace

std::uint64_t baselineDeflate(const fs::path& image, int level, bool dax) {
    const std::size_t blockSize = dax ? 8192 : 2048;
    z_stream stream{};
    // Raw deflate (-15) for CSO and a zlib wrapper (15) for DAX, both at memory level 9.
    deflateInit2(&stream, level, Z_DEFLATED, dax ? 15 : -15, 9, Z_DEFAULT_STRATEGY);
    // Twice the block size leaves room for blocks that grow.
    std::vector<std::uint8_t> out(2 * blockSize);
    std::uint64_t blocks = 0;
    std::uint64_t data = 0;
    const std::uint64_t size = fs::file_size(image);
    forEachBlock(image, blockSize, [&](const std::uint8_t* block) {
        // The image bytes not yet covered by earlier blocks.
        std::uint64_t left = size - blocks * blockSize;
        deflateReset(&stream);
        stream.next_in = const_cast<Bytef*>(block);
        // DAX's last block is deflated at its real length; CSO's is deflated whole, padding
        // included.
        stream.avail_in = static_cast<uInt>(dax && left < blockSize ? left : blockSize);
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        deflate(&stream, Z_FINISH);
        // A CSO block that does not shrink counts as stored at blockSize. DAX counts every frame
        // at its deflated size.
        data += dax ? stream.total_out : std::min<std::uint64_t>(stream.total_out, blockSize);
        ++blocks;
    });
    deflateEnd(&stream);
    // With 10 blocks, DAX gives 32 + 60 + data and CSO gives 24 + 44 + data.
    return dax ? 32 + 6 * blocks + data : 24 + 4 * (blocks + 1) + data;
}

std::uint64_t baselineInflateDax(const fs::path& path) {
    const std::vector<std::uint8_t> file = wholeFile(path);
    std::uint32_t size;
    std::memcpy(&size, file.data() + 4, 4);
    std::uint64_t frames = (size + 8191) / 8192;
    std::vector<std::uint8_t> out(8192);
    z_stream stream{};
    inflateInit(&stream);
    for (std::uint64_t i = 0; i < frames; ++i) {
        std::uint32_t offset;
        std::uint16_t length;
        std::memcpy(&offset, file.data() + 32 + 4 * i, 4);
        // The two-byte lengths follow the whole offset table, from byte 32 + 4 * frames.
        std::memcpy(&length, file.data() + 32 + 4 * frames + 2 * i, 2);
        inflateOrExit(stream, file.data() + offset, length, out);
    }
    inflateEnd(&stream);
    return size;
}

std::uint64_t baselineInflateCso(const fs::path& cso) {
    const std::vector<std::uint8_t> file = wholeFile(cso);
    std::uint64_t size;
    std::memcpy(&size, file.data() + 8, 8);
    std::uint64_t blocks = (size + 2047) / 2048;
    auto entry = [&](std::uint64_t i) {
        std::uint32_t value;
        std::memcpy(&value, file.data() + 24 + 4 * i, 4);
        return value;
    };
    std::vector<std::uint8_t> out(2048);
    z_stream stream{};
    inflateInit2(&stream, -15);
    for (std::uint64_t i = 0; i < blocks; ++i) {
        std::uint32_t from = entry(i) & 0x7fffffff;
        std::uint32_t to = entry(i + 1) & 0x7fffffff;
        // A stored block is copied as it is.
        if (entry(i) & 0x80000000u)
            std::memcpy(out.data(), file.data() + from, 2048);
        else
            inflateOrExit(stream, file.data() + from, to - from, out);
    }
    inflateEnd(&stream);
    // Counts whole blocks, the last one's padding included.
    return blocks * 2048;
}

void writeCso(const fs::path& image, std::uint64_t bytes, std::uint32_t blockSize,
              const fs::path& cso) {
    std::ifstream in(image, std::ios::binary);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(bytes));
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(bytes));
    const std::size_t blocks = (data.size() + blockSize - 1) / blockSize;
    // Padded to whole blocks, while the header at byte 8 keeps the unpadded byte count.
    data.resize(blocks * blockSize, 0);
    // The header and the offset table, zero-filled; the blocks' data is appended after them.
    std::vector<std::uint8_t> file(24 + 4 * (blocks + 1), 0);
    std::memcpy(file.data(), "CISO", 4);
    put32(file, 4, 24);
    std::memcpy(file.data() + 8, &bytes, 8);
    put32(file, 16, blockSize);
    file[20] = 1;
    std::vector<std::uint8_t> packed(blockSize);
    z_stream stream{};
    deflateInit2(&stream, 1, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    for (std::size_t i = 0; i < blocks; ++i) {
        const std::uint8_t* block = data.data() + i * blockSize;
        deflateReset(&stream);
        stream.next_in = const_cast<Bytef*>(block);
        stream.avail_in = blockSize;
        stream.next_out = packed.data();
        // One byte less than a block, so a block that does not shrink by at least a byte never
        // reaches Z_STREAM_END and is stored.
        stream.avail_out = blockSize - 1;
        bool stored = deflate(&stream, Z_FINISH) != Z_STREAM_END;
        // The current file size is where this block's data begins.
        put32(file, 24 + 4 * i,
              static_cast<std::uint32_t>(file.size()) | (stored ? 0x80000000u : 0));
        if (stored)
            file.insert(file.end(), block, block + blockSize);
        else
            file.insert(file.end(), packed.begin(), packed.begin() + stream.total_out);
    }
    deflateEnd(&stream);
    // The closing entry marks where the last block ends.
    put32(file, 24 + 4 * blocks, static_cast<std::uint32_t>(file.size()));
    std::ofstream out(cso, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    if (!out)
        throw std::runtime_error("cannot write " + cso.string());
}

}  // namespace vz::bench
