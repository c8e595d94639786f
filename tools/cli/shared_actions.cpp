/*
 * Carries out the actions both tools share: the help and version text, comparing two images and
 * describing one. Compare and info each build a Progress from the common options, start it with
 * the input size, and pass its update into the image library through optionsFor. A difference
 * leaves by throwing ToolError with the Differ exit code, and the caller turns that into the
 * message and the exit status.
 */
#include "cli/shared_actions.h"

#include <cstdio>
#include <memory>

#include "cli/image_info_text.h"
#include "cli/progress.h"
#include "image/any_image.h"
#include "image/compare.h"
#include "image/file_io.h"
#include "image/image_info.h"
#include "image/tool_error.h"

namespace vz::cli {
namespace {

using namespace vz::image;

ConversionOptions optionsFor(const CommonOptions& common, Progress& progress) {
    ConversionOptions options;
    options.threads = workerCount(common);
    // The lambda keeps a reference to progress, so these options must not be used after that
    // Progress is gone; both callers use them within the same scope.
    options.progress = [&progress](std::uint64_t done, std::uint64_t total) {
        progress.update(done, total);
    };
    return options;
}

// Exit 0 when both files hold the same image, 4 when they differ.
void compareFiles(const CommandLine& command) {
    FileSource first(command.files[0]);
    FileSource second(command.files[1]);
    Progress progress(progressMode(command.common));
    // The starting total counts the bytes of both files.
    progress.start(first.size() + second.size());
    std::unique_ptr<ImageReader> firstImage = openImage(first);
    std::unique_ptr<ImageReader> secondImage = openImage(second);
    const std::string both = first.name() + " and " + second.name();
    Comparison comparison =
        compareImages(*firstImage, *secondImage, optionsFor(command.common, progress));
    // A difference in decoded size is reported before any byte position, with both sizes in the
    // message.
    if (!comparison.sameSize) {
        throw ToolError(ExitCode::Differ, both + " differ: images of " +
                                              std::to_string(firstImage->size()) + " and " +
                                              std::to_string(secondImage->size()) + " bytes");
    }
    if (comparison.firstDifference) {
        throw ToolError(ExitCode::Differ,
                        both + " differ at byte " + std::to_string(*comparison.firstDifference));
    }
    // Reached only when the images match; a difference leaves through the throws above without the
    // final progress step.
    progress.finish();
    if (!command.common.quiet) {
        std::printf("%s hold the same image, %llu bytes\n", both.c_str(),
                    static_cast<unsigned long long>(firstImage->size()));
    }
}

void describeImage(const CommandLine& command) {
    FileSource file(command.files[0]);
    Progress progress(progressMode(command.common));
    progress.start(file.size());
    ImageInfo info = inspectImage(file, optionsFor(command.common, progress));
    progress.finish();
    std::fputs(imageInfoText(file.name(), info).c_str(), stdout);
}

}  // namespace

bool runSharedAction(const char* tool, const CommandLine& command, const std::string& usage) {
    switch (command.action) {
        case Action::Help:
            std::fputs(usage.c_str(), stdout);
            return true;
        case Action::Version:
            std::printf("%s (Vortel Zaduvuv) %s\n", tool, VZ_VERSION);
            return true;
        case Action::Compare:
            compareFiles(command);
            return true;
        case Action::Info:
            describeImage(command);
            return true;
        case Action::Convert:
            break;
    }
    // Convert falls through to false, which leaves the conversion to the tool.
    return false;
}

}  // namespace vz::cli
