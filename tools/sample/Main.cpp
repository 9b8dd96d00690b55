// lodestar-sample DIR [--now YYYY-MM-DDTHH:MM:SS]: writes the sample desktop data files and
// drawing database into DIR, made on the given moment (golden tests) or now.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "common/Clock.h"
#include "tools/sample/Sample.h"

namespace lodestar::sample {
void MakeDirs(const std::string& path) {
    std::filesystem::create_directories(path);
}
}  // namespace lodestar::sample

int main(int argc, char** argv) {
    using namespace lodestar::sample;
    if (argc == 4 && std::string(argv[2]) == "--now") {
        int y, mo, d, h, mi, s, used = 0;
        if (std::sscanf(argv[3], "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) !=
                6 ||
            argv[3][used] != '\0' || !lodestar::IsValidDate(y, mo, d) || h < 0 || h > 23 ||
            mi < 0 || mi > 59 || s < 0 || s > 59) {
            std::cerr << "lodestar-sample: --now needs YYYY-MM-DDTHH:MM:SS\n";
            return 2;
        }
        lodestar::DateTime now = lodestar::EncodeDate(y, mo, d) + lodestar::EncodeTime(h, mi, s);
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
