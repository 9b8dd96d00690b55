// Seeds of fuzz_memopad: a normal file, long texts, a cut file and lying counts.

#include "builders/MemoPadBuilder.h"
#include "fuzz/seeds/Seeds.h"

namespace lodestar::fuzzseeds {
namespace {

using fixtures::MemoPadBuilder;
using fixtures::MemoRecord;

// Returns the builder rather than the bytes, so that a caller can still falsify a count before
// Build. Each call starts a new one, so a falsified count does not reach the other seeds.
MemoPadBuilder Normal() {
    MemoPadBuilder b;
    b.Category(1, "beta").Category(2, "Alpha").Category(3, "alpha").Category(17, "High");
    b.Memo(1, "Groceries\r\nmilk\teggs", 1).Memo(2, "Buy milk", 2).Memo(3, "", 9);
    MemoRecord m;
    m.recordId = 4;
    // 260 is 256 + 4 and does not fit one byte; the category 0x103 below likewise has 3 as its low
    // byte.
    m.status = 260;
    m.privateValue = 1;
    m.category = 0x103;
    // The explicit length of 16 keeps the text behind the zero byte; without it the string would
    // end after "zero".
    m.text = std::string("zero\0inside\rtext", 16);
    b.Memo(m);
    return b;
}

Seeds MakeSeeds() {
    Seeds seeds;
    seeds.emplace_back("normal", Normal().Build());

    MemoPadBuilder longText;
    longText.Memo(1, std::string(300, 'x')).Memo(2, std::string(5000, 'y') + "\r").Memo(3, "end");
    seeds.emplace_back("long-text", longText.Build());

    std::string full = Normal().Build();
    seeds.emplace_back("truncated", full.substr(0, full.size() - 7));

    // This count is 15 below the largest signed 32-bit number.
    seeds.emplace_back("lying-entry-count", Normal().EntryCount(0x7FFFFFF0).Build());
    seeds.emplace_back("lying-category-count", Normal().CategoryCount(200).Build());
    // A second record whose text claims 65535 bytes with five behind it.
    std::string lying = MemoPadBuilder().Memo(1, "ok").EntryCount(12).Build();
    // Appends the second record by hand: eight 32-bit numbers, 32 bytes, ahead of its text.
    for (std::int32_t v : {1, 2, 1, 0, 1, 0, 5, 0}) lying += fixtures::Le32(v);
    lying += "\xFF\xFF\xFFshort";
    seeds.emplace_back("lying-text-length", lying);
    seeds.emplace_back("empty-pad", MemoPadBuilder().Category(1, "Only").Build());
    return seeds;
}

Targets::Add addMemoPad{{"fuzz_memopad", MakeSeeds}};

}  // namespace
}  // namespace lodestar::fuzzseeds
