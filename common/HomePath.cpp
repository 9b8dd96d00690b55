#include "common/HomePath.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace lodestar {

namespace {
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}
}  // namespace

std::string ExpandHome(std::string_view path) {
    if (path != "~" && path.substr(0, 2) != "~/") return std::string(path);
    std::string home = HomeFolder();
    if (home.empty()) return std::string(path);
    // A home folder given with a trailing slash ("/home/ann/") must not double it.
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    if (path == "~") return home;
    if (home == "/") return std::string(path.substr(1));
    return home + std::string(path.substr(1));
}

}  // namespace lodestar
