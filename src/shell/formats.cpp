/*
 * Holds one constant trait record for each compressed format, and the caption builders that read
 * those records. traitsOf maps a Format to its record and falls back to DAX. CSO and ZSO share the
 * formatocso radio button, and formatOn tells them apart only by zsoMark, which must match the
 * "Usar ZSO" check. captions decides, for each mode, which format name labels the input field, the
 * output field and the deletion box.
 */
#include "shell/formats.h"

#include "shell/principal.h"

namespace vz {
namespace {

// Only DAX has an isoExtension and loaderOptions, so only DAX offers the ".iso.dax" output and the
// log, ini and NC-area options. A zsoMark of nullopt means its radio button picks DAX whatever the
// ZSO check.
constexpr FormatTraits kDax{
    .format = Format::Dax,
    .readerFormat = compat::ImageFormat::Dax,
    .name = "DAX",
    .extension = ".dax",
    .isoExtension = ".iso.dax",
    .imageDescription = "Imagen DAX",
    .radio = &TPrincipal::formatodax,
    .openDialog = &TPrincipal::DaxDialog,
    .zsoMark = std::nullopt,
    .partnerRadio = &TPrincipal::formatocso,
    .loaderOptions = true,
    .tool = Tool::Daxcr,
    .formatPiece = "",
};

constexpr FormatTraits kCso{
    .format = Format::Cso,
    .readerFormat = compat::ImageFormat::Cso,
    .name = "CSO",
    .extension = ".cso",
    .isoExtension = nullptr,
    .imageDescription = "Imagen CISO",
    .radio = &TPrincipal::formatocso,
    .openDialog = &TPrincipal::OpenCISO,
    .zsoMark = false,
    .partnerRadio = &TPrincipal::formatodax,
    .loaderOptions = false,
    .tool = Tool::Ciso,
    .formatPiece = "",
};

// Same radio button, partner and tool as CSO. The " --zso" piece is what asks ciso for ZSO instead
// of CSO.
constexpr FormatTraits kZso{
    .format = Format::Zso,
    .readerFormat = compat::ImageFormat::Zso,
    .name = "ZSO",
    .extension = ".zso",
    .isoExtension = nullptr,
    .imageDescription = "Imagen ZSO",
    .radio = &TPrincipal::formatocso,
    .openDialog = &TPrincipal::abrirZso,
    .zsoMark = true,
    .partnerRadio = &TPrincipal::formatodax,
    .loaderOptions = false,
    .tool = Tool::Ciso,
    .formatPiece = " --zso",
};

std::string inputCaption(const std::string& name) {
    return "Entrada (Archivo " + name + "):";
}

std::string outputCaption(const std::string& name) {
    return "Salida (Archivo " + name + "):";
}

std::string deleteCaption(const std::string& name) {
    return "Borrar ." + name;
}

}  // namespace

std::string FormatTraits::radioCaption() const {
    return std::string("*.") + name;
}

std::string FormatTraits::conversionCaption(const FormatTraits& partner) const {
    return std::string(".") + partner.name + " -> ." + name;
}

// In Conversion the input and the deleted file belong to the partner. For example, with DAX chosen
// the captions are "Entrada (Archivo CSO):", "Salida (Archivo DAX):" and "Borrar .CSO".
StateCaptions FormatTraits::captions(Mode mode, const FormatTraits& partner) const {
    switch (mode) {
        case Mode::Descomprimir:
            return {inputCaption(name), outputCaption("ISO"), deleteCaption(name)};
        case Mode::Conversion:
            return {inputCaption(partner.name), outputCaption(name), deleteCaption(partner.name)};
        case Mode::Comprimir:
            break;
    }
    // Comprimir reads an ISO image and writes this format, so ISO names the input and the deletion
    // box.
    return {inputCaption("ISO"), outputCaption(name), deleteCaption("ISO")};
}

const FormatTraits& traitsOf(Format format) {
    switch (format) {
        case Format::Cso:
            return kCso;
        case Format::Zso:
            return kZso;
        case Format::Dax:
            break;
    }
    return kDax;
}

}  // namespace vz
