// Seeds of fuzz_password: settings files holding the password in its legacy form (each code
// doubled), in its current form (hashes made with the smallest limits, so that checking them
// is quick, and one with the limits the viewer stores), and values in neither.

#include "fuzz/seeds/Seeds.h"

namespace lodestar::fuzzseeds {
namespace {

std::string Legacy(std::string_view password) {
    std::string out;
    for (char c : password) out += static_cast<char>(static_cast<unsigned char>(c) * 2);
    return out;
}

std::string Settings(std::string_view section, std::string_view value) {
    return "[" + std::string(section) +
           "]\r\nActivePage=MemoPad\r\nPassword=" + std::string(value) +
           "\r\nTop=120\r\n\r\n[MEMOPAD]\r\nCategory=2\r\n";
}

// Near the largest input: a long legacy value, cut when read.
std::string Large() {
    return Settings("SETTINGS", Legacy(std::string(55000, 'k')));
}

Seeds Make() {
    return {
        {"legacy", Settings("SETTINGS", Legacy("Open Sesame"))},
        {"legacy-lower-case", "[settings]\npassword=" + Legacy("x") + "\n"},
        {"legacy-blanks-around", Settings("SETTINGS", Legacy("\x01 pass word\x10"))},
        {"legacy-only-blanks", Settings("SETTINGS", "@@\x02")},
        {"legacy-high-bytes", Settings("SETTINGS", "\x82\x84\xA0\xFE\xFF")},
        {"legacy-long", Settings("SETTINGS", Legacy(std::string(300, 'p')))},
        {"current-quick", Settings("SETTINGS",
                                   "!$argon2id$v=19$m=8,t=1,p=1$D7UvjpYj6MEhMit/DEbczQ$"
                                   "NMLOKch3dRAkoqIn8T1bfoYfw8sMsBo89iq2WvA6nXY")},
        {"current-argon2i", Settings("SETTINGS",
                                     "!$argon2i$v=19$m=8,t=3,p=1$ltRz6j7j0ENL5wqC0/4fgA$"
                                     "bdtwPZasDCxFhEoqEAa7w2Kk/wA5KWSdgWw/V7TyWHE")},
        {"current-interactive", Settings("SETTINGS",
                                         "!$argon2id$v=19$m=65536,t=2,p=1$05qYxRIt6QYHnpECXvVpkA$"
                                         "P6pC16LAg3bTN+X9xX9q5DcmClwbQKlGuouQTyp1wlQ")},
        {"marker-only", Settings("SETTINGS", "!")},
        {"marker-and-junk", Settings("SETTINGS", "!$argon2id$v=19$m=8,t=1,p=1$$")},
        {"two-values",
         Settings("SETTINGS", Legacy("first")) + "[SETTINGS]\nPassword=" + Legacy("second")},
        {"none", "[SETTINGS]\nTop=1\n"},
        {"large", Large()},
    };
}

Targets::Add registration({"fuzz_password", Make});

}  // namespace
}  // namespace lodestar::fuzzseeds
