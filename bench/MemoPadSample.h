#pragma once
// The memo pad file the benchmarks share: 100,000 memos of 20 to 600 bytes (mostly short, CR LF
// line breaks, nine category indexes including some without an entry, every 17th memo private,
// every 53rd deleted), written once per run to a temporary file and read into the page cache.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "builders/MemoPadBuilder.h"
#include "common/FileImage.h"

namespace lodestar::bench {

constexpr int kMemos = 100000;

// Memo texts like a person writes them: a short first line, then lines of words, CR LF breaks.
inline std::string MemoText(std::mt19937& rng) {
    static const char* const kWords[] = {
        "the",     "meeting", "call", "buy",      "milk",   "project", "notes", "garden",
        "invoice", "Friday",  "plan", "travel",   "ticket", "office",  "ask",   "about",
        "review",  "budget",  "list", "tomorrow", "and",    "for",     "with",  "caf\xE9",
        "3 pm",    "room",    "12",   "order",    "email",  "phone",   "back",  "new"};
    std::uniform_int_distribution<int> word(0, static_cast<int>(std::size(kWords)) - 1);
    // Mostly short memos, a long tail up to 600 bytes.
    std::gamma_distribution<double> lengthShape(2.0, 90.0);
    size_t length = std::clamp<size_t>(static_cast<size_t>(20 + lengthShape(rng)), 20, 600);
    std::uniform_int_distribution<int> lineLength(15, 70);
    std::string text;
    size_t lineEnd = static_cast<size_t>(lineLength(rng));
    while (text.size() < length) {
        if (text.size() >= lineEnd) {
            text += "\r\n";
            lineEnd = text.size() + static_cast<size_t>(lineLength(rng));
        } else if (!text.empty() && text.back() != '\n') {
            text += ' ';
        }
        text += kWords[word(rng)];
    }
    text.resize(length);
    return text;
}

inline void WriteMemoPadFile(const std::string& path) {
    std::mt19937 rng(20260101);
    fixtures::MemoPadBuilder b;
    b.Category(3, "Personal").Category(1, "Business").Category(7, "Travel").Category(2, "Ideas");
    std::uniform_int_distribution<int> category(0, 8);
    for (int i = 0; i < kMemos; ++i) {
        fixtures::MemoRecord m;
        m.recordId = 1000000 + i;
        m.text = MemoText(rng);
        m.category = category(rng);
        m.privateValue = i % 17 == 0;
        m.status = i % 53 == 0 ? 128 : 0;
        b.Memo(m);
    }
    b.WriteTo(path);
}

/// The file in the temporary folder for the benchmark's run; `write` makes it (by default in
/// this process).
class MemoPadFile {
  public:
    explicit MemoPadFile(void (*write)(const std::string&) = WriteMemoPadFile) {
        path_ = (std::filesystem::temp_directory_path() /
                 ("lodestar-bench-memopad-" + std::to_string(::getpid()) + ".dat"))
                    .string();
        write(path_);
        size_ = ReadWholeFile(path_).size();  // and into the page cache
    }
    ~MemoPadFile() { std::filesystem::remove(path_); }
    const std::string& Path() const { return path_; }
    size_t Size() const { return size_; }

  private:
    std::string path_;
    size_t size_ = 0;
};

inline const MemoPadFile& File() {
    static MemoPadFile file;
    return file;
}

}  // namespace lodestar::bench
