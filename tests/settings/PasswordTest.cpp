/*
 * Exercises the password functions with stored texts and typed entries. A stored value is either a
 * legacy one, built here with LegacyEncode, or a hashed one from MakeStoredPassword that starts
 * with kPasswordMarker. Text that does not have the hashed form is handled as legacy, so it is
 * decoded too. The tests go from telling the forms apart, through checking an entry and deciding
 * on a rewrite, to wiping a secret from memory. They share no state: each builds the stored values
 * it needs.
 */
#include "settings/Password.h"

#include <gtest/gtest.h>

#include <string>

namespace lodestar {
namespace {

/// How earlier versions stored a password: each code doubled, modulo 256.
std::string LegacyEncode(std::string_view password) {
    std::string out(password);
    // The cast to unsigned char keeps the product between 0 and 510 before the modulo. 'L' (76)
    // becomes 152, while 0xA0 (160) gives 320 and wraps to 64.
    for (char& c : out) c = static_cast<char>((static_cast<unsigned char>(c) * 2) % 256);
    return out;
}

// A value counts as set when something other than blanks and control characters is left after
// decoding. The codes 0x02, 0x10 and 0x3E halve to 1, 8 and 31, all control characters, and a lone
// '!' (33) halves to 16.
TEST(Password, WhetherAPasswordIsSet) {
    struct Case {
        const char* name;
        std::string stored;
        bool set;
    } cases[] = {
        {"empty", "", false},
        {"legacy of blanks only (codes 64 halve to 32)", std::string(6, '@'), false},
        {"legacy of control characters only", std::string("\x02\x10\x3E", 3), false},
        {"legacy of a word", LegacyEncode("Lake"), true},
        {"legacy with blanks around a word", LegacyEncode("  Lake "), true},
        {"neither form: odd codes read as legacy", "hello", true},
        {"marker without a hash reads as legacy", "!nothash", true},
        {"marker alone decodes to a control character", "!", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This holds for the two values that begin with '!' as well: the marker by itself does not
        // make a value current.
        EXPECT_FALSE(IsCurrentPasswordForm(c.stored));
        EXPECT_EQ(PasswordIsSet(c.stored), c.set);
    }
}

// Halving rounds down, so "ace" (97, 99, 101) gives 48, 49, 50, which is "012". 'B' (66) gives 33,
// '!', and the 300 stored characters come back as 255.
TEST(Password, LegacyDecoding) {
    struct Case {
        const char* name;
        std::string stored;
        std::string decoded;
    } cases[] = {
        {"halves every code", LegacyEncode("MiXed Case 42"), "MiXed Case 42"},
        {"blanks stay blanks", std::string(3, '@'), "   "},
        // 0xE9 was stored as 0xD2 and comes back without its top bit: 0x69 'i'.
        {"code 128 or more loses its top bit", LegacyEncode("caf\xE9"), "cafi"},
        {"odd codes round down", "ace", "012"},
        {"only the first 255 characters", std::string(300, 'B'), std::string(255, '!')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeLegacyPassword(c.stored), c.decoded);
    }
}

// Both sides are trimmed at the ends before the comparison, and blanks inside count. The stored
// side is trimmed after decoding: 0xA0 is stored as 64 and comes back as 32, a blank, so "Lake"
// still matches. "hello" decodes to "42667" (104 to 52, 101 to 50, 108 to 54 twice, 111 to 55).
// With no password set even an empty entry is refused, so callers must ask PasswordIsSet first.
TEST(Password, EntriesAgainstALegacyValue) {
    struct Case {
        const char* name;
        std::string stored;
        std::string entry;
        bool right;
    } cases[] = {
        {"same letters, same case", LegacyEncode("SeCret"), "SeCret", true},
        {"blanks before and after", LegacyEncode("SeCret"), "  SeCret   ", true},
        {"tabs and line breaks around", LegacyEncode("SeCret"), "\tSeCret\r\n", true},
        {"one letter in the other case", LegacyEncode("SeCret"), "Secret", false},
        {"all capitals", LegacyEncode("SeCret"), "SECRET", false},
        {"a prefix", LegacyEncode("SeCret"), "SeCre", false},
        {"longer", LegacyEncode("SeCret"), "SeCrets", false},
        {"blank inside is kept", LegacyEncode("Se Cret"), "SeCret", false},
        {"empty entry", LegacyEncode("SeCret"), "", false},
        {"no password set: nothing is right", std::string(4, '@'), "", false},
        {"no password set: not even blanks", std::string(4, '@'), "    ", false},
        {"code 128 or more: the decoded character is right", LegacyEncode("caf\xE9"), "cafi", true},
        {"code 128 or more: the original character is not", LegacyEncode("caf\xE9"), "caf\xE9",
         false},
        {"a decoded blank around the password does not shut its owner out",
         LegacyEncode("\xA0Lake\xA0"), "Lake", true},
        {"neither form: the decoded text is the password", "hello", "42667", true},
        {"neither form: the stored text is not", "hello", "hello", false},
        {"an entry over 255 characters is cut like the stored value",
         LegacyEncode(std::string(300, 'x')), std::string(300, 'x'), true},
        {"255 characters of a longer legacy value", LegacyEncode(std::string(300, 'x')),
         std::string(255, 'x'), true},
        {"254 characters are not enough", LegacyEncode(std::string(300, 'x')),
         std::string(254, 'x'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckPassword(c.stored, c.entry), c.right);
    }
}

TEST(Password, CurrentFormRoundTrip) {
    // The blanks in front and the tab at the end are dropped before hashing, which is why the bare
    // phrase matches further down.
    const std::string stored = MakeStoredPassword("  Route to the Lake\t");
    ASSERT_EQ(stored.front(), kPasswordMarker);
    EXPECT_EQ(stored.find("Route"), std::string::npos);
    EXPECT_TRUE(IsCurrentPasswordForm(stored));
    EXPECT_TRUE(PasswordIsSet(stored));
    // A value just made must already satisfy NeedsRehash, or every right entry would cause another
    // rewrite.
    EXPECT_FALSE(NeedsRehash(stored));
    // A fresh salt every time: the same password never gives the same text twice.
    EXPECT_NE(MakeStoredPassword("Route to the Lake"), stored);

    struct Case {
        const char* entry;
        bool right;
    } cases[] = {
        {"Route to the Lake", true},   {"   Route to the Lake  ", true},
        {"route to the lake", false},  {"Route to the Lake.", false},
        {"Route  to the Lake", false}, {"", false},
    };
    // One stored value serves every entry. Case, a final dot and a doubled inner blank each make
    // the entry wrong; blanks around it do not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(CheckPassword(stored, c.entry), c.right);
    }
}

TEST(Password, LongPasswordsAreCutTo255Characters) {
    std::string longPassword;
    // Changing letters make the position of the cut visible. Index 254 is the last character kept
    // ('u', since 254 % 26 is 20), so the 254-character entry lacks exactly that one and must
    // fail.
    for (int i = 0; i < 300; ++i) longPassword += static_cast<char>('a' + i % 26);
    const std::string stored = MakeStoredPassword(longPassword);
    EXPECT_TRUE(CheckPassword(stored, longPassword));
    EXPECT_TRUE(CheckPassword(stored, longPassword.substr(0, 255)));
    EXPECT_FALSE(CheckPassword(stored, longPassword.substr(0, 254)));
}

// An entry that is empty after trimming yields an empty string instead of a hash. PasswordIsSet
// reads that as no password, so storing such an entry takes the protection away.
TEST(Password, StoringAnEmptyEntryRemovesThePassword) {
    for (const char* entry : {"", "   ", "\t\r\n"}) {
        SCOPED_TRACE(testing::Message() << '"' << entry << '"');
        EXPECT_EQ(MakeStoredPassword(entry), "");
    }
}

TEST(Password, ARightLegacyEntryIsRewrittenInTheCurrentForm) {
    struct Case {
        const char* name;
        std::string stored;
        bool rehash;
    } cases[] = {
        {"legacy value", LegacyEncode("Lake"), true},
        {"value in neither form", "hello", true},
        {"no password", "", false},
        {"legacy blanks only", std::string(3, '@'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A rewrite is asked for only where a password is set; empty and blank values have nothing
        // to carry over.
        EXPECT_EQ(NeedsRehash(c.stored), c.rehash);
    }
    // What the gate does after a right entry against a legacy value.
    const std::string legacy = LegacyEncode("Lake");
    ASSERT_TRUE(CheckPassword(legacy, " Lake "));
    // The entry is passed on untrimmed, just as it was checked. Both functions trim it themselves,
    // so "Lake" matches the rewritten value.
    const std::string rewritten = MakeStoredPassword(" Lake ");
    EXPECT_TRUE(IsCurrentPasswordForm(rewritten));
    EXPECT_TRUE(CheckPassword(rewritten, "Lake"));
    EXPECT_FALSE(NeedsRehash(rewritten));
}

TEST(Password, ACurrentValueWithOtherLimitsNeedsRehash) {
    // A hash made with the moderate limits is still accepted but written again.
    const std::string weaker = std::string(1, kPasswordMarker) +
                               "$argon2id$v=19$m=4096,t=1,p=1$c29tZXNhbHRzb21lc2FsdA$"
                               "9sTbSlTio3Biev89thdrlKKiCaYsjjYVJxGAL3swxpQ";
    // Form and limits are separate questions: the m and t values inside the text differ from those
    // in use now, yet the form is current. A caller must not take a current form to mean that no
    // rewrite is due.
    EXPECT_TRUE(IsCurrentPasswordForm(weaker));
    EXPECT_TRUE(NeedsRehash(weaker));
}

TEST(Password, ADamagedHashIsNeverRight) {
    std::string stored = MakeStoredPassword("Lake");
    // Picks a replacement that differs from the present last character, whatever it is, and keeps
    // the length. The text therefore still has the current form, and only the comparison of the
    // hash can fail.
    stored.back() = stored.back() == 'A' ? 'B' : 'A';
    EXPECT_TRUE(IsCurrentPasswordForm(stored));
    EXPECT_FALSE(CheckPassword(stored, "Lake"));
}

TEST(Password, WipeSecretOverwritesTheWholeBuffer) {
    // A short value in a buffer that once held a longer one: every byte the buffer holds is
    // zero afterwards, not only the current length, and the buffer is the same one.
    std::string secret(64, 'L');
    secret = "Route to the Lake";
    // Address and capacity are taken before the wipe, because the string reports itself empty
    // afterwards.
    const char* buffer = secret.data();
    const size_t capacity = secret.capacity();
    // Confirms that assigning the shorter text kept the large buffer; otherwise the tail of the
    // older value would not be covered by the check below.
    ASSERT_GE(capacity, 64u);
    WipeSecret(secret);
    EXPECT_TRUE(secret.empty());
    // An ASSERT, since the next line reads through the old pointer and must not run if the string
    // has moved to another buffer.
    ASSERT_EQ(secret.data(), buffer);
    // The view is given its length explicitly, so the comparison goes past the first zero to the
    // end of the capacity.
    EXPECT_EQ(std::string_view(buffer, capacity), std::string(capacity, '\0'));
}

}  // namespace
}  // namespace lodestar
