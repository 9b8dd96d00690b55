/*
 * Keeps "All" as the last category box entry, the fallback for stored categories out of range.
 */
#include "viewer/model/CategoryEntries.h"

namespace lodestar {

std::vector<std::string> CategoryBoxEntries(const std::vector<std::string>& categories) {
    std::vector<std::string> entries = categories;
    entries.emplace_back("All");
    return entries;
}

int ListCategoryEntry(int stored, int entryCount) {
    int last = entryCount - 1;
    return stored >= 0 && stored <= last ? stored : last;
}

int NextComboIndex(int current, int count) {
    if (count <= 0) return -1;
    // No selection (-1) steps to 0; of 5 entries, 4 wraps to 0.
    return current < 0 || current + 1 >= count ? 0 : current + 1;
}

}  // namespace lodestar
