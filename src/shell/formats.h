// What differs between the compressed formats, in one table that the mode fields, the
// command-line open, the runner and the file associations read.
#pragma once

#include <optional>
#include <string>

#include "compatibility/reader_facts.h"
#include "shell/tool_options.h"

namespace vz {

class TPrincipal;
class RadioButton;
class FileDialog;

enum class Mode { Comprimir, Descomprimir, Conversion };
enum class Format { Dax, Cso, Zso };

// The captions of the input and output fields and of the input's deletion box in one mode.
struct StateCaptions {
    std::string input;
    std::string output;
    std::string deleteInput;
};

struct FormatTraits {
    Format format;
    compat::ImageFormat readerFormat;  // what the readers' facts call its images
    const char* name;                  // as the captions name it: "DAX"
    const char* extension;             // of the images, as the file pickers give them
    const char* isoExtension;          // the output extension "(*.ISO.DAX)" chooses, if any
    const char* imageDescription;      // of the file type registered for the extension
    // The radio button that chooses the format, and the dialog that opens its images.
    RadioButton TPrincipal::*radio;
    FileDialog TPrincipal::*openDialog;
    // The check mark of "Usar ZSO" under which the radio button stands for this format; none
    // when it does whatever the mark.
    std::optional<bool> zsoMark;
    // The radio button of the format a conversion into this one starts from.
    RadioButton TPrincipal::*partnerRadio;
    // Jobs in this format take NC areas, a log and the loader plug-in's configuration.
    bool loaderOptions;
    // The tool that makes this format's images and turns them back into ISO images (the first
    // step of a conversion from it), and the option piece that asks it for this format.
    Tool tool;
    const char* formatPiece;

    // "*.DAX", the caption of its radio button.
    std::string radioCaption() const;
    // The caption of mtrans while this format is chosen: ".CSO -> .DAX".
    std::string conversionCaption(const FormatTraits& partner) const;
    StateCaptions captions(Mode mode, const FormatTraits& partner) const;
};

const FormatTraits& traitsOf(Format format);
inline constexpr Format kFormats[] = {Format::Dax, Format::Cso, Format::Zso};

}  // namespace vz
