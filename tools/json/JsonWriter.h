#pragma once
// A streaming JSON writer for lodestar-dump: values go out as they are produced, in the layout
// of a two-space indented document (the same bytes nlohmann's dump(2) prints), so a dump of a
// large file never holds the whole document in memory.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace lodestar::dump {

class JsonWriter {
  public:
    /// Writes to `out` (standard output by default) through a buffer of its own.
    explicit JsonWriter(std::FILE* out = stdout);
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    /// The name of the next member of the open object (UTF-8).
    JsonWriter& Key(std::string_view name);

    void String(std::string_view utf8);
    /// A record text in the code page, written as UTF-8.
    void Text(std::string_view bytes);
    void Int(long long value);
    void UInt(unsigned long long value);
    void Bool(bool value);
    void Null();
    void Double(double value);
    /// A small value built as a tree (one record), written in place at the current depth.
    void Value(const nlohmann::ordered_json& value);

    /// Member shorthands: Key(name) followed by the value.
    void Member(std::string_view name, long long value) { Key(name).Int(value); }
    void Member(std::string_view name, int value) { Key(name).Int(value); }
    void Member(std::string_view name, size_t value) { Key(name).UInt(value); }
    void Member(std::string_view name, bool value) { Key(name).Bool(value); }
    void TextMember(std::string_view name, std::string_view bytes) { Key(name).Text(bytes); }
    void StringMember(std::string_view name, std::string_view utf8) { Key(name).String(utf8); }

    /// Ends the document with a line feed and hands every byte to the stream, flushed. Every
    /// write is checked: a failure raises std::system_error "cannot write to standard output"
    /// (on stdout) with the system's reason.
    void Finish();

  private:
    void BeforeValue();
    void WriteString(std::string_view utf8);
    void Indent();
    /// Room for `n` bytes (at most kFlushAt) at pos_, flushing what was made when needed.
    char* Room(size_t n) {
        if (static_cast<size_t>(end_ - pos_) < n) Flush();
        return pos_;
    }
    void Put(char c) { *Room(1) = c, ++pos_; }
    void Put(std::string_view s);
    void FlushIfFull() {
        if (static_cast<size_t>(pos_ - buffer_.data()) >= kFlushAt) Flush();
    }
    void Flush();
    [[noreturn]] void Failed(int error);

    // Values are written straight into the buffer behind pos_; a value is begun only with room
    // for its worst case, and the buffer goes out once it holds kFlushAt bytes.
    static constexpr size_t kFlushAt = 1 << 16;
    std::FILE* out_;
    std::vector<char> buffer_;
    char* pos_;
    char* end_;
    // One entry per open object or array: whether it has a member yet.
    std::vector<char> hasMember_;
    bool afterKey_ = false;
    bool failed_ = false;
};

}  // namespace lodestar::dump
