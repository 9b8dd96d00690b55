// lodestar-dump settings [INI]: the values the viewer takes from its settings file at start,
// with their defaults, as it would take them. The password is never printed.

#include "common/Errors.h"
#include "settings/IniFile.h"
#include "settings/StartupSettings.h"
#include "tools/dump/Dump.h"

namespace lodestar::dump {
namespace {

int DumpSettings(const std::vector<std::string>& args) {
    ParsedArgs parsed = ParseArgs(args, {});
    if (parsed.positional.size() > 1) throw UsageError{"settings takes at most one INI file"};
    // The same path rule as the viewer: a bare name lives in the configuration folder.
    std::string file = ResolveSettingsPath(parsed.positional.empty() ? kDefaultSettingsName
                                                                     : parsed.positional[0]);

    IniFile ini(file);
    // A missing file is the defaults; one that is there but cannot be read is an error here.
    if (!ini.ReadError().empty()) throw FileOpenError(file, ini.ReadError());
    StartupSettings s = ReadStartupSettings(ini);
    ToDoDisplayOptions o = ReadToDoDisplayOptions(ini);

    Json doc;
    doc["file"] = file;
    Json& settings = doc[kSectionSettings];
    settings["Password set"] = s.PasswordSet;
    settings["ActivePage"] = Text(s.ActivePage);
    settings["Top"] = s.Top;
    settings["Left"] = s.Left;
    settings["FindString"] = Text(s.FindString);
    settings["FilterType"] = s.FilterType;
    settings["ShowPrivate"] = s.ShowPrivate;
    settings["ShowDeleted"] = s.ShowDeleted;
    settings["StayOnTop"] = s.StayOnTop;
    settings["TrayClickMode"] = s.TrayClickMode;
    settings["FontName"] = Text(s.FontName);
    Json& memo = doc[kSectionMemoPad];
    memo["MemoPadFile"] = Text(s.MemoPadFile);
    memo["Category"] = s.MemoPadCategory;
    memo["AlphaMemos"] = s.AlphaMemos;
    Json& address = doc[kSectionAddressBook];
    address["AddressBookFile"] = Text(s.AddressBookFile);
    address["Category"] = s.AddressBookCategory;
    address["SortOrder"] = s.SortOrder;
    Json& date = doc[kSectionDateBook];
    date["DateBookFile"] = Text(s.DateBookFile);
    date["WeekStartDay"] = s.WeekStartDay;
    date["AlarmsEnabled"] = s.AlarmsEnabled;
    date["ShowTimed"] = s.ShowTimed;
    date["ShowUntimed"] = s.ShowUntimed;
    date["StartTime"] = s.StartTime;
    date["EndTime"] = s.EndTime;
    date["MilitaryTime"] = s.MilitaryTime;
    Json& todo = doc[kSectionToDoList];
    todo["ToDoListFile"] = Text(s.ToDoListFile);
    todo["Category"] = s.ToDoListCategory;
    todo["ShowCompleted"] = o.ShowCompleted;
    todo["ShowOnlyDue"] = o.ShowOnlyDue;
    todo["ShowDueDates"] = o.ShowDueDates;
    todo["ShowPriorities"] = o.ShowPriorities;
    todo["ShowCategories"] = o.ShowCategories;
    todo["SortBy"] = o.SortBy;
    Print(doc);
    return 0;
}

const Commands::Add kSettings{
    Command{"settings", "settings [INI]",
            "the start-up settings with defaults (~/.config/Wayfinder.ini)", DumpSettings}};

}  // namespace
}  // namespace lodestar::dump
