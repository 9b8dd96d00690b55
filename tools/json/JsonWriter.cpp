#include "tools/json/JsonWriter.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "common/CodePage.h"

namespace lodestar::dump {

namespace {

// For every byte below 0x80: 0 when it stands for itself inside a JSON string, else the
// character after the backslash ('u' for the \u00XX form).
constexpr std::array<char, 128> MakeEscapes() {
    std::array<char, 128> t{};
    for (int c = 0; c < 0x20; ++c) t[c] = 'u';
    t['\b'] = 'b';
    t['\f'] = 'f';
    t['\n'] = 'n';
    t['\r'] = 'r';
    t['\t'] = 't';
    t['"'] = '"';
    t['\\'] = '\\';
    return t;
}
constexpr std::array<char, 128> kEscape = MakeEscapes();

// The UTF-8 of each byte of the code page's upper half, taken once from the one conversion.
struct Utf8Char {
    char bytes[4];
    size_t length;
};

const std::array<Utf8Char, 128>& HighHalf() {
    static const std::array<Utf8Char, 128> table = [] {
        std::array<Utf8Char, 128> t{};
        for (int b = 0x80; b < 0x100; ++b) {
            const char byte = static_cast<char>(b);
            std::string utf8 = Cp1252ToUtf8(std::string_view(&byte, 1));
            Utf8Char& c = t[b - 0x80];
            c.length = std::min<size_t>(utf8.size(), sizeof c.bytes);
            std::memcpy(c.bytes, utf8.data(), c.length);
        }
        return t;
    }();
    return table;
}

void AppendEscape(std::string& out, unsigned char c) {
    out.push_back('\\');
    const char e = kEscape[c];
    if (e != 'u') {
        out.push_back(e);
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    out.append("u00");
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
}

// Bytes from `p` on that stand for themselves in a JSON string and need no conversion: printable
// ASCII other than the quote and the backslash. Eight bytes at a time while it can.
const char* PlainRun(const char* p, const char* end) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    while (end - p >= 8) {
        std::uint64_t x;
        std::memcpy(&x, p, 8);
        // A high bit set marks a byte below 0x20, a quote, a backslash, or a byte of 0x80 up.
        std::uint64_t below = (x - kOnes * 0x20) & ~x;
        std::uint64_t quote = x ^ (kOnes * '"');
        quote = (quote - kOnes) & ~quote;
        std::uint64_t slash = x ^ (kOnes * '\\');
        slash = (slash - kOnes) & ~slash;
        if (((below | quote | slash | x) & kHigh) != 0) break;
        p += 8;
    }
    while (p < end) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x80 || kEscape[c]) break;
        ++p;
    }
    return p;
}

// Length of the well-formed UTF-8 sequence at the start of `s`, 0 when it is not one.
size_t Utf8SequenceLength(std::string_view s) {
    auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    auto cont = [&](size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    const unsigned char lead = b(0);
    if (lead >= 0xC2 && lead <= 0xDF) return cont(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (lead == 0xE0 && b(1) < 0xA0) return 0;  // overlong
        if (lead == 0xED && b(1) >= 0xA0) return 0;  // surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if (lead == 0xF0 && b(1) < 0x90) return 0;
        if (lead == 0xF4 && b(1) >= 0x90) return 0;
        return 4;
    }
    return 0;
}

}  // namespace

JsonWriter::JsonWriter(std::FILE* out) : out_(out) { buffer_.reserve(kFlushAt + 4096); }

JsonWriter::~JsonWriter() {
    // Left early (an error on the way): what was made goes out, unchecked, as the error is told.
    if (!failed_ && !buffer_.empty()) std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
}

void JsonWriter::Failed(int error) {
    failed_ = true;
    buffer_.clear();
    throw std::system_error(error, std::generic_category(),
                            out_ == stdout ? "cannot write to standard output" : "cannot write");
}

void JsonWriter::Flush() {
    if (buffer_.empty()) return;
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size())
        Failed(errno != 0 ? errno : EIO);
    buffer_.clear();
}

void JsonWriter::Indent() {
    // A line feed and two blanks a level, cut from one prepared line.
    static const std::string kLine = "\n" + std::string(256, ' ');
    size_t width = hasMember_.size() * 2;
    if (width < kLine.size()) {
        buffer_.append(kLine, 0, width + 1);
    } else {
        Put('\n');
        buffer_.append(width, ' ');
    }
}

void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (hasMember_.empty()) return;  // the document itself
    if (hasMember_.back()) Put(',');
    hasMember_.back() = true;
    Indent();
    FlushIfFull();
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    BeforeValue();
    WriteString(name);
    Put(": ");
    afterKey_ = true;
    return *this;
}

void JsonWriter::BeginObject() {
    BeforeValue();
    Put('{');
    hasMember_.push_back(false);
}

void JsonWriter::BeginArray() {
    BeforeValue();
    Put('[');
    hasMember_.push_back(false);
}

void JsonWriter::EndObject() {
    const bool any = hasMember_.back();
    hasMember_.pop_back();
    if (any) Indent();
    Put('}');
}

void JsonWriter::EndArray() {
    const bool any = hasMember_.back();
    hasMember_.pop_back();
    if (any) Indent();
    Put(']');
}

void JsonWriter::String(std::string_view utf8) {
    BeforeValue();
    WriteString(utf8);
    FlushIfFull();
}

void JsonWriter::WriteString(std::string_view utf8) {
    Put('"');
    size_t i = 0;
    while (i < utf8.size()) {
        const char* run = utf8.data() + i;
        const char* plainEnd = PlainRun(run, utf8.data() + utf8.size());
        buffer_.append(run, static_cast<size_t>(plainEnd - run));
        i += static_cast<size_t>(plainEnd - run);
        if (i == utf8.size()) break;
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            if (kEscape[c]) AppendEscape(buffer_, c);
            else buffer_.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        size_t n = Utf8SequenceLength(utf8.substr(i));
        if (n == 0) {
            Put("\xEF\xBF\xBD");  // an ill-formed byte becomes U+FFFD, as before
            ++i;
        } else {
            buffer_.append(utf8.substr(i, n));
            i += n;
        }
    }
    Put('"');
}

void JsonWriter::Text(std::string_view bytes) {
    BeforeValue();
    const auto& high = HighHalf();
    Put('"');
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
        // Copy the longest run that needs no change in one go.
        const char* run = p;
        p = PlainRun(p, end);
        buffer_.append(run, static_cast<size_t>(p - run));
        if (p == end) break;
        const auto c = static_cast<unsigned char>(*p++);
        if (c < 0x80) {
            AppendEscape(buffer_, c);
        } else {
            const Utf8Char& u = high[c - 0x80];
            buffer_.append(u.bytes, u.length);
        }
    }
    Put('"');
    FlushIfFull();
}

void JsonWriter::Int(long long value) {
    BeforeValue();
    char text[24];
    auto r = std::to_chars(text, text + sizeof text, value);
    buffer_.append(text, static_cast<size_t>(r.ptr - text));
}

void JsonWriter::UInt(unsigned long long value) {
    BeforeValue();
    char text[24];
    auto r = std::to_chars(text, text + sizeof text, value);
    buffer_.append(text, static_cast<size_t>(r.ptr - text));
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    Put(value ? "true" : "false");
}

void JsonWriter::Null() {
    BeforeValue();
    Put("null");
}

void JsonWriter::Double(double value) {
    BeforeValue();
    // nlohmann's own number form (shortest round trip, ".0" for whole numbers, null for NaN).
    Put(nlohmann::ordered_json(value).dump());
}

void JsonWriter::Value(const nlohmann::ordered_json& value) {
    using Kind = nlohmann::ordered_json::value_t;
    switch (value.type()) {
        case Kind::object:
            BeginObject();
            for (const auto& [k, v] : value.items()) {
                Key(k);
                Value(v);
            }
            EndObject();
            break;
        case Kind::array:
            BeginArray();
            for (const auto& v : value) Value(v);
            EndArray();
            break;
        case Kind::string: String(value.get_ref<const std::string&>()); break;
        case Kind::boolean: Bool(value.get<bool>()); break;
        case Kind::number_integer: Int(value.get<long long>()); break;
        case Kind::number_unsigned: UInt(value.get<unsigned long long>()); break;
        case Kind::number_float: Double(value.get<double>()); break;
        default: Null(); break;
    }
}

void JsonWriter::Finish() {
    Put('\n');
    Flush();
    // The stream's own buffer holds the end; a full disk may say so only now.
    if (std::fflush(out_) != 0) Failed(errno != 0 ? errno : EIO);
    if (std::ferror(out_)) Failed(EIO);
}

}  // namespace lodestar::dump
