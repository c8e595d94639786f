// Which readers of PSP disc images read which images, as measured by running each reader's own
// code on the tools' outputs. The tools' --info and the window's line both say it from this one
// table, so the two never disagree. Only the standard library: the tools and the window each
// link it without linking each other.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vz::compat {

enum class ImageFormat { Iso, Cso, Zso, Dax };

// What of an image decides who reads it.
struct ImageShape {
    ImageFormat format = ImageFormat::Iso;
    std::uint32_t blockSize = 0;  // CSO and ZSO blocks, DAX frames; nothing for an ISO
    std::uint64_t imageSize = 0;
    std::uint64_t fileSize = 0;
    bool ncAreas = false;  // DAX
};

// What of an image some reader stumbles on; Format is the format itself.
enum class Trait {
    Format,
    PartialLastSector,  // the size is not a multiple of 2048
    BlocksOver2048,
    BlocksOver8KiB,
    Over4GiB,          // the image or the file
    NcFrames,          // DAX frames kept raw
    PartialLastFrame,  // a DAX whose size is not a multiple of 8192
};

// From best to worst: a reader's verdict on an image is the worst over its traits.
enum class Verdict {
    Reads,          // byte-exact
    ReadsNotWhole,  // every byte but some at the end
    NotChecked,     // nobody has run it on such an image
    Misreads,       // wrong bytes, or worse
    DoesNotRead,    // does not know the format or the shape
};

// The readers that were run, each part of a family on its own where the parts differ.
enum class Reader {
    Ppsspp,
    ArkDriver,
    ArkMenu,
    ProDriver,
    ProMenu,
    PythonConverter,
    DaxZiso,
    OlderFirmware,
    Hardware,
};

enum class Family { Ppsspp, Ark, Pro, PythonConverter, DaxZiso, OlderFirmware, Hardware };

Family familyOf(Reader reader);
// A reader that loads games (a console firmware, its plug-in, an emulator), not a converter
// and not the hardware as such.
bool loadsGames(Family family);

// What one reader, or a whole family whose parts agree, makes of an image.
struct Finding {
    Family family;
    std::optional<Reader> part;  // nothing when the whole family agrees
    Verdict verdict;
    Trait trait;      // the trait that decided the verdict
    const char* why;  // in English, for the tools; nothing for a plain read
};

// "PPSSPP", "ARK-4 and Adrenaline", "PRO's menu": the finding's reader in English.
const char* readerName(const Finding& finding);

// Every reader the facts know for the image's format, its parts together where they agree, in
// the order of the families.
std::vector<Finding> findingsFor(const ImageShape& image);
// What the facts say of one trait of a format, whatever else an image has, reader by reader as
// findingsFor() gives them.
std::vector<Finding> findingsOn(ImageFormat format, Trait trait);

}  // namespace vz::compat
