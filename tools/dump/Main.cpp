// lodestar-dump: the command-line reader of every file kind, JSON on stdout.

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "common/CodePage.h"
#include "common/Errors.h"
#include "tools/dump/Dump.h"

namespace lodestar::dump {

Json Text(std::string_view bytes) { return Cp1252ToUtf8(bytes); }

Json TextList(const std::vector<std::string>& texts) {
    Json out = Json::array();
    for (const auto& t : texts) out.push_back(Text(t));
    return out;
}

void TextList(JsonWriter& out, const std::vector<std::string>& texts) {
    out.BeginArray();
    for (const auto& t : texts) out.Text(t);
    out.EndArray();
}

void Print(const Json& doc) {
    JsonWriter out;
    out.Value(doc);
    out.Finish();
}

void WarnTruncated(const std::string& file) {
    std::cerr << "lodestar-dump: warning: " << file
              << " ends before its last record; the complete records are shown\n";
}

const std::string* ParsedArgs::Option(std::string_view name) const {
    for (const auto& [k, v] : options)
        if (k == name) return &v;
    return nullptr;
}

ParsedArgs ParseArgs(const std::vector<std::string>& args, const std::vector<std::string>& known) {
    ParsedArgs out;
    for (size_t i = 0; i < args.size(); ++i) {
        const auto& a = args[i];
        if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            if (std::find(known.begin(), known.end(), a) == known.end())
                throw UsageError{"unknown option " + a};
            if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
            out.options.emplace_back(a, args[++i]);
        } else {
            out.positional.push_back(a);
        }
    }
    return out;
}

}  // namespace lodestar::dump

namespace {

using namespace lodestar::dump;

void Usage(std::ostream& out) {
    out << "usage: lodestar-dump COMMAND ARGS...\n"
           "Reads a handheld desktop data file, drawing database or settings file and prints\n"
           "its content as JSON on standard output. The file is only read.\n\n"
           "commands:\n";
    for (const auto& c : Commands::Sorted()) {
        std::string line = "  " + c.usage;
        if (line.size() < 48) line.resize(48, ' ');
        out << line << ' ' << c.summary << '\n';
    }
    out << "\n  --help     this text\n  --version  the program's version\n";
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
        std::cout << "lodestar-dump " << LODESTAR_VERSION << '\n';
        return 0;
    }
    const Command* command = Commands::Find(args[0]);
    if (!command) {
        std::cerr << "lodestar-dump: unknown command '" << args[0] << "'\n";
        Usage(std::cerr);
        return 2;
    }
    try {
        return command->run({args.begin() + 1, args.end()});
    } catch (const UsageError& e) {
        std::cerr << "lodestar-dump: " << e.message << "\nusage: lodestar-dump " << command->usage
                  << '\n';
        return 2;
    } catch (const lodestar::FileOpenError& e) {
        std::cerr << "lodestar-dump: cannot open " << e.Path() << ": " << e.Reason() << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "lodestar-dump: " << e.what() << '\n';
        return 1;
    }
}
