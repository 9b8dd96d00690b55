#pragma once
// The stored forms of the start-up password and the checks against them.
//
// Current form: the marker '!' (an odd code, so never the start of a legacy value) followed by
// the text of a libsodium crypto_pwhash_str hash (Argon2id, interactive limits).
// Legacy form: each character code c stored as (2c) mod 256; read, never written.

#include <string>
#include <string_view>

namespace lodestar {

inline constexpr char kPasswordMarker = '!';
inline constexpr size_t kPasswordMaxLength = 255;

/// True when the stored value is in the current form.
bool IsCurrentPasswordForm(std::string_view stored);

/// The legacy decoding: the first 255 characters, each code halved. Not trimmed.
std::string DecodeLegacyPassword(std::string_view stored);

/// Whether a stored `Password` value means a password is set: the current form, or a legacy
/// value that decodes to more than blanks and control characters.
bool PasswordIsSet(std::string_view stored);

/// Checks an entry (trimmed, cut to 255 characters) against a stored value of either form.
/// False when no password is set.
bool CheckPassword(std::string_view stored, std::string_view entry);

/// The value to store for a newly entered password: trimmed and cut to 255 characters; an
/// empty result removes the password (empty value), anything else is hashed in the current form.
/// Raises LodestarError when hashing fails.
std::string MakeStoredPassword(std::string_view entered);

/// Overwrites a text that held a password before it is released.
void WipeSecret(std::string& secret);

}  // namespace lodestar
