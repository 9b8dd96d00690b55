#include "export/MemoFolder.h"

#include <map>
#include <set>

#include "common/Convert.h"
#include "common/Text.h"
#include "datafiles/MemoPad.h"
#include "export/CsvExport.h"
#include "export/ExportFile.h"
#include "export/ExportText.h"

namespace lodestar {

namespace {

constexpr size_t kMaxNameBytes = 80;

bool Unsafe(unsigned char c) {
    return c < 32 || c == 127 ||
           std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
}

// Names are compared without regard to ASCII case: the folder may end up on a file system that
// does not tell them apart.
std::string Key(const std::string& name) {
    return UpperAscii(name);
}

}  // namespace

std::string SafeFileName(std::string_view utf8, std::string_view fallback) {
    std::string name;
    for (char c : utf8) {
        auto u = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\r' || c == '\t')
            name += ' ';
        else
            name += Unsafe(u) ? '_' : c;
    }
    auto trimmable = [](char c) { return c == ' ' || c == '.'; };
    size_t begin = 0, end = name.size();
    while (begin < end && trimmable(name[begin])) ++begin;
    while (end > begin && trimmable(name[end - 1])) --end;
    name = name.substr(begin, end - begin);
    if (name.size() > kMaxNameBytes) {
        size_t cut = kMaxNameBytes;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
        while (!name.empty() && trimmable(name.back())) name.pop_back();
    }
    return name.empty() ? std::string(fallback) : name;
}

int WriteMemoFolder(TPMemoPad& pad, const RecordSelection& selection,
                    const std::filesystem::path& dir) {
    struct Folder {
        std::string name;  // as the first memo in it spelt it
        std::set<std::string> files;
    };
    std::map<std::string, Folder> folders;
    int written = 0;
    for (size_t i = 0; i < pad.Memos().size(); ++i) {
        if (!SelectRecord(pad, i, selection)) continue;
        std::string folder =
            SafeFileName(ExportCategoryName(pad.Categories(), pad.CategoryPosition()), "Unfiled");
        std::string base = SafeFileName(ExportText(pad.Memos()[i].first), "Untitled");
        Folder& f = folders[Key(folder)];
        if (f.name.empty()) f.name = folder;
        std::string name = base + ".txt";
        for (int n = 2; f.files.count(Key(name)); ++n) name = base + " (" + IntToText(n) + ").txt";
        f.files.insert(Key(name));
        WriteExportFile(dir / f.name / name, ExportText(pad.MemoText()));
        ++written;
    }
    return written;
}

}  // namespace lodestar
