/*
 * Builds the text for --info and the partial-sector warning. imageInfoText writes fixed lines from
 * ImageInfo, with the block lines depending on the image kind. readersText then turns the info
 * into a compat::ImageShape and groups the findings by verdict. partialSectorWarning asks the CSO
 * facts which readers miss a partial last sector and names them.
 */
#include "cli/image_info_text.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "cli/summary.h"
#include "compatibility/reader_facts.h"

namespace vz::cli {
namespace {

using image::ImageInfo;
using image::ImageKind;

// Formats into a 512-byte buffer; snprintf cuts off anything longer rather than overflowing.
std::string line(const char* format, auto... values) {
    char text[512];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// Widens to unsigned long long, so that %llu always matches whatever type std::uint64_t is on the
// platform.
unsigned long long wide(std::uint64_t value) {
    return value;
}

// Any kind other than CSO, ZSO or DAX is described as ISO. Only the presence of NC areas reaches
// the shape, not their extent.
compat::ImageShape shapeOf(const ImageInfo& info) {
    compat::ImageShape shape;
    shape.format = info.kind == ImageKind::Cso   ? compat::ImageFormat::Cso
                   : info.kind == ImageKind::Zso ? compat::ImageFormat::Zso
                   : info.kind == ImageKind::Dax ? compat::ImageFormat::Dax
                                                 : compat::ImageFormat::Iso;
    shape.blockSize = info.blockSize;
    shape.imageSize = info.imageSize;
    shape.fileSize = info.fileSize;
    shape.ncAreas = !info.ncAreas.empty();
    return shape;
}

// One line a verdict, the readers with their reasons, in the order of the facts.
std::string readersText(const ImageInfo& info) {
    using compat::Verdict;
    const auto findings = compat::findingsFor(shapeOf(info));
    // Misreads and DoesNotRead share one line. A verdict with no readers gives no line at all.
    const std::pair<const char*, std::vector<Verdict>> lines[] = {
        {"read by", {Verdict::Reads}},
        {"not read whole by", {Verdict::ReadsNotWhole}},
        {"not read by", {Verdict::Misreads, Verdict::DoesNotRead}},
        {"not checked", {Verdict::NotChecked}},
    };
    std::string text;
    for (const auto& [label, verdicts] : lines) {
        std::string readers;
        for (const compat::Finding& finding : findings) {
            if (std::find(verdicts.begin(), verdicts.end(), finding.verdict) == verdicts.end())
                continue;
            readers += (readers.empty() ? "" : "; ") + std::string(compat::readerName(finding));
            if (finding.why)
                readers += std::string(" (") + finding.why + ")";
        }
        if (!readers.empty())
            text += std::string(label) + ": " + readers + "\n";
    }
    return text;
}

std::string areasText(const std::vector<image::FrameRange>& areas) {
    if (areas.empty())
        return "NC areas: none\n";
    std::string text = line("NC areas: %zu (frames", areas.size());
    for (std::size_t i = 0; i < areas.size(); ++i) {
        // Each area prints as first to first + count - 1, both inclusive. Example: areas (10, 3)
        // and (20, 1) give "(frames 10-12, 20-20)".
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
    // CSO and ZSO share the block lines. DAX calls its blocks frames and counts rawBlocks as NC
    // frames. A plain ISO gets neither.
    if (info.kind == ImageKind::Cso || info.kind == ImageKind::Zso) {
        text += line("block size: %u bytes\n", info.blockSize);
        text += line("blocks: %llu, %llu stored\n", wide(info.blocks), wide(info.rawBlocks));
        text += line("index shift: %u\n", info.indexShift);
    } else if (info.kind == ImageKind::Dax) {
        text += line("frame size: %u bytes\n", info.blockSize);
        text += line("frames: %llu, %llu NC\n", wide(info.blocks), wide(info.rawBlocks));
        text += areasText(info.ncAreas);
    }
    return text + readersText(info);
}

std::string partialSectorWarning(const std::string& file, std::uint64_t imageSize) {
    // Example: 2049 bytes leaves 2049 % 2048 = 1, so it warns; 4096 leaves 0, so it does not.
    if (imageSize % 2048 == 0)
        return "";
    std::string readers;
    for (const compat::Finding& finding :
         compat::findingsOn(compat::ImageFormat::Cso, compat::Trait::PartialLastSector)) {
        readers += (readers.empty() ? "" : " nor ") + std::string(compat::readerName(finding));
    }
    // Empty when the facts name no reader that misses a partial last sector, so the caller prints
    // nothing.
    if (readers.empty())
        return "";
    return file + ": " + std::to_string(imageSize) +
           " bytes, not a multiple of 2048: the last partial sector is not read by " + readers;
}

}  // namespace vz::cli
