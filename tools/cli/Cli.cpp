/*
 * Runs the subcommand named by the first argument and turns what it throws into a message and an
 * exit status. Main stores the program's name before anything else, because messages printed from
 * inside a subcommand read it back. A subcommand splits its arguments with ParseArgs, whose
 * HelpRequest and UsageError travel up to the handlers in Main. The output helpers report a bad
 * target or a failed write by throwing, so a subcommand need not pass such failures on itself.
 */
#include "tools/cli/Cli.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "common/Errors.h"

namespace lodestar::cli {

namespace {

// Created on first use, so the name can be asked for at any time; the default stands until Main
// assigns the program's own.
std::string& Name() {
    static std::string name = "lodestar";
    return name;
}

void Usage(const Program& program, std::ostream& out) {
    out << "usage: " << program.name << " COMMAND ARGS...\n"
        << program.description << "\ncommands:\n";
    for (const auto& c : Commands::Sorted()) out << ListLine(c.usage, c.summary);
    out << "\n  --help     this text\n  --version  the program's version\n"
        << "\n"
        << program.name << " COMMAND --help prints the usage of one command.\n";
}

}  // namespace

std::string ListLine(const std::string& usage, const std::string& summary) {
    // The summary in a column of its own; after a long usage line, on the next line.
    std::string line = "  " + usage;
    if (line.size() >= 48) line += "\n";
    // A line of 20 characters is filled up to 48. One of 50 has become 51 with its line feed and
    // grows to 99, which puts 48 blanks on the next line, so both summaries start in the same
    // column.
    line.resize(line.size() < 48 ? 48 : line.size() + 48, ' ');
    return line + ' ' + summary + '\n';
}

const std::string& ProgramName() {
    return Name();
}

void WarnTruncated(const std::string& file) {
    std::cerr << Name() << ": warning: " << file
              << " ends before its last record; the complete records are shown\n";
}

// The first value wins when an option is repeated. The pointer leads into this object and is good
// only as long as the object is.
const std::string* ParsedArgs::Option(std::string_view name) const {
    for (const auto& [k, v] : options)
        if (k == name) return &v;
    return nullptr;
}

bool ParsedArgs::Flag(std::string_view name) const {
    return std::find(flags.begin(), flags.end(), name) != flags.end();
}

ParsedArgs ParseArgs(const std::vector<std::string>& args, const std::vector<std::string>& known,
                     const std::vector<std::string>& knownFlags) {
    ParsedArgs out;
    auto isOption = [](const std::string& a) {
        // A lone - is positional, so it can stand for a file, and so is -ab. A lone -- counts as
        // an option and is unknown unless the caller lists it.
        return (a.size() > 2 && a.compare(0, 2, "--") == 0) || (a.size() == 2 && a[0] == '-');
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const auto& a = args[i];
        if (!isOption(a)) {
            out.positional.push_back(a);
        } else if (a == "--help" || a == "-h") {
            // Ends the parsing at once: a mistake before --help is still reported, one after it is
            // not.
            throw HelpRequest{};
        } else if (std::find(knownFlags.begin(), knownFlags.end(), a) != knownFlags.end()) {
            out.flags.push_back(a);
        } else if (std::find(known.begin(), known.end(), a) != known.end()) {
            if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
            // The next argument is the value whatever it looks like, so -o --help names a file;
            // ++i keeps the loop from reading it again.
            out.options.emplace_back(a, args[++i]);
        } else {
            throw UsageError{"unknown option " + a};
        }
    }
    return out;
}

std::optional<std::string> OutputPath(const ParsedArgs& parsed, std::string_view option) {
    const std::string* value = parsed.Option(option);
    if (!value || *value == "-") return std::nullopt;
    if (value->empty())
        throw UsageError{std::string(option) + " needs a file name, or - for standard output"};
    return *value;
}

void RequireOutputFolder(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) return;  // the current folder
    std::error_code ec;
    // With the error_code a missing folder is a status to test, not an exception, so each case
    // below can have its own message.
    const fs::file_status status = fs::status(folder, ec);
    if (fs::is_directory(status)) return;
    if (fs::exists(status))
        throw LodestarError("cannot write " + path + ": " + folder.string() + " is not a folder");
    throw LodestarError("cannot write " + path + ": the folder " + folder.string() +
                        " does not exist");
}

void WriteStandardOutput(std::string_view bytes) {
    // Cleared so that a reason left by an earlier call is not printed for this failure.
    errno = 0;
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may fail only when they are flushed, so the stream is tested after this.
    std::cout.flush();
    if (!std::cout) {
        const int error = errno;
        throw LodestarError(error != 0 ? "cannot write to standard output: " +
                                             std::string(std::strerror(error))
                                       : std::string("cannot write to standard output"));
    }
}

int Main(const Program& program, int argc, char** argv) {
    Name() = program.name;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        Usage(program, std::cerr);
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        Usage(program, std::cout);
        return 0;
    }
    if (args[0] == "--version") {
        std::cout << program.name << ' ' << program.version << '\n';
        return 0;
    }
    const Command* command = Commands::Find(args[0]);
    if (!command) {
        const bool option = args[0].size() > 1 && args[0][0] == '-';
        std::cerr << program.name << ": unknown " << (option ? "option" : "command") << " '"
                  << args[0] << "'\n";
        Usage(program, std::cerr);
        return 2;
    }
    try {
        return command->run({args.begin() + 1, args.end()});
    } catch (const HelpRequest& help) {
        // HelpRequest and UsageError have no base class, so the std::exception handler would miss
        // them; each needs its own.
        std::cout << "usage: " << program.name << ' '
                  << (help.usage.empty() ? command->usage : help.usage) << '\n'
                  << (help.text.empty() ? command->summary + '\n' : help.text);
        std::cout.flush();
        return std::cout ? 0 : 1;
    } catch (const UsageError& e) {
        std::cerr << program.name << ": " << e.message << "\nusage: " << program.name << ' '
                  << command->usage << '\n';
        return 2;
    } catch (const FileOpenError& e) {
        std::cerr << program.name << ": cannot open " << e.Path() << ": " << e.Reason() << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << program.name << ": " << e.what() << '\n';
        return 1;
    }
}

}  // namespace lodestar::cli
