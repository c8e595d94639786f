// Measures the tools on a generated PSP-like image: speed against one-thread zlib, two workers
// against one and where the workers' time goes, output sizes against one-trial zlib-9, the
// cost of --compare next to a compression, and peak memory, the decoder's for CSO block sizes
// from 2 KiB to 1 MiB included; for ZSO, its size against one-trial LZ4-HC, two workers
// against one, and its decompression against CSO's. Not a test: it prints figures. Every step
// runs once a round, the rounds one after another, and the figures are the medians of the
// rounds.
// usage: image_bench [--size MiB] [--level N] [--repeat N] [--keep DIR]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "image/lz4_codec.h"
#include "lz4_baseline.h"
#include "measured_run.h"
#include "psp_like_image.h"
#include "stage_split.h"
#include "zlib_baselines.h"

namespace {

namespace fs = std::filesystem;
using vz::bench::Figures;
using vz::bench::measure;
using vz::bench::median;

// One measured step: a command, the file it writes (removed before each run, since replacing
// an old output costs the file system more than writing a new one), and the step whose speed
// is its yardstick.
struct Step {
    // Printed in the table's first column. Labels beginning with "split" are kept out of the table
    // and go to printSplit instead.
    std::string label;
    std::vector<std::string> command;
    fs::path output;
    // Index into the same steps vector. printRow divides this step's rate by that step's rate, so
    // a step that is its own yardstick shows x1.00.
    std::size_t baseline;  // itself for a yardstick
    // One entry per round, appended by runRounds. Every step of a plan therefore ends up with the
    // same count, which medianRatio needs when it pairs the rounds of two steps by index.
    std::vector<Figures> rounds;

    // Median wall time over the rounds: rounds of 2.0, 3.1 and 2.4 s give 2.4 s. With no rounds,
    // median returns 0.
    double seconds() const {
        std::vector<double> all;
        for (const Figures& figures : rounds)
            all.push_back(figures.seconds);
        return median(all);
    }
    // The largest peak of any round, not a median, so a single heavy round sets the memory column.
    long peakKiB() const {
        long peak = 0;
        for (const Figures& figures : rounds)
            peak = std::max(peak, figures.peakKiB);
        return peak;
    }
};

// Each round runs every step in plan order, one at a time, so a step reads the files that earlier
// steps of the same round wrote.
void runRounds(std::vector<Step>& steps, int repeats) {
    for (int round = 0; round < repeats; ++round) {
        for (Step& step : steps) {
            // An empty path marks a step that writes no file of its own, such as a yardstick or a
            // --compare. Such a step keeps whatever OUTPUT figure it printed.
            if (!step.output.empty())
                fs::remove(step.output);
            Figures figures = measure(step.command);
            if (!step.output.empty())
                figures.outputBytes = fs::file_size(step.output);
            step.rounds.push_back(figures);
        }
    }
}

// The median over the rounds of the first step's time over the second's.
double medianRatio(const Step& over, const Step& under) {
    // Pairs the two steps round by round, so each ratio compares runs from the same round. For
    // example, 4.0/1.0, 4.4/1.2 and 3.9/1.3 give 4.0, 3.67 and 3.0, with a median of 3.67.
    std::vector<double> ratios;
    for (std::size_t i = 0; i < over.rounds.size(); ++i)
        ratios.push_back(over.rounds[i].seconds / under.rounds[i].seconds);
    return median(ratios);
}

bool sameContent(const fs::path& a, const fs::path& b) {
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    // std::equal with four iterators also requires both streams to end together, so files of
    // different lengths compare unequal.
    return std::equal(std::istreambuf_iterator<char>(x), {}, std::istreambuf_iterator<char>(y), {});
}

double mebibytes(std::uint64_t bytes) {
    // 1048576 is 2^20, so a 300 MiB image prints as 300.0.
    return static_cast<double>(bytes) / 1048576.0;
}

void printRow(const Step& step, const std::vector<Step>& steps, std::uint64_t imageBytes) {
    // The rate is image MiB per median second; the ratio is that rate over the yardstick's. A 300
    // MiB image at 1.5 s against a yardstick at 6 s gives 200 MiB/s and x4.00.
    const double rate = mebibytes(imageBytes) / step.seconds();
    const double baseRate = mebibytes(imageBytes) / steps[step.baseline].seconds();
    // Uses the first round's size. A step with no output bytes, such as a --compare, shows the
    // image size and 100%.
    const std::uint64_t size =
        step.rounds.front().outputBytes ? step.rounds.front().outputBytes : imageBytes;
    std::printf("%-40s %8.1f MiB/s  x%5.2f  %9.1f MiB  %5.1f%%  %6.1f MiB peak\n",
                step.label.c_str(), rate, rate / baseRate, mebibytes(size),
                100.0 * static_cast<double>(size) / static_cast<double>(imageBytes),
                static_cast<double>(step.peakKiB()) / 1024.0);
}

// The split of the median round of a "--split" step, as shares of the workers' time.
void printSplit(const Step& step) {
    std::vector<std::vector<double>> columns(6);
    for (const Figures& figures : step.rounds) {
        // Starts at zero, so a round that printed no SPLIT line adds zeros to every column.
        double v[6] = {};
        for (const std::string& line : figures.lines) {
            // Tried on every printed line. A line that does not start with SPLIT leaves v as it
            // was, and a later SPLIT line overwrites an earlier one.
            std::sscanf(line.c_str(), "SPLIT %lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3],
                        &v[4], &v[5]);
        }
        for (std::size_t i = 0; i < 6; ++i)
            columns[i].push_back(v[i]);
    }
    double m[6];
    // Each of the six figures is the median of its own column, so they need not all come from one
    // round.
    for (std::size_t i = 0; i < 6; ++i)
        m[i] = median(columns[i]);
    // Shares are of the four stage times, which are summed over the workers. They therefore add up
    // to 100% whatever the wall time m[0] is; m[5] is shown apart, in seconds.
    const double all = m[1] + m[2] + m[3] + m[4];
    std::printf(
        "  %-26s %6.2f s: reading %4.1f%%, compressing %4.1f%%, writing %4.1f%%, "
        "waiting %4.1f%%; then sync and rename %.3f s\n",
        step.label.c_str() + 6, m[0], 100 * m[1] / all, 100 * m[2] / all, 100 * m[3] / all,
        100 * m[4] / all, m[5]);
}

// Peak memory of the decoders for CSO block sizes from 2 KiB to 1 MiB, with a worker per
// core and with 16 workers.
void printDecoderMemory(const fs::path& image, const fs::path& work, const fs::path& tools) {
    // Caps the input at 64 MiB, so the CSO files written below stay small whatever --size is.
    const std::uint64_t slice = std::min<std::uint64_t>(fs::file_size(image), 64ull << 20);
    std::printf("decoder peak memory by CSO block size (ciso 0 on the first %.0f MiB):\n",
                mebibytes(slice));
    std::printf("  %-10s %14s %14s\n", "block", "a worker/core", "16 workers");
    // Both files are reused for every block size and removed at the end.
    const fs::path cso = work / "blocks.cso", back = work / "blocks.iso";
    const std::string ciso = (tools / "ciso").string();
    // The block size doubles from 2^11 to 2^20, ten sizes in all. The <= keeps the 1 MiB size in
    // the loop.
    for (std::uint32_t block = 2048; block <= (1u << 20); block *= 2) {
        // Writing the CSO is not measured; only the decodes below are.
        vz::bench::writeCso(image, slice, block, cso);
        long peaks[2];
        int column = 0;
        // "0" passes no --threads option, so ciso picks its own worker count; that is the "a
        // worker/core" column. "16" passes --threads 16.
        for (const char* threads : {"0", "16"}) {
            std::vector<std::string> command = {ciso, "--quiet"};
            if (std::string(threads) != "0")
                command.insert(command.end(), {"--threads", threads});
            // The same "0" argument the CSO decompress steps pass, followed by the input and
            // output files.
            command.insert(command.end(), {"0", cso.string(), back.string()});
            // The decoded file is removed before each run, as runRounds does for a step's output.
            fs::remove(back);
            // Each case runs once, whatever --repeat says, and only its peak memory is kept.
            peaks[column++] = measure(command).peakKiB;
        }
        std::printf("  %7u KiB %10.1f MiB %10.1f MiB\n", block / 1024,
                    static_cast<double>(peaks[0]) / 1024.0, static_cast<double>(peaks[1]) / 1024.0);
    }
    fs::remove(cso);
    fs::remove(back);
}

// The steps of one format, by their place in the plan.
struct Format {
    const char* name;
    // Indices into Plan::steps. For ZSO, deflateBase is the LZ4-HC yardstick, and splitOne and
    // splitAll stay 0 because addZso adds no split steps.
    std::size_t deflateBase, one, all, decompress, compare, splitOne, splitAll;
    std::vector<fs::path> decoded;  // the images its decompressions wrote
    // For ZSO this is its own LZ4 decode step, whose yardstick is CSO's decodeBase. That lets main
    // set the two in-memory decodes against each other.
    std::size_t decodeBase = 0;     // its blocks decoded on one thread, in memory

    // True when every decoded file equals the image byte for byte. With no decoded files, all_of
    // gives true.
    bool exact(const fs::path& image) const {
        return std::all_of(decoded.begin(), decoded.end(),
                           [&](const fs::path& back) { return sameContent(image, back); });
    }
};

// What is measured: for each format its zlib yardsticks, compressing with one worker and with
// all (and with NC options), decompressing, comparing the output with the image, and the split
// of a compression's time.
class Plan {
  public:
    // self is this program, run again in its --baseline and --split modes; tools is where ciso and
    // daxcr live. Level and workers are kept as text because they go straight into command lines.
    Plan(fs::path self, fs::path tools, fs::path work, const fs::path& image, std::string level,
         std::string workers)
        : self_(std::move(self)),
          tools_(std::move(tools)),
          work_(std::move(work)),
          in_(image.string()),
          level_(std::move(level)),
          workers_(std::move(workers)) {}

    // `options` and `decompress` come before the files; `ncOptions`, when given, add a second
    // output with NC areas, which --compare then checks.
    Format add(const char* tool, const char* name, const std::vector<std::string>& options,
               const std::vector<std::string>& decompress,
               const std::vector<std::string>& ncOptions) {
        // Any name but "CSO" gets the "dax" extension. The baseline modes also read that extension
        // to pick the DAX layout.
        const std::string ext = name == std::string("CSO") ? "cso" : "dax";
        const std::string yardstick = std::string(name) + " baseline zlib ";
        Format f{name, 0, 0, 0, 0, 0, 0, 0, {}};
        // A yardstick passes steps.size(), the index it is about to get, so it is its own
        // baseline.
        f.deflateBase = step(yardstick + "deflate, 1 thread",
                             {self_, "--baseline-deflate", in_, level_, ext}, {}, steps.size());
        const fs::path one = work_ / ("one." + ext), all = work_ / ("all." + ext);
        // The one-worker run puts --threads 1 first. The all-worker run passes no --threads,
        // leaving the count to the tool, and its label assumes that count is the core count.
        f.one = step(std::string(tool) + " compress, 1 worker",
                     command(tool, {"--threads", "1"}, options, {in_, one}), one, f.deflateBase);
        f.all = step(std::string(tool) + " compress, " + workers_ + " workers",
                     command(tool, {}, options, {in_, all}), all, f.deflateBase);
        // The files to decompress. When NC options are given, the NC file is last, so the
        // --compare below checks that one.
        std::vector<fs::path> outputs = {all};
        if (!ncOptions.empty()) {
            outputs.push_back(work_ / ("nc." + ext));
            // Its index is not kept; the step shows up only as a table row. The format's options
            // come first, then the NC options.
            step(std::string(tool) + " NC options, " + workers_ + " workers",
                 command(tool, options, ncOptions, {in_, outputs.back()}), outputs.back(),
                 f.deflateBase);
        }
        // Reads all.<ext>, so it must come after f.all in the plan. Each round then inflates the
        // file written earlier in that same round.
        const std::size_t inflateBase =
            step(yardstick + "inflate, 1 thread", {self_, "--baseline-inflate", all, ext}, {},
                 steps.size());
        f.decodeBase = inflateBase;
        // The index the next step will take, which is the decompression of all.<ext>.
        f.decompress = steps.size();
        for (const fs::path& output : outputs) {
            // Each decoded image is named after its compressed file plus ".iso", for example
            // all.cso.iso.
            f.decoded.push_back(output.string() + ".iso");
            step(std::string(tool) + " decompress " + output.filename().string() + ", " + workers_ +
                     " workers",
                 command(tool, {}, decompress, {output, f.decoded.back()}), f.decoded.back(),
                 inflateBase);
        }
        // Always runs through ciso, even on DAX files. The table sets its time against the inflate
        // yardstick, and main sets it against f.all.
        f.compare =
            step("ciso --compare " + outputs.back().filename().string() + " ISO",
                 command("ciso", {}, {"--compare"}, {outputs.back(), in_}), {}, inflateBase);
        // Both split steps write work_/split.out, which runRounds removes before each run.
        f.splitOne = split(tool, "1", f.deflateBase);
        f.splitAll = split(tool, workers_, f.deflateBase);
        return f;
    }

    // ZSO: against one-trial LZ4-HC for its size, and its decompression against CSO's.
    Format addZso(const Format& cso) {
        // ZSO gets no split steps; its split indices stay 0, and main reads them only for CSO and
        // DAX.
        Format f{"ZSO", 0, 0, 0, 0, 0, 0, 0, {}};
        f.deflateBase = step("ZSO baseline LZ4-HC, 1 thread",
                             {self_, "--baseline-lz4", in_, level_}, {}, steps.size());
        const fs::path one = work_ / "one.zso", all = work_ / "all.zso";
        f.one = step("ciso --zso compress, 1 worker",
                     command("ciso", {"--threads", "1", "--zso"}, {level_}, {in_, one}), one,
                     f.deflateBase);
        f.all = step("ciso --zso compress, " + workers_ + " workers",
                     command("ciso", {"--zso"}, {level_}, {in_, all}), all, f.deflateBase);
        f.decodeBase = step("ZSO baseline LZ4 decode, 1 thread",
                            {self_, "--baseline-lz4-decode", all}, {}, cso.decodeBase);
        f.decoded.push_back(all.string() + ".iso");
        f.decompress = step("ciso decompress all.zso, " + workers_ + " workers",
                            command("ciso", {}, {"0"}, {all, f.decoded.back()}), f.decoded.back(),
                            cso.decompress);
        f.compare = step("ciso --compare all.zso ISO",
                         command("ciso", {}, {"--compare"}, {all, in_}), {}, cso.decompress);
        return f;
    }

    std::vector<Step> steps;

  private:
    std::size_t step(std::string label, std::vector<std::string> command, fs::path output,
                     std::size_t baseline) {
        // Returns the new step's index. Indices stay valid because steps only grows and is never
        // reordered.
        steps.push_back({std::move(label), std::move(command), std::move(output), baseline, {}});
        return steps.size() - 1;
    }
    std::vector<std::string> command(const char* tool, std::vector<std::string> first,
                                     const std::vector<std::string>& second,
                                     const std::vector<fs::path>& files) const {
        // Orders the command as the tool path, --quiet, first, second, then the files. For
        // example, ciso with {"--threads", "1"}, {"9"} and two files gives ciso --quiet --threads
        // 1 9 IN OUT.
        first.insert(first.begin(), {(tools_ / tool).string(), "--quiet"});
        first.insert(first.end(), second.begin(), second.end());
        for (const fs::path& file : files)
            first.push_back(file.string());
        return first;
    }
    // Runs this program in --split mode, so the stage times come from the library code running
    // inside that process, not from the tool binary.
    std::size_t split(const char* tool, const std::string& workers, std::size_t baseline) {
        const fs::path output = work_ / "split.out";
        return step(std::string("split ") + tool + ", " + workers + " worker(s)",
                    {self_, "--split", tool, workers, level_, in_, output}, output, baseline);
    }

    fs::path self_, tools_, work_;
    std::string in_, level_, workers_;
};

}  // namespace

int main(int argc, char** argv) {
    // Checked first and takes any length, since it wraps whole commands, including the --split and
    // --baseline forms below.
    if (argc > 2 && std::string(argv[1]) == "--measure")
        return vz::bench::measureMode(argv + 2);
    // Each helper mode matches only its exact argument count; any other form falls through to the
    // option parser.
    if (argc == 7 && std::string(argv[1]) == "--split")
        return vz::bench::splitMode(argv + 2);
    if (argc == 5 && std::string(argv[1]) == "--baseline-deflate") {
        bool dax = std::string(argv[4]) == "dax";
        // Each baseline reports its figure as an OUTPUT line, which measure reads into
        // outputBytes.
        std::printf("OUTPUT %llu\n", static_cast<unsigned long long>(vz::bench::baselineDeflate(
                                         argv[2], std::stoi(argv[3]), dax)));
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--baseline-lz4") {
        std::printf("OUTPUT %llu\n", static_cast<unsigned long long>(
                                         vz::bench::baselineLz4(argv[2], std::stoi(argv[3]))));
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--baseline-lz4-decode") {
        std::printf("OUTPUT %llu\n",
                    static_cast<unsigned long long>(vz::bench::baselineDecodeZso(argv[2])));
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--baseline-inflate") {
        bool dax = std::string(argv[3]) == "dax";
        std::printf("OUTPUT %llu\n",
                    static_cast<unsigned long long>(dax ? vz::bench::baselineInflateDax(argv[2])
                                                        : vz::bench::baselineInflateCso(argv[2])));
        return 0;
    }
    std::uint64_t size = 300;
    int level = 9;
    int repeats = 3;
    fs::path keep;
    // Anything else ends here: a whole measurement started by mistake (a step this program
    // runs of itself, with arguments an older build of it wrote) would run for an hour.
    for (int i = 1; i < argc; i += 2) {
        const std::string option = argv[i];
        // Options come in pairs, so a final option with no value stops here.
        if (i + 1 == argc) {
            std::fprintf(stderr, "image_bench: %s needs a value\n", option.c_str());
            return 1;
        }
        if (option == "--size") {
            size = std::stoull(argv[i + 1]);
        } else if (option == "--level") {
            level = std::stoi(argv[i + 1]);
        } else if (option == "--keep") {
            keep = argv[i + 1];
        } else if (option == "--repeat") {
            // Clamped to at least 1, so every step has a round and printRow's rounds.front()
            // exists.
            repeats = std::max(1, std::stoi(argv[i + 1]));
        } else {
            std::fprintf(stderr,
                         "usage: image_bench [--size MiB] [--level N] [--repeat N] [--keep DIR]\n");
            return 1;
        }
    }
    const fs::path self = fs::canonical("/proc/self/exe");
    // The tools are looked for two levels up from this program's own path: /x/bench/image_bench
    // gives /x/bin/kvt.
    const fs::path tools = self.parent_path().parent_path() / "bin" / "kvt";
    // Without --keep, the directory is named by process id and removed at the end. With --keep it
    // stays, and its game.iso is reused the next time.
    const fs::path work =
        keep.empty() ? fs::temp_directory_path() / ("vz-bench-" + std::to_string(getpid())) : keep;
    fs::create_directories(work);
    const fs::path image = work / "game.iso";
    // An existing image is reused whatever --size says, which is why the size printed is taken
    // from the file.
    if (!fs::exists(image))
        vz::bench::makePspLikeImage(work / "tree", image, size);
    const std::uint64_t imageBytes = fs::file_size(image);
    // The core count as text. It is used in the labels and passed as the worker count of the
    // all-worker split step.
    const std::string all = std::to_string(std::thread::hardware_concurrency());
    const std::string lv = std::to_string(level);
    std::printf("image %.1f MiB, level %d, %s cores; medians of %d rounds\n", mebibytes(imageBytes),
                level, all.c_str(), repeats);

    Plan plan(self, tools, work, image, lv, all);
    std::vector<Step>& steps = plan.steps;
    // Must come before addZso, which takes CSO's decodeBase and decompress indices.
    const Format cso = plan.add("ciso", "CSO", {lv}, {"0"}, {});
    // DAX passes its level as -l<level> and decompresses with -d. Its NC options add a second
    // output, and --compare then checks that one.
    const Format dax = plan.add("daxcr", "DAX", {"-l" + lv}, {"-d"}, {"-a8192", "-v", "-s"});
    const Format zso = plan.addZso(cso);
    // All the measuring happens here; everything after only reads the rounds.
    runRounds(steps, repeats);
    std::printf("%-40s %14s  %6s  %13s  %6s  %11s\n", "step", "speed", "ratio", "output", "size",
                "memory");
    for (const Step& step : steps) {
        // An rfind at position 0 tests for the "split" prefix.
        if (step.label.rfind("split", 0) != 0)
            printRow(step, steps, imageBytes);
    }
    // Each ratio is one worker's time over all workers' time, so a figure above 1 means more
    // workers are faster.
    std::printf(
        "\n%s workers against 1 (median of the rounds' ratios): ciso %.2f, daxcr %.2f, "
        "ciso --zso %.2f\n",
        all.c_str(), medianRatio(steps[cso.one], steps[cso.all]),
        medianRatio(steps[dax.one], steps[dax.all]), medianRatio(steps[zso.one], steps[zso.all]));
    // CSO's time over ZSO's, so a figure above 1 means ZSO is faster.
    std::printf(
        "ZSO decompression against CSO's: %.2f times as fast through the tools (the "
        "files' reading and writing included), %.2f times as fast decoding the blocks on "
        "one thread in memory, as a PSP does\n",
        medianRatio(steps[cso.decompress], steps[zso.decompress]),
        medianRatio(steps[cso.decodeBase], steps[zso.decodeBase]));
    std::printf("where the workers' time goes (the tools' code in this process):\n");
    for (const Format* format : {&cso, &dax}) {
        printSplit(steps[format->splitOne]);
        printSplit(steps[format->splitAll]);
    }
    // The compare's time over the all-worker compression of the same round.
    std::printf("--compare as a share of the compression it checks: CSO %.1f%%, DAX %.1f%%\n",
                100 * medianRatio(steps[cso.compare], steps[cso.all]),
                100 * medianRatio(steps[dax.compare], steps[dax.all]));
    for (const Format* format : {&cso, &dax, &zso}) {
        // Sizes come from the first round. A yardstick's size is its own OUTPUT figure.
        auto bytes = [&](std::size_t step) { return steps[step].rounds.front().outputBytes; };
        const std::string yardstick =
            format == &zso ? "one-trial LZ4-HC level " + std::to_string(vz::image::lz4Level(level))
                           : "one-trial zlib-" + lv + " at memory level 9";
        std::printf(
            "%s size against %s: %llu, baseline %llu (%s); "
            "1 and %s workers identical: %s; round trips exact: %s\n",
            format->name, yardstick.c_str(), static_cast<unsigned long long>(bytes(format->all)),
            static_cast<unsigned long long>(bytes(format->deflateBase)),
            bytes(format->all) == bytes(format->deflateBase) ? "equal" : "DIFFERENT", all.c_str(),
            sameContent(steps[format->one].output, steps[format->all].output) ? "yes" : "NO",
            format->exact(image) ? "yes" : "NO");
    }
    // Runs once, after the rounds, and is not affected by --repeat.
    printDecoderMemory(image, work, tools);
    if (keep.empty())
        fs::remove_all(work);
    return 0;
}
