// Seeds of fuzz_tzif: zone files of each version with real footers, damaged ones, and bare
// POSIX rules.

#include "fuzz/seeds/Seeds.h"
#include "tests/fixtures/TzifBuilder.h"

namespace lodestar::fuzzseeds {
namespace {

using fixtures::TzifBuilder;

Seeds Make() {
    auto zone = [](const std::string& rule) {
        return TzifBuilder()
            .Type(-18000, false, "EST")
            .Type(-14400, true, "EDT")
            .Transition(952930800, 1)
            .Transition(972889200, 0)
            .Footer(rule);
    };
    std::string whole = zone("EST5EDT,M3.2.0,M11.1.0").Build();
    // Near the largest input: a zone of many transitions.
    TzifBuilder many = zone("EST5EDT,M3.2.0,M11.1.0");
    for (int i = 0; i < 4200; ++i)
        many.Transition(1000000000 + i * 250000LL, static_cast<std::uint8_t>(i % 2));
    return {
        {"many-transitions", many.Build()},
        {"v2", whole},
        {"v3", zone("<-02>2<-01>,M3.5.0/-1,M10.5.0/0").Version('3').Build()},
        {"v4-south", zone("AEST-10AEDT,M10.1.0,M4.1.0/3").Version('4').Build()},
        {"v1", zone("").Version('\0').Build()},
        {"empty-footer", TzifBuilder().Type(0, false, "UTC").Build()},
        {"lying-count", zone("CET-1CEST,M3.5.0,M10.5.0/3").LyingTimeCount(0x10000000).Build()},
        {"cut", whole.substr(0, whole.size() - 5)},
        {"rule-us", "EST5EDT,M4.1.0,M10.5.0"},
        {"rule-quoted", "<+03>-3"},
        {"rule-julian", "XXX3YYY,J60/2:30,300/-4"},
        {"rule-minutes", "LHST-10:30LHDT-11,M10.1.0,M4.1.0"},
    };
}

Targets::Add registration({"fuzz_tzif", Make});

}  // namespace
}  // namespace lodestar::fuzzseeds
