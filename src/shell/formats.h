// What differs between the two compressed formats, in one table that the mode fields, the
// command-line open, the runner and the file associations read.
#pragma once

#include <string>

#include "shell/tool_options.h"

namespace vz {

class TPrincipal;
class RadioButton;
class FileDialog;

enum class Mode { Comprimir, Descomprimir, Conversion };
enum class Format { Dax, Cso };

// The captions of the input and output fields and of the input's deletion box in one mode.
struct StateCaptions {
    const char* input;
    const char* output;
    const char* deleteInput;
};

struct FormatTraits {
    Format format;
    const char* extension;         // of the images, as the file pickers give them
    const char* isoExtension;      // the output extension "(*.ISO.DAX)" chooses, if any
    const char* imageDescription;  // of the file type registered for the extension
    // The format a conversion into this one starts from.
    Format partner;
    // The radio button that chooses the format, and the dialog that opens its images.
    RadioButton TPrincipal::*radio;
    FileDialog TPrincipal::*openDialog;
    // The caption of mtrans while this format is chosen.
    const char* conversionCaption;
    StateCaptions comprimir;
    StateCaptions descomprimir;
    StateCaptions conversion;
    // Jobs in this format take NC areas, a log and the loader plug-in's configuration.
    bool loaderOptions;
    // The tool that makes this format's images and turns them back into ISO images (the first
    // step of a conversion from it).
    Tool tool;

    const StateCaptions& captions(Mode mode) const;
};

const FormatTraits& traitsOf(Format format);
inline constexpr Format kFormats[] = {Format::Dax, Format::Cso};

}  // namespace vz
