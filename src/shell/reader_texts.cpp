/*
 * Turns compatibility findings into Spanish status-bar text about where an image format loads.
 * whereItLoads asks findingsFor twice, for an image of whole DAX frames and one a sector longer.
 * It sorts each reader the window can name into reads, reads only on whole frames, unchecked,
 * misreads and does not read, then joins the non-empty groups with semicolons. loadLine prefixes
 * the format's name, and partialSectorReaders lists the readers whose verdict on a CSO with a
 * partial last sector is ReadsNotWhole.
 */
#include "shell/reader_texts.h"

#include <algorithm>
#include <vector>

namespace vz {
namespace {

using compat::Family;
using compat::Finding;
using compat::ImageFormat;
using compat::Reader;
using compat::Verdict;

// "ARK-4 y PS Vita" are one reader library; so the family is two names.
std::vector<std::string> namesOf(const Finding& finding) {
    // A finding about one part, driver or menu, is named by that part; any other part falls
    // through to its family.
    if (finding.part) {
        switch (*finding.part) {
            case Reader::ArkDriver:
                return {"el controlador ISO de ARK-4 y PS Vita"};
            case Reader::ArkMenu:
                return {"el menú de ARK-4 y PS Vita"};
            case Reader::ProDriver:
                return {"el controlador ISO de PRO"};
            case Reader::ProMenu:
                return {"el menú de PRO"};
            default:
                break;
        }
    }
    switch (finding.family) {
        case Family::Ppsspp:
            return {"PPSSPP"};
        case Family::Ark:
            return {"ARK-4", "PS Vita"};
        case Family::Pro:
            return {"PRO"};
        // A family with no name gives an empty list, which windowNamesIt uses to drop the finding.
        default:
            return {};
    }
}

// "A, B y C", or "A ni B" with "ni".
std::string listed(const std::vector<std::string>& names, const char* lastJoin) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? std::string(" ") + lastJoin + " " : ", ";
        text += names[i];
    }
    return text;
}

bool windowNamesIt(const Finding& finding) {
    return !namesOf(finding).empty();
}

void add(std::vector<std::string>& names, const Finding& finding) {
    for (std::string& name : namesOf(finding))
        names.push_back(std::move(name));
}

}  // namespace

std::string whereItLoads(ImageFormat format, bool ncAreas) {
    // The size of an ISO is whole sectors; whether it is whole DAX frames too, nobody knows
    // before the run, so both are asked.
    const std::uint32_t blockSize = format == ImageFormat::Dax   ? 8192
                                    : format == ImageFormat::Iso ? 0
                                                                 : 2048;
    const compat::ImageShape wholeFrames{format, blockSize, 8192 * 1000, 0, ncAreas};
    compat::ImageShape wholeSectors = wholeFrames;
    // 8192 × 1000 is whole 8192-byte frames; one more 2048-byte sector keeps whole sectors but
    // breaks whole frames.
    wholeSectors.imageSize += 2048;
    const std::vector<Finding> other = compat::findingsFor(wholeSectors);

    std::vector<std::string> reads, readsIfWholeFrames, notChecked, misreads, notRead;
    for (const Finding& finding : compat::findingsFor(wholeFrames)) {
        if (!windowNamesIt(finding))
            continue;
        auto same = std::find_if(other.begin(), other.end(), [&](const Finding& o) {
            return o.family == finding.family && o.part == finding.part;
        });
        // A reader absent from the longer image's findings keeps its own verdict, so it counts as
        // reading either way.
        const Verdict otherwise = same == other.end() ? finding.verdict : same->verdict;
        if (finding.verdict == Verdict::Reads) {
            // Reads on both sizes goes to reads; reads only at the frame-exact size goes to
            // readsIfWholeFrames. Verdicts not tested below are not listed.
            add(otherwise == Verdict::Reads ? reads : readsIfWholeFrames, finding);
        } else if (finding.verdict == Verdict::NotChecked) {
            add(notChecked, finding);
        } else if (finding.verdict == Verdict::Misreads) {
            add(misreads, finding);
        } else if (finding.verdict == Verdict::DoesNotRead) {
            add(notRead, finding);
        }
    }
    // Misreads of a non-CSO format suggest CSO; for CSO itself no hint is added.
    const std::string useCso = format == ImageFormat::Cso ? "" : " (usa CSO)";
    std::vector<std::string> parts;
    if (!reads.empty())
        parts.push_back("se lee en " + listed(reads, "y"));
    if (!readsIfWholeFrames.empty()) {
        parts.push_back("se lee en " + listed(readsIfWholeFrames, "y") +
                        " solo si la ISO mide un múltiplo de 8192 bytes" +
                        (useCso.empty() ? "" : " (si no, usa CSO)"));
    }
    if (!notChecked.empty())
        parts.push_back("se lee en " + listed(notChecked, "y") +
                        " según su código (sin comprobar)");
    if (!misreads.empty())
        parts.push_back("se lee mal en " + listed(misreads, "y") + useCso);
    if (!notRead.empty())
        parts.push_back("no se lee en " + listed(notRead, "ni"));
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "; ") + part;
    return text;
}

std::string loadLine(ImageFormat format, bool ncAreas) {
    const char* name = format == ImageFormat::Iso   ? "ISO"
                       : format == ImageFormat::Cso ? "CSO"
                       : format == ImageFormat::Zso ? "ZSO"
                       : ncAreas                    ? "DAX con áreas NC"
                                                    : "DAX sin áreas NC";
    // For example "CSO: " followed by whereItLoads for CSO.
    return std::string(name) + ": " + whereItLoads(format, ncAreas);
}

std::string partialSectorReaders() {
    std::vector<std::string> names;
    for (const Finding& finding :
         compat::findingsOn(ImageFormat::Cso, compat::Trait::PartialLastSector)) {
        // Only this verdict is counted; the names are joined with "ni", so the sentence reads as a
        // negation.
        if (finding.verdict == Verdict::ReadsNotWhole)
            add(names, finding);
    }
    return listed(names, "ni");
}

}  // namespace vz
