// lodestar-sample DIR [--now YYYY-MM-DDTHH:MM:SS] [--scale]: writes the sample desktop data files
// and drawing database into DIR, made on the given moment (golden tests) or now; --scale writes
// years of data instead, with a settings file for it.

#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Version.h"
#include "tools/Moment.h"
#include "tools/cli/Cli.h"
#include "tools/sample/Sample.h"

namespace lodestar::sample {
// Parents that don't exist yet are made too, and a folder already there is no error, so a second
// run into the same DIR gets past this step. A failure comes out as
// std::filesystem::filesystem_error, which main reports with exit code 1.
void MakeDirs(const std::string& path) {
    std::filesystem::create_directories(path);
}
}  // namespace lodestar::sample

namespace {

constexpr const char* kUsage = "usage: lodestar-sample DIR [--now YYYY-MM-DDTHH:MM:SS] [--scale]\n";

void Help() {
    std::cout << kUsage
              << "Writes the sample desktop data files (memo pad, address book, to-do list, date\n"
                 "book) and drawing database into DIR, with dates around --now or the present.\n"
                 "\n  --scale    years of data instead: 100,000 memos, 50,000 addresses, 50,000\n"
                 "             to-dos and 100,000 events (a fifth repeating weekly), about 67 MB,\n"
                 "             and the settings file Wayfinder.ini naming them; the same --now\n"
                 "             gives the same files\n"
                 "  --help     this text\n  --version  the program's version\n";
}

}  // namespace

// Exit codes: 0 for success, --help and --version, 2 for a bad command line, 1 when making the
// data fails.
int main(int argc, char** argv) {
    using namespace lodestar::sample;
    const std::vector<std::string> args(argv + 1, argv + argc);
    lodestar::cli::ParsedArgs parsed;
    try {
        // Handled before the parser because --version comes without a DIR, which the check below
        // would reject. It counts only as the sole argument.
        if (args.size() == 1 && args[0] == "--version") {
            std::cout << "lodestar-sample " << lodestar::kVersion << '\n';
            return 0;
        }
        parsed = lodestar::cli::ParseArgs(args, {"--now"}, {"--scale"});
        // Thrown inside the try so that a missing or extra DIR gets the same message, usage line
        // and exit code as the parser's own errors.
        if (parsed.positional.size() != 1)
            throw lodestar::cli::UsageError{"exactly one DIR is needed"};
    } catch (const lodestar::cli::HelpRequest&) {
        Help();
        return 0;
    } catch (const lodestar::cli::UsageError& e) {
        std::cerr << "lodestar-sample: " << e.message << '\n' << kUsage;
        return 2;
    }
    if (const std::string* text = parsed.Option("--now")) {
        const std::optional<lodestar::DateTime> moment = lodestar::tools::ParseMoment(*text, true);
        if (!moment) {
            std::cerr << "lodestar-sample: --now needs YYYY-MM-DDTHH:MM:SS\n";
            return 2;
        }
        const lodestar::DateTime now = *moment;
        // The clock has to be set before the context below reads Now(), and before a writer reads
        // it again. The lambda holds a copy of the moment and returns it on each call, so time
        // stands still during the run and the same --now leads to the same dates.
        lodestar::SetClock([now] { return now; });
    }
    // Dropping the fraction leaves midnight of the day, to which writers add times of day: a Now()
    // of 46000.75 (18:00) gives 46000.
    SampleContext ctx{parsed.positional[0], std::trunc(lodestar::Now())};
    try {
        // Making the root first means a DIR that can't be created ends the run before a writer
        // starts.
        MakeDirs(ctx.root);
        if (parsed.Flag("--scale"))
            WriteScale(ctx);
        else
            for (const auto& w : Writers::Sorted()) w.write(ctx);
    } catch (const std::exception& e) {
        std::cerr << "lodestar-sample: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
