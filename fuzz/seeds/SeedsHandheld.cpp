// Seeds for fuzz_pdb: the databases converted from the small desktop files of fuzz_convert, one
// cut short and one whose offsets point backwards.

#include "builders/MemoPadBuilder.h"
#include "fuzz/seeds/DesktopSamples.h"
#include "fuzz/seeds/Seeds.h"
#include "handheld/convert/DesktopConversion.h"

namespace lodestar::fuzzseeds {
namespace {

Seeds Make() {
    Seeds seeds;
    ConversionOptions options;
    options.deleted = true;
    for (const auto& s : DesktopSamples()) {
        std::string db = WriteHandheldDatabase(ConvertDesktopFile(s.kind, s.bytes, options).db);
        seeds.emplace_back(std::string(s.name) + ".pdb", db);
        if (s.kind != HandheldKind::Memos) continue;
        seeds.emplace_back("cut.pdb", db.substr(0, db.size() - 40));
        std::string backwards = db;
        backwards[78 + 8 + 3] = 0;  // the second record's offset before the first one's
        seeds.emplace_back("backwards.pdb", backwards);
    }
    // Near the largest input: a memo database of records as long as the handheld keeps.
    fixtures::MemoPadBuilder memos;
    for (int i = 0; i < 14; ++i) memos.Memo(i + 1, "Memo\r\n" + std::string(4000, 'm'), i % 3);
    seeds.emplace_back(
        "large.pdb",
        WriteHandheldDatabase(ConvertDesktopFile(HandheldKind::Memos, memos.Build(), options).db));
    return seeds;
}

Targets::Add addHandheld{{"fuzz_pdb", Make}};

}  // namespace
}  // namespace lodestar::fuzzseeds
