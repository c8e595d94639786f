/*
 * Tests the CSO writer and reader on memory buffers. The tests cover round trips over images of
 * many shapes, the exact header and index layout, the length of each block against a reference
 * zlib, the index shift for large outputs, and tables of damaged or foreign last blocks, each
 * refused with a BadInput error that names the file. compress and decompress wrap compressToCso
 * and decompressCso with MemorySource and MemorySink, so each test deals only in byte vectors.
 * SparseImage and SparseCheck produce and verify an image past 4 GiB without ever holding it in
 * memory.
 */
#include "image/cso.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>

#include "image/little_endian.h"
#include "image/tool_error.h"
#include "support/tool_support.h"
#include "zlib_reference.h"

namespace vz::image {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::concat;
using test::Damage;

// Passes the thread count, leaving the second option member default-constructed. The sink's
// collected bytes are the whole CSO file.
Bytes compress(const Bytes& iso, int level, unsigned threads) {
    MemorySource source("game.iso", iso);
    MemorySink sink("game.cso");
    compressToCso(source, sink, level, {threads, {}});
    return sink.bytes;
}

Bytes decompress(const Bytes& cso, unsigned threads = 2) {
    MemorySource source("game.cso", cso);
    MemorySink sink("game.iso");
    decompressCso(source, sink, {threads, {}});
    return sink.bytes;
}

struct Image {
    const char* name;
    std::function<Bytes()> make;
};

class CsoRoundTrip : public testing::TestWithParam<Image> {};

// Levels 1, 6 and 9 each run with one thread and with three. Identical outputs show the file does
// not depend on how many threads share the work, and the single-thread output must decompress to
// the image.
TEST_P(CsoRoundTrip, EveryLevelGivesBackTheImageAndThreadsChangeNothing) {
    const Bytes iso = GetParam().make();
    for (int level : {1, 6, 9}) {
        Bytes one = compress(iso, level, 1);
        Bytes many = compress(iso, level, 3);
        EXPECT_EQ(one, many) << "level " << level;
        EXPECT_EQ(decompress(one), iso) << "level " << level;
    }
}

// The images are: empty, one block, a partial last block, all zeros, random data one byte past a
// block boundary, and a mix of text, random data, zeros and a short text tail, large enough to
// span many blocks.
INSTANTIATE_TEST_SUITE_P(
    Sizes, CsoRoundTrip,
    testing::Values(Image{"empty", [] { return Bytes{}; }},
                    Image{"one_sector", [] { return test::textBytes(2048, 1); }},
                    Image{"partial_last_block", [] { return test::textBytes(2048 * 5 + 77, 2); }},
                    Image{"all_zeros", [] { return Bytes(2048 * 300, 0); }},
                    Image{"all_random", [] { return test::randomBytes(2048 * 200 + 1, 3); }},
                    Image{"mixed_many_batches",
                          [] {
                              return concat({test::textBytes(2048 * 400, 4),
                                             test::randomBytes(2048 * 150, 5), Bytes(2048 * 100, 0),
                                             test::textBytes(999, 6)});
                          }}),
    [](const testing::TestParamInfo<Image>& param) { return std::string(param.param.name); });

// The image is 3 text blocks, 1 random block and 100 bytes of text, so 8292 bytes in 5 blocks. The
// header holds the signature at 0, header size 0x18 at 4, the 64-bit image size at 8, block size
// 2048 at 16, version 1 at 20, index shift 0 at 21 and two zero bytes at 22. The index starts at
// 24 with 6 entries, so the data starts at 24 + 24 = 48.
TEST(CsoWriter, WritesTheHeaderAndIndexReadersExpect) {
    const Bytes iso =
        concat({test::textBytes(2048 * 3, 7), test::randomBytes(2048, 8), test::textBytes(100, 9)});
    const Bytes cso = compress(iso, 9, 2);
    std::span<const std::uint8_t> view(cso);
    EXPECT_TRUE(std::equal(cso.begin(), cso.begin() + 4, "CISO"));
    EXPECT_EQ(readU32(view.subspan(4)), 0x18u);
    EXPECT_EQ(readU64(view.subspan(8)), iso.size());
    EXPECT_EQ(readU32(view.subspan(16)), 2048u);
    EXPECT_EQ(cso[20], 1);
    EXPECT_EQ(cso[21], 0);
    EXPECT_EQ(readU16(view.subspan(22)), 0);
    const std::uint32_t blocks = 5;
    std::vector<std::uint32_t> entries;
    for (std::uint32_t i = 0; i <= blocks; ++i)
        entries.push_back(readU32(view.subspan(24 + 4 * i)));
    EXPECT_EQ(entries[0], 24u + 4 * (blocks + 1)) << "data starts right after the index";
    EXPECT_EQ(entries[blocks], cso.size()) << "the last entry is the end of the file";
    for (std::uint32_t i = 0; i < blocks; ++i) {
        // The low 31 bits of an entry are the file offset. The top bit marks a block stored
        // without compression: here only block 3, the random one, which takes exactly 2048 bytes.
        std::uint32_t from = entries[i] & 0x7fffffff;
        std::uint32_t to = entries[i + 1] & 0x7fffffff;
        ASSERT_LE(from, to);
        bool stored = entries[i] & 0x80000000u;
        EXPECT_EQ(stored, i == 3) << "only the random block is stored";
        if (stored) {
            EXPECT_EQ(to - from, 2048u);
            continue;
        }
        // Every compressed block must be shorter than a block. With window bits -15, the data is a
        // raw deflate stream with no zlib header, and it must inflate to a whole 2048 bytes. That
        // holds even for block 4, which covers only 100 bytes of the image. The 4096-byte buffer
        // leaves room for an over-long result to show.
        EXPECT_LT(to - from, 2048u);
        // A raw zlib stream that inflates to exactly one block.
        Bytes out(4096);
        z_stream stream{};
        inflateInit2(&stream, -15);
        stream.next_in = const_cast<Bytef*>(cso.data() + from);
        stream.avail_in = to - from;
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
        EXPECT_EQ(stream.total_out, 2048u);
        inflateEnd(&stream);
    }
}

// Number of file bytes that block takes: its entry subtracted from the next entry, with the stored
// flag masked off. The offsets are read unshifted, which matches the zero index shift these small
// images get.
std::size_t storedLength(const Bytes& cso, std::size_t block) {
    auto position = [&](std::size_t entry) {
        return readU32(std::span(cso).subspan(24 + 4 * entry)) & 0x7fffffffu;
    };
    return position(block + 1) - position(block);
}

// The image divides into 76 whole blocks. Each block's stored length must equal test::zlibLength
// for that block and level, or 2048 when compressing would not be smaller. memoryLevelShows
// requires at least one block where memory level 8 gives a different size, so the test can tell
// the settings apart.
TEST(CsoWriter, EveryBlockAsSmallAsOneTrialZlibAtItsSmallestSettings) {
    const Bytes iso = concat({test::codeBytes(2048 * 16, 1), test::textBytes(2048 * 50, 10),
                              test::randomBytes(2048 * 10, 11)});
    bool memoryLevelShows = false;
    for (int level : {1, 9}) {
        const Bytes cso = compress(iso, level, 2);
        for (std::size_t block = 0; block < iso.size() / 2048; ++block) {
            auto plain = std::span(iso).subspan(block * 2048, 2048);
            const std::size_t smallest = test::zlibLength(plain, level, true);
            EXPECT_EQ(storedLength(cso, block), std::min<std::size_t>(smallest, 2048))
                << "level " << level << ", block " << block;
            memoryLevelShows =
                memoryLevelShows || test::zlibLength(plain, level, true, 8) != smallest;
        }
    }
    EXPECT_TRUE(memoryLevelShows) << "the image must hold a block where the memory level matters";
}

// Entries keep offsets in 31 bits, and the shift scales them. As the cases show, 1800 MiB needs
// none, 2047 MiB and 3 GiB need 1, 4 GiB needs 2 and 9 GiB needs 3.
TEST(CsoIndexShift, ZeroUnlessTheOutputCouldReachTwoGibibytes) {
    EXPECT_EQ(csoIndexShift(0), 0u);
    EXPECT_EQ(csoIndexShift(1800ull << 20), 0u);
    EXPECT_EQ(csoIndexShift(2047ull << 20), 1u);
    EXPECT_EQ(csoIndexShift(3ull << 30), 1u);
    EXPECT_EQ(csoIndexShift(4ull << 30), 2u);
    EXPECT_EQ(csoIndexShift(9ull << 30), 3u);
}

// A mostly empty image past 4 GiB, made on the fly: zeros with a marked byte every 64 MiB.
class SparseImage : public ByteSource {
  public:
    // 4 GiB + 300 MiB + 123 bytes. That is past 4 GiB, so the index shift is 2, and it ends
    // partway into a block.
    static constexpr std::uint64_t kSize = (4ull << 30) + (300ull << 20) + 123;
    // 64 MiB is 2^26. At offset 5 of each 64 MiB stretch, the byte is the stretch number, offset
    // >> 26 cut to 8 bits; every other byte is zero. For example, offset 67108869 gives 1.
    static std::uint8_t byteAt(std::uint64_t offset) {
        return offset % (64ull << 20) == 5 ? static_cast<std::uint8_t>(offset >> 26) : 0;
    }
    const std::string& name() const override { return name_; }
    std::uint64_t size() const override { return kSize; }
    // Bytes are computed on demand from the offset, so the whole image never exists in memory.
    void readAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = byteAt(offset + i);
    }

  private:
    std::string name_ = "big.iso";
};

// Checks what is written against the sparse image instead of keeping it.
class SparseCheck : public ByteSink {
  public:
    const std::string& name() const override { return name_; }
    // Compares each incoming byte with the sparse image's byte at the running offset and counts
    // mismatches in wrong. written_ grows by one per byte, so it also serves as the total.
    void write(std::span<const std::uint8_t> data) override {
        for (std::uint8_t byte : data) {
            if (byte != SparseImage::byteAt(written_))
                ++wrong;
            ++written_;
        }
    }
    // writeAt drops what it is given and readBack throws, so a pass here rests on bytes arriving
    // through sequential write.
    void writeAt(std::uint64_t, std::span<const std::uint8_t>) override {}
    std::uint64_t written() const override { return written_; }
    void readBack(std::uint64_t, std::span<std::uint8_t>) override {
        throw std::logic_error("nothing is kept to read back");
    }
    std::uint64_t wrong = 0;

  private:
    std::string name_ = "big.iso";
    std::uint64_t written_ = 0;
};

// Level 1 on two threads. Byte 21 must hold shift 2, and the size at 8 keeps the full 64-bit
// value. The file length is a multiple of 4, the 1 << 2 alignment that shift 2 implies. The image
// must then read back byte for byte.
TEST(CsoLargeImage, ImagesPastFourGibibytesGetAShiftAndComeBackWhole) {
    SparseImage image;
    MemorySink cso("big.cso");
    compressToCso(image, cso, 1, {2, {}});
    EXPECT_EQ(cso.bytes[21], 2) << "index shift";
    EXPECT_EQ(readU64(std::span(cso.bytes).subspan(8)), SparseImage::kSize);
    EXPECT_EQ(cso.bytes.size() % 4, 0u) << "padded to the alignment";
    MemorySource source("big.cso", cso.bytes);
    SparseCheck check;
    decompressCso(source, check, {2, {}});
    EXPECT_EQ(check.written(), SparseImage::kSize);
    EXPECT_EQ(check.wrong, 0u);
}

void putU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    writeU32(std::span(bytes).subspan(at), value);
}

// Four blocks: text, text, random (stored), text.
Bytes validCso() {
    // With four blocks, the index entries sit at 24, 28, 32 and 36, and the end entry sits at 40.
    // The damage table below patches these offsets.
    return compress(concat({test::textBytes(2048 * 2, 12), test::randomBytes(2048, 13),
                            test::textBytes(2048, 14)}),
                    9, 1);
}

class CsoCorruption : public testing::TestWithParam<Damage> {};

// Each damage must raise ToolError with code BadInput. Its message must contain the row's fragment
// and begin with the source name "game.cso: ".
TEST_P(CsoCorruption, IsAClearInputError) {
    Bytes cso = validCso();
    GetParam().apply(cso);
    try {
        decompress(cso);
        FAIL() << "accepted a damaged image";
    } catch (const ToolError& error) {
        EXPECT_EQ(error.code(), ExitCode::BadInput);
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
            << error.what();
        EXPECT_EQ(std::string(error.what()).rfind("game.cso: ", 0), 0u) << error.what();
    }
}

// In end_entry_flagged, 24 + 16 + 3 is the high byte of the little-endian end entry, so the top
// flag bit is set. index_goes_backwards sets entry 1 one below entry 0. data_inside_index points
// entry 0 at offset 8, inside the header. huge_size_claim's 2^62 bytes need an index far longer
// than the file.
INSTANTIATE_TEST_SUITE_P(
    Table, CsoCorruption,
    testing::Values(
        Damage{"empty_file", [](Bytes& c) { c.clear(); }, "too short"},
        Damage{"bad_magic", [](Bytes& c) { c[0] = 'X'; }, "no CISO signature"},
        Damage{"version_2", [](Bytes& c) { c[20] = 2; }, "unsupported CSO version 2"},
        Damage{"shift_over_20", [](Bytes& c) { c[21] = 21; }, "index shift 21"},
        Damage{"block_size_not_power_of_two", [](Bytes& c) { putU32(c, 16, 3000); },
               "block size 3000"},
        Damage{"huge_size_claim", [](Bytes& c) { writeU64(std::span(c).subspan(8), 1ull << 62); },
               "truncated CSO image (index)"},
        Damage{"truncated_index", [](Bytes& c) { c.resize(30); }, "truncated CSO image (index)"},
        Damage{"truncated_data", [](Bytes& c) { c.pop_back(); }, "data ends before"},
        Damage{"end_entry_flagged", [](Bytes& c) { c[24 + 16 + 3] |= 0x80; }, "bad end entry"},
        Damage{"index_goes_backwards",
               [](Bytes& c) {
                   std::uint32_t first = readU32(std::span(c).subspan(24));
                   putU32(c, 24 + 4, first - 1);
               },
               "entry 1 goes backwards"},
        Damage{"entry_past_the_end", [](Bytes& c) { putU32(c, 24 + 8, 0x7ffffff0); },
               "past the end"},
        Damage{"data_inside_index", [](Bytes& c) { putU32(c, 24, 8); },
               "data starts inside the index"},
        Damage{"garbage_deflate",
               [](Bytes& c) {
                   // first is entry 0, where block 0's data begins, and the first eight bytes
                   // there are overwritten.
                   std::uint32_t first = readU32(std::span(c).subspan(24));
                   for (int i = 0; i < 8; ++i)
                       c[first + i] = 0xff;
               },
               "block 0 does not inflate to 2048 bytes"},
        Damage{"short_block",
               [](Bytes& c) {
                   // Block 3 becomes a valid stream of 100 bytes: firmware would keep stale
                   // data, a strict reader must refuse.
                   std::uint32_t at = readU32(std::span(c).subspan(24 + 12));
                   // Block 3 becomes a raw stream of 100 bytes. The file is cut at block 3's
                   // offset and the end entry at 24 + 16 is rewritten, so the index stays
                   // consistent and only the inflated length is wrong.
                   Bytes packed = test::zlibStream(Bytes(100, 'a'), 9, true);
                   c.resize(at);
                   c.insert(c.end(), packed.begin(), packed.end());
                   putU32(c, 24 + 16, static_cast<std::uint32_t>(c.size()));
               },
               "block 3 does not inflate to 2048 bytes"},
        Damage{"stored_block_too_short",
               [](Bytes& c) {
                   // The stored random block last, cut to 100 bytes with the index agreeing.
                   c = compress(
                       concat({test::textBytes(2048 * 2, 12), test::randomBytes(2048, 13)}), 9, 1);
                   // Entry 2 locates the stored random block. Keeping 100 of its bytes and making
                   // entry 3, now the end entry, agree leaves a stored block shorter than 2048.
                   std::uint32_t third = readU32(std::span(c).subspan(24 + 8)) & 0x7fffffff;
                   c.resize(third + 100);
                   putU32(c, 24 + 12, third + 100);
               },
               "stored block 2 is too short"},
        Damage{"block_longer_than_possible",
               [](Bytes& c) {
                   // Appending 10000 zero bytes and moving the end entry to match makes block 3
                   // longer than any 2048-byte block could compress to.
                   Bytes tail(10000, 0);
                   c.insert(c.end(), tail.begin(), tail.end());
                   putU32(c, 24 + 16, static_cast<std::uint32_t>(c.size()));
               },
               "block 3 is longer than any block can be"}),
    [](const testing::TestParamInfo<Damage>& param) { return std::string(param.param.name); });

// Three whole blocks and 77 bytes; the last block replaced by what another writer stores.
struct LastBlock {
    const char* name;
    std::function<Bytes(const Bytes& rest)> block;  // from the 77 bytes of the image
    // When set, the top bit of the block's index entry is set, so the reader takes the bytes as
    // they are instead of inflating them.
    bool stored;
    const char* refusal;  // nothing when the image reads back whole
};

class CsoLastBlock : public testing::TestWithParam<LastBlock> {};

// The image is 3 blocks plus 77 bytes, so block 3's entry is at 24 + 12 and the end entry at 24 +
// 16. The file is cut at block 3 and the row's bytes appended, then both entries are rewritten,
// the first with the stored flag when the row asks for it.
TEST_P(CsoLastBlock, StopsAtTheImageEndOrGoesOnWithZeros) {
    const Bytes iso = test::textBytes(2048 * 3 + 77, 16);
    Bytes cso = compress(iso, 9, 1);
    const std::uint32_t last = readU32(std::span(cso).subspan(24 + 12)) & 0x7fffffff;
    const Bytes block = GetParam().block(Bytes(iso.end() - 77, iso.end()));
    cso.resize(last);
    cso.insert(cso.end(), block.begin(), block.end());
    putU32(cso, 24 + 12, last | (GetParam().stored ? 0x80000000u : 0));
    putU32(cso, 24 + 16, static_cast<std::uint32_t>(cso.size()));
    // A null refusal means the image must come back whole.
    if (!GetParam().refusal) {
        EXPECT_EQ(decompress(cso), iso);
        return;
    }
    try {
        decompress(cso);
        FAIL() << "accepted a damaged image";
    } catch (const ToolError& error) {
        EXPECT_EQ(error.code(), ExitCode::BadInput);
        EXPECT_NE(std::string(error.what()).find(GetParam().refusal), std::string::npos)
            << error.what();
    }
}

// Extends the given tail to a whole 2048-byte block with fill. Zero fill is accepted as the
// image's end, and any other fill counts as data past the end.
Bytes padded(Bytes rest, std::uint8_t fill = 0) {
    rest.resize(2048, fill);
    return rest;
}

// A last block may stop at the image end or run to 2048 bytes with zeros, whether stored or
// compressed. It is refused when it holds nonzero bytes past the end, or when it gives fewer than
// the image's 77 bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, CsoLastBlock,
    testing::Values(
        LastBlock{"compressed_to_the_image_end",
                  [](const Bytes& rest) { return test::zlibStream(rest, 9, true); }, false,
                  nullptr},
        LastBlock{"stored_to_the_image_end", [](const Bytes& rest) { return rest; }, true, nullptr},
        LastBlock{"stored_whole_with_zeros", [](const Bytes& rest) { return padded(rest); }, true,
                  nullptr},
        LastBlock{"compressed_whole_with_data_past_the_end",
                  [](const Bytes& rest) { return test::zlibStream(padded(rest, 'x'), 9, true); },
                  false, "block 3 holds data past the end of the image"},
        LastBlock{"stored_whole_with_data_past_the_end",
                  [](const Bytes& rest) { return padded(rest, 1); }, true,
                  "block 3 holds data past the end of the image"},
        LastBlock{
            "compressed_short_of_the_image_end",
            [](const Bytes& rest) { return test::zlibStream(std::span(rest).first(70), 9, true); },
            false, "block 3 does not inflate to 77 bytes"},
        LastBlock{"stored_short_of_the_image_end",
                  [](const Bytes& rest) { return Bytes(rest.begin(), rest.begin() + 70); }, true,
                  "stored block 3 is too short"}),
    [](const testing::TestParamInfo<LastBlock>& param) { return std::string(param.param.name); });

// The reader accepts version 0 at byte 20 and header size 0 at offset 4 as well as the values the
// writer puts there.
TEST(CsoReader, AcceptsVersionZeroAndHeaderSizeZero) {
    const Bytes iso = test::textBytes(2048 * 3 + 5, 15);
    Bytes cso = compress(iso, 6, 1);
    cso[20] = 0;
    putU32(cso, 4, 0);
    EXPECT_EQ(decompress(cso), iso);
}

}  // namespace
}  // namespace vz::image
