/*
 * Parses the shared command line in one pass. Each argument is tried as a common option, then an
 * action option, then a tool option. The first argument that is none of these starts the files, as
 * does the argument after "--". An action that takes files consumes every remaining argument and
 * returns at once.
 */
#include "cli/command_line.h"

#include "image/tool_error.h"

namespace vz::cli {

using image::usageError;

namespace {

// files is how many arguments the action consumes after itself; 0 means the action takes no files
// and parsing goes on.
struct ActionOption {
    const char* name;
    Action action;
    std::size_t files;  // taken at once by --compare and --info
};

constexpr ActionOption kActions[] = {
    {"-h", Action::Help, 0},           {"--help", Action::Help, 0},
    {"--version", Action::Version, 0}, {"--compare", Action::Compare, 2},
    {"--info", Action::Info, 1},
};

const ActionOption* actionOption(const std::string& argument) {
    for (const ActionOption& option : kActions) {
        if (argument == option.name)
            return &option;
    }
    return nullptr;
}

// Every file is named: "-" would be standard input or output, which the tools do not use, and
// taking it for a file named "-" would surprise whoever meant the stream.
void refuseStandardStreams(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        if (file == "-") {
            throw usageError(
                "'-' is not a file name here: the tools neither read standard input nor write "
                "standard output (a file named - is ./-)");
        }
    }
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments,
                             const std::function<bool(const std::string&)>& toolOption) {
    CommandLine command;
    std::string actionName;
    std::size_t at = 0;
    for (; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        if (argument == "--") {
            ++at;
            break;
        }
        // next moves `at` onto the option's value so the loop skips it, and gives nullptr when
        // nothing follows, leaving the missing value to takeCommonOption.
        auto next = [&]() -> const char* {
            return at + 1 < arguments.size() ? arguments[++at].c_str() : nullptr;
        };
        if (takeCommonOption(argument, next, command.common))
            continue;
        if (const ActionOption* option = actionOption(argument)) {
            // Repeating one action, as in "-h --help", is allowed because both map to Help;
            // "--help --version" is refused.
            if (!actionName.empty() && command.action != option->action)
                throw usageError(actionName + " and " + argument + " do not go together");
            command.action = option->action;
            actionName = argument;
            if (option->files == 0)
                continue;
            // The count must match exactly. With {"--info", "a", "b"} and at = 0, 3 - 0 - 1 = 2 is
            // not 1, so it is refused.
            if (arguments.size() - at - 1 != option->files) {
                throw usageError(option->action == Action::Compare
                                     ? "--compare takes two files: --compare FILE1 FILE2"
                                     : "--info takes one image: --info IMAGE");
            }
            command.files.assign(arguments.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                                 arguments.end());
            refuseStandardStreams(command.files);
            return command;
        }
        if (toolOption(argument))
            continue;
        // A lone "-" is not taken for an option here. It falls through to the files, where
        // refuseStandardStreams rejects it.
        if (argument.size() > 1 && argument[0] == '-')
            throw usageError("unknown option " + argument);
        break;
    }
    command.files.assign(arguments.begin() + static_cast<std::ptrdiff_t>(at), arguments.end());
    // Only a conversion takes trailing files, so "--help x" is refused here.
    if (command.action != Action::Convert && !command.files.empty()) {
        throw usageError(actionName +
                         " takes no files (a file named like an option goes after --)");
    }
    refuseStandardStreams(command.files);
    return command;
}

}  // namespace vz::cli
