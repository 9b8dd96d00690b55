#include "settings/Password.h"

#include <sodium.h>

#include <array>
#include <cstring>

#include "common/Errors.h"
#include "common/Text.h"

namespace lodestar {

namespace {

void StartSodium() {
    // sodium_init is safe to call again, but once is enough; a static makes that thread-safe.
    static const int status = sodium_init();
    if (status < 0) throw LodestarError("The password library could not be started.");
}

/// The hash text after the marker, or empty when the value is not in the current form.
std::string_view HashText(std::string_view stored) {
    if (stored.empty() || stored.front() != kPasswordMarker) return {};
    std::string_view hash = stored.substr(1);
    // crypto_pwhash_str_verify reads both Argon2 variants; anything else is no hash of ours.
    if (hash.rfind("$argon2id$", 0) != 0 && hash.rfind("$argon2i$", 0) != 0) return {};
    // The library takes a zero-terminated text in a buffer of crypto_pwhash_STRBYTES.
    if (hash.size() >= crypto_pwhash_STRBYTES) return {};
    if (hash.find('\0') != std::string_view::npos) return {};
    return hash;
}

using HashBuffer = std::array<char, crypto_pwhash_STRBYTES>;

HashBuffer ToBuffer(std::string_view hash) {
    HashBuffer buffer{};
    std::memcpy(buffer.data(), hash.data(), hash.size());
    return buffer;
}

}  // namespace

bool IsCurrentPasswordForm(std::string_view stored) {
    return !HashText(stored).empty();
}

std::string DecodeLegacyPassword(std::string_view stored) {
    std::string out(stored.substr(0, kPasswordMaxLength));
    for (char& c : out) c = static_cast<char>(static_cast<unsigned char>(c) / 2);
    return out;
}

bool PasswordIsSet(std::string_view stored) {
    if (IsCurrentPasswordForm(stored)) return true;
    std::string decoded = DecodeLegacyPassword(stored);
    bool set = !Trim(decoded).empty();
    WipeSecret(decoded);
    return set;
}

std::string_view NormalizedPasswordEntry(std::string_view entry) {
    return Trim(entry).substr(0, kPasswordMaxLength);
}

bool CheckPassword(std::string_view stored, std::string_view entry) {
    std::string_view typed = NormalizedPasswordEntry(entry);
    if (std::string_view hash = HashText(stored); !hash.empty()) {
        StartSodium();
        HashBuffer buffer = ToBuffer(hash);
        return crypto_pwhash_str_verify(buffer.data(), typed.data(), typed.size()) == 0;
    }
    std::string decoded = DecodeLegacyPassword(stored);
    // Compared without its surrounding blanks and control characters: the entry never has
    // them, and a legacy value can decode to them (a non-breaking space halves to a blank),
    // which would otherwise shut its owner out for good.
    std::string_view password = Trim(decoded);
    bool right = !password.empty() && password.size() == typed.size() &&
                 sodium_memcmp(password.data(), typed.data(), typed.size()) == 0;
    WipeSecret(decoded);
    return right;
}

bool NeedsRehash(std::string_view stored) {
    if (std::string_view hash = HashText(stored); !hash.empty()) {
        StartSodium();
        HashBuffer buffer = ToBuffer(hash);
        return crypto_pwhash_str_needs_rehash(buffer.data(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                              crypto_pwhash_MEMLIMIT_INTERACTIVE) == 1;
    }
    return PasswordIsSet(stored);
}

std::string MakeStoredPassword(std::string_view entered) {
    std::string_view password = NormalizedPasswordEntry(entered);
    if (password.empty()) return {};
    StartSodium();
    HashBuffer buffer{};
    if (crypto_pwhash_str(buffer.data(), password.data(), password.size(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw LodestarError("The password could not be stored: not enough memory.");
    std::string out(1, kPasswordMarker);
    out += buffer.data();
    return out;
}

void WipeSecret(std::string& secret) {
    // The whole buffer, not just the current length: a shorter value may sit in a longer one.
    secret.resize(secret.capacity());
    sodium_memzero(secret.data(), secret.size());
    secret.clear();
}

}  // namespace lodestar
