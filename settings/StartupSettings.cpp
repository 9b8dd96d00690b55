/*
 * Fills two plain structs from the settings file, one with the values for the start of the program
 * and one with the to-do display options. The overloads taking a path open the file and hand it to
 * those taking an IniFile, which do the reading; a caller with an open IniFile can run both reads
 * on the same image. Defaults come from the structs' own member initialisers, separate from the
 * table in Settings.cpp, so a default changed there does not change here.
 */
#include "settings/StartupSettings.h"

#include "settings/IniFile.h"
#include "settings/Password.h"

namespace lodestar {

// The temporary IniFile lives until the inner call has returned, and the result owns its strings,
// so nothing refers to the image afterwards.
StartupSettings ReadStartupSettings(const std::string& path) {
    return ReadStartupSettings(IniFile(path));
}

ToDoDisplayOptions ReadToDoDisplayOptions(const std::string& path) {
    return ReadToDoDisplayOptions(IniFile(path));
}

StartupSettings ReadStartupSettings(const IniFile& ini) {
    StartupSettings s;
    {
        // The inner block keeps the password's text to the three lines that need it: it is reduced
        // to a yes or no, then wiped before the string is released.
        std::string password = ini.ReadString(kSectionSettings, "Password", "");
        s.PasswordSet = PasswordIsSet(password);
        WipeSecret(password);
    }
    // Each read passes the member's present value as its default. As s is new, that is the
    // initialiser: without a MemoPadFile key the result stays kDefaultMemoPadFile.
    s.MemoPadFile = ini.ReadString(kSectionMemoPad, "MemoPadFile", s.MemoPadFile);
    // The key Category stands in three sections, so only the section argument keeps the memo,
    // address and to-do values apart.
    s.MemoPadCategory = ini.ReadInteger(kSectionMemoPad, "Category", s.MemoPadCategory);
    s.AddressBookFile = ini.ReadString(kSectionAddressBook, "AddressBookFile", s.AddressBookFile);
    s.AddressBookCategory = ini.ReadInteger(kSectionAddressBook, "Category", s.AddressBookCategory);
    s.DateBookFile = ini.ReadString(kSectionDateBook, "DateBookFile", s.DateBookFile);
    s.ToDoListFile = ini.ReadString(kSectionToDoList, "ToDoListFile", s.ToDoListFile);
    s.ToDoListCategory = ini.ReadInteger(kSectionToDoList, "Category", s.ToDoListCategory);
    s.ActivePage = ini.ReadString(kSectionSettings, "ActivePage", s.ActivePage);
    s.Top = ini.ReadInteger(kSectionSettings, "Top", s.Top);
    s.Left = ini.ReadInteger(kSectionSettings, "Left", s.Left);
    s.FindString = ini.ReadString(kSectionSettings, "FindString", s.FindString);
    s.FilterType = ini.ReadInteger(kSectionSettings, "FilterType", s.FilterType);
    s.ShowPrivate = ini.ReadBool(kSectionSettings, "ShowPrivate", s.ShowPrivate);
    s.ShowDeleted = ini.ReadBool(kSectionSettings, "ShowDeleted", s.ShowDeleted);
    s.WeekStartDay = ini.ReadInteger(kSectionDateBook, "WeekStartDay", s.WeekStartDay);
    s.StayOnTop = ini.ReadBool(kSectionSettings, "StayOnTop", s.StayOnTop);
    s.TrayClickMode = ini.ReadInteger(kSectionSettings, "TrayClickMode", s.TrayClickMode);
    s.SortOrder = ini.ReadInteger(kSectionAddressBook, "SortOrder", s.SortOrder);
    s.AlarmsEnabled = ini.ReadBool(kSectionDateBook, "AlarmsEnabled", s.AlarmsEnabled);
    s.ShowTimed = ini.ReadBool(kSectionDateBook, "ShowTimed", s.ShowTimed);
    s.ShowUntimed = ini.ReadBool(kSectionDateBook, "ShowUntimed", s.ShowUntimed);
    s.AlphaMemos = ini.ReadBool(kSectionMemoPad, "AlphaMemos", s.AlphaMemos);
    s.FontName = ini.ReadString(kSectionSettings, "FontName", s.FontName);
    // Each key falls back on its own: a file with StartTime=7 and no EndTime gives 7 and 17.
    s.StartTime = ini.ReadInteger(kSectionDateBook, "StartTime", s.StartTime);
    s.EndTime = ini.ReadInteger(kSectionDateBook, "EndTime", s.EndTime);
    s.MilitaryTime = ini.ReadBool(kSectionDateBook, "MilitaryTime", s.MilitaryTime);
    return s;
}

// Works as the start-up read does, with false or 0 as the default of each option, so a file
// without these keys turns every flag off.
ToDoDisplayOptions ReadToDoDisplayOptions(const IniFile& ini) {
    ToDoDisplayOptions o;
    o.ShowCompleted = ini.ReadBool(kSectionToDoListShowCompleted, "ShowCompleted", o.ShowCompleted);
    o.ShowOnlyDue = ini.ReadBool(kSectionToDoList, "ShowOnlyDue", o.ShowOnlyDue);
    o.ShowDueDates = ini.ReadBool(kSectionToDoList, "ShowDueDates", o.ShowDueDates);
    o.ShowPriorities = ini.ReadBool(kSectionToDoList, "ShowPriorities", o.ShowPriorities);
    o.ShowCategories = ini.ReadBool(kSectionToDoList, "ShowCategories", o.ShowCategories);
    o.SortBy = ini.ReadInteger(kSectionToDoList, "SortBy", o.SortBy);
    return o;
}

}  // namespace lodestar
