#pragma once
// The category box of the memo, address and to-do pages: its entries, the entry a stored list
// category selects, and the page button's step through them.

#include <string>
#include <vector>

namespace lodestar {

/// The texts of a category box: the file's categories in order ("Unfiled" first), then "All".
std::vector<std::string> CategoryBoxEntries(const std::vector<std::string>& categories);

/// The entry a stored list category selects in a box of `entryCount` entries: itself when it
/// is one of them, else the last one, "All".
int ListCategoryEntry(int stored, int entryCount);

/// The next category-box entry for a page button: the following one, the first after the last.
int NextComboIndex(int current, int count);

}  // namespace lodestar
