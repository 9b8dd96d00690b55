// lodestar-sample DIR: writes the sample desktop data files and drawing database into DIR.

#include <cmath>
#include <filesystem>
#include <iostream>

#include "common/Clock.h"
#include "tools/sample/Sample.h"

namespace lodestar::sample {
void MakeDirs(const std::string& path) { std::filesystem::create_directories(path); }
}  // namespace lodestar::sample

int main(int argc, char** argv) {
    using namespace lodestar::sample;
    if (argc != 2) {
        std::cerr << "usage: lodestar-sample DIR\n";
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
