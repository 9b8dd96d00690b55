#pragma once
// The preferences dialog over the main window: the window's side of what the dialog reads and
// pushes, and the one dialog of the run, opened through the window's preferences opener.

#include <memory>

#include "settings/ui/PrefsHost.h"

namespace lodestar {

class TfMemViewer;
class TfPrefs;

class MemViewerPrefsHost : public PrefsHost {
  public:
    explicit MemViewerPrefsHost(TfMemViewer& window) : window_(window) {}

    std::string SettingsPath() const override;
    std::optional<std::array<std::string, 4>> FolderRunPaths() const override;
    QString FindText() const override;
    int FilterMode() const override;
    QString FontName() const override;
    void SetFontName(const QString& family) override;
    void ApplyPrefs(const Settings& written) override;
    void LoadAllFiles() override;
    void RebuildLists() override;
    void SetWeekStartDay(int day) override;
    void SetTrayClickMode(int mode) override;
    void ShowError(const QString& message) override;
    void ShowInformation(const QString& message) override;

  private:
    TfMemViewer& window_;
};

/// The dialog with its window side; lives from start to end of the run.
class Preferences {
  public:
    /// Creates the dialog hidden and sets the window's preferences opener to it: the green
    /// button opens it on the page it showed last, "Set Filter..." on "Filters" and
    /// "Display..." on "Display".
    explicit Preferences(TfMemViewer& window);
    ~Preferences();

    TfPrefs& Dialog() { return *dialog_; }

  private:
    TfMemViewer& window_;
    MemViewerPrefsHost host_;
    std::unique_ptr<TfPrefs> dialog_;
};

}  // namespace lodestar
