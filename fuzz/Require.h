#pragma once
// How the fuzz targets of the writers fail: the problem a check found, and the start of the
// text it found it in, on standard error; then a trap, so the input is kept as a crash.

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace lodestar::fuzz {

inline void Require(const std::string& problem, std::string_view what, std::string_view text) {
    if (problem.empty()) return;
    std::fprintf(stderr, "%.*s: %s\n--- the text, up to 4000 bytes:\n%.*s\n---\n",
                 static_cast<int>(what.size()), what.data(), problem.c_str(),
                 static_cast<int>(std::min<size_t>(text.size(), 4000)), text.data());
    __builtin_trap();
}

inline void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "%s\n", what);
    __builtin_trap();
}

}  // namespace lodestar::fuzz
