#pragma once
// lodestar-sample writes the bundled sample data into a folder: one writer per file kind.
// Event dates are placed relative to the day the data is made, so a first run shows something.

#include <functional>
#include <string>

#include "tools/Registry.h"

namespace lodestar::sample {

struct SampleContext {
    std::string root;  // the folder the sample data goes into
    double today = 0;  // the local day number the data is made on
};

struct Writer {
    std::string name;
    std::function<void(const SampleContext&)> write;
};
using Writers = tools::Registry<Writer>;

/// Creates a folder and its parents; throws on failure.
void MakeDirs(const std::string& path);

/// The record counts of the data set at scale.
inline constexpr int kScaleMemos = 100000;
inline constexpr int kScaleAddresses = 50000;
inline constexpr int kScaleToDos = 50000;
inline constexpr int kScaleEvents = 100000;
inline constexpr int kScaleFirstMemoId = 1000000;

/// Writes the data set at scale into `ctx.root` in the sample's layout (memo pad, drawing
/// database, address book, to-do list, date book) and a settings file naming them.
void WriteScale(const SampleContext& ctx);

}  // namespace lodestar::sample
