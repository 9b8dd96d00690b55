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

struct Target {
    std::string name;  // the fuzz target, e.g. "fuzz_memopad"
    std::function<Seeds()> make;
};
using Targets = tools::Registry<Target>;

}  // namespace lodestar::fuzzseeds
