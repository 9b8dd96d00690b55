#pragma once
// The width options of the address views: a number of pixels, 0 or more.

#include <string>

#include "tools/dump/Dump.h"
#include "tools/dump/DumpView.h"

namespace lodestar::dump {

/// The value of option `name`, `fallback` when it is absent.
inline int WidthOption(const ParsedArgs& parsed, const std::string& name, int fallback) {
    const std::string* text = parsed.Option(name);
    if (!text) return fallback;
    int value = IntegerOption(name, *text);
    if (value < 0) throw UsageError{name + " must be 0 or more"};
    return value;
}

}  // namespace lodestar::dump
