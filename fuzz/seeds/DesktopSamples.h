#pragma once
// Small desktop data files of each kind, for the seeds of the conversion and of the reader of the
// databases it writes.

#include <string>
#include <vector>

#include "handheld/HandheldKind.h"

namespace lodestar::fuzzseeds {

struct DesktopSample {
    const char* name;
    HandheldKind kind;
    std::string bytes;
};

std::vector<DesktopSample> DesktopSamples();

}  // namespace lodestar::fuzzseeds
