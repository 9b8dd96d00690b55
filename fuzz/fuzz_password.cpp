// The password's read from arbitrary settings files. A value in the current form reads as set
// and is checked without fault (only hashes with small limits are checked, to keep the runs
// fast); any other value is the legacy form, whose decoded text, without its surrounding
// blanks, is the one entry that opens it, and blanks round an entry do not matter.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/Text.h"
#include "fuzz/Require.h"
#include "settings/IniFile.h"
#include "settings/Password.h"
#include "settings/Settings.h"

namespace {

// Whether the hash's memory (KiB) and passes are small enough to check on every run.
bool QuickToCheck(std::string_view stored) {
    size_t at = stored.find("$m=");
    if (at == std::string_view::npos) return true;  // nothing the hashing library reads
    std::string params(stored.substr(at + 3, 40));
    char* end = nullptr;
    unsigned long memory = std::strtoul(params.c_str(), &end, 10);
    if (std::string_view(end).rfind(",t=", 0) != 0) return true;
    unsigned long passes = std::strtoul(end + 3, nullptr, 10);
    return memory <= 256 && passes <= 4;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lodestar;
    using fuzz::Require;
    IniFile ini = IniFile::FromText(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string stored = ReadStoredPassword(ini);
    const bool set = PasswordIsSet(stored);
    Settings settings;
    ReadSettings(ini, kStartupRead | kDialogRead, settings);
    Require(settings.PasswordSet == set, "the settings read another password state");

    if (IsCurrentPasswordForm(stored)) {
        Require(set, "a hash that reads as no password");
        (void)NeedsRehash(stored);
        if (QuickToCheck(stored)) (void)CheckPassword(stored, "Open Sesame");
        return 0;
    }
    const std::string decoded = DecodeLegacyPassword(stored);
    Require(decoded.size() == std::min(stored.size(), kPasswordMaxLength), "a legacy value cut");
    for (size_t i = 0; i < decoded.size(); ++i)
        Require(static_cast<unsigned char>(decoded[i]) == static_cast<unsigned char>(stored[i]) / 2,
                "a legacy code not halved");
    const std::string password(Trim(decoded));
    Require(set == !password.empty(), "a legacy value set and empty");
    Require(NeedsRehash(stored) == set, "a legacy password that is not rehashed");
    Require(!CheckPassword(stored, ""), "an empty entry opens");
    if (!set) {
        Require(!CheckPassword(stored, decoded) && !CheckPassword(stored, "a"),
                "no password opens");
        return 0;
    }
    Require(CheckPassword(stored, password), "the owner's password does not open");
    Require(CheckPassword(stored, " " + password + "\t\r\n"), "blanks round the entry matter");
    Require(!CheckPassword(stored, password.substr(0, password.size() - 1)),
            "a shorter entry opens");
    if (password.size() < kPasswordMaxLength)
        Require(!CheckPassword(stored, password + "x"), "a longer entry opens");
    return 0;
}
