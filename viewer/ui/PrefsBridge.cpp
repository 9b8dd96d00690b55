#include "viewer/ui/PrefsBridge.h"

#include "settings/ui/Prefs.h"
#include "viewer/ui/HandlerGuard.h"
#include "viewer/ui/MemViewer.h"
#include "viewer/ui/QtText.h"

namespace lodestar {

std::string MemViewerPrefsHost::SettingsPath() const {
    return window_.SettingsPath;
}

QString MemViewerPrefsHost::FindText() const {
    return RecordText(window_.FindString);
}

int MemViewerPrefsHost::FilterMode() const {
    return window_.FilterType;
}

QString MemViewerPrefsHost::FontName() const {
    return window_.FontName();
}

void MemViewerPrefsHost::SetFontName(const QString& family) {
    window_.SetFontName(family);
}

void MemViewerPrefsHost::ApplyPrefs(const PrefsApplied& v) {
    TfMemViewer& w = window_;
    w.FilterType = v.filterMode;
    // The filter text is matched against record bytes in the handheld's code page.
    w.FindString = RecordBytes(v.findText);
    w.PDateBook1.SetFindString(w.FindString);
    w.ShowPrivate = v.showPrivate;
    w.ShowDeleted = v.showDeleted;
    w.MemoPadFile = v.memoPadPath;
    w.AddressBookFile = v.addressBookPath;
    w.DateBookFile = v.dateBookPath;
    w.ToDoListFile = v.toDoListPath;
    w.SortOrder = v.addressSortOrder;
    w.SetAlarmsEnabled(v.alarmsEnabled);
    w.ShowTimed = v.showTimed;
    w.ShowUntimed = v.showUntimed;
    w.AlphaMemos = v.alphaMemos;
    w.StartTime = v.dayStartHour;
    w.EndTime = v.dayEndHour;
    w.MilitaryTime = v.militaryTime;
}

void MemViewerPrefsHost::LoadAllFiles() {
    window_.LoadAllFiles();
}

void MemViewerPrefsHost::RebuildLists() {
    window_.RebuildLists();
}

void MemViewerPrefsHost::SetWeekStartDay(int day) {
    window_.WeekStartDay = day;
}

void MemViewerPrefsHost::SetTrayClickMode(int mode) {
    window_.TrayClickMode = mode;
}

void MemViewerPrefsHost::ShowError(const QString& message) {
    ShowMessage(&window_, MessageKind::Error, kErrorTitle, message);
}

Preferences::Preferences(TfMemViewer& window)
    : window_(window), host_(window), dialog_(std::make_unique<TfPrefs>(host_, &window)) {
    window_.OpenPreferences = [this](PrefsPage page) {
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
    };
}

Preferences::~Preferences() {
    window_.OpenPreferences = nullptr;
}

}  // namespace lodestar
