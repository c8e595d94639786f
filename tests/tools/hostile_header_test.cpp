// CSO and DAX images whose headers disagree with their tables or their file: both decoders
// refuse them with code 2 and write nothing, whatever the size field claims.
#include <gtest/gtest.h>

#include <functional>

#include "image/byte_io.h"
#include "image/cso.h"
#include "image/dax.h"
#include "image/little_endian.h"
#include "support/tool_support.h"

namespace vz::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using image::readU32;
using image::writeU32;
using image::writeU64;

// 41 blocks of 2048 (the last partial), 11 frames of 8192.
Bytes plainImage() {
    return textBytes(2048 * 40 + 300, 61);
}

Bytes csoImage() {
    Bytes iso = plainImage();
    image::MemorySource source("juego.iso", iso);
    image::MemorySink sink("juego.cso");
    image::compressToCso(source, sink, 9, {1, {}});
    return sink.bytes;
}

Bytes daxImage() {
    Bytes iso = plainImage();
    image::MemorySource source("juego.iso", iso);
    auto result = image::compressToDax(
        source, [] { return std::make_unique<image::MemorySink>("juego.dax"); }, {9, {}, {}},
        {1, {}});
    return static_cast<image::MemorySink&>(*result.sink).bytes;
}

void setU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    writeU32(std::span(bytes).subspan(at), value);
}
void setU64(Bytes& bytes, std::size_t at, std::uint64_t value) {
    writeU64(std::span(bytes).subspan(at), value);
}
std::uint32_t u32(const Bytes& bytes, std::size_t at) {
    return readU32(std::span(bytes).subspan(at));
}

constexpr std::size_t kCsoEnd = 24 + 4 * 41;  // the last index entry
constexpr std::size_t kDaxSize = 4;

struct Hostile {
    const char* name;
    bool dax;
    std::function<void(Bytes&)> damage;
    const char* message;
};

class HostileHeader : public testing::TestWithParam<Hostile> {};

TEST_P(HostileHeader, IsRefusedWithCodeTwoAndNoOutput) {
    const Hostile& c = GetParam();
    TempDir dir;
    Bytes image = c.dax ? daxImage() : csoImage();
    c.damage(image);
    const std::string in = (dir / (c.dax ? "juego.dax" : "juego.cso")).string();
    writeFile(in, image);
    const std::string out = (dir / "juego.iso").string();
    RunResult result = c.dax ? runProgram(VZ_TOOLS_DIR "/daxcr", {"-d", in, out})
                             : runProgram(VZ_TOOLS_DIR "/ciso", {"0", in, out});
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    EXPECT_EQ(folderEntries(dir.path()),
              std::vector<std::string>{c.dax ? "juego.dax" : "juego.cso"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostileHeader,
    testing::Values(
        Hostile{"cso_size_zero", false, [](Bytes& c) { setU64(c, 8, 0); },
                "the size field does not match the index: it ends at byte 28, the data starts at "
                "byte 192"},
        Hostile{"cso_size_too_small", false, [](Bytes& c) { setU64(c, 8, 2048 * 20); },
                "it ends at byte 108, the data starts at byte 192"},
        Hostile{"cso_size_one_block_short", false, [](Bytes& c) { setU64(c, 8, 2048 * 40); },
                "it ends at byte 188, the data starts at byte 192"},
        Hostile{"cso_size_too_large", false, [](Bytes& c) { setU64(c, 8, 2048 * 42); },
                "data starts inside the index"},
        Hostile{"cso_size_past_the_file", false, [](Bytes& c) { setU64(c, 8, 1ull << 40); },
                "truncated CSO image (index)"},
        Hostile{"cso_size_all_ones", false, [](Bytes& c) { setU64(c, 8, ~0ull); },
                "needs more than 63 bits"},
        Hostile{"cso_size_bit_63", false, [](Bytes& c) { setU64(c, 8, 1ull << 63); },
                "needs more than 63 bits"},
        Hostile{"cso_block_size_0", false, [](Bytes& c) { setU32(c, 16, 0); }, "block size 0"},
        Hostile{"cso_block_size_3", false, [](Bytes& c) { setU32(c, 16, 3); }, "block size 3"},
        Hostile{"cso_block_size_1024", false, [](Bytes& c) { setU32(c, 16, 1024); },
                "block size 1024 is not a power of two from 2048 to 1 MiB"},
        Hostile{"cso_block_size_2_pow_21", false, [](Bytes& c) { setU32(c, 16, 1u << 21); },
                "block size 2097152"},
        Hostile{"cso_index_backwards", false,
                [](Bytes& c) { setU32(c, 24 + 4 * 7, u32(c, 24 + 4 * 6) - 1); },
                "entry 7 goes backwards"},
        Hostile{"cso_index_ends_short", false,
                [](Bytes& c) { setU32(c, kCsoEnd, u32(c, kCsoEnd) - 1); },
                "but the file goes on to"},
        Hostile{"cso_index_ends_past_the_file", false,
                [](Bytes& c) { setU32(c, kCsoEnd, u32(c, kCsoEnd) + 1); },
                "data ends before the index says"},
        Hostile{"cso_bytes_after_the_data", false, [](Bytes& c) { c.push_back(0); },
                "but the file goes on to"},
        Hostile{"dax_size_zero", true, [](Bytes& d) { setU32(d, kDaxSize, 0); },
                "the image size is 0, but the file goes on past its tables"},
        Hostile{"dax_size_too_small", true, [](Bytes& d) { setU32(d, kDaxSize, 8192 * 3); },
                "the size field makes the tables end at byte 50, frame 0 starts at byte 98"},
        Hostile{"dax_size_one_frame_short", true, [](Bytes& d) { setU32(d, kDaxSize, 8192 * 10); },
                "the tables end at byte 92, frame 0 starts at byte 98"},
        Hostile{"dax_size_too_large", true, [](Bytes& d) { setU32(d, kDaxSize, 8192 * 12); },
                "the tables end at byte 104, frame 0 starts at byte 98"},
        Hostile{"dax_size_all_ones", true, [](Bytes& d) { setU32(d, kDaxSize, ~0u); },
                "truncated DAX image (tables)"},
        Hostile{"dax_tables_end_short", true, [](Bytes& d) { setU32(d, 32, u32(d, 32) + 2); },
                "frame 0 lies outside the frame data"},
        Hostile{"dax_frame_past_the_file", true,
                [](Bytes& d) { setU32(d, 32 + 4 * 10, static_cast<std::uint32_t>(d.size())); },
                "frame 10 lies outside the frame data"}),
    [](const testing::TestParamInfo<Hostile>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vz::test
