// lodestar-sample DIR [--now YYYY-MM-DDTHH:MM:SS]: writes the sample desktop data files and
// drawing database into DIR, made on the given moment (golden tests) or now.

#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>

#include "common/Clock.h"
#include "tools/Moment.h"
#include "tools/sample/Sample.h"

namespace lodestar::sample {
void MakeDirs(const std::string& path) {
    std::filesystem::create_directories(path);
}
}  // namespace lodestar::sample

int main(int argc, char** argv) {
    using namespace lodestar::sample;
    if (argc == 4 && std::string(argv[2]) == "--now") {
        const std::optional<lodestar::DateTime> moment =
            lodestar::tools::ParseMoment(argv[3], true);
        if (!moment) {
            std::cerr << "lodestar-sample: --now needs YYYY-MM-DDTHH:MM:SS\n";
            return 2;
        }
        const lodestar::DateTime now = *moment;
        lodestar::SetClock([now] { return now; });
    } else if (argc != 2) {
        std::cerr << "usage: lodestar-sample DIR [--now YYYY-MM-DDTHH:MM:SS]\n";
        return 2;
    }
    SampleContext ctx{argv[1], std::trunc(lodestar::Now())};
    try {
        MakeDirs(ctx.root);
        for (const auto& w : Writers::Sorted()) w.write(ctx);
    } catch (const std::exception& e) {
        std::cerr << "lodestar-sample: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
