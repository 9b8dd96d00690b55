#include "common/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace lodestar {

namespace fs = std::filesystem;

namespace {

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

// The whole content, cut to its length, flushed, into the existing regular file.
bool RewriteInPlace(const fs::path& target, std::string_view bytes, std::string* reason) {
    int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return Fail(reason, errno);
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) ok = WriteAll(fd, bytes);
    if (ok) ok = ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    if (ok) ok = ::fsync(fd) == 0;
    int error = ok ? 0 : (errno != 0 ? errno : EINVAL);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    return ok || Fail(reason, error);
}

}  // namespace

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
    if (options.rewriteInPlaceWhenRefused) {
        int refusal = options.folderRefusal ? options.folderRefusal(folder.string())
                      : ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0
                                                                   : errno;
        if (refusal != 0) return refused(refusal);
    }

    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        std::string name = ".";
        for (const std::string& part :
             {target.filename().string(), std::string(".new-"), std::to_string(getpid()),
              std::string("-"), std::to_string(attempt)})
            name.append(part);
        temp = folder / name;
        // 0666 under the umask, as any new file; an existing file's mode is copied below.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return refused(errno);
    }
    if (fd < 0) return Fail(reason, EEXIST);
    bool ok = WriteAll(fd, bytes);
    if (ok && hadOld) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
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
