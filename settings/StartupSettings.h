#pragma once
// The values the main window takes from the settings file when it starts, and the to-do
// display options, each read in one batch with the start-up defaults.

#include <string>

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

inline constexpr const char* kDefaultMemoPadFile = "C:\\pilot\\YourName\\memopad\\memopad.dat";
inline constexpr const char* kDefaultAddressBookFile = "C:\\pilot\\YourName\\address\\address.dat";
inline constexpr const char* kDefaultDateBookFile = "C:\\pilot\\YourName\\datebook\\datebook.dat";
inline constexpr const char* kDefaultToDoListFile = "C:\\pilot\\YourName\\todo\\todo.dat";

/// The start-up read, in its order. The password itself is not kept: only whether one is set.
struct StartupSettings {
    bool PasswordSet = false;
    std::string MemoPadFile = kDefaultMemoPadFile;
    int MemoPadCategory = 0;
    std::string AddressBookFile = kDefaultAddressBookFile;
    int AddressBookCategory = 0;
    std::string DateBookFile = kDefaultDateBookFile;
    std::string ToDoListFile = kDefaultToDoListFile;
    int ToDoListCategory = 0;
    std::string ActivePage = "MemoPad";
    int Top = 0;
    int Left = 0;
    std::string FindString;
    int FilterType = 0;
    bool ShowPrivate = true;
    bool ShowDeleted = false;
    int WeekStartDay = 0;
    bool StayOnTop = false;
    int TrayClickMode = 0;
    int SortOrder = 0;
    bool AlarmsEnabled = true;
    bool ShowTimed = true;
    bool ShowUntimed = true;
    bool AlphaMemos = false;
    std::string FontName = "Arial";
    int StartTime = 9;
    int EndTime = 17;
    bool MilitaryTime = false;
};

/// The to-do display options (the to-do list's "Show..." page).
struct ToDoDisplayOptions {
    bool ShowCompleted = false;
    bool ShowOnlyDue = false;
    bool ShowDueDates = false;
    bool ShowPriorities = false;
    bool ShowCategories = false;
    int SortBy = 0;
};

class IniFile;

/// One batch: every key of the start-up read from the settings file at `path` (a missing file or
/// key gives the defaults above).
StartupSettings ReadStartupSettings(const std::string& path);
StartupSettings ReadStartupSettings(const IniFile& ini);

/// One batch: the six to-do display keys.
ToDoDisplayOptions ReadToDoDisplayOptions(const std::string& path);
ToDoDisplayOptions ReadToDoDisplayOptions(const IniFile& ini);

}  // namespace lodestar
