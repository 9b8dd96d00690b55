// lodestar-dump view FORM ...: dispatches to the forms that registered themselves.

#include "tools/dump/DumpView.h"

#include "common/Clock.h"
#include "common/Convert.h"
#include "common/Errors.h"
#include "common/HomePath.h"
#include "settings/IniFile.h"
#include "tools/Moment.h"

namespace lodestar::dump {

// Holds what the view forms share and the command that starts them. DumpView looks up the form
// named by the first argument and hands it the rest; the form then uses the helpers here to read
// its options and the settings. ReadViewSettings expands the data file paths before it derives the
// view state, and a null ini selects the default settings name. Bad option values raise
// UsageError, to which DumpView adds the usage of the form that was running.
ViewSettings ReadViewSettings(const std::string* ini) {
    ViewSettings out;
    out.file = ResolveSettingsPath(ini ? *ini : std::string(kDefaultSettingsName));
    IniFile file(out.file);
    if (!file.ReadError().empty()) throw FileOpenError(out.file, file.ReadError());
    ReadSettings(file, kStartupRead | kToDoOptions, out.settings);
    // The data files as the window opens them: "~/" is the home folder.
    for (std::string* path : {&out.settings.MemoPadFile, &out.settings.AddressBookFile,
                              &out.settings.DateBookFile, &out.settings.ToDoListFile})
        *path = ExpandHome(*path);
    // The regional formats are the program's defaults: no view of a list depends on the desktop.
    out.view = ViewStateFrom(out.settings, FormatSettings{});
    return out;
}

// Roles without a case of their own share the name "text", so a new role prints as that until it
// gets one.
const char* ColourName(ColourRole colour) {
    switch (colour) {
        case ColourRole::GrayText:
            return "grey";
        case ColourRole::Red:
            return "red";
        case ColourRole::Black:
            return "black";
        default:
            return "text";
    }
}

// Checks only that the value is a whole number. The range is left to the caller, as DumpViewCard
// does when it refuses a negative INDEX.
int IntegerOption(const std::string& name, const std::string& value) {
    std::optional<int> n = TryStrToInt(value);
    if (!n) throw UsageError{name + " needs a whole number, not '" + value + "'"};
    return *n;
}

// The options are taken by value so that the two common ones can be put in front of the form's
// own. The address form passes two names and so accepts four.
ParsedArgs ParseListFormArgs(const std::vector<std::string>& args, const std::string& form,
                             std::vector<std::string> options) {
    options.insert(options.begin(), {"--settings", "--category"});
    ParsedArgs parsed = ParseArgs(args, options);
    if (!parsed.positional.empty()) throw UsageError{"view " + form + " takes no FILE"};
    return parsed;
}

// The number is not checked against the categories here, since they are known only once the data
// file is loaded.
int CategoryOption(const ParsedArgs& parsed, int stored) {
    const std::string* n = parsed.Option("--category");
    return n ? IntegerOption("--category", *n) : stored;
}

// The clock is used only when the option is absent; a date that does not parse is an error and
// never falls back to today.
DateTime TodayOption(const ParsedArgs& parsed) {
    const std::string* text = parsed.Option("--today");
    if (!text) return Today();
    std::optional<DateTime> day = tools::ParseMoment(*text, false);
    if (!day) throw UsageError{"--today needs a date YYYY-MM-DD, not " + *text};
    return *day;
}

namespace {

std::string FormNames() {
    std::string names;
    for (const ViewForm& f : ViewForms::Sorted()) names += (names.empty() ? "" : ", ") + f.name;
    return names;
}

// The forms in the layout of the program's command list, for view --help.
std::string FormList() {
    std::string text = "what a page of the window shows\n\nforms:\n";
    for (const ViewForm& f : ViewForms::Sorted()) text += cli::ListLine(f.usage, f.summary);
    return text;
}

int DumpView(const std::vector<std::string>& args) {
    if (args.empty()) throw UsageError{"view needs a FORM: " + FormNames()};
    // Only a first argument asks for the list of forms. In "view memos --help" the option goes to
    // the form, and its help request is completed below.
    if (args[0] == "--help" || args[0] == "-h")
        throw cli::HelpRequest{"view FORM [OPTIONS]", FormList()};
    const ViewForm* form = ViewForms::Find(args[0]);
    if (!form) throw UsageError{"unknown view '" + args[0] + "'; the views are " + FormNames()};
    try {
        // The form does not see its own name: "view card 3" runs the card form with just "3".
        return form->run({args.begin() + 1, args.end()});
    } catch (UsageError& e) {
        // The exception is caught by reference and rethrown with a bare throw, so the caller gets
        // the same object with the longer message.
        e.message += "\nusage: lodestar-dump view " + form->usage;
        throw;
    } catch (cli::HelpRequest& help) {
        help.usage = "view " + form->usage;
        help.text = form->summary + '\n';
        throw;
    }
}

const Commands::Add kView{Command{"view", "view FORM [OPTIONS]",
                                  "what a page of the window shows, e.g. view memos", DumpView}};

}  // namespace
}  // namespace lodestar::dump
