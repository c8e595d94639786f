// The command lines of the two tools, built piece by piece as the window defines them.
#pragma once

#include <string>

#include "platform/process.h"
#include "shell/tool_options.h"

namespace vz {

DaxOptionPieces daxOptionPieces(const std::string& levelText, bool areasNC,
                                const std::string& frameText, bool video, bool audio);
// " 0" to decompress; otherwise " 9" for an empty level, " 6" for "0", else the level.
std::string csoLevelPiece(bool decompress, const std::string& levelText);

// The tools' paths in the program folder.
std::string daxcrPath(const std::string& programFolder);
std::string cisoPath(const std::string& programFolder);

// daxcr compressing or decompressing, the main step of every DAX job.
CommandLine daxMainLine(const std::string& programFolder, const MainLine& line);
// ciso with its format and level pieces, the main step of every CSO and ZSO job.
CommandLine cisoMainLine(const std::string& programFolder, const MainLine& line);
// The first step of a conversion to DAX: the CSO or ZSO input unpacked into the temporary
// ISO; ciso reads either by its signature.
CommandLine cisoUnpackLine(const std::string& programFolder, const std::string& input,
                           const std::string& temporaryIso);
// The main line of the tool, and its line that unpacks an image into the temporary ISO.
CommandLine mainLine(Tool tool, const std::string& programFolder, const MainLine& line);
CommandLine unpackLine(Tool tool, const std::string& programFolder, const std::string& input,
                       const std::string& temporaryIso);
// Before a job's input is deleted: ciso compares the image data of the output and the input,
// whatever their formats, and ends with 0 only when they are the same.
CommandLine compareLine(const std::string& programFolder, const std::string& output,
                        const std::string& input);
// The first step of a conversion to CSO: the DAX input unpacked into the temporary ISO.
CommandLine daxUnpackLine(const std::string& programFolder, const std::string& input,
                          const std::string& temporaryIso);

}  // namespace vz
