#pragma once
// A list of named entries filled by static objects in the files that define them, so that each
// file kind adds its subcommand without touching a shared list.

#include <algorithm>
#include <string>
#include <vector>

namespace lodestar::tools {

template <typename Entry>
class Registry {
public:
    static std::vector<Entry>& All() {
        static std::vector<Entry> entries;
        return entries;
    }
    struct Add {
        explicit Add(Entry e) { All().push_back(std::move(e)); }
    };
    static const Entry* Find(const std::string& name) {
        auto& all = All();
        auto it = std::find_if(all.begin(), all.end(), [&](const Entry& e) { return e.name == name; });
        return it == all.end() ? nullptr : &*it;
    }
    static std::vector<Entry> Sorted() {
        auto all = All();
        std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
        return all;
    }
};

}  // namespace lodestar::tools
