#pragma once
// A streaming JSON writer for lodestar-dump: values go out as they are produced, in the layout
// of a two-space indented document (the same bytes nlohmann's dump(2) prints), so a dump of a
// large file never holds the whole document in memory.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "export/OrderedPieces.h"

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

    /// Writes values of the open array, or members of the open object (not right after a
    /// key), with `write(JsonWriter&, i)` for i = 0 to count - 1: the same bytes as those calls
    /// made here one after another. Blocks of `block` calls are made on worker threads into memory
    /// and written in order, so `write` must only read what no thread changes meanwhile (a record
    /// view, never the component's current record).
    template <typename Write>
    void Values(size_t count, size_t block, Write write);

    /// Ends the document with a line feed and hands every byte to the stream, flushed. Every
    /// write is checked: a failure raises std::system_error "cannot write to standard output"
    /// (on stdout) with the system's reason.
    void Finish();

  private:
    /// A writer into memory at the depth `open` gives (one entry per open object or array:
    /// whether it has a member yet), for one block of Values.
    struct InMemory {};
    JsonWriter(InMemory, const std::vector<char>& open);
    /// Empties a writer into memory and opens it at the depth it was made for, the innermost
    /// object or array having a member already when `follows`.
    void Restart(bool follows);
    std::string_view Made() const {
        return {buffer_.data(), static_cast<size_t>(pos_ - buffer_.data())};
    }
    /// Writes bytes made elsewhere at this writer's place.
    void PutMade(std::string_view bytes);

    void BeforeValue();
    /// Writes what stands before a value (the comma after the one before it, the line and its
    /// indent, nothing after a key) with room for `n` bytes of the value behind it (at most
    /// kFlushAt), and returns where the value goes. Each value asks for room once.
    char* Begin(size_t n) {
        if (hasMember_.size() > kCopiedDepth) [[unlikely]] {
            BeforeValue();
            return Room(n);
        }
        char* p = Room(n + kSeparatorRoom);
        if (afterKey_) {
            afterKey_ = false;
            return p;
        }
        if (hasMember_.empty()) return p;
        char& has = hasMember_.back();
        *p = ',';
        p += has;
        has = true;
        // The line feed and the indent of every depth up to kCopiedDepth in one copy of a fixed
        // size; only the part the depth asks for counts.
        std::memcpy(p, kLine, sizeof kLine);
        return p + 1 + 2 * hasMember_.size();
    }
    /// The line and indent before the end of an object or array with members.
    char* EndLine(char* p) {
        std::memcpy(p, kLine, sizeof kLine);
        return p + 1 + 2 * hasMember_.size();
    }
    void End(char bracket);
    /// Escapes the input from `s` up to `stop` at `p` (a sequence begun before `stop` may run
    /// on up to `end`); returns where it stopped.
    template <typename High>
    static const char* Escaped(const char* s, const char* stop, const char* end, char*& p,
                               High high);
    template <typename High>
    static char* QuotedShort(const char* s, const char* end, char* p, High high);
    void WriteString(std::string_view utf8);
    /// `in` quoted and escaped; `high(s, end, p)` writes at `p` what stands for the byte of 0x80
    /// up at `s` and returns the input after it.
    template <typename High>
    void Quoted(std::string_view in, High high);
    void Indent();
    /// Room for `n` bytes (at most kFlushAt) at pos_, flushing what was made when needed.
    char* Room(size_t n) {
        if (static_cast<size_t>(end_ - pos_) < n) MakeRoom(n);
        return pos_;
    }
    void MakeRoom(size_t n);
    void Put(char c) { *Room(1) = c, ++pos_; }
    void Put(std::string_view s);
    void FlushIfFull() {
        if (out_ && static_cast<size_t>(pos_ - buffer_.data()) >= kFlushAt) Flush();
    }
    void Flush();
    [[noreturn]] void Failed(int error);

    // Values are written straight into the buffer behind pos_; a value is begun only with room
    // for its worst case, and the buffer goes out once it holds kFlushAt bytes.
    static constexpr size_t kFlushAt = 1 << 16;
    // Depths whose line Begin copies whole; deeper ones take the general way.
    static constexpr size_t kCopiedDepth = 15;
    // A line feed and 2 * kCopiedDepth + 2 blanks.
    static constexpr char kLine[] = "\n                                ";
    static constexpr size_t kSeparatorRoom = 1 + sizeof kLine;
    std::FILE* out_;          // null: into memory, the buffer grows
    std::vector<char> open_;  // a writer into memory: the depth it starts at
    std::vector<char> buffer_;
    char* pos_;
    char* end_;
    // One entry per open object or array: whether it has a member yet.
    std::vector<char> hasMember_;
    bool afterKey_ = false;
    bool failed_ = false;
};

template <typename Write>
void JsonWriter::Values(size_t count, size_t block, Write write) {
    if (count == 0) return;
    block = std::max<size_t>(block, 1);
    const size_t workers = PieceWorkers();
    if (workers == 0 || count <= block) {
        for (size_t i = 0; i < count; ++i) write(*this, i);
        return;
    }
    const std::vector<char> open = hasMember_;
    const bool follows = !open.empty() && open.back();
    MakePiecesInOrder<std::unique_ptr<JsonWriter>>(
        (count + block - 1) / block,
        [&](size_t piece, std::unique_ptr<JsonWriter>& w) {
            if (!w) w.reset(new JsonWriter(InMemory{}, open));
            w->Restart(follows || piece > 0);
            const size_t end = std::min(count, (piece + 1) * block);
            for (size_t i = piece * block; i < end; ++i) write(*w, i);
        },
        [&](size_t, std::unique_ptr<JsonWriter>& w) { PutMade(w->Made()); }, workers);
    if (!hasMember_.empty()) hasMember_.back() = true;
}

}  // namespace lodestar::dump
