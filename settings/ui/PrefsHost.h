#pragma once
// What the preferences dialog needs of the main window: the values it shows, the values its OK
// pushes back, the reload and the list rebuilds. The window implements it, so the dialog does
// not depend on the window's own header.

#include <QString>

#include <array>
#include <optional>
#include <string>

#include "settings/Settings.h"

namespace lodestar {

class PrefsHost {
  public:
    virtual ~PrefsHost() = default;

    /// The settings file fixed at start.
    virtual std::string SettingsPath() const = 0;
    /// The memo pad, address book, date book and to-do list paths of a run on a folder, which
    /// the path boxes show instead of the stored ones; nothing for an ordinary run.
    virtual std::optional<std::array<std::string, 4>> FolderRunPaths() const = 0;
    /// The shared find text, as shown.
    virtual QString FindText() const = 0;
    virtual int FilterMode() const = 0;
    /// The main window's current font name.
    virtual QString FontName() const = 0;
    /// Changes the main window's font at once.
    virtual void SetFontName(const QString& family) = 0;

    /// The values OK has just written (the keys of the dialog write): the filter mode, find
    /// text, record rules, paths, sort order, alarms (and the alarm timer), the day view's hours
    /// and time form go into the main window.
    virtual void ApplyPrefs(const Settings& written) = 0;
    /// Reads all four desktop data files from the window's paths and rebuilds every view; the
    /// caller has checked that the files exist.
    virtual void LoadAllFiles() = 0;
    /// Rebuilds the address, memo and to-do lists for their categories and repaints them and
    /// the calendar control.
    virtual void RebuildLists() = 0;
    /// The calendar control's first day of the week: 0 Sunday, 1 Monday.
    virtual void SetWeekStartDay(int day) = 0;
    virtual void SetTrayClickMode(int mode) = 0;

    /// Shows an error in the window's error box.
    virtual void ShowError(const QString& message) = 0;
    /// Shows a notice (no error) in the window's message box.
    virtual void ShowInformation(const QString& message) = 0;
};

}  // namespace lodestar
