#pragma once
// The data set `lodestar-sample --scale` writes (100,000 memos, 50,000 addresses, 50,000 to-dos,
// 100,000 events), made once per benchmark run into a temporary folder, for the readers'
// benchmarks on the files the window starts on at scale.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace lodestar::bench {

/// The path of `file` (e.g. "datebook/datebook.dat") in the scale data set; empty when the
/// sample program failed. The folder goes when the program ends.
inline std::string ScaleFile(const std::string& file) {
    struct Folder {
        std::filesystem::path dir;
        bool ok = false;
        Folder() {
            dir = std::filesystem::temp_directory_path() /
                  ("lodestar-bench-readers-" + std::to_string(::getpid()));
            // One fixed moment, so that every run reads the same files.
            const std::string command = std::string(LODESTAR_SAMPLE) + " '" + dir.string() +
                                        "' --scale --now 2026-12-25T10:00:00 >/dev/null";
            ok = std::system(command.c_str()) == 0;
        }
        ~Folder() { std::filesystem::remove_all(dir); }
    };
    static const Folder folder;
    return folder.ok ? (folder.dir / file).string() : std::string();
}

}  // namespace lodestar::bench
