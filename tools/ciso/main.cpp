// ciso [--zso] LEVEL IN OUT: level 1-9 compresses an ISO image into a CSO image (with --zso a
// ZSO image), 0 decompresses either.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "cli/help.h"
#include "cli/image_info_text.h"
#include "cli/options.h"
#include "cli/overwrite.h"
#include "cli/progress.h"
#include "cli/run_tool.h"
#include "cli/shared_actions.h"
#include "cli/summary.h"
#include "image/any_image.h"
#include "image/cso.h"
#include "image/file_io.h"
#include "image/tool_error.h"

namespace {

using namespace vz::image;
using namespace vz::cli;

// Built from the tool's own lines, then the shared option text, then the reader notes; every "$0"
// becomes the program's name only once passed through helpText, as both convert and run do.
const std::string kUsage =
    std::string(
        "usage: $0 [--zso] [--threads N] [--quiet] [--progress] [-f] [--] LEVEL IN OUT\n"
        "       $0 [--threads N] [--quiet] [--progress] --compare FILE1 FILE2\n"
        "       $0 --info IMAGE\n"
        "  LEVEL 1-9  compress the ISO image IN into the CSO image OUT (zlib level)\n"
        "  LEVEL 0    decompress the CSO or ZSO image IN into the ISO image OUT\n"
        "  --zso      write a ZSO image (LZ4 blocks, level 9 the smallest) instead of CSO,\n"
        "             whatever OUT is called; LEVEL 0 reads either by its signature\n"
        "  options go before LEVEL; everything after it is a file\n") +
    kCommonHelp +
    "readers, measured by running each reader's own code on a PC (--info IMAGE names them for\n"
    "  an image): a CSO of an ISO of whole 2048-byte sectors reads byte-exact in PPSSPP,\n"
    "  ARK-4 and Adrenaline, PRO and the custom firmwares' Python converter. A partial last\n"
    "  sector is not read by PPSSPP, PRO's menu nor the converter (compressing warns of it);\n"
    "  blocks over 8 KiB not by ARK-4's menu. Not checked: PSP and PS Vita hardware, firmware\n"
    "  older than PRO. ZSO (--zso) is for ARK-4, Adrenaline and PRO, where it loads faster\n"
    "  than CSO; its readers were not run on our images, and PPSSPP does not read it.\n";

// Takes exactly three files: LEVEL, IN and OUT. LEVEL "0" decompresses and any other digit
// compresses at that level, so one argument chooses both the direction and the level.
void convert(const std::string& name, const CommandLine& command, CsoCodec codec) {
    if (command.files.size() != 3)
        throw usageError("expected LEVEL IN OUT\n" + helpText(name, kUsage));
    const std::string& level = command.files[0];
    // A single digit only: "10" fails the length test and "a" fails the range test, so level[0] -
    // '0' below always gives 0 to 9.
    if (level.size() != 1 || level[0] < '0' || level[0] > '9') {
        throw usageError("LEVEL must be a number from 0 to 9, not '" + level + "'");
    }
    const std::string& input = command.files[1];
    const std::string& output = command.files[2];

    // The source is opened before any check. An already compressed input is refused only when
    // compressing, and it is tested against the format that would be written.
    FileSource source(input);
    if (level != "0")
        refuseCompressedInput(source, codec == CsoCodec::Lz4 ? ImageKind::Zso : ImageKind::Cso);
    // The same-file check runs before the overwrite question, so a file is never offered for
    // replacement by itself.
    refuseSameFile(input, output);
    confirmOverwrite(output, command.common);
    // Timed from here: waiting for an answer is no part of the conversion.
    auto started = std::chrono::steady_clock::now();
    Progress progress(progressMode(command.common));
    progress.start(source.size());
    // The readers it names were run on CSO only.
    if (level != "0" && codec == CsoCodec::Deflate) {
        const std::string warning = partialSectorWarning(input, source.size());
        if (!warning.empty())
            progress.warn(name.c_str(), "partial-sector", warning, command.common.quiet);
    }
    // The output is made final by commit only after the conversion has returned without throwing.
    // The progress line ends after that.
    OutputFile sink(output);
    ConversionOptions options;
    options.threads = workerCount(command.common);
    // The callback holds progress by reference. This is valid because progress outlives the
    // conversion call that uses it.
    options.progress = [&](std::uint64_t done, std::uint64_t total) {
        progress.update(done, total);
    };
    ConversionStats stats = level == "0"
                                ? decompressCso(source, sink, options)
                                : compressToCso(source, sink, level[0] - '0', options, codec);
    sink.commit();
    progress.finish();
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The timing and the stats are always gathered, but the summary is printed only without
    // --quiet.
    if (!command.common.quiet)
        std::fputs(summaryText(input, output, stats, seconds, "blocks", "stored").c_str(), stdout);
}

// The tool-option callback takes only "--zso", which switches the codec to LZ4. Any other unknown
// argument goes back to parseCommandLine to judge.
void run(const std::string& name, const std::vector<std::string>& arguments) {
    CsoCodec codec = CsoCodec::Deflate;
    CommandLine command = parseCommandLine(arguments, [&](const std::string& argument) {
        if (argument != "--zso")
            return false;
        codec = CsoCodec::Lz4;
        return true;
    });
    // Checked after parsing, since the action is only known once the whole command line has been
    // read.
    if (codec == CsoCodec::Lz4 && command.action != Action::Convert)
        throw usageError("--zso does not go with --compare, --info, --help or --version");
    // runSharedAction returns false when the command is a plain conversion, which this tool then
    // does itself.
    if (!runSharedAction(name.c_str(), command, helpText(name, kUsage)))
        convert(name, command, codec);
}

}  // namespace

// The started name is used for messages, help and cancel lines. runTool runs the tool and turns
// what it throws into the exit status.
int main(int argc, char** argv) {
    const std::string name = programName(argc, argv, "ciso");
    return runTool(name.c_str(), [&] { run(name, commandArguments(argc, argv)); });
}
