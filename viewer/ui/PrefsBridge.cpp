/*
 * Forwards what the preferences dialog reads and pushes through PrefsHost to the main window. In
 * the other direction the window calls the opener set by the Preferences constructor, which turns
 * the requested page into a call of Execute on the one dialog. The window must outlive the
 * Preferences object, whose destructor still calls it.
 */
#include "viewer/ui/PrefsBridge.h"

#include "settings/ui/Prefs.h"
#include "viewer/ui/HandlerGuard.h"
#include "viewer/ui/MemViewer.h"
#include "viewer/ui/QtText.h"

namespace lodestar {

std::string MemViewerPrefsHost::SettingsPath() const {
    return window_.SettingsPath();
}

std::optional<std::array<std::string, 4>> MemViewerPrefsHost::FolderRunPaths() const {
    return window_.FolderRunPaths();
}

QString MemViewerPrefsHost::FindText() const {
    return RecordText(window_.View().FindString);
}

int MemViewerPrefsHost::FilterMode() const {
    // The view's filter goes through StoredFilterType, so the dialog gets the stored form.
    return StoredFilterType(window_.View().FilterType);
}

QString MemViewerPrefsHost::FontName() const {
    return window_.FontName();
}

void MemViewerPrefsHost::SetFontName(const QString& family) {
    window_.SetFontName(family);
}

void MemViewerPrefsHost::ApplyPrefs(const Settings& written) {
    window_.ApplyPreferences(written);
}

void MemViewerPrefsHost::LoadAllFiles() {
    window_.LoadAllFiles();
}

void MemViewerPrefsHost::RebuildLists() {
    window_.RebuildLists();
}

void MemViewerPrefsHost::SetWeekStartDay(int day) {
    window_.SetWeekStartDay(day);
}

void MemViewerPrefsHost::SetTrayClickMode(int mode) {
    window_.SetTrayClickMode(mode);
}

void MemViewerPrefsHost::ShowError(const QString& message) {
    ShowMessage(&window_, MessageKind::Error, kErrorTitle, message);
}

void MemViewerPrefsHost::ShowInformation(const QString& message) {
    ShowMessage(&window_, MessageKind::Information, kErrorTitle, message);
}

// host_ is declared before dialog_, so it exists when the dialog takes it and is destroyed after
// it.
Preferences::Preferences(TfMemViewer& window)
    : window_(window), host_(window), dialog_(std::make_unique<TfPrefs>(host_, &window)) {
    // The opener keeps this object's address and must not be called once the object is gone.
    window_.SetPreferencesOpener([this](PrefsPage page) {
        switch (page) {
            case PrefsPage::Filters:
                dialog_->Execute(TfPrefs::kFilters);
                break;
            case PrefsPage::Display:
                dialog_->Execute(TfPrefs::kDisplay);
                break;
            case PrefsPage::Last:
                dialog_->Execute();
                break;
        }
    });
}

Preferences::~Preferences() {
    // Runs before dialog_ is destroyed, so the window never holds an opener to a dead dialog.
    window_.SetPreferencesOpener(nullptr);
}

}  // namespace lodestar
