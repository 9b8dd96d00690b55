#pragma once
// What the command-line programs share: subcommands registered by the files that define them,
// option parsing, the warning for a file cut short, and one main loop that maps errors onto
// exit codes (a file that cannot be read 1, a usage error 2). The programs' --version prints
// LODESTAR_VERSION from common/Version.h.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Version.h"
#include "tools/Registry.h"

namespace lodestar::cli {

/// A subcommand: `PROGRAM NAME ARGS...`. `run` returns the exit status; it may throw
/// UsageError (exit 2) or FileOpenError (exit 1); other errors exit 1 with their message.
struct Command {
    std::string name;
    std::string usage;    // e.g. "memopad FILE"
    std::string summary;  // one line for --help
    std::function<int(const std::vector<std::string>& args)> run;
};
using Commands = tools::Registry<Command>;

struct UsageError {
    std::string message;
};

/// Raised by ParseArgs for --help (or -h) where an option may stand: Main prints the usage
/// line on standard output and exits 0. `usage` replaces the subcommand's own usage line and
/// `text` its summary, for a subcommand that dispatches further (lodestar-dump view FORM).
struct HelpRequest {
    std::string usage;
    std::string text;
};

/// The program's name as its messages begin ("lodestar-dump").
const std::string& ProgramName();

/// One entry of a --help list: two blanks, the usage, the summary in a column of its own.
std::string ListLine(const std::string& usage, const std::string& summary);

/// The standard warning for a file that ended early.
void WarnTruncated(const std::string& file);

/// Splits "--name VALUE" options and "--name" flags off the arguments; positional arguments
/// stay in order. Raises UsageError for an unknown option or one without its value, and
/// HelpRequest for --help or -h.
struct ParsedArgs {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> flags;
    const std::string* Option(std::string_view name) const;
    bool Flag(std::string_view name) const;
};
ParsedArgs ParseArgs(const std::vector<std::string>& args, const std::vector<std::string>& known,
                     const std::vector<std::string>& knownFlags = {});

/// The file an output option names; none for standard output (no option, or "-"). An empty
/// name is a UsageError.
std::optional<std::string> OutputPath(const ParsedArgs& parsed, std::string_view option = "-o");

/// Raises LodestarError "cannot write PATH: the folder DIR does not exist" (or "is not a
/// folder") unless the folder an output file goes into is there: as for cp, an output never
/// makes its own folder.
void RequireOutputFolder(const std::string& path);

/// Writes bytes to standard output and flushes; raises LodestarError "cannot write to standard
/// output" when that fails.
void WriteStandardOutput(std::string_view bytes);

/// What a program says about itself in --help and --version.
struct Program {
    std::string name;
    std::string version;
    std::string description;  // lines after the usage line, each ended by a line feed
};

/// Runs the subcommand the arguments name and returns the exit status.
int Main(const Program& program, int argc, char** argv);

}  // namespace lodestar::cli
