// daxcr [-w] [-d] [-lN] [-aN] [-v] [-s] IN OUT [LOG]: ISO to DAX, or with -d DAX to ISO.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "cli/help.h"
#include "cli/options.h"
#include "cli/overwrite.h"
#include "cli/progress.h"
#include "cli/run_tool.h"
#include "cli/shared_actions.h"
#include "cli/summary.h"
#include "cli/terminal.h"
#include "daxcr/report.h"
#include "image/any_image.h"
#include "image/dax.h"
#include "image/file_io.h"
#include "image/media_files.h"
#include "image/tool_error.h"

namespace {

using namespace vz::image;
using namespace vz::cli;

// The usage text: kCommonHelp is spliced in between daxcr's own lines and the reader notes, and
// helpText receives the whole text along with the tool's name.
const std::string kUsage =
    std::string(
        "usage: $0 [-w] [-d] [-lN] [-aN] [-v] [-s] [--threads N] [--quiet] [--progress] [-f] [--] "
        "IN OUT [LOG]\n"
        "       $0 [--threads N] [--quiet] [--progress] --compare FILE1 FILE2\n"
        "       $0 --info IMAGE\n"
        "  compress the ISO image IN into the DAX image OUT; with -d decompress a DAX image\n"
        "  -lN  zlib level 1-9; -l0 means the default level 6\n"
        "  -aN  NC areas: frames that compress to more than N bytes are kept raw (default and\n"
        "       largest 8192, which any larger N stands for; 0 keeps every frame raw)\n"
        "  -v   keep the frames of video files (PSMF) raw;  -s  the same for audio files (.AT3)\n"
        "  -w   wait for Enter at the end (only on a terminal or console)\n"
        "  LOG  write a report of the run there (an empty LOG writes none)\n"
        "  options go before IN; everything from IN on is a file\n") +
    kCommonHelp +
    "readers, measured by running each reader's own code on a PC (--info IMAGE names them for\n"
    "  an image): ARK-4 and Adrenaline read NC frames two bytes late, and misread a read of\n"
    "  several frames that reaches the last one when the size is not a multiple of 8192;\n"
    "  PPSSPP and PRO read no DAX. Use CSO for them. Not checked: the DAX ZISO loader plug-in,\n"
    "  which NC areas are for (closed code), PSP and PS Vita hardware.\n";

// Everything parse gathers; the conversion fields only matter when command.action is Convert.
struct Arguments {
    std::string name;  // the tool's, as it was started
    CommandLine command;
    // The first conversion option given, which --compare and --info do not take.
    std::string conversionOption;
    bool decompress = false;
    // This is already the level that -l0 stands for, so giving no -l and giving -l0 produce the
    // same level.
    int level = 6;
    // Left empty when no -a is given, so the threshold is left to DaxCompressOptions. A bare -a
    // sets a full frame.
    std::optional<std::uint32_t> threshold;
    bool video = false;
    bool audio = false;
    std::string input;
    std::string output;
    std::string log;
};

// A number of any length; false when it is not one. Values past the largest are the largest.
bool parseCount(const std::string& text, std::uint64_t largest, std::uint64_t& value) {
    // Only digits pass: a sign, a blank or empty text returns false.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = 0;
    for (char digit : text)
        value = std::min<std::uint64_t>(largest, value * 10 + static_cast<unsigned>(digit - '0'));
    return true;
}

// Takes daxcr's own options; -w as soon as it is seen, so that even a bad call waits when
// asked to.
bool takeOption(const std::string& a, Arguments& args, bool& wait) {
    // -w is handled before the others and is never recorded as a conversion option, so it also
    // goes with --compare and --info.
    if (a == "-w") {
        wait = true;
        return true;
    }
    if (a == "-d") {
        args.decompress = true;
    } else if (a == "-v") {
        args.video = true;
    } else if (a == "-s") {
        args.audio = true;
    } else if (a.rfind("-l", 0) == 0) {
        std::string value = a.substr(2);
        std::uint64_t level = 0;
        // Only a single digit is accepted: -l10 and a bare -l are refused rather than clamped to
        // 9.
        if (value.size() != 1 || !parseCount(value, 9, level)) {
            throw usageError("the level -lN takes a number from 0 to 9, not '" + value + "'");
        }
        // -l0 becomes 6; -l1 to -l9 are used as given.
        args.level = level == 0 ? 6 : static_cast<int>(level);
    } else if (a.rfind("-a", 0) == 0) {
        std::string value = a.substr(2);
        // The window's field holds four digits; more than a frame is the same as a frame.
        std::uint64_t bytes = kDaxFrameSize;
        // A bare -a keeps bytes at a full frame, and "-a20000" is clamped to kDaxFrameSize.
        if (!value.empty() && !parseCount(value, kDaxFrameSize, bytes)) {
            throw usageError("-aN takes a number of bytes, not '" + value + "'");
        }
        args.threshold = static_cast<std::uint32_t>(bytes);
    } else {
        return false;
    }
    // Only the first conversion option is kept, for the message that names it when --compare or
    // --info is also given.
    if (args.conversionOption.empty())
        args.conversionOption = a;
    return true;
}

Arguments parse(const std::string& name, const std::vector<std::string>& arguments, bool& wait) {
    Arguments args;
    args.name = name;
    // parseCommandLine offers each argument to takeOption. wait is set through the reference even
    // if parsing throws later, so main still sees -w.
    args.command = parseCommandLine(
        arguments, [&](const std::string& a) { return takeOption(a, args, wait); });
    const std::vector<std::string>& files = args.command.files;
    // Actions other than a conversion return here, with input, output and log left empty.
    if (args.command.action != Action::Convert) {
        if (!args.conversionOption.empty()) {
            throw usageError(args.conversionOption +
                             " does not go with --compare, --info, "
                             "--help or --version");
        }
        return args;
    }
    // Exactly two or three files are accepted: IN OUT, and optionally LOG.
    if (files.size() < 2 || files.size() > 3) {
        throw usageError("expected IN OUT [LOG]\n" + helpText(args.name, kUsage));
    }
    args.input = files[0];
    args.output = files[1];
    if (files.size() == 3)
        args.log = files[2];
    return args;
}

// The image takes its name first, then the report.
void finish(OutputFile& image, std::optional<OutputFile>& log, RunReport& report,
            std::chrono::steady_clock::time_point started) {
    // seconds is set before the report text is built, so the log records the time up to this
    // point.
    report.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (log) {
        std::string text = reportText(report);
        // The log is written before either commit; if this write throws, commit is reached for
        // neither file.
        log->write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    // The image is committed before the log, matching the order noted above.
    image.commit();
    if (log)
        log->commit();
}

void convert(const Arguments& args) {
    FileSource source(args.input);
    // Only compression checks the kind of the input here.
    if (!args.decompress)
        refuseCompressedInput(source, ImageKind::Dax);
    refuseSameFile(args.input, args.output);
    if (!args.log.empty()) {
        refuseSameFile(args.input, args.log);
        refuseSameFile(args.output, args.log);
        // Besides the refuseSameFile calls, identical log and output names are rejected directly,
        // as a usage error with the SameFile failure.
        if (args.log == args.output)
            throw ToolError(ExitCode::Usage, "the log and the output are the same file",
                            Failure::SameFile, args.log);
    }
    // Asked before timing starts and before anything is opened, so a refusal writes nothing.
    confirmOverwrite(args.output, args.command.common);
    if (!args.log.empty())
        confirmOverwrite(args.log, args.command.common);
    // Timed from here: waiting for an answer is no part of the conversion.
    auto started = std::chrono::steady_clock::now();
    Progress progress(progressMode(args.command.common));
    progress.start(source.size());
    // A log that cannot be created fails the run before any work, and leaves nothing behind.
    std::optional<OutputFile> log;
    // The log is created before the output, so a failure here stops the run before the image is
    // opened.
    if (!args.log.empty())
        log.emplace(args.log);
    ConversionOptions options;
    options.threads = workerCount(args.command.common);
    // Captures progress by reference; the options are only used within this call.
    options.progress = [&](std::uint64_t done, std::uint64_t total) {
        progress.update(done, total);
    };

    RunReport report;
    report.input = args.input;
    report.output = args.output;
    report.level = args.level;
    report.decompress = args.decompress;
    if (args.decompress) {
        // Decompression opens its sink here; compression opens its own through the factory below.
        OutputFile sink(args.output);
        report.stats = decompressDax(source, sink, options);
        finish(sink, log, report, started);
    } else {
        DaxCompressOptions dax;
        dax.level = args.level;
        dax.threshold = args.threshold;
        if (args.video || args.audio) {
            // A failed search for media files only prints a notice, and the conversion carries on.
            try {
                report.mediaFiles = findMediaFiles(source, args.video, args.audio);
            } catch (const ToolError& error) {
                std::fprintf(stderr, "%s: %s; -v and -s are ignored\n", args.name.c_str(),
                             error.what());
            }
            // Runs whether or not the search above succeeded, with whatever report.mediaFiles
            // holds.
            dax.forced = framesOf(report.mediaFiles, kDaxFrameSize);
        }
        DaxResult result = compressToDax(
            source, [&] { return std::make_unique<OutputFile>(args.output); }, dax, options);
        report.stats = result.stats;
        report.areas = result.areas;
        // The cast relies on the sink being the OutputFile that the factory above made.
        finish(static_cast<OutputFile&>(*result.sink), log, report, started);
    }
    // Finished only after the commits, so the final "progress TOTAL TOTAL" line appears once the
    // output is complete.
    progress.finish();
    // The summary goes to standard output and is skipped with --quiet.
    if (!args.command.common.quiet) {
        std::fputs(
            summaryText(args.input, args.output, report.stats, report.seconds, "frames", "NC")
                .c_str(),
            stdout);
    }
}

void run(const Arguments& args) {
    // Shared actions run first; false means a conversion, which is handled here.
    if (!runSharedAction(args.name.c_str(), args.command, helpText(args.name, kUsage)))
        convert(args);
}

}  // namespace

int main(int argc, char** argv) {
    bool wait = false;
    const std::string name = programName(argc, argv, "daxcr");
    // parse runs inside runTool, so usage errors become a message and an exit code like any other
    // failure, and wait is already set if -w came before the error.
    int code = runTool(name.c_str(), [&] { run(parse(name, commandArguments(argc, argv), wait)); });
    // Waits only when standard input is a terminal; otherwise -w has no effect.
    if (wait && stdinIsTerminal()) {
        std::fputs("Pulse Intro para terminar...", stdout);
        std::fflush(stdout);
        // Reads and discards input up to the end of the line or of the input.
        for (int c = std::getchar(); c != '\n' && c != EOF; c = std::getchar()) {
        }
    }
    return code;
}
