#include "cli/image_info_text.h"

#include <cstdio>
#include <vector>

#include "cli/summary.h"
#include "image/cso.h"
#include "image/dax.h"

namespace vz::cli {
namespace {

using image::ImageInfo;
using image::ImageKind;

constexpr std::uint64_t kFourGibibytes = std::uint64_t{1} << 32;

std::string line(const char* format, auto... values) {
    char text[512];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

unsigned long long wide(std::uint64_t value) {
    return value;
}

struct Loader {
    const char* name;
    const char* notWhy;  // nothing when it reads the image
};

// What reading our outputs with each loader's own code showed.
std::vector<Loader> loadersOf(const ImageInfo& info) {
    const char* ark = "ARK-4 and Adrenaline";
    // Firmware drivers keep file positions in 32 bits.
    const bool under4GiB = info.imageSize < kFourGibibytes && info.fileSize < kFourGibibytes;
    const char* tooLarge = "images under 4 GiB only";
    if (info.kind == ImageKind::Zso) {
        return {{ark, under4GiB ? nullptr : tooLarge},
                {"PRO firmware", under4GiB ? nullptr : tooLarge},
                {"PPSSPP", "no ZSO"},
                {"firmware older than PRO", "no ZSO"}};
    }
    if (info.kind == ImageKind::Cso) {
        std::vector<Loader> loaders = {{"PPSSPP", nullptr}, {ark, under4GiB ? nullptr : tooLarge}};
        if (info.blockSize == image::kCsoBlockSize) {
            loaders.push_back({"PRO and older firmware", under4GiB ? nullptr : tooLarge});
            loaders.push_back({"the Python converter of the custom firmwares", nullptr});
        } else {
            loaders.push_back({"PRO and older firmware", "blocks of 2048 bytes only"});
        }
        return loaders;
    }
    const char* arkWhy = nullptr;
    if (!info.ncAreas.empty()) {
        arkWhy = "NC areas read two bytes late: use CSO";
    } else if (info.imageSize % image::kDaxFrameSize != 0) {
        arkWhy = "the last frame misread when the size is not a multiple of 8192: use CSO";
    }
    return {{"the DAX ZISO loader plug-in", nullptr},
            {ark, arkWhy},
            {"PRO and older firmware", "no DAX"},
            {"PPSSPP", "no DAX"}};
}

std::string loadersText(const ImageInfo& info) {
    if (info.kind == ImageKind::Plain)
        return "read by: every loader and emulator\n";
    std::string readBy;
    std::string notReadBy;
    for (const Loader& loader : loadersOf(info)) {
        std::string& list = loader.notWhy ? notReadBy : readBy;
        list += (list.empty() ? "" : "; ") + std::string(loader.name);
        if (loader.notWhy)
            list += std::string(" (") + loader.notWhy + ")";
    }
    std::string text = "read by: " + readBy + "\n";
    if (!notReadBy.empty())
        text += "not read by: " + notReadBy + "\n";
    return text;
}

std::string areasText(const std::vector<image::FrameRange>& areas) {
    if (areas.empty())
        return "NC areas: none\n";
    std::string text = line("NC areas: %zu (frames", areas.size());
    for (std::size_t i = 0; i < areas.size(); ++i) {
        text += line("%s %u-%u", i ? "," : "", areas[i].first, areas[i].first + areas[i].count - 1);
    }
    return text + ")\n";
}

}  // namespace

std::string imageInfoText(const std::string& file, const ImageInfo& info) {
    std::string text = "file: " + file + "\n";
    if (info.kind == ImageKind::Plain) {
        text += "format: ISO\n";
    } else {
        text += line("format: %s version %u\n", image::kindName(info.kind), info.version);
    }
    text += line("image size: %llu bytes (%s)\n", wide(info.imageSize),
                 mebibytes(info.imageSize).c_str());
    text += line("file size: %llu bytes (%s), %.1f%% of the image\n", wide(info.fileSize),
                 mebibytes(info.fileSize).c_str(), percentOf(info.fileSize, info.imageSize));
    if (info.kind == ImageKind::Cso || info.kind == ImageKind::Zso) {
        text += line("block size: %u bytes\n", info.blockSize);
        text += line("blocks: %llu, %llu stored\n", wide(info.blocks), wide(info.rawBlocks));
        text += line("index shift: %u\n", info.indexShift);
    } else if (info.kind == ImageKind::Dax) {
        text += line("frame size: %u bytes\n", info.blockSize);
        text += line("frames: %llu, %llu NC\n", wide(info.blocks), wide(info.rawBlocks));
        text += areasText(info.ncAreas);
    }
    return text + loadersText(info);
}

}  // namespace vz::cli
