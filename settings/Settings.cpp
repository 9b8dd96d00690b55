/*
 * Moves values between a Settings object and an IniFile image by walking one table, whose rows tie
 * a section and key to a member pointer, a default and a mask of batches. A row takes part in a
 * read, write or copy when its mask shares a bit with the batch asked for. The member pointer's
 * type then picks the overload that converts the value, so a further setting of these types needs
 * just a field and a row. The password row has no field, so it bypasses the visitor and travels as
 * stored text. Changes to an image reach the disk only through IniFile::Save().
 */
#include "settings/Settings.h"

#include <array>
#include <stdexcept>

#include "settings/IniFile.h"
#include "settings/Password.h"

namespace lodestar {

namespace {
using S = Settings;
using K = SettingKind;
// The masks set the direction as well as the moment: kStart | kDialogWrite is 1 | 16 = 17, so a
// dialog read tests 17 & 8 = 0 and leaves the field alone, while the dialog write tests 17 & 16
// and stores it.
constexpr unsigned kStart = kStartupRead;
constexpr unsigned kDialog = kDialogRead | kDialogWrite;
constexpr unsigned kShutdown = kShutdownWrite;

// The order is the order of the writes: the dialog write's keys as OK writes them, the
// shutdown write's as the window writes them at its end. Each key is written here only.
const std::array<SettingKey, 38> kTable{{
    {kSectionMemoPad, "MemoPadFile", K::Text, &S::MemoPadFile,
     "~/Organizer/YourName/memopad/memopad.dat", kStart | kDialog},
    {kSectionAddressBook, "AddressBookFile", K::Text, &S::AddressBookFile,
     "~/Organizer/YourName/address/address.dat", kStart | kDialog},
    {kSectionDateBook, "DateBookFile", K::Text, &S::DateBookFile,
     "~/Organizer/YourName/datebook/datebook.dat", kStart | kDialog},
    {kSectionToDoList, "ToDoListFile", K::Text, &S::ToDoListFile,
     "~/Organizer/YourName/todo/todo.dat", kStart | kDialog},
    {kSectionMemoPad, "Category", K::Integer, &S::MemoPadCategory, 0, kStart | kShutdown},
    {kSectionAddressBook, "Category", K::Integer, &S::AddressBookCategory, 0, kStart | kShutdown},
    {kSectionToDoList, "Category", K::Integer, &S::ToDoListCategory, 0, kStart | kShutdown},
    {kSectionSettings, "Top", K::Integer, &S::Top, 0, kStart | kPositionRead | kShutdown},
    {kSectionSettings, "Left", K::Integer, &S::Left, 0, kStart | kPositionRead | kShutdown},
    {kSectionSettings, "ShowPrivate", K::Boolean, &S::ShowPrivate, true, kStart | kDialog},
    {kSectionSettings, "ShowDeleted", K::Boolean, &S::ShowDeleted, false, kStart | kDialog},
    // The find text and the filter mode come from the window, so the dialog only writes them.
    {kSectionSettings, "FindString", K::Text, &S::FindString, "", kStart | kDialogWrite},
    {kSectionSettings, "FilterType", K::Integer, &S::FilterType, 0,
     kStart | kDialogWrite | kShutdown},
    {kSectionSettings, "StayOnTop", K::Boolean, &S::StayOnTop, false, kStart | kShutdown},
    {kSectionDateBook, "WeekStartDay", K::Integer, &S::WeekStartDay, 0, kStart | kDialog},
    {kSectionSettings, "TrayClickMode", K::Integer, &S::TrayClickMode, 0, kStart | kDialog},
    {kSectionAddressBook, "SortOrder", K::Integer, &S::SortOrder, 0, kStart | kDialog},
    {kSectionDateBook, "AlarmsEnabled", K::Boolean, &S::AlarmsEnabled, true, kStart | kDialog},
    {kSectionDateBook, "ShowTimed", K::Boolean, &S::ShowTimed, true, kStart | kDialog},
    {kSectionDateBook, "ShowUntimed", K::Boolean, &S::ShowUntimed, true, kStart | kDialog},
    // Read first of all by the gate and written only after an edit of the dialog's box.
    {kSectionSettings, "Password", K::Text, std::monostate{}, "", 0},
    {kSectionMemoPad, "AlphaMemos", K::Boolean, &S::AlphaMemos, false, kStart | kDialog},
    {kSectionSettings, "FontName", K::Text, &S::FontName, "Arial", kStart | kDialogWrite},
    // Four values that only travel from the dialog's read to its write.
    {kSectionDateBook, "ShowMissedAlarms", K::Boolean, &S::ShowMissedAlarms, false, kDialog},
    {kSectionDateBook, "MissedAlarmDays", K::Integer, &S::MissedAlarmDays, 0, kDialog},
    {kSectionDateBook, "AlarmWAV", K::Text, &S::AlarmWAV, "ding.wav", kDialog},
    {kSectionDateBook, "AlarmSound", K::Boolean, &S::AlarmSound, true, kDialog},
    // The dialog keeps the hours in a number box, so what it stores is always a number.
    {kSectionDateBook, "StartTime", K::Integer, &S::StartTime, 9, kStart | kDialog},
    {kSectionDateBook, "EndTime", K::Integer, &S::EndTime, 17, kStart | kDialog},
    {kSectionDateBook, "MilitaryTime", K::Boolean, &S::MilitaryTime, false, kStart | kDialog},
    {kSectionSettings, "LastShutdown", K::Text, &S::LastShutdown, "", kShutdown},
    // Written at shutdown only while one of the five named pages is on show.
    {kSectionSettings, "ActivePage", K::Text, &S::ActivePage, "MemoPad", kStart | kShutdown},
    {kSectionToDoListShowCompleted, "ShowCompleted", K::Boolean, &S::ShowCompleted, false,
     kToDoOptions},
    {kSectionToDoList, "ShowOnlyDue", K::Boolean, &S::ShowOnlyDue, false, kToDoOptions},
    {kSectionToDoList, "ShowDueDates", K::Boolean, &S::ShowDueDates, false, kToDoOptions},
    {kSectionToDoList, "ShowPriorities", K::Boolean, &S::ShowPriorities, false, kToDoOptions},
    {kSectionToDoList, "ShowCategories", K::Boolean, &S::ShowCategories, false, kToDoOptions},
    {kSectionToDoList, "SortBy", K::Integer, &S::SortBy, 0, kToDoOptions},
}};

// Finds the password's row by its empty field, since two monostates compare equal. It must stay
// the only row without a field, because SettingFor returns the first match.
const SettingKey& PasswordKey() {
    return SettingFor(std::monostate{});
}

// One value by its kind: the table's default, the read with that default, the write.
std::string Default(const SettingKey& k, std::string S::*) {
    // The unnamed member pointer only selects the overload. std::get raises
    // std::bad_variant_access when a row's default has another type than its field, for example an
    // int field with the default false; the Settings constructor visits every row, so such a row
    // fails at the first construction.
    return std::string(std::get<std::string_view>(k.defaultValue));
}
int Default(const SettingKey& k, int S::*) {
    return std::get<int>(k.defaultValue);
}
bool Default(const SettingKey& k, bool S::*) {
    return std::get<bool>(k.defaultValue);
}
// The field's type, not the row's kind, decides how the text is parsed, so the two have to be kept
// in step by hand.
std::string Read(const IniFile& ini, const SettingKey& k, std::string S::*field) {
    return ini.ReadString(k.section, k.key, Default(k, field));
}
int Read(const IniFile& ini, const SettingKey& k, int S::*field) {
    return ini.ReadInteger(k.section, k.key, Default(k, field));
}
bool Read(const IniFile& ini, const SettingKey& k, bool S::*field) {
    return ini.ReadBool(k.section, k.key, Default(k, field));
}
// The exact type of the value picks the overload: a bool field takes the bool version instead of
// being promoted to int. A string literal would pick bool as well, since a pointer converts to
// bool in preference to std::string, so pass a real std::string.
void Write(IniFile& ini, const SettingKey& k, const std::string& value) {
    ini.WriteString(k.section, k.key, value);
}
void Write(IniFile& ini, const SettingKey& k, int value) {
    ini.WriteInteger(k.section, k.key, value);
}
void Write(IniFile& ini, const SettingKey& k, bool value) {
    ini.WriteBool(k.section, k.key, value);
}
}  // namespace

// Replaces the initialisers in the class by the table's defaults: StartTime goes from 0 to 9 and
// ShowPrivate from false to true. PasswordSet has no row and keeps its false.
Settings::Settings() {
    for (const SettingKey& k : kTable)
        VisitSettingField(k, [&](auto field) { this->*field = Default(k, field); });
}

std::span<const SettingKey> SettingsTable() {
    return kTable;
}

// Variants are equal when they hold the same alternative and the same member pointer. A field
// without a row, such as &Settings::PasswordSet, ends in the std::logic_error.
const SettingKey& SettingFor(SettingField field) {
    for (const SettingKey& k : kTable)
        if (k.field == field) return k;
    throw std::logic_error("a settings field without a key");
}

void ReadSettings(const IniFile& ini, unsigned batch, Settings& s) {
    // PasswordSet is derived from the stored text, not read through a row; the other batches leave
    // it as it was.
    if (batch & (kStartupRead | kDialogRead)) {
        std::string stored = ReadStoredPassword(ini);
        s.PasswordSet = PasswordIsSet(stored);
        WipeSecret(stored);
    }
    for (const SettingKey& k : kTable) {
        // The password's mask is 0, so this test drops it for every batch and its text never
        // reaches a Settings value.
        if (!(k.batches & batch)) continue;
        // Each read falls back on the table's default, not on what the value held.
        VisitSettingField(k, [&](auto field) { s.*field = Read(ini, k, field); });
    }
}

// The IniFile is a temporary, gone on return, so a caller that needs ReadError() or Existed() has
// to open the file itself and use the other overload.
Settings ReadSettings(const std::string& path, unsigned batch) {
    Settings s;
    ReadSettings(IniFile(path), batch, s);
    return s;
}

void WriteSettings(IniFile& ini, unsigned batch, const Settings& s,
                   const std::optional<std::string>& password, SettingField skip) {
    for (const SettingKey& k : kTable) {
        if (std::holds_alternative<std::monostate>(k.field)) {
            // Handled ahead of the batch test, which a mask of 0 could never pass. An absent
            // optional leaves the stored password alone; a present but empty text writes an empty
            // value, which counts as no password. The text goes in as given, so it must already
            // come from MakeStoredPassword.
            if (password) ini.WriteString(k.section, k.key, *password);
            continue;
        }
        // Index 0 is the default monostate and means that no field is skipped.
        if (!(k.batches & batch) || (skip.index() != 0 && k.field == skip)) continue;
        VisitSettingField(k, [&](auto field) { Write(ini, k, s.*field); });
    }
}

void WriteSettings(const std::string& path, unsigned batch, const Settings& values,
                   const std::optional<std::string>& password) {
    // The file is read afresh because Save() writes the whole image: keys outside this batch keep
    // what the disk holds now.
    IniFile ini(path);
    WriteSettings(ini, batch, values, password);
    ini.Save();
}

// PasswordSet is not copied by any batch, since it has no row.
void CopySettings(const Settings& from, unsigned batch, Settings& to) {
    for (const SettingKey& k : kTable)
        if (k.batches & batch) VisitSettingField(k, [&](auto field) { to.*field = from.*field; });
}

// The returned copy belongs to the caller, who should clear it with WipeSecret after use, as
// ReadSettings does.
std::string ReadStoredPassword(const IniFile& ini) {
    const SettingKey& k = PasswordKey();
    return ini.ReadString(k.section, k.key, std::get<std::string_view>(k.defaultValue));
}

// Nothing is hashed here, so the text must already be in its stored form, and the image still has
// to be saved.
void WriteStoredPassword(IniFile& ini, std::string_view stored) {
    const SettingKey& k = PasswordKey();
    ini.WriteString(k.section, k.key, stored);
}

}  // namespace lodestar
