#include "shell/formats.h"

#include "shell/principal.h"

namespace vz {
namespace {

constexpr FormatTraits kDax{
    .format = Format::Dax,
    .extension = ".dax",
    .isoExtension = ".iso.dax",
    .imageDescription = "Imagen DAX",
    .partner = Format::Cso,
    .radio = &TPrincipal::formatodax,
    .openDialog = &TPrincipal::DaxDialog,
    .conversionCaption = ".CSO -> .DAX",
    .comprimir = {"Entrada (Archivo ISO):", "Salida (Archivo DAX):", "Borrar .ISO"},
    .descomprimir = {"Entrada (Archivo DAX):", "Salida (Archivo ISO):", "Borrar .DAX"},
    .conversion = {"Entrada (Archivo CSO):", "Salida (Archivo DAX):", "Borrar .CSO"},
    .loaderOptions = true,
    .tool = Tool::Daxcr,
};

constexpr FormatTraits kCso{
    .format = Format::Cso,
    .extension = ".cso",
    .isoExtension = nullptr,
    .imageDescription = "Imagen CISO",
    .partner = Format::Dax,
    .radio = &TPrincipal::formatocso,
    .openDialog = &TPrincipal::OpenCISO,
    .conversionCaption = ".DAX -> .CSO",
    .comprimir = {"Entrada (Archivo ISO):", "Salida (Archivo CSO):", "Borrar .ISO"},
    .descomprimir = {"Entrada (Archivo CSO):", "Salida (Archivo ISO):", "Borrar .CSO"},
    .conversion = {"Entrada (Archivo DAX):", "Salida (Archivo CSO):", "Borrar .DAX"},
    .loaderOptions = false,
    .tool = Tool::Ciso,
};

}  // namespace

const StateCaptions& FormatTraits::captions(Mode mode) const {
    switch (mode) {
        case Mode::Descomprimir:
            return descomprimir;
        case Mode::Conversion:
            return conversion;
        case Mode::Comprimir:
            break;
    }
    return comprimir;
}

const FormatTraits& traitsOf(Format format) {
    return format == Format::Dax ? kDax : kCso;
}

}  // namespace vz
