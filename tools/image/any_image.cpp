/*
 * Tells image kinds apart by their first four bytes, names them, opens a matching reader, and
 * refuses conversions whose input is already compressed. openImage and refuseCompressedInput both
 * rely on identifyImage to detect the kind. Anything shorter than four bytes, or without a known
 * signature, is treated as a plain ISO.
 */
#include "image/any_image.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "image/cso.h"
#include "image/dax.h"
#include "image/plain_image.h"
#include "image/tool_error.h"

namespace vz::image {
ImageKind identifyImage(ByteSource& file) {
    std::array<std::uint8_t, 4> magic{};
    // A file under four bytes cannot hold a signature, so it counts as plain.
    if (file.size() < magic.size())
        return ImageKind::Plain;
    file.readAt(0, magic);
    // "DAX" is matched with its terminating zero.
    for (auto [signature, kind] :
         {std::pair{"CISO", ImageKind::Cso}, std::pair{"ZISO", ImageKind::Zso},
          std::pair{"DAX", ImageKind::Dax}}) {
        if (std::equal(magic.begin(), magic.end(), signature))
            return kind;
    }
    return ImageKind::Plain;
}

const char* kindName(ImageKind kind) {
    switch (kind) {
        case ImageKind::Cso:
            return "CSO";
        case ImageKind::Zso:
            return "ZSO";
        case ImageKind::Dax:
            return "DAX";
        case ImageKind::Plain:
            break;
    }
    return "ISO";
}

std::unique_ptr<ImageReader> openImage(ByteSource& file) {
    switch (identifyImage(file)) {
        case ImageKind::Cso:
        case ImageKind::Zso:
            // CSO and ZSO share one reader.
            return std::make_unique<CsoReader>(file);
        case ImageKind::Dax:
            return std::make_unique<DaxReader>(file);
        case ImageKind::Plain:
            break;
    }
    return std::make_unique<PlainReader>(file);
}

void refuseCompressedInput(ByteSource& file, ImageKind target) {
    const ImageKind kind = identifyImage(file);
    if (kind == ImageKind::Plain)
        return;
    const std::string what = std::string("this is a ") + kindName(kind) + " image";
    // For example, compressing a DAX into DAX fails here with AlreadyCompressed.
    if (kind == target) {
        throw inputError(file.name(), what + " already; to compress it again, decompress it first",
                         Failure::AlreadyCompressed, kindName(kind));
    }
    // The window converts between DAX and the other two, not between CSO and ZSO.
    if (kind != ImageKind::Dax && target != ImageKind::Dax) {
        // Since equal kinds were handled above, this leaves CSO into ZSO or ZSO into CSO.
        throw inputError(file.name(), what + ", not an ISO image; decompress it first",
                         Failure::NotIso, kindName(kind));
    }
    // The remaining cases have DAX on one side: a DAX input for CSO or ZSO, or a CSO or ZSO input
    // for DAX. The message names the direct conversion between them.
    throw inputError(file.name(),
                     what + ", not an ISO image; use the conversion " + kindName(kind) + " -> " +
                         kindName(target) + ", or decompress it first",
                     Failure::NotIso, kindName(kind));
}

}  // namespace vz::image
