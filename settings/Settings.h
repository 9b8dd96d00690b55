#pragma once
// Every setting of the settings file in one value, and the one table that names each key: its
// section, its kind, its default and the batches that read or write it. The start-up read, the
// position read, the to-do display options, the preferences dialog's read and write and the
// shutdown write all go through this table; no key is spelt anywhere else.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace lodestar {

// Section names. The to-do section is spelt two ways; both reach the same section.
inline constexpr const char* kSectionSettings = "SETTINGS";
inline constexpr const char* kSectionMemoPad = "MEMOPAD";
inline constexpr const char* kSectionAddressBook = "ADDRESSBOOK";
inline constexpr const char* kSectionDateBook = "DATEBOOK";
inline constexpr const char* kSectionToDoList = "TODOLIST";
inline constexpr const char* kSectionToDoListShowCompleted = "ToDoList";

/// The settings file used when none is given on the command line.
inline constexpr const char* kDefaultSettingsName = "Wayfinder.ini";

/// Every value of the settings file. A default-constructed value holds the table's defaults.
/// Texts are UTF-8 as stored. The stored password never enters it: only whether one is set.
struct Settings {
    Settings();

    // SETTINGS
    bool PasswordSet = false;  ///< read by the start-up and dialog reads; not a key of its own
    std::string ActivePage;
    int Top = 0;
    int Left = 0;
    std::string FindString;
    int FilterType = 0;
    bool ShowPrivate = false;
    bool ShowDeleted = false;
    bool StayOnTop = false;
    int TrayClickMode = 0;
    std::string FontName;
    std::string LastShutdown;
    // MEMOPAD
    std::string MemoPadFile;
    int MemoPadCategory = 0;
    bool AlphaMemos = false;
    // ADDRESSBOOK
    std::string AddressBookFile;
    int AddressBookCategory = 0;
    int SortOrder = 0;
    // DATEBOOK
    std::string DateBookFile;
    int WeekStartDay = 0;
    bool AlarmsEnabled = false;
    bool ShowTimed = false;
    bool ShowUntimed = false;
    int StartTime = 0;
    int EndTime = 0;
    bool MilitaryTime = false;
    bool ShowMissedAlarms = false;
    int MissedAlarmDays = 0;
    std::string AlarmWAV;
    bool AlarmSound = false;
    // TODOLIST (ShowCompleted under the section spelt ToDoList)
    std::string ToDoListFile;
    int ToDoListCategory = 0;
    bool ShowCompleted = false;
    bool ShowOnlyDue = false;
    bool ShowDueDates = false;
    bool ShowPriorities = false;
    bool ShowCategories = false;
    int SortBy = 0;
};

enum class SettingKind { Text, Integer, Boolean };

/// The batches over the settings file; a key lists the ones it belongs to.
enum SettingBatch : unsigned {
    kStartupRead = 1u << 0,    ///< once, while the main window is created
    kPositionRead = 1u << 1,   ///< the first showing of the window
    kToDoOptions = 1u << 2,    ///< the to-do display options, read after the start-up read
                               ///< and by their page, written by that page's OK
    kDialogRead = 1u << 3,     ///< each opening of the preferences dialog
    kDialogWrite = 1u << 4,    ///< the preferences dialog's OK
    kShutdownWrite = 1u << 5,  ///< when the main window is destroyed at program end
};

/// A field of Settings, by its kind.
using SettingField =
    std::variant<std::monostate, std::string Settings::*, int Settings::*, bool Settings::*>;
/// A default, of the key's kind.
using SettingDefault = std::variant<std::string_view, int, bool>;

/// One key of the settings file.
struct SettingKey {
    std::string_view section;
    std::string_view key;
    SettingKind kind;
    SettingField field;  ///< none for the password, which is read and written on its own
    SettingDefault defaultValue;
    unsigned batches;
};

/// Calls `f` with the key's field, a member pointer of its kind; not at all for the password.
template <typename F>
void VisitSettingField(const SettingKey& key, F&& f) {
    std::visit(
        [&](auto member) {
            if constexpr (!std::is_same_v<decltype(member), std::monostate>) f(member);
        },
        key.field);
}

/// The table, in the order the batches write their keys.
std::span<const SettingKey> SettingsTable();
/// The entry of a field (the section and key a caller needs for a message or a listing).
const SettingKey& SettingFor(SettingField field);

class IniFile;

/// Reads the keys of `batch` into `values`; the others keep what they hold. The start-up and
/// dialog reads also learn whether a password is set.
void ReadSettings(const IniFile& ini, unsigned batch, Settings& values);
/// A settings value read by one batch from the file at `path` on the defaults.
Settings ReadSettings(const std::string& path, unsigned batch);

/// Writes the keys of `batch` into the image, in table order, except `skip`; `password`, when
/// given, at the password's place (the dialog write, after an edit of its box). Raises what
/// IniFile raises; the caller saves.
void WriteSettings(IniFile& ini, unsigned batch, const Settings& values,
                   const std::optional<std::string>& password = std::nullopt,
                   SettingField skip = {});
/// The same as one batch on the file at `path`, saved at its end: either every key reaches the
/// disk or none does. Raises WriteError ("Unable to write to %s").
void WriteSettings(const std::string& path, unsigned batch, const Settings& values,
                   const std::optional<std::string>& password = std::nullopt);

/// Copies the fields of `batch` from one value into another.
void CopySettings(const Settings& from, unsigned batch, Settings& to);

/// The stored password (the gate reads it before any other key) and its write.
std::string ReadStoredPassword(const IniFile& ini);
void WriteStoredPassword(IniFile& ini, std::string_view stored);

}  // namespace lodestar
