/*
 * Moves the preferences dialog's values between a DialogSettings and the settings file, through an
 * IniFile that lives only for the one call. The read hands the struct's own initial values to the
 * file as fallbacks, so a missing key leaves its field as it was. The write changes the file's
 * text in memory and reaches the disk with the single save at its end. Both directions must name
 * the same section and key for a field, or a stored value is not found again.
 */
#include "settings/DialogSettings.h"

#include "settings/IniFile.h"
#include "settings/Password.h"

namespace lodestar {

namespace {
// Shared by the read and the write, so that a key such as SortOrder is looked up in the section it
// was written to.
constexpr std::string_view kSettings = kSectionSettings;
constexpr std::string_view kMemoPad = kSectionMemoPad;
constexpr std::string_view kAddressBook = kSectionAddressBook;
constexpr std::string_view kDateBook = kSectionDateBook;
constexpr std::string_view kToDoList = kSectionToDoList;
}  // namespace

DialogSettings ReadDialogSettings(const std::string& settingsPath) {
    const IniFile ini(settingsPath);
    DialogSettings d;  // its initial values are the dialog defaults
    d.memoPadFile = ini.ReadString(kMemoPad, "MemoPadFile", d.memoPadFile);
    d.addressBookFile = ini.ReadString(kAddressBook, "AddressBookFile", d.addressBookFile);
    d.dateBookFile = ini.ReadString(kDateBook, "DateBookFile", d.dateBookFile);
    d.toDoListFile = ini.ReadString(kToDoList, "ToDoListFile", d.toDoListFile);
    d.showPrivate = ini.ReadBool(kSettings, "ShowPrivate", d.showPrivate);
    d.showDeleted = ini.ReadBool(kSettings, "ShowDeleted", d.showDeleted);
    // Numbers are taken as stored, with no range applied here: WeekStartDay=9 gives 9. Text that
    // is no number gives the default.
    d.weekStartDay = ini.ReadInteger(kDateBook, "WeekStartDay", d.weekStartDay);
    d.trayClickMode = ini.ReadInteger(kSettings, "TrayClickMode", d.trayClickMode);
    d.sortOrder = ini.ReadInteger(kAddressBook, "SortOrder", d.sortOrder);
    d.alarmsEnabled = ini.ReadBool(kDateBook, "AlarmsEnabled", d.alarmsEnabled);
    d.showTimed = ini.ReadBool(kDateBook, "ShowTimed", d.showTimed);
    d.showUntimed = ini.ReadBool(kDateBook, "ShowUntimed", d.showUntimed);
    d.alphaMemos = ini.ReadBool(kMemoPad, "AlphaMemos", d.alphaMemos);
    d.showMissedAlarms = ini.ReadBool(kDateBook, "ShowMissedAlarms", d.showMissedAlarms);
    d.missedAlarmDays = ini.ReadInteger(kDateBook, "MissedAlarmDays", d.missedAlarmDays);
    // For a text, a key that is present but empty counts as a value: "AlarmWAV=" gives an empty
    // string, not ding.wav.
    d.alarmWav = ini.ReadString(kDateBook, "AlarmWAV", d.alarmWav);
    d.alarmSound = ini.ReadBool(kDateBook, "AlarmSound", d.alarmSound);
    d.startTime = ini.ReadString(kDateBook, "StartTime", d.startTime);
    d.endTime = ini.ReadString(kDateBook, "EndTime", d.endTime);
    d.militaryTime = ini.ReadBool(kDateBook, "MilitaryTime", d.militaryTime);

    std::string stored = ini.ReadString(kSettings, "Password", "");
    // The answer has to be taken before the wipe, and only this yes or no goes into the result.
    d.passwordIsSet = PasswordIsSet(stored);
    WipeSecret(stored);
    return d;
}

void WriteDialogSettings(const std::string& settingsPath, const DialogSettings& d) {
    IniFile ini(settingsPath);
    ini.WriteString(kMemoPad, "MemoPadFile", d.memoPadFile);
    ini.WriteString(kAddressBook, "AddressBookFile", d.addressBookFile);
    ini.WriteString(kDateBook, "DateBookFile", d.dateBookFile);
    ini.WriteString(kToDoList, "ToDoListFile", d.toDoListFile);
    ini.WriteBool(kSettings, "ShowPrivate", d.showPrivate);
    ini.WriteBool(kSettings, "ShowDeleted", d.showDeleted);
    // ReadDialogSettings does not fill FindString, FilterType and FontName, so the caller has to
    // set them first; a struct straight from the read would store an empty text, 0 and Arial over
    // them.
    ini.WriteString(kSettings, "FindString", d.findString);
    ini.WriteInteger(kSettings, "FilterType", d.filterType);
    ini.WriteInteger(kDateBook, "WeekStartDay", d.weekStartDay);
    ini.WriteInteger(kSettings, "TrayClickMode", d.trayClickMode);
    ini.WriteInteger(kAddressBook, "SortOrder", d.sortOrder);
    ini.WriteBool(kDateBook, "AlarmsEnabled", d.alarmsEnabled);
    ini.WriteBool(kDateBook, "ShowTimed", d.showTimed);
    ini.WriteBool(kDateBook, "ShowUntimed", d.showUntimed);
    // An unset optional leaves the stored line untouched, while an empty string is written as an
    // empty value.
    if (d.password) ini.WriteString(kSettings, "Password", *d.password);
    ini.WriteBool(kMemoPad, "AlphaMemos", d.alphaMemos);
    ini.WriteString(kSettings, "FontName", d.fontName);
    ini.WriteBool(kDateBook, "ShowMissedAlarms", d.showMissedAlarms);
    ini.WriteInteger(kDateBook, "MissedAlarmDays", d.missedAlarmDays);
    ini.WriteString(kDateBook, "AlarmWAV", d.alarmWav);
    ini.WriteBool(kDateBook, "AlarmSound", d.alarmSound);
    ini.WriteString(kDateBook, "StartTime", d.startTime);
    ini.WriteString(kDateBook, "EndTime", d.endTime);
    ini.WriteBool(kDateBook, "MilitaryTime", d.militaryTime);
    // One save for the whole batch: either every key reaches the disk or none does.
    ini.Save();
}

}  // namespace lodestar
