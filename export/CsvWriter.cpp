/*
 * Appends CSV rows to one text, the writer's own or the caller's. Both Row forms send their cells
 * through Field and then call EndRow; a caller using Field directly must do the same.
 */
#include "export/CsvWriter.h"

#include <algorithm>
#include <array>

namespace lodestar {

namespace {
// The bytes that make a field quoted.
constexpr std::array<bool, 256> MakeSpecial() {
    std::array<bool, 256> t{};
    t[','] = t['"'] = t['\r'] = t['\n'] = true;
    return t;
}
constexpr std::array<bool, 256> kSpecial = MakeSpecial();
}  // namespace

void CsvWriter::Field(std::string_view field, bool first) {
    std::string& text = *text_;
    if (!first) text += ',';
    // The cast matters: where char is signed, a byte above 0x7F would give a negative index.
    if (std::none_of(field.begin(), field.end(),
                     [](char c) { return kSpecial[static_cast<unsigned char>(c)]; })) {
        text += field;
        return;
    }
    text += '"';
    // Runs up to each quote, which is doubled.
    size_t i = 0;
    // For a"b the loop appends a"" and the line after it appends b. Without a quote that line
    // copies the whole field.
    for (size_t quote = field.find('"'); quote != std::string_view::npos;
         quote = field.find('"', i)) {
        text.append(field.data() + i, quote + 1 - i).append(1, '"');
        i = quote + 1;
    }
    text.append(field.data() + i, field.size() - i);
    text += '"';
}

void CsvWriter::Row(const std::vector<std::string>& fields) {
    for (size_t i = 0; i < fields.size(); ++i) Field(fields[i], i == 0);
    EndRow();
}

void CsvWriter::Row(std::initializer_list<std::string_view> fields) {
    bool first = true;
    for (auto f : fields) {
        Field(f, first);
        first = false;
    }
    EndRow();
}

}  // namespace lodestar
