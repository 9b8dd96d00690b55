#pragma once
// The stored forms of the start-up password and the checks against them.
//
// Current form: the marker '!' (an odd code, so never the start of a legacy value) followed by
// the text of a libsodium crypto_pwhash_str hash (Argon2id, interactive limits), which carries
// its own salt and parameters.
// Legacy form: each character code c stored as (2c) mod 256; read, never written.
//
// The start-up gate: when PasswordIsSet(stored), ask once; CheckPassword(stored, entry) decides;
// after a right entry, when NeedsRehash(stored), store MakeStoredPassword(entry), so a legacy
// value does not outlive its first successful start; then WipeSecret(entry).
//
// Nothing here logs, prints or keeps a password: entries are looked at in place, and every
// temporary copy of one is wiped before it is released.

#include <string>
#include <string_view>

namespace lodestar {

inline constexpr char kPasswordMarker = '!';
inline constexpr size_t kPasswordMaxLength = 255;

/// True when the stored value is in the current form: the marker followed by a password hash
/// text. A value with the marker but no hash after it is in neither form and reads as legacy.
bool IsCurrentPasswordForm(std::string_view stored);

/// The legacy decoding: the first 255 characters, each code halved. Not trimmed.
std::string DecodeLegacyPassword(std::string_view stored);

/// Whether a stored `Password` value means a password is set: the current form, or a legacy
/// value that decodes to more than blanks and control characters.
bool PasswordIsSet(std::string_view stored);

/// The entry as the gate and the store compare it: without leading and trailing characters of
/// codes 0 to 32, then cut to 255 characters. A view into `entry`, no copy.
std::string_view NormalizedPasswordEntry(std::string_view entry);

/// Checks an entry (normalised as above) against a stored value of either form: for the
/// legacy form the entry must equal the decoded text exactly (same characters, same case,
/// without the decoded text's own surrounding blanks), for the current form it must hash to
/// the stored hash. False when no password is set. Raises LodestarError when the
/// hashing library cannot start.
bool CheckPassword(std::string_view stored, std::string_view entry);

/// Whether a stored value that an entry has just passed should be written again in the
/// current form: a legacy value, or a current one made with other hashing limits.
bool NeedsRehash(std::string_view stored);

/// The value to store for a newly entered password: normalised as above; an empty result
/// removes the password (empty value), anything else is hashed in the current form.
/// Raises LodestarError when hashing fails.
std::string MakeStoredPassword(std::string_view entered);

/// Overwrites a text that held a password and empties it.
void WipeSecret(std::string& secret);

}  // namespace lodestar
