#include "common/FileReplace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

namespace lodestar {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempInfix = ".new-";
constexpr int kTempAttempts = 100;

ReplaceHooks& Hooks() {
    static ReplaceHooks hooks;
    return hooks;
}

bool Fail(std::string* reason, int error) {
    if (reason) *reason = std::strerror(error);
    return false;
}

// A pipe or a device where the file should be: no errno says that.
constexpr const char* kNotARegularFile = "Not a regular file";

bool FailNotRegular(std::string* reason) {
    if (reason) *reason = kNotARegularFile;
    return false;
}

bool RefusedByPermissions(int error) {
    return error == EACCES || error == EPERM;
}

}  // namespace

// The process's umask, read without changing it: umask(2) can only be read by setting it, which
// would race with any other thread creating a file.
mode_t CurrentUmask() {
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found) return static_cast<mode_t>(mask);
    }
    mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

namespace {

ssize_t WriteAt(int fd, const char* data, size_t size, off_t offset) {
    if (Hooks().writeAt) return Hooks().writeAt(fd, data, size, offset);
    return ::pwrite(fd, data, size, offset);
}

bool WriteAllAt(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        ssize_t n = WriteAt(fd, bytes.data(), bytes.size(), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
        offset += n;
    }
    return true;
}

bool ReadAll(int fd, std::string& out, size_t size) {
    out.resize(size);
    size_t used = 0;
    while (used < size) {
        ssize_t n = ::pread(fd, out.data() + used, size - used, static_cast<off_t>(used));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;  // the file shrank meanwhile
        used += static_cast<size_t>(n);
    }
    out.resize(used);
    return true;
}

// The whole content, cut to its length, flushed, into the existing regular file. The file
// first grows to its new size with the new tail, flushed, before any of its old bytes changes:
// a full disk fails there and the file is cut back to what it was. Should writing over the old
// bytes fail after that, they are put back from memory.
bool RewriteInPlace(const fs::path& target, std::string_view bytes, std::string* reason) {
    int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return Fail(reason, errno);
    auto failClosed = [&](int error) {
        ::close(fd);
        return Fail(reason, error);
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return failClosed(errno);
    if (!S_ISREG(st.st_mode)) return failClosed(EINVAL);
    std::string old;
    if (!ReadAll(fd, old, static_cast<size_t>(st.st_size))) return failClosed(errno);
    const auto oldSize = static_cast<off_t>(old.size());
    const auto newSize = static_cast<off_t>(bytes.size());

    if (newSize > oldSize) {
        int error = ::posix_fallocate(fd, oldSize, newSize - oldSize);
        if (error == 0 && !WriteAllAt(fd, bytes.substr(old.size()), oldSize)) error = errno;
        if (error == 0 && ::fsync(fd) != 0) error = errno;
        if (error != 0) {
            if (::ftruncate(fd, oldSize) == 0) ::fsync(fd);
            return failClosed(error);
        }
    }
    int error = 0;
    if (!WriteAllAt(fd, bytes.substr(0, std::min(old.size(), bytes.size())), 0)) error = errno;
    if (error == 0 && newSize < oldSize && ::ftruncate(fd, newSize) != 0) error = errno;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (error != 0) {
        if (WriteAllAt(fd, old, 0) && ::ftruncate(fd, oldSize) == 0) ::fsync(fd);
        return failClosed(error);
    }
    if (::close(fd) != 0) return Fail(reason, errno);
    return true;
}

// ".TARGET.new-PID-N", exactly as WriteFileAtomically names its new files: gives TARGET and PID.
bool ParseTempName(std::string_view name, std::string_view& target, pid_t& pid) {
    auto number = [](std::string_view digits, long long most, long long& value) {
        if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return false;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return ec == std::errc() && end == digits.data() + digits.size() && value <= most;
    };
    if (name.size() < 2 || name[0] != '.') return false;
    size_t infix = name.rfind(kTempInfix);
    if (infix == std::string_view::npos || infix < 2) return false;
    std::string_view rest = name.substr(infix + kTempInfix.size());
    size_t dash = rest.find('-');
    if (dash == std::string_view::npos) return false;
    long long id = 0;
    long long attempt = 0;
    if (!number(rest.substr(0, dash), 0x7FFFFFFF, id) || id == 0) return false;
    if (!number(rest.substr(dash + 1), kTempAttempts - 1, attempt)) return false;
    target = name.substr(1, infix - 1);
    pid = static_cast<pid_t>(id);
    return true;
}

}  // namespace

// Removes the new files of earlier writes of `target` whose process is gone. A folder is listed
// once a run (a folder of many files written one by one is read once, not once per file); the
// names of the pattern found there are kept until a write of their target looks at them.
void RemoveWriteLeftovers(const fs::path& folder, const std::string& target) {
    static std::mutex mutex;
    static std::map<std::string, std::map<std::string, std::vector<std::string>, std::less<>>>
        listed;
    std::lock_guard lock(mutex);
    auto [at, first] = listed.try_emplace(folder.string());
    auto& byTarget = at->second;
    if (first) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            std::string_view of;
            pid_t pid = 0;
            if (ParseTempName(name, of, pid)) byTarget[std::string(of)].push_back(std::move(name));
        }
    }
    auto names = byTarget.find(target);
    if (names == byTarget.end()) return;
    auto& list = names->second;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const std::string& name) {
                                  std::string_view of;
                                  pid_t pid = 0;
                                  ParseTempName(name, of, pid);
                                  // A process of another user answers EPERM: it is there.
                                  if (::kill(pid, 0) == 0 || errno != ESRCH) return false;
                                  fs::path path = folder / name;
                                  struct stat st {};
                                  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                                      ::unlink(path.c_str());
                                  return true;
                              }),
               list.end());
    if (list.empty()) byTarget.erase(names);
}

void SetReplaceHooks(ReplaceHooks hooks) {
    Hooks() = std::move(hooks);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool WriteFileAtomically(const fs::path& target, std::string_view bytes, std::string* reason,
                         const ReplaceOptions& options) {
    std::error_code ec;
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) return Fail(reason, ec.value());
    }
    struct stat old {};
    bool hadOld = ::stat(target.c_str(), &old) == 0;
    if (hadOld && !S_ISREG(old.st_mode))
        return S_ISDIR(old.st_mode) ? Fail(reason, EISDIR) : FailNotRegular(reason);
    // A refused new file beside the target: in place, where the caller allows it.
    auto refused = [&](int error) {
        if (options.rewriteInPlaceWhenRefused && hadOld && RefusedByPermissions(error))
            return RewriteInPlace(target, bytes, reason);
        return Fail(reason, error);
    };
    // A symbolic link at the target is replaced, never written through: the file it points to
    // lends the new file no mode.
    if (struct stat link{}; hadOld && ::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        hadOld = false;
    if (options.rewriteInPlaceWhenRefused) {
        int refusal = options.folderRefusal ? options.folderRefusal(folder.string())
                      : ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0
                                                                   : errno;
        if (refusal != 0) return refused(refusal);
    }
    // Before the new file: what a killed write left may be what keeps this one from fitting.
    RemoveWriteLeftovers(folder, target.filename().string());

    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < kTempAttempts && fd < 0; ++attempt) {
        std::string name = ".";
        for (const std::string& part :
             {target.filename().string(), std::string(kTempInfix), std::to_string(getpid()),
              std::string("-"), std::to_string(attempt)})
            name.append(part);
        temp = folder / name;
        // The owner's alone while it fills: the content may be the settings' password hash.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) return refused(errno);
    }
    if (fd < 0) return Fail(reason, EEXIST);
    if (Hooks().beforeData) Hooks().beforeData(temp.string(), fd);
    bool ok = options.content ? options.content(fd) : WriteAll(fd, bytes);
    const mode_t mode = hadOld ? old.st_mode & 07777 : options.newFileMode & ~CurrentUmask();
    if (ok) ok = ::fchmod(fd, mode) == 0;
    if (ok) ok = ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return Fail(reason, error);
    }
    // Make the rename itself durable; the new file is in place whatever this says.
    if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace lodestar
