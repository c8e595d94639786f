// A compressed block that fills the room left for it exactly is kept compressed: zlib reports
// such a stream as unfinished, which once made the writers store the block.
#include <gtest/gtest.h>
#include <lz4hc.h>

#include <functional>
#include <optional>

#include "image/cso.h"
#include "image/deflate_codec.h"
#include "image/little_endian.h"
#include "lz4_reference.h"
#include "support/tool_support.h"
#include "zlib_reference.h"

namespace vz::image {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A block of 2048 bytes whose compressed length is exactly `length`: a run of zeros, which
// costs almost nothing, before random bytes, which cost a little more than themselves; the
// length of the run sets the length of the stream.
std::optional<Bytes> blockCompressingTo(std::size_t length,
                                        const std::function<std::size_t(const Bytes&)>& measure) {
    for (std::uint32_t seed = 1; seed < 40; ++seed) {
        const Bytes random = test::randomBytes(2048, seed);
        for (std::size_t zeros = 0; zeros < 1024; ++zeros) {
            Bytes block(zeros, 0);
            block.insert(block.end(), random.begin(), random.end() - static_cast<long>(zeros));
            if (measure(block) == length)
                return block;
        }
    }
    return std::nullopt;
}

// By one-trial zlib-9.
std::optional<Bytes> blockDeflatingTo(std::size_t length, bool raw) {
    return blockCompressingTo(length,
                              [&](const Bytes& block) { return test::zlibLength(block, 9, raw); });
}

struct Fit {
    const char* name;
    bool raw;
    std::size_t length;  // the room left: a block size less the alignment unit
};

class ExactFit : public testing::TestWithParam<Fit> {};

TEST_P(ExactFit, AStreamThatFillsItsBufferIsComplete) {
    const Fit& fit = GetParam();
    auto block = blockDeflatingTo(fit.length, fit.raw);
    ASSERT_TRUE(block) << "no block compresses to " << fit.length << " bytes";
    Deflater deflater(9, fit.raw ? Wrapper::Raw : Wrapper::Zlib);
    Bytes out(fit.length);
    EXPECT_EQ(deflater.compress(*block, out), fit.length);
    Bytes expected(fit.length + 64);
    expected.resize(*deflater.compress(*block, expected));
    EXPECT_EQ(out, expected) << "the same stream as with room to spare";
    out.pop_back();
    EXPECT_EQ(deflater.compress(*block, out), std::nullopt) << "one byte short does not fit";
}

INSTANTIATE_TEST_SUITE_P(Table, ExactFit,
                         testing::Values(Fit{"raw_2047", true, 2047}, Fit{"raw_2046", true, 2046},
                                         Fit{"raw_2044", true, 2044}, Fit{"raw_2032", true, 2032},
                                         Fit{"zlib_2047", false, 2047},
                                         Fit{"zlib_2040", false, 2040}),
                         [](const testing::TestParamInfo<Fit>& param) {
                             return std::string(param.param.name);
                         });

TEST(CsoExactFit, ABlockWhoseStreamIsOneByteShortOfTheBlockStaysCompressed) {
    auto tight = blockDeflatingTo(2047, true);
    ASSERT_TRUE(tight);
    Bytes iso = test::textBytes(2048, 1);
    iso.insert(iso.end(), tight->begin(), tight->end());
    MemorySource source("game.iso", iso);
    MemorySink sink("game.cso");
    compressToCso(source, sink, 9, {1, {}});
    const std::span<const std::uint8_t> cso(sink.bytes);
    const std::uint32_t second = readU32(cso.subspan(24 + 4));
    const std::uint32_t end = readU32(cso.subspan(24 + 8));
    EXPECT_EQ(second & kCsoStoredFlag, 0u) << "kept compressed";
    EXPECT_EQ(end - second, 2047u);
}

TEST(ZsoExactFit, ABlockWhoseLz4IsOneByteShortOfTheBlockStaysCompressed) {
    auto tight = blockCompressingTo(
        2047, [](const Bytes& block) { return test::lz4Stream(block, LZ4HC_CLEVEL_MAX).size(); });
    ASSERT_TRUE(tight);
    MemorySource source("game.iso", *tight);
    MemorySink sink("game.zso");
    compressToCso(source, sink, 9, {1, {}}, CsoCodec::Lz4);
    const std::span<const std::uint8_t> zso(sink.bytes);
    const std::uint32_t first = readU32(zso.subspan(24));
    EXPECT_EQ(first & kCsoStoredFlag, 0u) << "kept compressed";
    EXPECT_EQ(readU32(zso.subspan(28)) - first, 2047u);
}

}  // namespace
}  // namespace vz::image
