#pragma once
// Seed corpora for the fuzz targets, made by the fixture builders. Each file registers the
// seeds of one target: lodestar-fuzz-seeds DIR writes DIR/<target>/<seed name>.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/Registry.h"

namespace lodestar::fuzzseeds {

using Seeds = std::vector<std::pair<std::string, std::string>>;  // (file name, bytes)

/// The largest input the fuzz runs take (their -max_len); each target has a seed near it, so
/// that a short run starts at that length too.
inline constexpr size_t kMaxInput = 65536;

struct Target {
    std::string name;  // the fuzz target, e.g. "fuzz_memopad"
    std::function<Seeds()> make;
};
using Targets = tools::Registry<Target>;

}  // namespace lodestar::fuzzseeds
