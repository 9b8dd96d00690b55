/*
 * Walks the registered targets and writes each one's seeds into a folder of its own under the
 * directory argument; an exception stops the run with exit code 1, leaving the files already
 * written in place.
 */
#include <filesystem>
#include <iostream>

#include "builders/DesktopFileBuilder.h"
#include "fuzz/seeds/Seeds.h"

int main(int argc, char** argv) {
    using namespace lodestar::fuzzseeds;
    if (argc != 2) {
        std::cerr << "usage: lodestar-fuzz-seeds DIR\n";
        return 2;
    }
    try {
        for (const auto& t : Targets::Sorted()) {
            auto dir = std::filesystem::path(argv[1]) / t.name;
            std::filesystem::create_directories(dir);
            for (const auto& [name, bytes] : t.make())
                lodestar::fixtures::WriteFile((dir / name).string(), bytes);
        }
    } catch (const std::exception& e) {
        std::cerr << "lodestar-fuzz-seeds: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
