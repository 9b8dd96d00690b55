/*
 * Builds the PNG bytes of a drawing in memory. DrawingPng gathers the inverted rows, StoredZlib
 * wraps them uncompressed, and PutChunk frames each part with its length and checksum.
 */
#include "export/DrawingPng.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace lodestar {

namespace {

// Built on the first call and shared afterwards; C++ makes the initialisation of a local static
// safe across threads.
const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (char b : bytes) c = CrcTable()[(c ^ static_cast<std::uint8_t>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Reducing at every step keeps both sums below 65521, so they fit the two 16-bit halves of the
// result.
std::uint32_t Adler32(std::string_view bytes) {
    std::uint32_t a = 1, b = 0;
    for (char c : bytes) {
        a = (a + static_cast<std::uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void PutBig32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// The length counts the data alone, while the checksum covers the type as well.
void PutChunk(std::string& out, std::string_view type, std::string_view data) {
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type);
    body.append(data);
    out += body;
    PutBig32(out, Crc32(body));
}

// A zlib stream of stored deflate blocks (at most 65535 bytes each).
std::string StoredZlib(std::string_view raw) {
    std::string out = {static_cast<char>(0x78), static_cast<char>(0x01)};
    // Runs at least once, so that even empty input yields the final block a deflate stream needs.
    do {
        const size_t n = raw.size() < 65535 ? raw.size() : 65535;
        const bool last = n == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        // Length and complement go low byte first, unlike PutBig32. The 140 rows of 21 bytes make
        // 2940, written 7C 0B 83 F4 in a single last block.
        out += static_cast<char>(n & 0xFF);
        out += static_cast<char>(n >> 8);
        out += static_cast<char>(~n & 0xFF);
        out += static_cast<char>((~n >> 8) & 0xFF);
        out.append(raw.substr(0, n));
        raw.remove_prefix(n);
    } while (!raw.empty());
    return out;
}

}  // namespace

std::string DrawingPng(const Bitmap& drawing) {
    // Each row: filter type 0, then the row's bits with 1 for white, as grey level 1 is white.
    std::string raw;
    raw.reserve(static_cast<size_t>(Bitmap::kHeight) * (Bitmap::kRowBytes + 1));
    for (int y = 0; y < Bitmap::kHeight; ++y) {
        raw += '\0';
        const std::uint8_t* row = drawing.Row(y);
        for (int x = 0; x < Bitmap::kRowBytes; ++x) raw += static_cast<char>(~row[x] & 0xFF);
    }
    std::string header;
    PutBig32(header, Bitmap::kWidth);
    PutBig32(header, Bitmap::kHeight);
    header += {1, 0, 0, 0, 0};  // bit depth 1, grey, deflate, no filter choice, no interlace

    std::string out = "\x89PNG\r\n\x1A\n";
    PutChunk(out, "IHDR", header);
    std::string zlib = StoredZlib(raw);
    // The checksum is taken over the raw rows, not the block headers, and closes the zlib stream.
    PutBig32(zlib, Adler32(raw));
    PutChunk(out, "IDAT", zlib);
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace lodestar
