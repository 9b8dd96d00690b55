// lodestar-convert: writes the handheld's own database of a desktop data file, for an emulator,
// a handheld or another organiser program. The desktop file is only read.

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Errors.h"
#include "common/FileImage.h"
#include "common/FileWrite.h"
#include "handheld/DesktopConversion.h"
#include "tools/Moment.h"

namespace {

using namespace lodestar;

constexpr const char* kUsage =
    "usage: lodestar-convert KIND FILE -o OUTPUT [--deleted] [--strict] [--now "
    "YYYY-MM-DDTHH:MM:SS]";

struct UsageError {
    std::string message;
};

struct Kind {
    const char* command;
    HandheldKind kind;
    const char* source;
};
constexpr Kind kKinds[] = {
    {"memos", HandheldKind::Memos, "memo pad file (memopad.dat)"},
    {"addresses", HandheldKind::Addresses, "address book file (address.dat)"},
    {"todos", HandheldKind::ToDos, "to-do list file (todo.dat)"},
    {"datebook", HandheldKind::DateBook, "date book file (datebook.dat)"},
};

void Usage(std::ostream& out) {
    out << kUsage
        << "\nWrites the handheld's own database (memos MemoDB, addresses AddressDB, to-dos\n"
           "ToDoDB, date book DatebookDB) made from a desktop data file. The desktop file is\n"
           "only read; OUTPUT is replaced whole or not at all.\n\nkinds:\n";
    for (const auto& k : kKinds) {
        std::string line = std::string("  ") + k.command + " FILE";
        line.resize(20, ' ');
        out << line << "a " << k.source << '\n';
    }
    out << "\n  -o OUTPUT   the database file to write (required)\n"
           "  --deleted   write deleted records too, marked deleted, after the others\n"
           "  --strict    treat any loss as an error: nothing is written\n"
           "  --now T     creation and modification date of the database (default: now)\n"
           "  --help      this text\n  --version   the program's version\n"
           "\nWhat the handheld cannot hold is changed or left out, and each such record is named\n"
           "on standard error.\n";
}

struct Arguments {
    const Kind* kind = nullptr;
    std::string input, output;
    bool deleted = false, strict = false;
};

Arguments Parse(const std::vector<std::string>& args) {
    Arguments a;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError{arg + " needs a value"};
            return args[++i];
        };
        if (arg == "-o" || arg == "--output") {
            a.output = value();
        } else if (arg == "--deleted") {
            a.deleted = true;
        } else if (arg == "--strict") {
            a.strict = true;
        } else if (arg == "--now") {
            const std::string& text = value();
            auto moment = tools::ParseMoment(text, true);
            if (!moment) throw UsageError{"--now needs YYYY-MM-DDTHH:MM:SS, not " + text};
            SetClock([m = *moment] { return m; });
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError{"unknown option " + arg};
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.empty()) throw UsageError{"a KIND and a FILE are needed"};
    for (const auto& k : kKinds)
        if (positional[0] == k.command) a.kind = &k;
    if (!a.kind) throw UsageError{"unknown kind '" + positional[0] + "'"};
    if (positional.size() != 2) throw UsageError{"exactly one FILE is needed"};
    if (a.output.empty()) throw UsageError{"-o OUTPUT is required"};
    a.input = positional[1];
    return a;
}

void Report(const std::string& file, const Conversion& c) {
    for (const auto& n : c.notes) {
        std::cerr << "lodestar-convert: " << file << ": ";
        if (n.record > 0) std::cerr << "record " << n.record << " (id " << n.recordId << "): ";
        std::cerr << (n.loss ? "lost: " : "changed: ") << n.what << '\n';
    }
    if (c.truncated)
        std::cerr << "lodestar-convert: warning: " << file
                  << " ends before its last record; the complete records are converted\n";
}

int Run(const Arguments& a) {
    std::string image = ReadWholeFile(a.input);
    ConversionOptions options;
    options.deleted = a.deleted;
    options.now = HandheldSeconds(Now());
    Conversion c = ConvertDesktopFile(a.kind->kind, image, options);
    Report(a.input, c);
    if (a.strict && c.Lossy()) {
        std::cerr << "lodestar-convert: " << a.input
                  << ": not converted: data would be lost (--strict); " << a.output
                  << " is not written\n";
        return 1;
    }
    if (!ReplaceFileAtomically(a.output, WriteHandheldDatabase(c.db))) throw WriteError(a.output);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        Usage(std::cerr);
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        Usage(std::cout);
        return 0;
    }
    if (args[0] == "--version") {
        std::cout << "lodestar-convert " << LODESTAR_VERSION << '\n';
        return 0;
    }
    try {
        return Run(Parse(args));
    } catch (const UsageError& e) {
        std::cerr << "lodestar-convert: " << e.message << '\n' << kUsage << '\n';
        return 2;
    } catch (const FileOpenError& e) {
        std::cerr << "lodestar-convert: cannot open " << e.Path() << ": " << e.Reason() << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "lodestar-convert: " << e.what() << '\n';
        return 1;
    }
}
