// lodestar-dump settings [INI]: the values the viewer takes from its settings file at start,
// with their defaults, as it would take them. The password is never printed.

#include "common/Errors.h"
#include "common/Text.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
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
    constexpr unsigned kBatches = kStartupRead | kToDoOptions;
    Settings s;
    ReadSettings(ini, kBatches, s);

    Json doc;
    doc["file"] = file;
    doc[kSectionSettings]["Password set"] = s.PasswordSet;
    // Every key of the start-up read and the to-do options, under its section in capitals (the
    // two spellings of the to-do section are one section), in the table's order.
    for (const SettingKey& k : SettingsTable()) {
        if (!(k.batches & kBatches)) continue;
        Json& value = doc[UpperAscii(k.section)][std::string(k.key)];
        VisitSettingField(k, [&](auto field) {
            if constexpr (std::is_same_v<decltype(field), std::string Settings::*>)
                value = Text(s.*field);
            else
                value = s.*field;
        });
    }
    Print(doc);
    return 0;
}

const Commands::Add kSettings{
    Command{"settings", "settings [INI]",
            "the start-up settings with defaults (~/.config/Wayfinder.ini)", DumpSettings}};

}  // namespace
}  // namespace lodestar::dump
