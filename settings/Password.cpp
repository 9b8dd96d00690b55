// Placeholder for the password forms until the hashing lands: legacy decoding only.
#include "settings/Password.h"

#include "common/Errors.h"
#include "common/Text.h"

namespace lodestar {

bool IsCurrentPasswordForm(std::string_view stored) {
    return !stored.empty() && stored.front() == kPasswordMarker;
}

std::string DecodeLegacyPassword(std::string_view stored) {
    std::string out(stored.substr(0, kPasswordMaxLength));
    for (char& c : out) c = static_cast<char>(static_cast<unsigned char>(c) / 2);
    return out;
}

bool PasswordIsSet(std::string_view stored) {
    return IsCurrentPasswordForm(stored) || !Trim(DecodeLegacyPassword(stored)).empty();
}

bool CheckPassword(std::string_view, std::string_view) { return false; }

std::string MakeStoredPassword(std::string_view) { throw LodestarError("not available"); }

void WipeSecret(std::string& secret) { secret.assign(secret.size(), '\0'); }

}  // namespace lodestar
