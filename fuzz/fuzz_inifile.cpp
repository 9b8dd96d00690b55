// The settings file parser over arbitrary bytes: every read keeps to its rules, and a write
// changes exactly its own key: the written value reads back and every other value stays.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/Text.h"
#include "settings/IniFile.h"

namespace {

struct Key {
    const char* section;
    const char* key;
};

// The names the viewer uses, in both spellings of the to-do section, and a few more.
constexpr Key kKeys[] = {
    {"SETTINGS", "Password"},
    {"SETTINGS", "Top"},
    {"settings", "LEFT"},
    {"SETTINGS", "FindString"},
    {"MEMOPAD", "MemoPadFile"},
    {"MEMOPAD", "Category"},
    {"TODOLIST", "ShowOnlyDue"},
    {"ToDoList", "ShowCompleted"},
    {"DATEBOOK", "StartTime"},
    {"S", "K"},
    {"a b", "c d"},
};

std::string Expected(std::string_view written) {
    std::string one = lodestar::IniFile::OneLineValue(written);
    return std::string(lodestar::Trim(one).substr(0, lodestar::kIniTextMaxLength));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace lodestar;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (size == 0) return 0;
    // The first byte picks the key to write, the next part of the input is the value.
    const Key& target = kKeys[static_cast<unsigned char>(bytes[0]) % std::size(kKeys)];
    bytes.remove_prefix(1);
    size_t split = bytes.size() / 8;
    std::string_view value = bytes.substr(0, split);
    std::string_view text = bytes.substr(split);

    IniFile ini = IniFile::FromText(text);
    if (ini.Text() != text) __builtin_trap();  // parsing keeps every byte

    std::string before[std::size(kKeys)];
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        const auto& k = kKeys[i];
        before[i] = ini.ReadString(k.section, k.key, "\x01");
        if (before[i].size() > kIniTextMaxLength) __builtin_trap();
        int n = ini.ReadInteger(k.section, k.key, 17);
        bool b = ini.ReadBool(k.section, k.key, true);
        if ((n != 0) != b && n != 17) __builtin_trap();
    }
    // Names taken from the input are either refused or written like any other.
    try {
        IniFile copy = IniFile::FromText(text);
        std::string name(value.substr(0, 12));
        copy.WriteString(name, name, value);
        if (IniFile::FromText(copy.Text()).ReadString(name, name, "") != Expected(value))
            __builtin_trap();
    } catch (const std::invalid_argument&) {
    }

    ini.WriteString(target.section, target.key, value);
    IniFile again = IniFile::FromText(ini.Text());
    if (again.ReadString(target.section, target.key, "\x01") != Expected(value)) __builtin_trap();
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        const auto& k = kKeys[i];
        if (SameTextAscii(k.section, target.section) && SameTextAscii(k.key, target.key)) continue;
        if (again.ReadString(k.section, k.key, "\x01") != before[i]) __builtin_trap();
    }
    return 0;
}
