// lodestar-export: the data of the desktop data files as iCalendar, vCard, CSV or text files.

#include <iostream>
#include <optional>

#include "common/Errors.h"
#include "export/ExportFile.h"
#include "tools/export/Export.h"

namespace lodestar::exporttool {

// Takes both lists by value and appends the shared names to the copies. A subcommand therefore
// accepts -o even when it has no use for it, and must refuse it itself.
ParsedArgs ParseExportArgs(const std::vector<std::string>& args, std::vector<std::string> options,
                           std::vector<std::string> flags) {
    options.insert(options.end(), {"--category", "-o"});
    flags.insert(flags.end(), {"--deleted", "--no-private"});
    return cli::ParseArgs(args, options, flags);
}

// Without --category the selection's category keeps its default.
RecordSelection SelectionFrom(const ParsedArgs& parsed, const std::vector<std::string>& categories,
                              const std::string& file) {
    RecordSelection s;
    s.includeDeleted = parsed.Flag("--deleted");
    s.includePrivate = !parsed.Flag("--no-private");
    if (const std::string* name = parsed.Option("--category")) {
        auto position = FindCategoryPosition(categories, *name);
        // This tests whether a position was found, not its value, so a category at position 0 is
        // accepted.
        if (!position) throw LodestarError(file + " has no category " + *name);
        s.category = *position;
    }
    return s;
}

// The tallies come back through `result`, which the file branch fills from inside the callback, as
// WriteExportFile is handed only the drain's text.
ExportResult Emit(const ParsedArgs& parsed,
                  const std::function<ExportResult(const TextDrain&)>& produce) {
    ExportResult result;
    if (std::optional<std::string> out = cli::OutputPath(parsed)) {
        // Checked before `produce` runs, so a missing folder is reported without making the export
        // first.
        cli::RequireOutputFolder(*out);
        WriteExportFile(*out, [&](const TextDrain& drain) { result = produce(drain); });
        return result;
    }
    // Pieces are passed on as they come, so an error midway can leave part of the text on standard
    // output.
    result = produce([](std::string_view piece) { cli::WriteStandardOutput(piece); });
    return result;
}

// Goes to standard error so that these lines never mix with an export sent to standard output.
void ReportTallies(const ParsedArgs& parsed, const ExportResult& result) {
    const std::optional<std::string> out = cli::OutputPath(parsed);
    for (const auto& line : TallyLines(result, out ? *out : "standard output"))
        std::cerr << cli::ProgramName() << ": " << line << '\n';
}

}  // namespace lodestar::exporttool

int main(int argc, char** argv) {
    return lodestar::cli::Main(
        {"lodestar-export", LODESTAR_VERSION,
         "Reads a handheld desktop data file and writes its records for other programs:\n"
         "iCalendar, vCard, CSV or a folder of text files, UTF-8, to standard output or to\n"
         "the -o file (in a folder that must exist; -o - is standard output). Deleted records\n"
         "are left out unless --deleted, private ones kept unless --no-private. The desktop\n"
         "data file is only read.\n"},
        argc, argv);
}
