#pragma once
// Appends the big-endian integers and zero-ended strings of the handheld's database files.

#include <cstdint>
#include <string>
#include <string_view>

namespace lodestar {

inline void PutU8(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
}
inline void PutU16(std::string& out, std::uint32_t value) {
    PutU8(out, value >> 8);
    PutU8(out, value);
}
inline void PutU24(std::string& out, std::uint32_t value) {
    PutU8(out, value >> 16);
    PutU16(out, value);
}
inline void PutU32(std::string& out, std::uint32_t value) {
    PutU16(out, value >> 16);
    PutU16(out, value);
}
/// The bytes, then one zero byte; the text must hold no zero byte of its own.
inline void PutString(std::string& out, std::string_view text) {
    out.append(text);
    out.push_back('\0');
}
/// The bytes zero-filled to `width`; the text must be shorter than `width`.
inline void PutFixed(std::string& out, std::string_view text, size_t width) {
    out.append(text);
    out.append(width - text.size(), '\0');
}

}  // namespace lodestar
