// ZSO images: the CSO layout with LZ4 blocks, written and read as the PSP firmware reads them.
#include <gtest/gtest.h>
#include <lz4.h>
#include <lz4hc.h>

#include <functional>

#include "image/cso.h"
#include "image/little_endian.h"
#include "image/lz4_codec.h"
#include "image/tool_error.h"
#include "lz4_reference.h"
#include "support/tool_support.h"

namespace vz::image {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::concat;
using test::Damage;

// Compresses in memory with the LZ4 codec. Two workers by default, so each test also exercises the
// threaded path.
Bytes compress(const Bytes& iso, int level, unsigned threads = 2) {
    MemorySource source("game.iso", iso);
    MemorySink sink("game.zso");
    compressToCso(source, sink, level, {threads, {}}, CsoCodec::Lz4);
    return sink.bytes;
}

Bytes decompress(const Bytes& zso) {
    MemorySource source("game.zso", zso);
    MemorySink sink("game.iso");
    decompressCso(source, sink, {2, {}});
    return sink.bytes;
}

// Like a game disc: code, text, a zero region, incompressible media, a partial last sector.
Bytes pspLikeImage() {
    // That is 60 + 80 + 40 + 30 = 210 full sectors, then 200 sectors and 1000 bytes. The total is
    // 2048 * 410 + 1000 bytes, which is 411 blocks once padded.
    return concat({test::codeBytes(2048 * 60, 1), test::textBytes(2048 * 80, 2),
                   Bytes(2048 * 40, 0), test::randomBytes(2048 * 30, 3),
                   test::textBytes(2048 * 200 + 1000, 4)});
}

std::uint32_t entry(const Bytes& zso, std::size_t block) {
    // The index starts at byte 24 with 4 bytes per block, so block 2's entry is at byte 32.
    return readU32(std::span(zso).subspan(24 + 4 * block));
}

std::uint32_t position(const Bytes& zso, std::size_t block) {
    // Clears the stored flag, leaving the block's byte offset in the file.
    return entry(zso, block) & ~kCsoStoredFlag;
}

// What liblz4's own high-compression mode makes of the block on its own.
std::size_t oneTrialLength(std::span<const std::uint8_t> block, int level) {
    return test::lz4Stream(block, lz4Level(level)).size();
}

TEST(ZsoWriter, EveryLevelRoundTripsAndEveryBlockIsOneTrialLz4OrStored) {
    const Bytes iso = pspLikeImage();
    Bytes padded = iso;
    // Rounds up to a whole sector. A trailing 1000 bytes becomes one full zero-padded sector,
    // matching what the writer compresses.
    padded.resize((iso.size() + 2047) / 2048 * 2048, 0);
    const std::size_t blocks = padded.size() / 2048;
    for (int level : {1, 5, 9}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const Bytes zso = compress(iso, level);
        EXPECT_EQ(compress(iso, level, 1), zso) << "workers change nothing";
        EXPECT_EQ(decompress(zso), iso);
        std::size_t stored = 0;
        for (std::size_t block = 0; block < blocks; ++block) {
            auto plain = std::span(padded).subspan(block * 2048, 2048);
            // A block's length is the next entry's position minus its own. The index therefore has
            // blocks + 1 entries, the last being the file size, as checked below.
            const std::uint32_t length = position(zso, block + 1) - position(zso, block);
            const auto packed = std::span(zso).subspan(position(zso, block), length);
            if (entry(zso, block) & kCsoStoredFlag) {
                ++stored;
                EXPECT_TRUE(std::equal(packed.begin(), packed.end(), plain.begin(), plain.end()));
                // A block is only stored raw when liblz4 could not get it under 2048 bytes.
                EXPECT_GE(oneTrialLength(plain, level), 2048u) << "block " << block;
                continue;
            }
            // liblz4's strict decoder, over exactly the stored length.
            Bytes out(2048);
            // LZ4_decompress_safe returns the decoded size. It is given exactly the indexed
            // length, so a block that needs bytes past its slot fails.
            ASSERT_EQ(LZ4_decompress_safe(reinterpret_cast<const char*>(packed.data()),
                                          reinterpret_cast<char*>(out.data()),
                                          static_cast<int>(length), 2048),
                      2048)
                << "block " << block;
            EXPECT_TRUE(std::equal(out.begin(), out.end(), plain.begin())) << "block " << block;
            // The writer's block must be exactly as long as liblz4's own high-compression output
            // at the mapped level.
            EXPECT_EQ(length, oneTrialLength(plain, level)) << "block " << block;
        }
        // The 30 random sectors must all be stored.
        EXPECT_GE(stored, 30u) << "the random blocks are stored";
        EXPECT_EQ(position(zso, blocks), zso.size());
    }
}

TEST(ZsoWriter, WritesTheCsoHeaderWithItsOwnSignature) {
    const Bytes iso = test::textBytes(2048 * 3 + 100, 5);
    const Bytes zso = compress(iso, 9);
    const std::span<const std::uint8_t> view(zso);
    // Header bytes: magic at 0, header size 0x18 = 24 at 4, original size at 8, block size at 16,
    // version 1 at 20, and zeros at 21 and 22.
    EXPECT_TRUE(std::equal(zso.begin(), zso.begin() + 4, "ZISO"));
    EXPECT_EQ(readU32(view.subspan(4)), 0x18u);
    EXPECT_EQ(readU64(view.subspan(8)), iso.size());
    EXPECT_EQ(readU32(view.subspan(16)), 2048u);
    EXPECT_EQ(zso[20], 1);
    EXPECT_EQ(zso[21], 0);
    EXPECT_EQ(readU16(view.subspan(22)), 0);
    // 3 sectors plus 100 bytes make 4 blocks, so there are 5 index entries and data starts at 24 +
    // 20 = 44.
    EXPECT_EQ(position(zso, 0), 24u + 4 * 5) << "data right after the index";
}

TEST(ZsoWriter, LevelsRunFromTheFastestChainsToTheLargestOptimalParse) {
    EXPECT_EQ(lz4Level(1), LZ4HC_CLEVEL_MIN);
    EXPECT_EQ(lz4Level(9), LZ4HC_CLEVEL_MAX);
    for (int level = 1; level < 9; ++level)
        EXPECT_LT(lz4Level(level), lz4Level(level + 1)) << level;
}

// An LZ4 block of `literals` literal bytes alone, as the format writes a last sequence.
Bytes literalBlock(const Bytes& literals) {
    // The token's high nibble holds the literal count capped at 15. A count of 15 or more adds
    // 255s then the remainder. For 2048: token 0xF0, and 2033 = 7 * 255 + 248, so seven 255 bytes
    // then 248.
    Bytes block;
    std::size_t length = literals.size();
    block.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(length, 15) << 4));
    if (length >= 15) {
        for (length -= 15; length >= 255; length -= 255)
            block.push_back(255);
        block.push_back(static_cast<std::uint8_t>(length));
    }
    block.insert(block.end(), literals.begin(), literals.end());
    return block;
}

// "abcd", a match of `match` bytes `offset` back, then `tail` as the last literals.
Bytes matchBlock(std::size_t match, std::uint8_t offset, const Bytes& tail) {
    // The token 0x40 means 4 literals, and its low nibble is the match length minus 4. The offset
    // follows as two little-endian bytes. For a match of 2039: nibble 15, then 2020 = 7 * 255 +
    // 235, and 4 + 2039 + 5 = 2048 bytes.
    std::size_t length = match - 4;
    Bytes block = {static_cast<std::uint8_t>(0x40 | std::min<std::size_t>(length, 15)),
                   'a',
                   'b',
                   'c',
                   'd',
                   offset,
                   0};
    if (length >= 15) {
        for (length -= 15; length >= 255; length -= 255)
            block.push_back(255);
        block.push_back(static_cast<std::uint8_t>(length));
    }
    const Bytes last = literalBlock(tail);
    block.insert(block.end(), last.begin(), last.end());
    return block;
}

struct Lz4Block {
    const char* name;
    std::function<Bytes()> make;
    std::function<Bytes()> decoded;  // none: the block is refused
};

const Bytes kText = test::textBytes(2048, 6);

// What "abcd", a match of 2039 four back and "vwxyz" decode to.
Bytes repeatedAbcd() {
    Bytes out;
    // An offset of 4 over 4 literals copies overlapping bytes, so the 2039-byte match repeats
    // "abcd". With the first 4 literals that makes 2043 bytes, and the 5 tail literals bring it to
    // 2048.
    while (out.size() < 2043)
        out.push_back(static_cast<std::uint8_t>("abcd"[out.size() % 4]));
    for (char c : std::string("vwxyz"))
        out.push_back(static_cast<std::uint8_t>(c));
    return out;
}

class Lz4DecodeExact : public testing::TestWithParam<Lz4Block> {};

TEST_P(Lz4DecodeExact, TakesWhatTheFirmwaresDecoderReadsRight) {
    const Bytes block = GetParam().make();
    // Filling with 0xee first exposes any byte the decoder leaves unwritten.
    Bytes out(2048, 0xee);
    const bool decodes = static_cast<bool>(GetParam().decoded);
    ASSERT_EQ(lz4DecodeExact(block, out), decodes);
    if (decodes) {
        EXPECT_EQ(out, GetParam().decoded());
    }
}

// A null converts to an empty std::function, which the test reads as "must be refused".
const auto kRefused = nullptr;
const auto kTheText = [] { return kText; };

INSTANTIATE_TEST_SUITE_P(
    Table, Lz4DecodeExact,
    testing::Values(Lz4Block{"literals_only", [] { return literalBlock(kText); }, kTheText},
                    Lz4Block{"padding_after_the_block",
                             [] {
                                 Bytes block = literalBlock(kText);
                                 // Seven trailing zero bytes past the block's end must still be
                                 // accepted.
                                 block.resize(block.size() + 7, 0);
                                 return block;
                             },
                             kTheText},
                    Lz4Block{"a_match_then_literals",
                             [] {
                                 return matchBlock(2039, 4, {'v', 'w', 'x', 'y', 'z'});
                             },
                             repeatedAbcd},
                    Lz4Block{"decodes_short",
                             [] { return literalBlock(Bytes(kText.begin(), kText.end() - 1)); },
                             kRefused},
                    Lz4Block{"decodes_long",
                             [] {
                                 Bytes more = kText;
                                 more.push_back('x');
                                 return literalBlock(more);
                             },
                             kRefused},
                    Lz4Block{"cut_short",
                             [] {
                                 Bytes block = literalBlock(kText);
                                 block.pop_back();
                                 return block;
                             },
                             kRefused},
                    // The output fills with a match: the format wants literals last.
                    Lz4Block{"ends_with_a_match", [] { return matchBlock(2044, 4, {}); }, kRefused},
                    Lz4Block{"offset_before_the_start",
                             [] {
                                 // An offset of 9 reaches before the 4 bytes written so far.
                                 return matchBlock(2039, 9, {'v', 'w', 'x', 'y', 'z'});
                             },
                             kRefused},
                    Lz4Block{"offset_zero",
                             [] {
                                 return matchBlock(2039, 0, {'v', 'w', 'x', 'y', 'z'});
                             },
                             kRefused},
                    Lz4Block{"empty", [] { return Bytes{}; }, kRefused},
                    Lz4Block{"endless_length",
                             [] {
                                 // The 0xF0 token followed by 3999 bytes of 255 has a literal
                                 // length that never ends inside the block.
                                 Bytes block = {0xf0};
                                 block.resize(4000, 255);
                                 return block;
                             },
                             kRefused}),
    [](const testing::TestParamInfo<Lz4Block>& param) { return std::string(param.param.name); });

void putU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    writeU32(std::span(bytes).subspan(at), value);
}

// Replaces block 3, the last, with other bytes and makes the index agree.
void replaceLastBlock(Bytes& zso, const Bytes& block) {
    // Cuts the file at block 3's start, appends the new bytes, and rewrites the end entry (index
    // slot 4 at byte 24 + 16) to the new file size.
    zso.resize(position(zso, 3));
    zso.insert(zso.end(), block.begin(), block.end());
    putU32(zso, 24 + 16, static_cast<std::uint32_t>(zso.size()));
}

// Four blocks: text, text, random (stored), text.
Bytes validZso() {
    // The level 9 run with one worker gives four blocks: text, text, random (stored), text.
    return compress(concat({test::textBytes(2048 * 2, 12), test::randomBytes(2048, 13),
                            test::textBytes(2048, 14)}),
                    9, 1);
}

class ZsoCorruption : public testing::TestWithParam<Damage> {};

TEST_P(ZsoCorruption, IsAClearInputError) {
    Bytes zso = validZso();
    GetParam().apply(zso);
    // The decoder must throw a ToolError with BadInput whose message holds the case's text;
    // returning at all fails the case.
    try {
        decompress(zso);
        FAIL() << "accepted a damaged image";
    } catch (const ToolError& error) {
        EXPECT_EQ(error.code(), ExitCode::BadInput);
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
            << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZsoCorruption,
    testing::Values(
        Damage{"version_2", [](Bytes& z) { z[20] = 2; }, "unsupported ZSO version 2"},
        Damage{"block_size_4096", [](Bytes& z) { putU32(z, 16, 4096); },
               "corrupt ZSO header: block size 4096 is not 2048"},
        Damage{"block_decodes_short",
               [](Bytes& z) { replaceLastBlock(z, literalBlock(test::textBytes(2000, 15))); },
               "corrupt ZSO image: block 3 does not decode to 2048 bytes"},
        Damage{"block_decodes_long",
               [](Bytes& z) { replaceLastBlock(z, literalBlock(test::textBytes(2100, 16))); },
               "block 3 does not decode to 2048 bytes"},
        Damage{"block_needs_a_byte_past_its_length",
               [](Bytes& z) {
                   // Block 0 loses its last byte to block 1, which now starts with it.
                   putU32(z, 24 + 4, entry(z, 1) - 1);
               },
               "block 0 does not decode to 2048 bytes"},
        Damage{"stored_block_cut_short",
               [](Bytes& z) {
                   // The stored block 2 ends 100 bytes in, where block 3 now starts.
                   const std::uint32_t third = position(z, 2);
                   // Block 3's bytes are saved before the cut. The stored block 2 is then shrunk
                   // to 100 bytes, entry 3 (byte 24 + 12) is moved to match, and the saved block
                   // is put back there.
                   Bytes last(z.begin() + position(z, 3), z.end());
                   z.resize(third + 100);
                   putU32(z, 24 + 12, third + 100);
                   replaceLastBlock(z, last);
               },
               "stored block 2 is too short"},
        Damage{"index_past_the_file", [](Bytes& z) { putU32(z, 24 + 8, 0x7ffffff0); },
               "corrupt ZSO index: block 2 lies past the end of the file"},
        Damage{"truncated_data", [](Bytes& z) { z.pop_back(); },
               "truncated ZSO image (data ends before the index says)"}),
    [](const testing::TestParamInfo<Damage>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vz::image
