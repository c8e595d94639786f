// What both tools do with images besides converting them: --compare, --info, and the refusal
// of a compressed image given for compression.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "image/little_endian.h"
#include "support/tool_support.h"
#include "zlib_reference.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Text, then eight random blocks (stored in the CSO, frames 5 and 6 NC in the DAX), then text
// with a partial end: 41 blocks, 11 frames.
Bytes plainImage() {
    Bytes iso = textBytes(2048 * 20, 91);
    Bytes noise = randomBytes(2048 * 8, 92);
    Bytes tail = textBytes(2048 * 12 + 100, 93);
    iso.insert(iso.end(), noise.begin(), noise.end());
    iso.insert(iso.end(), tail.begin(), tail.end());
    return iso;
}

// Each case of a table is named by its name.
const auto byName = [](const auto& param) { return std::string(param.param.name); };

std::uint64_t csoBlockAt(const Bytes& cso, std::size_t block) {
    return image::readU32(std::span(cso).subspan(24 + 4 * block)) & 0x7fffffffu;
}

void garbleCsoBlock(Bytes& cso, std::size_t block) {
    std::fill_n(cso.begin() + static_cast<std::ptrdiff_t>(csoBlockAt(cso, block)), 6, 0xff);
}

std::uint64_t daxFrameAt(const Bytes& dax, std::size_t frame) {
    return image::readU32(std::span(dax).subspan(32 + 4 * frame));
}

// A folder with the image as juego.iso, juego.cso (level 9), juego.dax (NC frames 5 and 6),
// liso.dax (no NC area) and juego.zso (level 9).
class ImageFolder : public testing::Test {
  protected:
    void SetUp() override {
        iso = plainImage();
        writeFile(dir / "juego.iso", iso);
        ASSERT_EQ(tool("ciso", {"9", "@juego.iso", "@juego.cso"}).exitCode, 0);
        ASSERT_EQ(tool("daxcr", {"-a", "@juego.iso", "@juego.dax"}).exitCode, 0);
        ASSERT_EQ(tool("daxcr", {"@juego.iso", "@liso.dax"}).exitCode, 0);
        ASSERT_EQ(tool("ciso", {"--zso", "9", "@juego.iso", "@juego.zso"}).exitCode, 0);
    }
    // "@x" stands for the file x in the folder.
    RunResult tool(const char* name, const std::vector<std::string>& words) {
        std::vector<std::string> arguments;
        for (const auto& word : words)
            arguments.push_back(word[0] == '@' ? (dir / word.substr(1)).string() : word);
        return runProgram(std::string(VZ_TOOLS_DIR "/") + name, arguments);
    }
    // A copy of the file x with the change made, as y.
    void copyChanged(const char* from, const char* to, const std::function<void(Bytes&)>& change) {
        Bytes bytes = readFile(dir / from);
        change(bytes);
        writeFile(dir / to, bytes);
    }

    TempDir dir;
    Bytes iso;
};

struct Refused {
    const char* name;
    const char* tool;
    std::vector<std::string> arguments;
    const char* message;
};

class CompressedInput : public ImageFolder, public testing::WithParamInterface<Refused> {};

TEST_P(CompressedInput, IsRefusedWithWhatItIsAndWhatToDo) {
    const auto before = folderEntries(dir.path());
    RunResult result = tool(GetParam().tool, GetParam().arguments);
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find(GetParam().message), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("ignored"), std::string::npos) << result.output;
    EXPECT_EQ(folderEntries(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CompressedInput,
    testing::Values(
        Refused{"ciso_given_cso",
                "ciso",
                {"9", "@juego.cso", "@otro.cso"},
                "juego.cso: this is a CSO image already; to compress it again, decompress it "
                "first"},
        Refused{"ciso_given_dax",
                "ciso",
                {"1", "@juego.dax", "@otro.cso"},
                "juego.dax: this is a DAX image, not an ISO image; use the conversion DAX -> "
                "CSO, or decompress it first"},
        Refused{"ciso_given_zso",
                "ciso",
                {"9", "@juego.zso", "@otro.cso"},
                "juego.zso: this is a ZSO image, not an ISO image; decompress it first"},
        Refused{"ciso_zso_given_zso",
                "ciso",
                {"--zso", "9", "@juego.zso", "@otro.zso"},
                "juego.zso: this is a ZSO image already; to compress it again, decompress it "
                "first"},
        Refused{"ciso_zso_given_cso",
                "ciso",
                {"--zso", "9", "@juego.cso", "@otro.zso"},
                "juego.cso: this is a CSO image, not an ISO image; decompress it first"},
        Refused{"ciso_zso_given_dax",
                "ciso",
                {"--zso", "9", "@juego.dax", "@otro.zso"},
                "juego.dax: this is a DAX image, not an ISO image; use the conversion DAX -> "
                "ZSO, or decompress it first"},
        Refused{"daxcr_given_dax",
                "daxcr",
                {"-l9", "@juego.dax", "@otro.dax"},
                "juego.dax: this is a DAX image already"},
        Refused{"daxcr_given_cso_with_media",
                "daxcr",
                {"-v", "-s", "@juego.cso", "@otro.dax"},
                "juego.cso: this is a CSO image, not an ISO image; use the conversion CSO -> "
                "DAX"},
        Refused{"daxcr_given_zso",
                "daxcr",
                {"@juego.zso", "@otro.dax", "@otro.txt"},
                "juego.zso: this is a ZSO image, not an ISO image; use the conversion ZSO -> "
                "DAX, or decompress it first"}),
    byName);

// The image's last frame as a peer stores it: compressed from a whole frame, zeros past the
// image's end.
Bytes withPaddedLastFrame(Bytes dax) {
    const std::uint32_t size = image::readU32(std::span(dax).subspan(4));
    const std::uint32_t frames = (size + 8191) / 8192;
    const std::uint32_t last = image::readU32(std::span(dax).subspan(32 + 4 * (frames - 1)));
    const std::uint16_t length =
        image::readU16(std::span(dax).subspan(32 + 4 * frames + 2 * (frames - 1)));
    Bytes frame = zlibInflated(std::span(dax).subspan(last, length), false, 8192);
    frame.resize(8192, 0);
    const Bytes stream = zlibStream(frame, 9, false);
    dax.resize(last);
    dax.insert(dax.end(), stream.begin(), stream.end());
    image::writeU16(std::span(dax).subspan(32 + 4 * frames + 2 * (frames - 1)),
                    static_cast<std::uint16_t>(stream.size()));
    return dax;
}

// A CSO of the image in blocks of `blockSize` bytes, as a peer writes for large images.
Bytes csoWithBlocks(const Bytes& iso, std::uint32_t blockSize) {
    const std::size_t blocks = (iso.size() + blockSize - 1) / blockSize;
    Bytes cso(24 + 4 * (blocks + 1), 0);
    std::copy_n("CISO", 4, cso.begin());
    image::writeU32(std::span(cso).subspan(4), 24);
    image::writeU64(std::span(cso).subspan(8), iso.size());
    image::writeU32(std::span(cso).subspan(16), blockSize);
    cso[20] = 1;
    for (std::size_t b = 0; b < blocks; ++b) {
        image::writeU32(std::span(cso).subspan(24 + 4 * b), static_cast<std::uint32_t>(cso.size()));
        Bytes block(iso.begin() + static_cast<std::ptrdiff_t>(b * blockSize),
                    iso.begin() + static_cast<std::ptrdiff_t>(
                                      std::min<std::size_t>(iso.size(), (b + 1) * blockSize)));
        block.resize(blockSize, 0);
        const Bytes stream = zlibStream(block, 9, true);
        cso.insert(cso.end(), stream.begin(), stream.end());
    }
    image::writeU32(std::span(cso).subspan(24 + 4 * blocks),
                    static_cast<std::uint32_t>(cso.size()));
    return cso;
}

struct InfoCase {
    const char* name;
    const char* tool;
    const char* image;
    std::vector<std::string> lines;   // each a whole line of the output
    std::vector<std::string> absent;  // lines that start so must not be there
};

// Besides the folder's images: entero.iso, a whole number of frames, as entero.cso (level 9),
// entero.dax (no NC area) and bloques16k.cso (16 KiB blocks), and liso.dax with its last frame
// padded as a peer writes it, as relleno.dax.
class ImageInfo : public ImageFolder, public testing::WithParamInterface<InfoCase> {
  protected:
    void SetUp() override {
        ImageFolder::SetUp();
        Bytes whole(iso.begin(), iso.begin() + 8192 * 10);
        writeFile(dir / "entero.iso", whole);
        ASSERT_EQ(tool("ciso", {"9", "@entero.iso", "@entero.cso"}).exitCode, 0);
        ASSERT_EQ(tool("daxcr", {"@entero.iso", "@entero.dax"}).exitCode, 0);
        writeFile(dir / "bloques16k.cso", csoWithBlocks(whole, 16384));
        writeFile(dir / "relleno.dax", withPaddedLastFrame(readFile(dir / "liso.dax")));
    }
};

TEST_P(ImageInfo, DescribesTheImageAndTheReadersOfItsShape) {
    const auto before = folderEntries(dir.path());
    RunResult result = tool(GetParam().tool, {"--info", std::string("@") + GetParam().image});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("file: " + (dir / GetParam().image).string() + "\n"),
              std::string::npos)
        << result.output;
    for (const std::string& line : GetParam().lines)
        EXPECT_NE(result.output.find("\n" + line + "\n"), std::string::npos) << result.output;
    for (const std::string& start : GetParam().absent)
        EXPECT_EQ(result.output.find("\n" + start), std::string::npos) << result.output;
    EXPECT_EQ(folderEntries(dir.path()), before);
}

const std::string kHardware = "PSP and PS Vita hardware (the readers' own code was run on a PC)";
const std::string kOlderFirmware = "firmware older than PRO (closed code)";

INSTANTIATE_TEST_SUITE_P(
    Table, ImageInfo,
    testing::Values(
        InfoCase{"cso_of_whole_sectors",
                 "daxcr",
                 "entero.cso",
                 {"format: CSO version 1", "image size: 81920 bytes (0.1 MiB)",
                  "block size: 2048 bytes", "index shift: 0",
                  "read by: PPSSPP; ARK-4 and Adrenaline; PRO; the Python converter of the "
                  "custom firmwares",
                  "not checked: " + kOlderFirmware + "; " + kHardware},
                 {"not read"}},
        InfoCase{"cso_of_an_odd_size",
                 "ciso",
                 "juego.cso",
                 {"image size: 82020 bytes (0.1 MiB)", "blocks: 41, 8 stored",
                  "read by: ARK-4 and Adrenaline; PRO's ISO driver",
                  "not read whole by: PPSSPP (the last partial sector); PRO's menu (the last "
                  "partial sector)",
                  "not read by: the Python converter of the custom firmwares (it fails on the "
                  "last partial sector)",
                  "not checked: " + kOlderFirmware + "; " + kHardware},
                 {}},
        InfoCase{"cso_of_16_kib_blocks",
                 "ciso",
                 "bloques16k.cso",
                 {"block size: 16384 bytes", "blocks: 5, 0 stored",
                  "read by: PPSSPP; ARK-4 and Adrenaline's ISO driver",
                  "not read by: ARK-4 and Adrenaline's menu (blocks over 8 KiB overrun its 8 KiB "
                  "buffer); PRO (blocks of 2048 bytes only)",
                  "not checked: the Python converter of the custom firmwares (blocks over 2048 "
                  "bytes); " +
                      kOlderFirmware + "; " + kHardware},
                 {"not read whole"}},
        InfoCase{
            "zso",
            "daxcr",
            "juego.zso",
            {"format: ZSO version 1", "block size: 2048 bytes", "blocks: 41, 8 stored",
             "index shift: 0", "not read by: PPSSPP (no ZSO); firmware older than PRO (no ZSO)",
             "not checked: ARK-4 and Adrenaline (its code reads ZSO, but was not run on "
             "these images); PRO (its code reads ZSO, but was not run on these images); "
             "PSP and PS Vita hardware (nothing was run)"},
            {"read by"}},
        InfoCase{"dax_with_nc_areas",
                 "ciso",
                 "juego.dax",
                 {"format: DAX version 1", "frame size: 8192 bytes", "frames: 11, 2 NC",
                  "NC areas: 1 (frames 5-6)",
                  "not read by: PPSSPP (no DAX); ARK-4 and Adrenaline (NC frames read two bytes "
                  "late: use CSO); PRO (no DAX)",
                  "not checked: the DAX ZISO loader plug-in (closed code); " + kOlderFirmware +
                      "; " + kHardware},
                 {"read by", "not read whole"}},
        InfoCase{"dax_of_an_odd_size",
                 "daxcr",
                 "liso.dax",
                 {"format: DAX version 0", "frames: 11, 0 NC", "NC areas: none",
                  "not read by: PPSSPP (no DAX); ARK-4 and Adrenaline (a read of several frames "
                  "that reaches the last one goes wrong when the size is not a multiple of 8192: "
                  "use CSO); PRO (no DAX)"},
                 {"read by"}},
        InfoCase{"dax_of_whole_frames",
                 "daxcr",
                 "entero.dax",
                 {"format: DAX version 0", "read by: ARK-4 and Adrenaline",
                  "not read by: PPSSPP (no DAX); PRO (no DAX)"},
                 {}},
        InfoCase{"dax_with_a_padded_last_frame",
                 "ciso",
                 "relleno.dax",
                 {"image size: 82020 bytes (0.1 MiB)", "frames: 11, 0 NC",
                  "not read by: PPSSPP (no DAX); ARK-4 and Adrenaline (a read of several frames "
                  "that reaches the last one goes wrong when the size is not a multiple of 8192: "
                  "use CSO); PRO (no DAX)"},
                 {}},
        InfoCase{"iso_of_whole_sectors",
                 "ciso",
                 "entero.iso",
                 {"format: ISO", "file size: 81920 bytes (0.1 MiB), 100.0% of the image",
                  "read by: PPSSPP; ARK-4 and Adrenaline; PRO; firmware older than PRO"},
                 {"not "}},
        InfoCase{"iso_of_an_odd_size",
                 "daxcr",
                 "juego.iso",
                 {"format: ISO",
                  "not checked: PPSSPP (the last partial sector); ARK-4 and Adrenaline (the last "
                  "partial sector); PRO (the last partial sector); firmware older than PRO (the "
                  "last partial sector)"},
                 {"read by"}}),
    byName);

struct DamagedInfo {
    const char* name;
    const char* image;
    std::function<void(Bytes&)> damage;
    const char* message;
};

class DamagedImageInfo : public ImageFolder, public testing::WithParamInterface<DamagedInfo> {};

TEST_P(DamagedImageInfo, EndsWithCodeTwoAndTheFirstInconsistency) {
    copyChanged(GetParam().image, "roto", GetParam().damage);
    RunResult result = tool("ciso", {"--info", "@roto"});
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find("roto: " + std::string(GetParam().message)), std::string::npos)
        << result.output;
    EXPECT_EQ(result.output.find("format:"), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedImageInfo,
    testing::Values(
        DamagedInfo{"cso_garbage_block", "juego.cso", [](Bytes& c) { garbleCsoBlock(c, 30); },
                    "corrupt CSO image: block 30 does not inflate to 2048 bytes"},
        DamagedInfo{"cso_size_field", "juego.cso",
                    [](Bytes& c) { image::writeU64(std::span(c).subspan(8), 2048 * 3); },
                    "corrupt CSO image: the size field does not match the index"},
        DamagedInfo{"dax_bad_checksum", "juego.dax",
                    [](Bytes& d) { d[daxFrameAt(d, 8) - 1] ^= 0x40; },
                    "corrupt DAX image: frame 7 does not inflate to 8192 bytes"},
        DamagedInfo{"zso_garbage_block", "juego.zso", [](Bytes& z) { garbleCsoBlock(z, 30); },
                    "corrupt ZSO image: block 30 does not decode to 2048 bytes"}),
    byName);

TEST_F(ImageFolder, APeersPaddedLastFrameDecompressesAndComparesAsTheImage) {
    writeFile(dir / "relleno.dax", withPaddedLastFrame(readFile(dir / "liso.dax")));
    ASSERT_NE(readFile(dir / "relleno.dax"), readFile(dir / "liso.dax"));
    RunResult same = tool("daxcr", {"--compare", "@relleno.dax", "@juego.iso"});
    EXPECT_EQ(same.exitCode, 0) << same.output;
    RunResult unpacked = tool("daxcr", {"-d", "@relleno.dax", "@vuelta.iso"});
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.output;
    EXPECT_EQ(readFile(dir / "vuelta.iso"), iso);
    RunResult converted = tool("ciso", {"--compare", "@juego.cso", "@relleno.dax"});
    EXPECT_EQ(converted.exitCode, 0) << converted.output;
}

struct CompareCase {
    const char* name;
    const char* first;
    const char* second;
    const char* changedFrom;  // the image the file "otro" is a changed copy of, if any
    std::function<void(Bytes&)> change;
    int exitCode;
    const char* message;
};

class CompareImages : public ImageFolder, public testing::WithParamInterface<CompareCase> {};

TEST_P(CompareImages, SaysWhetherTheImagesHoldTheSameBytes) {
    const CompareCase& c = GetParam();
    if (c.changedFrom)
        copyChanged(c.changedFrom, "otro", c.change);
    const auto before = folderEntries(dir.path());
    RunResult result =
        tool("ciso", {"--compare", std::string("@") + c.first, std::string("@") + c.second});
    EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    EXPECT_EQ(folderEntries(dir.path()), before);
}

// One byte of the image changed, at 22 * 2048 + 17 = 45073, inside a stored block and an NC
// frame; a change inside compressed data makes a corrupt image instead.
const CompareCase kCompareCases[] = {
    {"iso_and_cso", "juego.iso", "juego.cso", nullptr, {}, 0, "hold the same image, 82020 bytes"},
    {"cso_and_dax", "juego.cso", "juego.dax", nullptr, {}, 0, "hold the same image"},
    {"dax_and_iso", "liso.dax", "juego.iso", nullptr, {}, 0, "hold the same image"},
    {"iso_one_byte_changed", "juego.iso", "otro", "juego.iso", [](Bytes& b) { b[45073] ^= 1; }, 4,
     "differ at byte 45073"},
    {"cso_stored_byte_changed", "otro", "juego.iso", "juego.cso",
     [](Bytes& c) { c[csoBlockAt(c, 22) + 17] ^= 1; }, 4, "differ at byte 45073"},
    {"dax_nc_byte_changed", "juego.cso", "otro", "juego.dax",
     [](Bytes& d) { d[daxFrameAt(d, 5) + 4113] ^= 1; }, 4, "differ at byte 45073"},
    {"sizes_differ", "juego.iso", "otro", "juego.iso", [](Bytes& b) { b.push_back(0); }, 4,
     "differ: images of 82020 and 82021 bytes"},
    {"missing_file", "juego.iso", "nada.cso", nullptr, {}, 2, "nada.cso: cannot open"},
    {"zso_and_iso", "juego.zso", "juego.iso", nullptr, {}, 0, "hold the same image, 82020 bytes"},
    {"dax_and_zso", "juego.dax", "juego.zso", nullptr, {}, 0, "hold the same image"},
    {"zso_stored_byte_changed", "otro", "juego.cso", "juego.zso",
     [](Bytes& z) { z[csoBlockAt(z, 22) + 17] ^= 1; }, 4, "differ at byte 45073"},
};

INSTANTIATE_TEST_SUITE_P(Table, CompareImages, testing::ValuesIn(kCompareCases), byName);

// Whichever comes first in the image decides, a stretch of 256 KiB at a time, so that the
// answer never depends on which worker was faster.
TEST_F(ImageFolder, CompareReportsTheFirstProblemInTheImage) {
    Bytes large = textBytes(2048 * 300, 94);
    std::copy(iso.begin(), iso.end(), large.begin());
    writeFile(dir / "grande.iso", large);
    ASSERT_EQ(tool("ciso", {"9", "@grande.iso", "@grande.cso"}).exitCode, 0);
    copyChanged("grande.cso", "diferente_y_roto", [](Bytes& c) {
        c[csoBlockAt(c, 22) + 17] ^= 1;
        garbleCsoBlock(c, 290);
    });
    RunResult differs = tool("ciso", {"--compare", "@diferente_y_roto", "@grande.iso"});
    EXPECT_EQ(differs.exitCode, 4) << differs.output;
    EXPECT_NE(differs.output.find("differ at byte 45073"), std::string::npos) << differs.output;
    copyChanged("grande.cso", "roto_y_diferente", [](Bytes& c) {
        garbleCsoBlock(c, 3);
        c[csoBlockAt(c, 290) + 2] ^= 1;
    });
    RunResult corrupt = tool("ciso", {"--compare", "@roto_y_diferente", "@grande.iso"});
    EXPECT_EQ(corrupt.exitCode, 2) << corrupt.output;
    EXPECT_NE(corrupt.output.find("block 3 does not inflate"), std::string::npos) << corrupt.output;
}

}  // namespace
}  // namespace vz::test
