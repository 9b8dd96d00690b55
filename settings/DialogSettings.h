#pragma once
// The preferences dialog's batches over the settings file: what each opening reads (with the
// dialog's own defaults) and what each OK writes, key by key in a fixed order.

#include <optional>
#include <string>

#include "settings/StartupSettings.h"

namespace lodestar {

/// Every value the preferences dialog reads from or writes to the settings file.
struct DialogSettings {
    std::string memoPadFile = kDefaultMemoPadFile;
    std::string addressBookFile = kDefaultAddressBookFile;
    std::string dateBookFile = kDefaultDateBookFile;
    std::string toDoListFile = kDefaultToDoListFile;
    bool showPrivate = true;
    bool showDeleted = false;
    int weekStartDay = 0;
    int trayClickMode = 0;
    int sortOrder = 0;
    bool alarmsEnabled = true;
    bool showTimed = true;
    bool showUntimed = true;
    bool alphaMemos = false;
    bool showMissedAlarms = false;
    int missedAlarmDays = 0;
    std::string alarmWav = "ding.wav";
    bool alarmSound = true;
    /// The hour boxes' texts as stored (the dialog reads them as text, the start-up as numbers).
    std::string startTime = "9";
    std::string endTime = "17";
    bool militaryTime = false;

    /// Read only: whether `Password` holds a password; the stored value never leaves the read.
    bool passwordIsSet = false;

    /// Written only: the values the dialog takes from the main window.
    std::string findString;
    int filterType = 0;
    std::string fontName = "Arial";
    /// Written only when set: the new stored form of the password (empty removes it).
    std::optional<std::string> password;
};

/// The dialog read: every key with a dialog default, then `Password` only to learn whether a
/// password is set. A missing file or key gives the dialog default.
DialogSettings ReadDialogSettings(const std::string& settingsPath);

/// The dialog write, every key whether changed or not, `Password` only when `password` holds a
/// value. Raises WriteError at the first write that fails; the later writes are not made.
void WriteDialogSettings(const std::string& settingsPath, const DialogSettings& values);

}  // namespace lodestar
