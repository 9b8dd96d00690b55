#include "export/CsvWriter.h"

namespace lodestar {

void CsvWriter::Field(std::string_view field, bool first) {
    if (!first) text_ += ',';
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        text_ += field;
        return;
    }
    text_ += '"';
    for (char c : field) {
        if (c == '"') text_ += '"';
        text_ += c;
    }
    text_ += '"';
}

void CsvWriter::Row(const std::vector<std::string>& fields) {
    for (size_t i = 0; i < fields.size(); ++i) Field(fields[i], i == 0);
    text_ += "\r\n";
}

void CsvWriter::Row(std::initializer_list<std::string_view> fields) {
    bool first = true;
    for (auto f : fields) {
        Field(f, first);
        first = false;
    }
    text_ += "\r\n";
}

}  // namespace lodestar
