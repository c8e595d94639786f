/*
 * Tests the DAX writer and reader. compressToDax gets a factory that opens sinks, counted in
 * sinksOpened, because merging more than 192 raw areas makes the writer lay the file out again.
 * parse reads the header, the offset and length tables and the NC table straight from the bytes,
 * so the round trips check the layout independently of decompressDax. The tests cover every image
 * shape under every setting, frame sizes against a reference zlib, area merging, the refusal of 4
 * GiB images, and tables of damaged files and foreign last frames, each refused with BadInput.
 */
#include "image/dax.h"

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
// Each frame covers 8192 bytes of the image; the last frame may cover fewer.
constexpr std::size_t kFrame = 8192;

struct Packed {
    Bytes bytes;
    DaxResult result;
    int sinksOpened = 0;
};

// Each call to the lambda counts itself and returns a fresh MemorySink. The result's sink is the
// one holding the finished file, so its bytes are read from there.
Packed compress(const Bytes& iso, DaxCompressOptions dax, unsigned threads = 2) {
    MemorySource source("game.iso", iso);
    Packed packed;
    packed.result = compressToDax(source,
                                  [&] {
                                      ++packed.sinksOpened;
                                      return std::make_unique<MemorySink>("game.dax");
                                  },
                                  dax, {threads, {}});
    packed.bytes = static_cast<MemorySink&>(*packed.result.sink).bytes;
    return packed;
}

Bytes decompress(const Bytes& dax) {
    MemorySource source("game.dax", dax);
    MemorySink sink("game.iso");
    decompressDax(source, sink, {2, {}});
    return sink.bytes;
}

// The parts of a DAX file, read independently of the reader under test.
struct Parsed {
    // size is the image size at offset 4, version is at 8 and areaCount is at 12. frames is
    // derived: size rounded up to whole frames, so 3 frames and 100 bytes give 4.
    std::uint32_t size, version, areaCount, frames;
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint16_t> lengths;
    std::vector<FrameRange> areas;  // the non-empty entries of the table
    std::size_t tableEntriesRead = 0;
};

// Offsets are u32 values from 32, and lengths are u16 values right after them at 32 + 4 * frames.
// Version 1 adds an NC table of 192 pairs of u32 values (first frame, count) at 32 + 6 * frames,
// 1536 bytes in all. Only entries with a nonzero count go into areas.
Parsed parse(const Bytes& dax) {
    std::span<const std::uint8_t> v(dax);
    Parsed p{readU32(v.subspan(4)), readU32(v.subspan(8)), readU32(v.subspan(12)), 0, {}, {}, {}};
    p.frames = static_cast<std::uint32_t>((p.size + kFrame - 1) / kFrame);
    for (std::uint32_t i = 0; i < p.frames; ++i) {
        p.offsets.push_back(readU32(v.subspan(32 + 4 * i)));
        p.lengths.push_back(readU16(v.subspan(32 + 4 * p.frames + 2 * i)));
    }
    if (p.version == 1) {
        for (std::size_t i = 0; i < 192; ++i) {
            FrameRange area{readU32(v.subspan(32 + 6 * p.frames + 8 * i)),
                            readU32(v.subspan(32 + 6 * p.frames + 8 * i + 4))};
            if (area.count)
                p.areas.push_back(area);
            ++p.tableEntriesRead;
        }
    }
    return p;
}

// Inflates a zlib-wrapped stream into a buffer twice the frame size, so a result longer than a
// frame shows as a wrong size instead of being cut. Any zlib error gives an empty vector.
Bytes inflateZlib(std::span<const std::uint8_t> in) {
    Bytes out(kFrame * 2);
    uLongf length = static_cast<uLongf>(out.size());
    if (uncompress(out.data(), &length, in.data(), static_cast<uLong>(in.size())) != Z_OK)
        return {};
    out.resize(length);
    return out;
}

struct Image {
    const char* name;
    std::function<Bytes()> make;
};

const Image kImages[] = {
    {"empty", [] { return Bytes{}; }},
    {"one_frame", [] { return test::textBytes(kFrame, 1); }},
    {"partial_last", [] { return test::textBytes(kFrame * 3 + 100, 2); }},
    {"zeros", [] { return Bytes(kFrame * 20, 0); }},
    {"random_partial", [] { return test::randomBytes(kFrame * 10 + 7, 3); }},
    {"mixed",
     [] {
         return concat({test::textBytes(kFrame * 40, 4), test::randomBytes(kFrame * 9, 5),
                        test::textBytes(kFrame * 30 + 1234, 6)});
     }},
};

struct Settings {
    const char* name;
    DaxCompressOptions options;
};

// Each row gives a level, an optional raw threshold and a list of frame ranges. The rows are: no
// threshold, thresholds 8192 and 4096, threshold 0 at level 1, and the row named forced with two
// ranges and no threshold.
const Settings kSettings[] = {
    {"plain", {9, std::nullopt, {}}},
    {"a8192", {6, 8192, {}}},
    {"a4096", {6, 4096, {}}},
    {"a0", {1, 0, {}}},
    {"forced", {6, std::nullopt, {{1, 2}, {60, 5}}}},
};

class DaxRoundTrip : public testing::TestWithParam<std::tuple<Image, Settings>> {};

// Three threads must give the same bytes as one. Version is 1 exactly when there are areas, and
// the parsed areas must equal both the count in the header and those compressToDax reports.
TEST_P(DaxRoundTrip, GivesBackTheImageWithAValidLayout) {
    const Bytes iso = std::get<0>(GetParam()).make();
    const DaxCompressOptions& options = std::get<1>(GetParam()).options;
    Packed packed = compress(iso, options, 3);
    EXPECT_EQ(packed.bytes, compress(iso, options, 1).bytes) << "threads change nothing";
    EXPECT_EQ(decompress(packed.bytes), iso);

    Parsed p = parse(packed.bytes);
    EXPECT_EQ(p.size, iso.size());
    EXPECT_EQ(p.version, p.areaCount > 0 ? 1u : 0u);
    EXPECT_EQ(p.areas, packed.result.areas);
    EXPECT_EQ(p.areas.size(), p.areaCount);
    std::vector<bool> nc(p.frames, false);
    for (const FrameRange& area : p.areas) {
        for (std::uint32_t f = area.first; f < area.first + area.count; ++f)
            nc[f] = true;
    }
    // Frames follow the tables in order with no gaps: 32 header bytes, then 6 bytes per frame for
    // offsets and lengths, plus 1536 for the NC table in version 1. The final position must be the
    // end of the file.
    std::uint64_t position = 32 + 6 * std::uint64_t{p.frames} + (p.version == 1 ? 1536 : 0);
    for (std::uint32_t f = 0; f < p.frames; ++f) {
        ASSERT_EQ(p.offsets[f], position) << "frames in order, contiguous: " << f;
        position += p.lengths[f];
        std::size_t frameSize = std::min(kFrame, iso.size() - f * kFrame);
        auto stored = std::span(packed.bytes).subspan(p.offsets[f], p.lengths[f]);
        // A frame in an area is raw: exactly kFrame bytes copied from the image.
        if (nc[f]) {
            EXPECT_EQ(p.lengths[f], kFrame);
            EXPECT_TRUE(std::equal(stored.begin(), stored.end(), iso.begin() + f * kFrame));
            continue;
        }
        // A compressed frame is at most 9216 bytes. In version 1, a compressed frame may not be
        // exactly kFrame long, since that length looks raw. It must inflate to the image's bytes
        // for that frame, which is shorter for a partial last frame.
        EXPECT_LE(p.lengths[f], 9216u);
        if (p.version == 1) {
            EXPECT_NE(p.lengths[f], kFrame) << "looks raw: " << f;
        }
        Bytes inflated = inflateZlib(stored);
        ASSERT_EQ(inflated.size(), frameSize) << "a complete zlib stream: " << f;
        EXPECT_TRUE(std::equal(inflated.begin(), inflated.end(), iso.begin() + f * kFrame));
    }
    EXPECT_EQ(position, packed.bytes.size());
    // With threshold 0, every whole frame goes raw, but a partial last frame stays compressed.
    if (options.threshold == 0u && p.frames > 0) {
        bool partial = iso.size() % kFrame != 0;
        EXPECT_EQ(nc[p.frames - 1], !partial) << "the partial last frame stays compressed";
    }
}

INSTANTIATE_TEST_SUITE_P(Matrix, DaxRoundTrip,
                         testing::Combine(testing::ValuesIn(kImages), testing::ValuesIn(kSettings)),
                         [](const testing::TestParamInfo<std::tuple<Image, Settings>>& param) {
                             return std::string(std::get<0>(param.param).name) + "_" +
                                    std::get<1>(param.param).name;
                         });

// The image is 6 frames of codeBytes and 4 frames plus 3000 bytes of text, so 11 frames. Each
// frame's length, the partial last one included, must equal test::zlibLength at that level. At
// least one frame must change size at memory level 8.
TEST(DaxWriter, EveryFrameAsSmallAsOneTrialZlibAtItsSmallestSettings) {
    const Bytes iso =
        concat({test::codeBytes(kFrame * 6, 2), test::textBytes(kFrame * 4 + 3000, 15)});
    bool memoryLevelShows = false;
    for (int level : {1, 9}) {
        Parsed p = parse(compress(iso, {level, std::nullopt, {}}).bytes);
        for (std::size_t frame = 0; frame < p.frames; ++frame) {
            auto plain = std::span(iso).subspan(frame * kFrame,
                                                std::min(kFrame, iso.size() - frame * kFrame));
            const std::size_t smallest = test::zlibLength(plain, level, false);
            EXPECT_EQ(p.lengths[frame], smallest) << "level " << level << ", frame " << frame;
            memoryLevelShows =
                memoryLevelShows || test::zlibLength(plain, level, false, 8) != smallest;
        }
    }
    EXPECT_TRUE(memoryLevelShows) << "the image must hold a frame where the memory level matters";
}

// Frames 4 and 5 are random. Threshold 8192 leaves only them raw, as area {4, 2}. Threshold 0
// turns all nine frames into one area {0, 9}. No threshold gives no areas and a version 0 file.
TEST(DaxWriter, ThresholdDecidesWhichFramesAreRaw) {
    const Bytes iso = concat({test::textBytes(kFrame * 4, 7), test::randomBytes(kFrame * 2, 8),
                              test::textBytes(kFrame * 3, 9)});
    EXPECT_EQ(compress(iso, {6, 8192, {}}).result.areas, (std::vector<FrameRange>{{4, 2}}));
    EXPECT_EQ(compress(iso, {6, 0, {}}).result.areas, (std::vector<FrameRange>{{0, 9}}));
    Packed none = compress(iso, {6, std::nullopt, {}});
    EXPECT_TRUE(none.result.areas.empty());
    EXPECT_EQ(parse(none.bytes).version, 0u);
}

// Text compresses under this threshold, so no area appears. The file is then version 0 with no NC
// table, and frame 0 starts at 32 + 6 * 5 = 62.
TEST(DaxWriter, NcOptionsWithoutAnyNcFrameGiveVersionZero) {
    const Bytes iso = test::textBytes(kFrame * 5, 10);
    Packed packed = compress(iso, {6, 8192, {}});
    Parsed p = parse(packed.bytes);
    EXPECT_EQ(p.version, 0u);
    EXPECT_EQ(p.areaCount, 0u);
    EXPECT_EQ(p.offsets[0], 32u + 6 * 5) << "no NC table";
    EXPECT_EQ(decompress(packed.bytes), iso);
}

// Each of the 200 random frames is its own area, eight more than the table's 192. The short gaps
// come at i = 7, 32, ..., 182. Filling each joins frame i, the gap and frame i + 1 into 3 frames,
// giving 184 areas of 1 and 8 of 3. Because those i are 25 apart, no two merges touch.
TEST(DaxWriter, MoreThan192AreasMergeAcrossTheShortestGaps) {
    // 200 random frames, separated by gaps of text: most gaps 3 frames, eight of them 1.
    std::vector<Bytes> parts;
    for (int i = 0; i < 200; ++i) {
        parts.push_back(test::randomBytes(kFrame, 100 + i));
        if (i < 199)
            parts.push_back(test::textBytes(kFrame * (i % 25 == 7 ? 1 : 3), 500 + i));
    }
    Bytes iso;
    for (const auto& part : parts)
        iso.insert(iso.end(), part.begin(), part.end());
    Packed packed = compress(iso, {6, 8192, {}});
    EXPECT_EQ(packed.sinksOpened, 2) << "laid out again after merging";
    EXPECT_EQ(packed.result.areas.size(), 192u);
    Parsed p = parse(packed.bytes);
    EXPECT_EQ(p.areaCount, 192u);
    for (const FrameRange& area : p.areas) {
        EXPECT_TRUE(area.count == 1 || area.count == 3) << area.first;  // one gap of 1 filled
    }
    EXPECT_EQ(decompress(packed.bytes), iso);
}

// nc has areas at frames 0, 3, 5, 7 and 10. Merging down to 2 fills the single gaps at 4 and 6,
// then the gap 1-2, which comes before 8-9. The call returns the frames it set, which leaves {0,
// 8} and {10, 1}. A second call finds two areas already and changes nothing.
TEST(NcAreas, MergeFillsTheShortestGapsFirstEarliestOnTies) {
    std::vector<bool> nc = {true, false, false, true, false, true, false, true, false, false, true};
    EXPECT_EQ(ncAreasOf(nc).size(), 5u);
    // Gaps: 1-2, 4, 6, 8-9. The two single ones go first, then the earlier of the pairs.
    std::vector<std::uint32_t> changed = mergeNcAreas(nc, 2);
    EXPECT_EQ(changed, (std::vector<std::uint32_t>{1, 2, 4, 6}));
    EXPECT_EQ(ncAreasOf(nc), (std::vector<FrameRange>{{0, 8}, {10, 1}}));
    EXPECT_TRUE(mergeNcAreas(nc, 2).empty());
}

// Huge reports exactly 4 GiB and fails the test if it is ever read. The size alone must give
// BadInput before the sink factory is called, so no output is opened.
TEST(DaxWriter, RefusesImagesOfFourGibibytesBeforeWriting) {
    struct Huge : ByteSource {
        std::string n = "huge.iso";
        const std::string& name() const override { return n; }
        std::uint64_t size() const override { return 4ull << 30; }
        void readAt(std::uint64_t, std::span<std::uint8_t>) override { FAIL() << "read"; }
    } huge;
    bool opened = false;
    try {
        compressToDax(huge,
                      [&] {
                          opened = true;
                          return std::make_unique<MemorySink>("x");
                      },
                      {}, {1, {}});
        FAIL() << "accepted";
    } catch (const ToolError& error) {
        EXPECT_EQ(error.code(), ExitCode::BadInput);
        EXPECT_NE(std::string(error.what()).find("under 4 GiB"), std::string::npos);
    }
    EXPECT_FALSE(opened);
}

void putU32(Bytes& b, std::size_t at, std::uint32_t v) {
    writeU32(std::span(b).subspan(at), v);
}
void putU16(Bytes& b, std::size_t at, std::uint16_t v) {
    writeU16(std::span(b).subspan(at), v);
}

// Five frames: text, random (NC), text, text, partial text; version 1.
Bytes validIso() {
    return concat({test::textBytes(kFrame, 11), test::randomBytes(kFrame, 12),
                   test::textBytes(kFrame * 2, 13), test::textBytes(500, 14)});
}
// Threshold 8192 keeps only the random frame 1 raw, as area {1, 1}. The corruption test asserts
// this before damaging the file.
Bytes validDax() {
    return compress(validIso(), {6, 8192, {}}).bytes;
}
// Table positions for five frames: offsets at 32, lengths at 32 + 20 = 52, and the NC table at 32
// + 30 = 62.
constexpr std::size_t kOffsets = 32, kLengths = 32 + 4 * 5, kTable = 32 + 6 * 5;

class DaxCorruption : public testing::TestWithParam<Damage> {};

// Each damage must raise ToolError with code BadInput and a message containing the row's fragment.
TEST_P(DaxCorruption, IsAClearInputError) {
    Bytes dax = validDax();
    ASSERT_EQ(parse(dax).areas, (std::vector<FrameRange>{{1, 1}}));
    GetParam().apply(dax);
    try {
        decompress(dax);
        FAIL() << "accepted a damaged image";
    } catch (const ToolError& error) {
        EXPECT_EQ(error.code(), ExitCode::BadInput);
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
            << error.what();
    }
}

// areas_in_version_0 keeps the area while setting version 0. offset_inside_tables points frame 0
// at 40, inside the offset table. bad_adler flips frame 0's last byte, part of the zlib checksum.
// garbage_stream overwrites frame 3 from its third byte, past the two-byte zlib header.
// wrong_size_last_frame lowers the size by 10, so frame 4 must give 490 bytes, not 500.
INSTANTIATE_TEST_SUITE_P(
    Table, DaxCorruption,
    testing::Values(
        Damage{"too_short", [](Bytes& d) { d.resize(10); }, "too short"},
        Damage{"bad_magic", [](Bytes& d) { d[1] = 'X'; }, "no DAX signature"},
        Damage{"version_2", [](Bytes& d) { putU32(d, 8, 2); }, "unsupported DAX version 2"},
        Damage{"areas_in_version_0", [](Bytes& d) { putU32(d, 8, 0); }, "version 0 image"},
        Damage{"more_than_192_areas", [](Bytes& d) { putU32(d, 12, 193); }, "more than 192"},
        Damage{"truncated_tables", [](Bytes& d) { d.resize(kTable + 100); }, "truncated"},
        Damage{"huge_size_claim", [](Bytes& d) { putU32(d, 4, 0xffffffffu); }, "truncated"},
        Damage{"area_past_the_end", [](Bytes& d) { putU32(d, kTable + 4, 9); },
               "names frames past the end"},
        Damage{"offset_past_the_end", [](Bytes& d) { putU32(d, kOffsets + 8, 0x7fffffff); },
               "frame 2 lies outside"},
        Damage{"offset_inside_tables", [](Bytes& d) { putU32(d, kOffsets, 40); },
               "frame 0 lies outside"},
        Damage{"length_over_9216", [](Bytes& d) { putU16(d, kLengths + 4, 9217); },
               "frame 2 is longer than 9216"},
        Damage{"nc_frame_too_short", [](Bytes& d) { putU16(d, kLengths + 2, 100); },
               "NC frame 1 is too short"},
        Damage{"bad_adler",
               [](Bytes& d) {
                   std::uint32_t at = readU32(std::span(d).subspan(kOffsets));
                   std::uint16_t length = readU16(std::span(d).subspan(kLengths));
                   d[at + length - 1] ^= 0x55;
               },
               "frame 0 does not inflate"},
        Damage{"garbage_stream",
               [](Bytes& d) {
                   std::uint32_t at = readU32(std::span(d).subspan(kOffsets + 12));
                   for (int i = 2; i < 10; ++i)
                       d[at + i] = 0xff;
               },
               "frame 3 does not inflate"},
        Damage{"wrong_size_last_frame",
               [](Bytes& d) { putU32(d, 4, readU32(std::span(d).subspan(4)) - 10); },
               "frame 4 does not inflate to 490 bytes"}),
    [](const testing::TestParamInfo<Damage>& param) { return std::string(param.param.name); });

// The partial last frame of validDax() as another writer stores it.
struct LastFrame {
    const char* name;
    std::function<Bytes(const Bytes& rest)> frame;  // from the 500 bytes of the image
    bool nc;
    const char* refusal;  // nothing when the image reads back whole
};

class DaxLastFrame : public testing::TestWithParam<LastFrame> {};

// The file is cut at frame 4's offset, the row's bytes are appended, and the length is rewritten
// at kLengths + 8. For raw rows, the area count becomes 2 and table entry 1, at kTable + 8, names
// frame 4 alone.
TEST_P(DaxLastFrame, StopsAtTheImageEndOrGoesOnWithZeros) {
    const Bytes iso = validIso();
    Bytes dax = validDax();
    const std::uint32_t last = readU32(std::span(dax).subspan(kOffsets + 16));
    const Bytes frame = GetParam().frame(Bytes(iso.end() - 500, iso.end()));
    dax.resize(last);
    dax.insert(dax.end(), frame.begin(), frame.end());
    putU16(dax, kLengths + 8, static_cast<std::uint16_t>(frame.size()));
    if (GetParam().nc) {
        putU32(dax, 12, 2);
        putU32(dax, kTable + 8, 4);
        putU32(dax, kTable + 12, 1);
    }
    if (!GetParam().refusal) {
        EXPECT_EQ(decompress(dax), iso);
        return;
    }
    try {
        decompress(dax);
        FAIL() << "accepted a damaged image";
    } catch (const ToolError& error) {
        EXPECT_EQ(error.code(), ExitCode::BadInput);
        EXPECT_NE(std::string(error.what()).find(GetParam().refusal), std::string::npos)
            << error.what();
    }
}

// Extends the 500 bytes to a whole frame with fill. Zero fill is accepted as the image's end, and
// any other fill counts as data past it.
Bytes padded(Bytes rest, std::uint8_t fill = 0) {
    rest.resize(kFrame, fill);
    return rest;
}

// A last frame may run to kFrame with zeros, compressed or raw, or a raw one may stop at the image
// end. It is refused for nonzero bytes past the end, or for inflating to kFrame + 1 bytes instead
// of 500.
INSTANTIATE_TEST_SUITE_P(
    Table, DaxLastFrame,
    testing::Values(
        LastFrame{"compressed_whole_with_zeros",
                  [](const Bytes& rest) { return test::zlibStream(padded(rest), 9, false); }, false,
                  nullptr},
        LastFrame{"nc_whole_with_zeros", [](const Bytes& rest) { return padded(rest); }, true,
                  nullptr},
        LastFrame{"nc_to_the_image_end", [](const Bytes& rest) { return rest; }, true, nullptr},
        LastFrame{"compressed_whole_with_data_past_the_end",
                  [](const Bytes& rest) { return test::zlibStream(padded(rest, 'x'), 9, false); },
                  false, "frame 4 holds data past the end of the image"},
        LastFrame{"nc_whole_with_data_past_the_end",
                  [](const Bytes& rest) { return padded(rest, 1); }, true,
                  "frame 4 holds data past the end of the image"},
        LastFrame{"compressed_longer_than_a_frame",
                  [](const Bytes& rest) {
                      Bytes longer = padded(rest);
                      longer.push_back(0);
                      return test::zlibStream(longer, 9, false);
                  },
                  false, "frame 4 does not inflate to 500 bytes"}),
    [](const testing::TestParamInfo<LastFrame>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vz::image
