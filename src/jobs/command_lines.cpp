/*
 * Builds the daxcr and ciso command lines for each job step. Option pieces are strings that start
 * with a blank, made by daxOptionPieces and csoLevelPiece. LineBuilder appends each piece to the
 * shown text and, without its blank, to the argument list, so the text and the arguments describe
 * the same call. The main, unpack and compare lines differ only in the tool and the pieces they
 * pass.
 */
#include "jobs/command_lines.h"

#include "platform/paths.h"

namespace vz {
namespace {

// Builds the text and the argument list together, so the two always agree.
class LineBuilder {
  public:
    explicit LineBuilder(std::string program) {
        // Copied before the move below, so both fields get the path.
        line_.program = program;
        line_.text = std::move(program);
    }
    // A piece that is empty or starts with one blank; it becomes one argument.
    LineBuilder& option(const std::string& piece) {
        // An empty piece adds nothing, so callers pass "" for an unset option; substr(1) drops the
        // leading blank, so " -w" gives the argument "-w".
        if (!piece.empty()) {
            line_.text += piece;
            line_.arguments.push_back(piece.substr(1));
        }
        return *this;
    }
    // The input and output paths, each in double quotes after a blank.
    LineBuilder& paths(const std::string& input, const std::string& output) {
        // The text shows the paths quoted, but the arguments hold them bare.
        line_.text += " \"" + input + "\" \"" + output + "\"";
        line_.arguments.push_back(input);
        line_.arguments.push_back(output);
        return *this;
    }
    LineBuilder& text(const std::string& text) {
        line_.text += text;
        return *this;
    }
    LineBuilder& quoted(const std::string& path) {
        line_.text += "\"" + path + "\"";
        line_.arguments.push_back(path);
        return *this;
    }
    CommandLine done() { return std::move(line_); }

  private:
    CommandLine line_;
};

}  // namespace

DaxOptionPieces daxOptionPieces(const std::string& levelText, bool areasNC,
                                const std::string& frameText, bool video, bool audio) {
    DaxOptionPieces pieces;
    // An empty level still gives an option, " -l0", rather than none; "5" gives " -l5".
    pieces.level = levelText.empty() ? " -l0" : " -l" + levelText;
    // Without areasNC the frame piece stays empty and option() skips it.
    if (areasNC)
        pieces.frame = " -a" + frameText;
    if (video)
        pieces.video = " -v";
    if (audio)
        pieces.audio = " -s";
    return pieces;
}

std::string csoLevelPiece(bool decompress, const std::string& levelText) {
    if (decompress)
        return " 0";
    if (levelText.empty())
        return " 9";
    if (levelText == "0")
        return " 6";
    return " " + levelText;
}

std::string daxcrPath(const std::string& programFolder) {
    return programFolder + relativePath({"kvt", "daxcr" + std::string(kExecutableSuffix)});
}

std::string cisoPath(const std::string& programFolder) {
    return programFolder + relativePath({"kvt", "ciso" + std::string(kExecutableSuffix)});
}

CommandLine daxMainLine(const std::string& programFolder, const MainLine& line) {
    LineBuilder builder(daxcrPath(programFolder));
    // Each unset flag passes "" and adds nothing, so with neither flag the level piece follows the
    // program directly.
    builder.option(line.wait ? " -w" : "").option(line.decompress ? " -d" : "");
    builder.option(line.options.level)
        .option(line.options.frame)
        .option(line.options.video)
        .option(line.options.audio);
    // The trailing blank goes only into the text and is added even when no log follows; a log path
    // becomes the last argument.
    builder.paths(line.input, line.output).text(" ");
    if (line.log)
        builder.quoted(*line.log);
    return builder.done();
}

CommandLine cisoMainLine(const std::string& programFolder, const MainLine& line) {
    return LineBuilder(cisoPath(programFolder))
        .option(line.formatPiece)
        .option(line.csoLevel)
        .paths(line.input, line.output)
        .text(" ")
        .done();
}

CommandLine cisoUnpackLine(const std::string& programFolder, const std::string& input,
                           const std::string& temporaryIso) {
    // Unpacking is the main line at level " 0", the decompressing form, with every other piece
    // left at its default.
    return cisoMainLine(programFolder, {.csoLevel = " 0", .input = input, .output = temporaryIso});
}

CommandLine compareLine(const std::string& programFolder, const std::string& output,
                        const std::string& input) {
    // The output path comes first and the source second, and no trailing blank is added.
    return LineBuilder(cisoPath(programFolder)).option(" --compare").paths(output, input).done();
}

CommandLine daxUnpackLine(const std::string& programFolder, const std::string& input,
                          const std::string& temporaryIso) {
    return LineBuilder(daxcrPath(programFolder)).option(" -d").paths(input, temporaryIso).done();
}

CommandLine mainLine(Tool tool, const std::string& programFolder, const MainLine& line) {
    // Any tool other than Daxcr goes to ciso.
    return tool == Tool::Daxcr ? daxMainLine(programFolder, line)
                               : cisoMainLine(programFolder, line);
}

CommandLine unpackLine(Tool tool, const std::string& programFolder, const std::string& input,
                       const std::string& temporaryIso) {
    return tool == Tool::Daxcr ? daxUnpackLine(programFolder, input, temporaryIso)
                               : cisoUnpackLine(programFolder, input, temporaryIso);
}

}  // namespace vz
