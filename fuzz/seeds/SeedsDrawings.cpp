// Seeds of fuzz_drawings: small drawing databases of every layout, whole and cut short.

#include "builders/DrawingDbBuilder.h"
#include "fuzz/seeds/Seeds.h"

namespace lodestar::fuzzseeds {
namespace {

using fixtures::DrawingDbBuilder;
using fixtures::FilledDrawing;

Seeds Make() {
    std::string pattern = FilledDrawing(0);
    // Marks bytes 0, 21, 42 and so on with 0x81, whose highest and lowest bits are set, so the
    // drawing is not uniform and a misplaced byte or bit can show.
    for (size_t i = 0; i < pattern.size(); i += 21) pattern[i] = '\x81';
    // The signature given to the builder and the record layout are chosen separately, which lets
    // the g011 seed put a G010 record behind a G011 signature.
    Seeds seeds = {
        {"g010", DrawingDbBuilder("G010G201")
                     .G010(5001, "Garden plan", pattern)
                     .G010(5002, "no drawing")
                     .G010(7, "moved", FilledDrawing(0xFF), 1, true)
                     .Build()},
        {"g013", DrawingDbBuilder("G013G201")
                     .G013("first", pattern)
                     .G013("sixteen chars!!!", FilledDrawing(0xAA))
                     .Build()},
        {"g015", DrawingDbBuilder("G015G201")
                     .G015(1, "drawn", pattern)
                     .G015(2, "note", "a note\r\nof two lines")
                     .G015(0, "last", "no zero", false)
                     .Build()},
        {"g012", DrawingDbBuilder("G012G201").G012("one", "first").G012("two", "x", false).Build()},
        {"g011", DrawingDbBuilder("G011G201").G010(1, "refused", pattern).Build()},
        {"lying-count",
         DrawingDbBuilder("G010G201").RecordCount(40).G010(1, "one", pattern).Build()},
    };
    // Index 0 must stay the g010 database, since the half made from it is named after it. An odd
    // size is halved rounding down.
    auto whole = seeds[0].second;
    seeds.emplace_back("g010-cut", whole.substr(0, whole.size() / 2));
    return seeds;
}

Targets::Add registration({"fuzz_drawings", Make});

}  // namespace
}  // namespace lodestar::fuzzseeds
