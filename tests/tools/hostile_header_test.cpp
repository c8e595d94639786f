// CSO, ZSO and DAX images whose headers disagree with their tables or their file: the decoders
// refuse them with code 2 and write nothing, whatever the size field claims.
#include <gtest/gtest.h>
#include <lz4hc.h>

#include <functional>

#include "image/byte_io.h"
#include "image/cso.h"
#include "image/dax.h"
#include "image/little_endian.h"
#include "lz4_reference.h"
#include "support/tool_support.h"

namespace vz::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using image::readU32;
using image::writeU32;
using image::writeU64;

// 41 blocks of 2048 (the last partial), 11 frames of 8192.
Bytes plainImage() {
    // 82220 bytes: 10 full frames of 8192 and 300 bytes into an eleventh.
    return textBytes(2048 * 40 + 300, 61);
}

// Compresses the plain image at level 9 into memory with the given codec, so every case starts
// from a valid image before it is damaged.
Bytes csoImage(image::CsoCodec codec) {
    Bytes iso = plainImage();
    image::MemorySource source("juego.iso", iso);
    image::MemorySink sink("juego.cso");
    image::compressToCso(source, sink, 9, {1, {}}, codec);
    return sink.bytes;
}

// The sink comes from the factory passed in, and result.sink hands back that same object.
Bytes daxImage() {
    Bytes iso = plainImage();
    image::MemorySource source("juego.iso", iso);
    auto result = image::compressToDax(
        source, [] { return std::make_unique<image::MemorySink>("juego.dax"); }, {9, {}, {}},
        {1, {}});
    // The cast holds because the factory above only ever makes a MemorySink.
    return static_cast<image::MemorySink&>(*result.sink).bytes;
}

// These write and read little-endian fields in place, at byte offsets counted from the start of
// the image.
void setU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    writeU32(std::span(bytes).subspan(at), value);
}
void setU64(Bytes& bytes, std::size_t at, std::uint64_t value) {
    writeU64(std::span(bytes).subspan(at), value);
}
std::uint32_t u32(const Bytes& bytes, std::size_t at) {
    return readU32(std::span(bytes).subspan(at));
}

// The index starts at byte 24, 4 bytes an entry, with one entry more than blocks: 41 blocks need
// 42 entries, so the last sits at 24 + 4 * 41 = 188 and the data starts at 192. A size of 2048 *
// 20 gives 21 entries ending at 108, and a size of 0 one entry ending at 28.
constexpr std::size_t kCsoEnd = 24 + 4 * 41;  // the last index entry

// The last block of a ZSO replaced by a valid LZ4 block of `bytes` bytes, the index agreeing.
void replaceLastZsoBlock(Bytes& zso, int bytes) {
    const Bytes plain = textBytes(static_cast<std::size_t>(bytes), 62);
    const Bytes packed = lz4Stream(plain, LZ4HC_CLEVEL_MAX);
    // Truncates at the start of the last block, entry 40, with the top bit masked off since that
    // bit marks a stored block.
    zso.resize(u32(zso, kCsoEnd - 4) & 0x7fffffffu);
    zso.insert(zso.end(), packed.begin(), packed.end());
    // The final entry then points to the new end, so only the decoded length, 2000 or 2100 rather
    // than 2048, is wrong.
    setU32(zso, kCsoEnd, static_cast<std::uint32_t>(zso.size()));
}
// The DAX header holds the image size as a u32 at byte 4; the tables after the 32-byte header take
// 6 bytes a frame, so 11 frames put frame 0 at 32 + 66 = 98, while sizes of 3, 10 and 12 frames
// end the tables at 50, 92 and 104.
constexpr std::size_t kDaxSize = 4;

// Picks the builder, the file's extension and the decoding tool for a case.
enum class Kind { Cso, Zso, Dax };

struct Hostile {
    const char* name;
    Kind kind;
    std::function<void(Bytes&)> damage;
    const char* message;
};

class HostileHeader : public testing::TestWithParam<Hostile> {};

// Builds a valid image, damages it, and decodes it with daxcr -d or ciso 0; each case must exit 2,
// show its message, and leave only the damaged input.
TEST_P(HostileHeader, IsRefusedWithCodeTwoAndNoOutput) {
    const Hostile& c = GetParam();
    TempDir dir;
    const bool dax = c.kind == Kind::Dax;
    Bytes image =
        dax ? daxImage()
            : csoImage(c.kind == Kind::Zso ? image::CsoCodec::Lz4 : image::CsoCodec::Deflate);
    c.damage(image);
    const std::string name = dax ? "juego.dax" : c.kind == Kind::Zso ? "juego.zso" : "juego.cso";
    const std::string in = (dir / name).string();
    writeFile(in, image);
    const std::string out = (dir / "juego.iso").string();
    RunResult result = dax ? runProgram(VZ_TOOLS_DIR "/daxcr", {"-d", in, out})
                           : runProgram(VZ_TOOLS_DIR "/ciso", {"0", in, out});
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    // No juego.iso may be left, not even an empty or partial one.
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{name});
}

// CSO and ZSO cases damage the 64-bit size at byte 8, the block size at 16, the version byte at 20
// or index entries from 24; lowering entry 5 ends block 4 a byte early, and setting the top bit of
// entry 4 marks block 4 stored although it holds fewer than 2048 bytes. DAX cases damage the size
// at 4, frame 0's offset at 32 or frame 10's at 72. A size of 1 << 40 fits in 63 bits but asks for
// an index longer than the file.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileHeader,
    testing::Values(
        Hostile{"cso_size_zero", Kind::Cso, [](Bytes& c) { setU64(c, 8, 0); },
                "the size field does not match the index: it ends at byte 28, the data starts at "
                "byte 192"},
        Hostile{"cso_size_too_small", Kind::Cso, [](Bytes& c) { setU64(c, 8, 2048 * 20); },
                "it ends at byte 108, the data starts at byte 192"},
        Hostile{"cso_size_one_block_short", Kind::Cso, [](Bytes& c) { setU64(c, 8, 2048 * 40); },
                "it ends at byte 188, the data starts at byte 192"},
        Hostile{"cso_size_too_large", Kind::Cso, [](Bytes& c) { setU64(c, 8, 2048 * 42); },
                "data starts inside the index"},
        Hostile{"cso_size_past_the_file", Kind::Cso, [](Bytes& c) { setU64(c, 8, 1ull << 40); },
                "truncated CSO image (index)"},
        Hostile{"cso_size_all_ones", Kind::Cso, [](Bytes& c) { setU64(c, 8, ~0ull); },
                "needs more than 63 bits"},
        Hostile{"cso_size_bit_63", Kind::Cso, [](Bytes& c) { setU64(c, 8, 1ull << 63); },
                "needs more than 63 bits"},
        Hostile{"cso_block_size_0", Kind::Cso, [](Bytes& c) { setU32(c, 16, 0); }, "block size 0"},
        Hostile{"cso_block_size_3", Kind::Cso, [](Bytes& c) { setU32(c, 16, 3); }, "block size 3"},
        Hostile{"cso_block_size_1024", Kind::Cso, [](Bytes& c) { setU32(c, 16, 1024); },
                "block size 1024 is not a power of two from 2048 to 1 MiB"},
        Hostile{"cso_block_size_2_pow_21", Kind::Cso, [](Bytes& c) { setU32(c, 16, 1u << 21); },
                "block size 2097152"},
        Hostile{"cso_index_backwards", Kind::Cso,
                [](Bytes& c) { setU32(c, 24 + 4 * 7, u32(c, 24 + 4 * 6) - 1); },
                "entry 7 goes backwards"},
        Hostile{"cso_index_ends_short", Kind::Cso,
                [](Bytes& c) { setU32(c, kCsoEnd, u32(c, kCsoEnd) - 1); },
                "but the file goes on to"},
        Hostile{"cso_index_ends_past_the_file", Kind::Cso,
                [](Bytes& c) { setU32(c, kCsoEnd, u32(c, kCsoEnd) + 1); },
                "data ends before the index says"},
        Hostile{"cso_bytes_after_the_data", Kind::Cso, [](Bytes& c) { c.push_back(0); },
                "but the file goes on to"},
        Hostile{"zso_size_too_small", Kind::Zso, [](Bytes& z) { setU64(z, 8, 2048 * 20); },
                "corrupt ZSO image: the size field does not match the index: it ends at byte "
                "108"},
        Hostile{"zso_block_size_4096", Kind::Zso, [](Bytes& z) { setU32(z, 16, 4096); },
                "block size 4096 is not 2048"},
        Hostile{"zso_version_2", Kind::Zso, [](Bytes& z) { z[20] = 2; },
                "unsupported ZSO version 2"},
        Hostile{"zso_index_past_the_file", Kind::Zso,
                [](Bytes& z) { setU32(z, 24 + 4 * 7, 0x7ffffff0); },
                "corrupt ZSO index: block 7 lies past the end of the file"},
        Hostile{"zso_index_ends_short", Kind::Zso,
                [](Bytes& z) { setU32(z, kCsoEnd, u32(z, kCsoEnd) - 1); },
                "but the file goes on to"},
        Hostile{"zso_block_cut_short", Kind::Zso,
                [](Bytes& z) { setU32(z, 24 + 4 * 5, u32(z, 24 + 4 * 5) - 1); },
                "corrupt ZSO image: block 4 does not decode to 2048 bytes"},
        Hostile{"zso_block_decodes_short", Kind::Zso,
                [](Bytes& z) { replaceLastZsoBlock(z, 2000); },
                "corrupt ZSO image: block 40 does not decode to 2048 bytes"},
        Hostile{"zso_block_decodes_long", Kind::Zso, [](Bytes& z) { replaceLastZsoBlock(z, 2100); },
                "corrupt ZSO image: block 40 does not decode to 2048 bytes"},
        Hostile{"zso_stored_block_cut_short", Kind::Zso,
                [](Bytes& z) { setU32(z, 24 + 4 * 4, u32(z, 24 + 4 * 4) | 0x80000000u); },
                "corrupt ZSO image: stored block 4 is too short"},
        Hostile{"dax_size_zero", Kind::Dax, [](Bytes& d) { setU32(d, kDaxSize, 0); },
                "the image size is 0, but the file goes on past its tables"},
        Hostile{"dax_size_too_small", Kind::Dax, [](Bytes& d) { setU32(d, kDaxSize, 8192 * 3); },
                "the size field makes the tables end at byte 50, frame 0 starts at byte 98"},
        Hostile{"dax_size_one_frame_short", Kind::Dax,
                [](Bytes& d) { setU32(d, kDaxSize, 8192 * 10); },
                "the tables end at byte 92, frame 0 starts at byte 98"},
        Hostile{"dax_size_too_large", Kind::Dax, [](Bytes& d) { setU32(d, kDaxSize, 8192 * 12); },
                "the tables end at byte 104, frame 0 starts at byte 98"},
        Hostile{"dax_size_all_ones", Kind::Dax, [](Bytes& d) { setU32(d, kDaxSize, ~0u); },
                "truncated DAX image (tables)"},
        Hostile{"dax_tables_end_short", Kind::Dax, [](Bytes& d) { setU32(d, 32, u32(d, 32) + 2); },
                "frame 0 lies outside the frame data"},
        Hostile{"dax_frame_past_the_file", Kind::Dax,
                [](Bytes& d) { setU32(d, 32 + 4 * 10, static_cast<std::uint32_t>(d.size())); },
                "frame 10 lies outside the frame data"}),
    [](const testing::TestParamInfo<Hostile>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vz::test
