// Seeds of the fuzz targets of the export writers: the seeds of the reader of the same file
// kind, since each of them reads its input as that reader does.

#include <stdexcept>

#include "fuzz/seeds/Seeds.h"

namespace lodestar::fuzzseeds {
namespace {

std::function<Seeds()> SeedsOf(const char* reader) {
    return [reader] {
        const Target* t = Targets::Find(reader);
        if (!t) throw std::logic_error(std::string("no seeds of ") + reader);
        return t->make();
    };
}

Targets::Add datebook({"fuzz_export_datebook", SeedsOf("fuzz_datebook")});
Targets::Add todo({"fuzz_export_todo", SeedsOf("fuzz_todo")});
Targets::Add address({"fuzz_export_address", SeedsOf("fuzz_address")});
Targets::Add memopad({"fuzz_export_memopad", SeedsOf("fuzz_memopad")});

}  // namespace
}  // namespace lodestar::fuzzseeds
