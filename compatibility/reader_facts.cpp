/*
 * Says which readers of PSP disc images read a given image, from one constant table of facts.
 * findingsFor turns an image's shape into traits, asks each reader in kReaders order for its worst
 * verdict over the traits that have a fact, and merges back-to-back parts of one family that agree
 * into one family-wide finding. findingsOn skips the traits step and returns every fact on one
 * format and trait, merged the same way. A reader enters an image's answer only when the table has
 * a Format fact for it on that format, and the why texts are static strings, so a Finding can
 * point at them.
 */
#include "compatibility/reader_facts.h"

#include <algorithm>

namespace vz::compat {
namespace {

// One row of the table: what one reader makes of one trait of one format; why is null for a plain
// read.
struct Fact {
    Reader reader;
    ImageFormat format;
    Trait trait;
    Verdict verdict;
    const char* why;
};

using enum Reader;
using enum Trait;
using enum Verdict;
constexpr ImageFormat kIso = ImageFormat::Iso;
constexpr ImageFormat kCso = ImageFormat::Cso;
constexpr ImageFormat kZso = ImageFormat::Zso;
constexpr ImageFormat kDax = ImageFormat::Dax;

// Shared texts give every row that uses one the same pointer, and addFinding compares why by
// pointer, so parts that share a constant can merge.
constexpr const char* kClosedCode = "closed code";
constexpr const char* kOnAPc = "the readers' own code was run on a PC";
constexpr const char* kPartialSector = "the last partial sector";
constexpr const char* kNoDax = "no DAX";
constexpr const char* kNoZso = "no ZSO";
constexpr const char* kZsoNotRun = "its code reads ZSO, but was not run on these images";
constexpr const char* kUnder4GiB = "images under 4 GiB only";

// The ARK family's driver and menu share one reader library with the PS Vita's PSP mode.
// A reader without a Format fact for a format is not named for it.
constexpr Fact kFacts[] = {
    // A plain image needs no decoding: every loader reads it as it reads a disc.
    {Ppsspp, kIso, Format, Reads, nullptr},
    {ArkDriver, kIso, Format, Reads, nullptr},
    {ArkMenu, kIso, Format, Reads, nullptr},
    {ProDriver, kIso, Format, Reads, nullptr},
    {ProMenu, kIso, Format, Reads, nullptr},
    {OlderFirmware, kIso, Format, Reads, nullptr},
    {Ppsspp, kIso, PartialLastSector, NotChecked, kPartialSector},
    {ArkDriver, kIso, PartialLastSector, NotChecked, kPartialSector},
    {ArkMenu, kIso, PartialLastSector, NotChecked, kPartialSector},
    {ProDriver, kIso, PartialLastSector, NotChecked, kPartialSector},
    {ProMenu, kIso, PartialLastSector, NotChecked, kPartialSector},
    {OlderFirmware, kIso, PartialLastSector, NotChecked, kPartialSector},

    {Ppsspp, kCso, Format, Reads, nullptr},
    {ArkDriver, kCso, Format, Reads, nullptr},
    {ArkMenu, kCso, Format, Reads, nullptr},
    {ProDriver, kCso, Format, Reads, nullptr},
    {ProMenu, kCso, Format, Reads, nullptr},
    {PythonConverter, kCso, Format, Reads, nullptr},
    {OlderFirmware, kCso, Format, NotChecked, kClosedCode},
    {Hardware, kCso, Format, NotChecked, kOnAPc},
    // They count whole sectors.
    {Ppsspp, kCso, PartialLastSector, ReadsNotWhole, kPartialSector},
    {ProMenu, kCso, PartialLastSector, ReadsNotWhole, kPartialSector},
    {PythonConverter, kCso, PartialLastSector, Misreads, "it fails on the last partial sector"},
    // Larger blocks make the file look like a plain ISO to them.
    {ProDriver, kCso, BlocksOver2048, DoesNotRead, "blocks of 2048 bytes only"},
    {ProMenu, kCso, BlocksOver2048, DoesNotRead, "blocks of 2048 bytes only"},
    {PythonConverter, kCso, BlocksOver2048, NotChecked, "blocks over 2048 bytes"},
    {ArkMenu, kCso, BlocksOver8KiB, Misreads, "blocks over 8 KiB overrun its 8 KiB buffer"},
    // Firmware keeps file positions in 32 bits.
    {ArkDriver, kCso, Over4GiB, DoesNotRead, kUnder4GiB},
    {ArkMenu, kCso, Over4GiB, DoesNotRead, kUnder4GiB},
    {ProDriver, kCso, Over4GiB, DoesNotRead, kUnder4GiB},
    {ProMenu, kCso, Over4GiB, DoesNotRead, kUnder4GiB},
    {Ppsspp, kCso, Over4GiB, NotChecked, "images of 4 GiB and more"},
    {PythonConverter, kCso, Over4GiB, NotChecked, "images of 4 GiB and more"},

    // ZSO readers are known from their code; none was run on our ZSO images.
    {Ppsspp, kZso, Format, DoesNotRead, kNoZso},
    {ArkDriver, kZso, Format, NotChecked, kZsoNotRun},
    {ArkMenu, kZso, Format, NotChecked, kZsoNotRun},
    {ProDriver, kZso, Format, NotChecked, kZsoNotRun},
    {ProMenu, kZso, Format, NotChecked, kZsoNotRun},
    {OlderFirmware, kZso, Format, DoesNotRead, kNoZso},
    {Hardware, kZso, Format, NotChecked, "nothing was run"},
    {ArkDriver, kZso, Over4GiB, DoesNotRead, kUnder4GiB},
    {ArkMenu, kZso, Over4GiB, DoesNotRead, kUnder4GiB},
    {ProDriver, kZso, Over4GiB, DoesNotRead, kUnder4GiB},
    {ProMenu, kZso, Over4GiB, DoesNotRead, kUnder4GiB},

    {Ppsspp, kDax, Format, DoesNotRead, kNoDax},
    {ArkDriver, kDax, Format, Reads, nullptr},
    {ArkMenu, kDax, Format, Reads, nullptr},
    {ProDriver, kDax, Format, DoesNotRead, kNoDax},
    {ProMenu, kDax, Format, DoesNotRead, kNoDax},
    {DaxZiso, kDax, Format, NotChecked, kClosedCode},
    {OlderFirmware, kDax, Format, NotChecked, kClosedCode},
    {Hardware, kDax, Format, NotChecked, kOnAPc},
    // It skips a zlib header on every frame and knows raw frames only by their length, whoever
    // wrote the image.
    {ArkDriver, kDax, NcFrames, Misreads, "NC frames read two bytes late: use CSO"},
    {ArkMenu, kDax, NcFrames, Misreads, "NC frames read two bytes late: use CSO"},
    // It takes the end of the last frame from the first length of the table.
    {ArkDriver, kDax, PartialLastFrame, Misreads,
     "a read of several frames that reaches the last one goes wrong when the size is not a "
     "multiple of 8192: use CSO"},
    {ArkMenu, kDax, PartialLastFrame, Misreads,
     "a read of several frames that reaches the last one goes wrong when the size is not a "
     "multiple of 8192: use CSO"},
};

// 2^32 bytes, 4,294,967,296: at or past it a 32-bit file position no longer reaches.
constexpr std::uint64_t kFourGibibytes = std::uint64_t{1} << 32;

// Format always comes first, so every image has at least that trait. Example: a DAX of 10,000
// bytes gives 10000 % 2048 = 1808 and 10000 % 8192 = 1808, so {Format, PartialLastSector,
// PartialLastFrame}.
std::vector<Trait> traitsOf(const ImageShape& image) {
    std::vector<Trait> traits{Format};
    if (image.imageSize % 2048 != 0)
        traits.push_back(PartialLastSector);
    if (image.format == kCso) {
        if (image.blockSize > 2048)
            traits.push_back(BlocksOver2048);
        if (image.blockSize > 8192)
            traits.push_back(BlocksOver8KiB);
    }
    // Either size counts: the decoded image or the compressed file holding it.
    if ((image.format == kCso || image.format == kZso) &&
        (image.imageSize >= kFourGibibytes || image.fileSize >= kFourGibibytes)) {
        traits.push_back(Over4GiB);
    }
    if (image.format == kDax) {
        if (image.ncAreas)
            traits.push_back(NcFrames);
        if (image.imageSize % 8192 != 0)
            traits.push_back(PartialLastFrame);
    }
    return traits;
}

// This order fixes the order of the findings and keeps each family's two parts next to each other,
// which is what lets addFinding merge them.
constexpr Reader kReaders[] = {Ppsspp,          ArkDriver, ArkMenu,       ProDriver, ProMenu,
                               PythonConverter, DaxZiso,   OlderFirmware, Hardware};

// Only ARK and PRO are split into driver and menu; findings for the other families carry no part.
bool hasParts(Family family) {
    return family == Family::Ark || family == Family::Pro;
}

Finding findingFrom(const Fact& fact) {
    const Family family = familyOf(fact.reader);
    return {family, hasParts(family) ? std::optional(fact.reader) : std::nullopt, fact.verdict,
            fact.trait, fact.why};
}

// The reader's worst verdict over the traits; nothing when the facts do not name it for the
// format.
std::optional<Finding> findingOf(Reader reader, ImageFormat format,
                                 const std::vector<Trait>& traits) {
    // A linear scan of the table; the first row matching reader, format and trait wins, and the
    // pointer is into the static table.
    auto factOf = [&](Trait trait) -> const Fact* {
        for (const Fact& fact : kFacts) {
            if (fact.reader == reader && fact.format == format && fact.trait == trait)
                return &fact;
        }
        return nullptr;
    };
    // Without a Format row the reader is left out of the answer for this format altogether.
    if (!factOf(Format))
        return std::nullopt;
    const Fact* worst = nullptr;
    for (Trait trait : traits) {
        const Fact* fact = factOf(trait);
        // Verdict runs from best to worst, so the larger value is worse; a tie keeps the earlier
        // trait. Example: ArkDriver on a DAX with NC frames has Format Reads and NcFrames
        // Misreads, so it ends on Misreads with the NC text.
        if (fact && (!worst || fact->verdict > worst->verdict))
            worst = fact;
    }
    // worst is set here, because the Format row found above matches Format, which traitsOf always
    // lists.
    return findingFrom(*worst);
}

// The parts of a family come one after the other: one finding when they agree.
void addFinding(std::vector<Finding>& findings, const Finding& finding) {
    // A merge needs the previous finding still to name a part, the same family, verdict, trait and
    // why pointer; clearing the part makes it speak for the whole family and the second part is
    // dropped. Example: on a plain ISO, ArkDriver and ArkMenu both give Reads on Format with no
    // text, so one ARK finding remains.
    if (!findings.empty()) {
        Finding& previous = findings.back();
        if (previous.part && previous.family == finding.family &&
            previous.verdict == finding.verdict && previous.trait == finding.trait &&
            previous.why == finding.why) {
            previous.part.reset();
            return;
        }
    }
    findings.push_back(finding);
}

}  // namespace

// Hardware breaks out of the switch so the return below answers for it.
Family familyOf(Reader reader) {
    switch (reader) {
        case Ppsspp:
            return Family::Ppsspp;
        case ArkDriver:
        case ArkMenu:
            return Family::Ark;
        case ProDriver:
        case ProMenu:
            return Family::Pro;
        case PythonConverter:
            return Family::PythonConverter;
        case DaxZiso:
            return Family::DaxZiso;
        case OlderFirmware:
            return Family::OlderFirmware;
        case Hardware:
            break;
    }
    return Family::Hardware;
}

bool loadsGames(Family family) {
    return family != Family::PythonConverter && family != Family::Hardware;
}

// The four split parts are named first when the finding still carries one; any other part, or
// none, falls through to the family's name.
const char* readerName(const Finding& finding) {
    if (finding.part) {
        switch (*finding.part) {
            case ArkDriver:
                return "ARK-4 and Adrenaline's ISO driver";
            case ArkMenu:
                return "ARK-4 and Adrenaline's menu";
            case ProDriver:
                return "PRO's ISO driver";
            case ProMenu:
                return "PRO's menu";
            default:
                break;
        }
    }
    switch (finding.family) {
        case Family::Ppsspp:
            return "PPSSPP";
        case Family::Ark:
            return "ARK-4 and Adrenaline";
        case Family::Pro:
            return "PRO";
        case Family::PythonConverter:
            return "the Python converter of the custom firmwares";
        case Family::DaxZiso:
            return "the DAX ZISO loader plug-in";
        case Family::OlderFirmware:
            return "firmware older than PRO";
        case Family::Hardware:
            break;
    }
    // Reached for Family::Hardware, which breaks out of the switch above.
    return "PSP and PS Vita hardware";
}

std::vector<Finding> findingsFor(const ImageShape& image) {
    const std::vector<Trait> traits = traitsOf(image);
    std::vector<Finding> findings;
    for (Reader reader : kReaders) {
        if (auto finding = findingOf(reader, image.format, traits))
            addFinding(findings, *finding);
    }
    return findings;
}

// Unlike findingsFor, this neither takes a worst verdict nor needs a Format row. Example: CSO and
// Over4GiB give PPSSPP NotChecked, ARK DoesNotRead, PRO DoesNotRead, then the Python converter
// NotChecked.
std::vector<Finding> findingsOn(ImageFormat format, Trait trait) {
    std::vector<Finding> findings;
    for (Reader reader : kReaders) {
        // Every reader scans the whole table, so a reader with more than one row on this format
        // and trait would give one finding per row.
        for (const Fact& fact : kFacts) {
            if (fact.reader == reader && fact.format == format && fact.trait == trait)
                addFinding(findings, findingFrom(fact));
        }
    }
    return findings;
}

}  // namespace vz::compat
