#pragma once
// RFC 4180 CSV: fields separated by commas, records ended by CRLF, a field that holds a comma,
// a double quote or a line break enclosed in double quotes with its quotes doubled.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

class CsvWriter {
  public:
    CsvWriter() : text_(&own_) {}
    /// Rows appended to `out` instead of a text of its own.
    explicit CsvWriter(std::string& out) : text_(&out) {}
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;

    void Row(const std::vector<std::string>& fields);
    void Row(std::initializer_list<std::string_view> fields);
    /// The text written so far.
    const std::string& Text() const { return *text_; }
    std::string Take() { return std::move(*text_); }

    /// One field of a row (the first of its row when `first`), and the end of a row.
    void Field(std::string_view field, bool first);
    void EndRow() { *text_ += "\r\n"; }

  private:
    std::string own_;
    std::string* text_;
};

}  // namespace lodestar
