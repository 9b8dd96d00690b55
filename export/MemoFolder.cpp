#include "export/MemoFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <utility>

#include "common/Convert.h"
#include "common/Errors.h"
#include "common/FileReplace.h"
#include "common/Text.h"
#include "datafiles/MemoPad.h"
#include "drawings/MemoPlusDrawingDB.h"
#include "export/CsvExport.h"
#include "export/DrawingPng.h"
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

namespace fs = std::filesystem;

// A descriptor, closed when it goes.
class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }

  private:
    int fd_;
};

[[noreturn]] void Fail(const fs::path& shown, int error) {
    throw LodestarError("cannot write " + shown.string() + ": " + std::strerror(error));
}

// The category folder `name` in the open folder `parent`, made when missing. A symbolic link
// there is refused: what it points to may lie outside the export folder.
Fd OpenFolder(int parent, const std::string& name, const fs::path& shown) {
    if (::mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) Fail(shown, errno);
    Fd fd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.Get() < 0) {
        const int error = errno;
        struct stat st {};
        if (::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
            throw LodestarError("cannot write " + shown.string() + ": it is a symbolic link");
        Fail(shown, error);
    }
    return fd;
}

// The file `name` in the open folder `folder`: a new file beside it, renamed over it, so that a
// failure leaves the old file whole and a link at the name is replaced, never followed. Not
// flushed here: the export flushes once at its end.
// `newMode` is what a file that did not exist gets; an existing one keeps its own. The new file
// is its owner's alone until then, as every whole-file write of the program makes it.
void WriteFileAt(int folder, const std::string& name, std::string_view bytes, const fs::path& shown,
                 mode_t newMode) {
    struct stat old {};
    const bool hadOld = ::fstatat(folder, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (hadOld && S_ISDIR(old.st_mode)) Fail(shown, EISDIR);
    RemoveWriteLeftovers(shown.parent_path(), name);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // Export names never begin with a dot, so this name is no memo's.
        temp = "." + name + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0600);
        if (fd < 0 && errno != EEXIST) Fail(shown, errno);
    }
    if (fd < 0) Fail(shown, EEXIST);
    bool ok = WriteAll(fd, bytes);
    if (ok) ok = ::fchmod(fd, hadOld && S_ISREG(old.st_mode) ? old.st_mode & 07777 : newMode) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::renameat(folder, temp.c_str(), folder, name.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlinkat(folder, temp.c_str(), 0);
        Fail(shown, error);
    }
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

std::string SafeFolderName(std::string_view utf8) {
    std::string name = SafeFileName(utf8, {});
    if (!name.empty()) return name;
    // Nothing but dots and blanks, or nothing at all: a name of its own that cannot climb.
    std::string dots;
    for (char c : utf8)
        if (c == '.' && dots.size() + 1 < kMaxNameBytes) dots += c;
    return "_" + dots;
}

std::string ClashNumbering::Next(const std::string& base) {
    const std::string key = Key(base);
    std::string name = base;
    if (taken_.count(key)) {
        // Every number below the one kept for this base was found taken, and stays taken: go
        // on from there instead of from 2.
        int& n = nextNumber_.try_emplace(key, 2).first->second;
        do {
            name = base + " (" + IntToText(n++) + ")";
        } while (taken_.count(Key(name)));
    }
    taken_.insert(Key(name));
    return name;
}

MemoFolderCount WriteMemoFolder(const TPMemoPad& pad, const RecordSelection& selection,
                                const fs::path& dir, const TMemoPlusDrawingDB* drawings) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Fail(dir, ec.value());
    const Fd root(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.Get() < 0) Fail(dir, errno);

    // The drawing of a memo as the memo page finds it: the last entry with its record id.
    std::unordered_map<std::string, int> drawingOf;
    if (drawings)
        for (const DrawingEntry& e : drawings->Entries()) drawingOf[e.RecordId()] = e.image;

    struct Folder {
        std::string name;  // as the first memo in it spelt it
        Fd fd;
        ClashNumbering files;
    };
    std::map<std::string, Folder> folders;
    MemoFolderCount count;
    const mode_t newMode = 0666 & ~CurrentUmask();
    for (size_t i = 0; i < pad.Memos().size(); ++i) {
        if (!SelectRecord(pad, i, selection)) continue;
        const MemoRecordView memo = pad.Record(static_cast<int>(i));
        const std::string folder =
            SafeFolderName(ExportCategoryName(pad.Categories(), memo.CategoryPosition()));
        auto [at, fresh] = folders.try_emplace(Key(folder));
        Folder& f = at->second;
        if (fresh) {
            f.name = folder;
            f.fd = OpenFolder(root.Get(), folder, dir / folder);
        }
        const std::string stem =
            f.files.Next(SafeFileName(ExportText(pad.Memos()[i].first), "Untitled"));
        WriteFileAt(f.fd.Get(), stem + ".txt", ExportText(memo.MemoText()),
                    dir / f.name / (stem + ".txt"), newMode);
        ++count.memos;
        if (!drawings) continue;
        auto d = drawingOf.find(IntToText(memo.RecordId()));
        if (d == drawingOf.end() || d->second < 1 ||
            static_cast<size_t>(d->second) > drawings->Images().size())
            continue;
        WriteFileAt(f.fd.Get(), stem + ".png",
                    DrawingPng(drawings->Images()[static_cast<size_t>(d->second - 1)]),
                    dir / f.name / (stem + ".png"), newMode);
        ++count.drawings;
    }
    // One flush of everything written, instead of one per file: a folder of thousands of
    // memos would otherwise wait on the disk thousands of times.
    if (::syncfs(root.Get()) != 0) Fail(dir, errno);
    return count;
}

}  // namespace lodestar
