#include "export/CsvWriter.h"

#include <algorithm>

namespace lodestar {

void CsvWriter::Field(std::string_view field, bool first) {
    std::string& text = *text_;
    if (!first) text += ',';
    auto special = [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; };
    if (std::none_of(field.begin(), field.end(), special)) {
        text += field;
        return;
    }
    text += '"';
    // Runs up to each quote, which is doubled.
    size_t i = 0;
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
    *text_ += "\r\n";
}

void CsvWriter::Row(std::initializer_list<std::string_view> fields) {
    bool first = true;
    for (auto f : fields) {
        Field(f, first);
        first = false;
    }
    *text_ += "\r\n";
}

}  // namespace lodestar
