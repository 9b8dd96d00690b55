#include "viewer/model/Workspace.h"

#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <future>
#include <type_traits>
#include <utility>

#include "common/HomePath.h"
#include "common/SideBySide.h"
#include "viewer/model/FolderSearch.h"
#include "viewer/model/MainWindowModel.h"

namespace lodestar {

namespace {
// Whether something is at a data file's path. A missing file means the first-run state or a
// reload that does nothing; anything else there (a pipe, a folder) is read and refused with the
// error naming it. The path's bytes are asked as they are: a name that is no UTF-8 must not be
// lost in a conversion on the way.
bool FileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(ExpandHome(path).c_str(), &st) == 0;
}

// A data file read into a component of its own, apart from the one on show.
template <typename Component>
Component ReadFresh(const std::string& path) {
    Component fresh;
    fresh.SetInputFile(path);
    fresh.LoadFromInputFile();
    return fresh;
}
}  // namespace

std::vector<std::string> Workspace::DataFilePaths() const {
    const std::string memoPad = ExpandHome(settings_.MemoPadFile);
    return {memoPad, ExpandHome(settings_.AddressBookFile), ExpandHome(settings_.DateBookFile),
            ExpandHome(settings_.ToDoListFile), DrawingDatabaseFor(memoPad)};
}

std::string Workspace::PathOf(DataFile file) const {
    if (file == DataFile::None) return {};
    return DataFilePaths()[static_cast<size_t>(file) - 1];
}

bool Workspace::AllFilesExist() const {
    return FileExists(settings_.MemoPadFile) && FileExists(settings_.AddressBookFile) &&
           FileExists(settings_.DateBookFile) && FileExists(settings_.ToDoListFile);
}

LoadReport Workspace::Load() {
    LoadedFiles files = ReadFiles(DataFilePaths());
    return Take(files);
}

LoadedFiles Workspace::ReadFiles(const std::vector<std::string>& paths,
                                 const std::vector<AfterRead>& after, DataFileSet which) {
    // The files are independent until they are taken: each is read on a thread of its own, the
    // memo pad on this one. Every file is read before any is taken, so that one that cannot be
    // read leaves every component whole, as it was, and no list keeps rows into emptied data.
    LoadedFiles files;
    auto runAfter = [&after, &files](DataFile file) {
        // The jobs of one file side by side (a page's rows and the find index's part of it):
        // the first here, the others on threads of their own.
        std::vector<const AfterRead*> jobs;
        for (const AfterRead& a : after)
            if (a.first == file) jobs.push_back(&a);
        RunSideBySide(jobs.size(), [&jobs, &files](size_t k) { jobs[k]->second(files); });
    };
    auto readInto = [&runAfter, which](auto& component, const std::string& path, DataFile file) {
        if (!which.Has(file)) return std::future<void>();
        return std::async(std::launch::async, [&component, &runAfter, path, file] {
            component = ReadFresh<std::remove_reference_t<decltype(component)>>(path);
            runAfter(file);
        });
    };
    std::future<void> addresses = readInto(files.addressBook, paths[1], DataFile::AddressBook);
    std::future<void> dates = readInto(files.dateBook, paths[2], DataFile::DateBook);
    std::future<void> toDos = readInto(files.toDoList, paths[3], DataFile::ToDoList);
    std::future<void> drawings = std::async(std::launch::async, [&files, which, path = paths[4]] {
        if (!which.Has(DataFile::Drawings) || !FileExists(path)) return;
        try {
            files.drawings = ReadFresh<TMemoPlusDrawingDB>(path);
        } catch (const NotMemoPlusFile& e) {
            files.drawingsFailure = path + ": " + e.what();
        } catch (const std::exception& e) {
            files.drawingsFailure = e.what();
        }
        // No drawings, and so no Drawing button.
        if (files.drawingsFailure) files.drawings = TMemoPlusDrawingDB();
    });
    std::exception_ptr failure;
    try {
        if (which.Has(DataFile::MemoPad)) {
            files.memoPad = ReadFresh<TPMemoPad>(paths[0]);
            runAfter(DataFile::MemoPad);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Every thread is waited for (they write into `files`); the first failure in file order is
    // the one said, as when the files were read one after another.
    for (std::future<void>* f : {&addresses, &dates, &toDos, &drawings}) {
        if (!f->valid()) continue;
        try {
            f->get();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
    return files;
}

LoadReport Workspace::Take(LoadedFiles& files, DataFileSet which) {
    LoadReport report;
    auto take = [&which](DataFile file, auto& shown, auto& read) {
        if (!which.Has(file)) return false;
        std::swap(shown, read);
        return shown.Truncated();
    };
    // The find text of now: the settings may have changed while the files were read.
    files.dateBook.SetFindString(view_.FindString);
    report.inPart = {take(DataFile::MemoPad, memoPad_, files.memoPad),
                     take(DataFile::AddressBook, addressBook_, files.addressBook),
                     take(DataFile::DateBook, dateBook_, files.dateBook),
                     take(DataFile::ToDoList, toDoList_, files.toDoList)};
    report.drawingsInPart = take(DataFile::Drawings, drawings_, files.drawings);
    if (which.Has(DataFile::Drawings)) report.drawingsFailure = files.drawingsFailure;
    Tell(WorkspaceChange::Loaded);
    return report;
}

bool Workspace::ReloadFile(DataFile file) {
    const std::string path = PathOf(file);
    // The file read into a component of its own, taken when it read; whether it ends early.
    auto take = [&](auto& component) {
        auto fresh = ReadFresh<std::remove_reference_t<decltype(component)>>(path);
        if constexpr (std::is_same_v<decltype(fresh), TPDateBook>)
            fresh.SetFindString(view_.FindString);
        component = std::move(fresh);
        return component.Truncated();
    };
    bool inPart = false;
    switch (file) {
        case DataFile::None:
            return false;
        case DataFile::MemoPad:
            inPart = take(memoPad_);
            break;
        case DataFile::AddressBook:
            inPart = take(addressBook_);
            break;
        case DataFile::DateBook:
            inPart = take(dateBook_);
            break;
        case DataFile::ToDoList:
            inPart = take(toDoList_);
            break;
        case DataFile::Drawings:
            inPart = take(drawings_);
            break;
    }
    Tell(WorkspaceChange::FileReloaded);
    return inPart;
}

void Workspace::Start(const Settings& settings, const FormatSettings& formats) {
    settings_ = settings;
    view_ = ViewStateFrom(settings_, formats);
    ++viewGeneration_;
    dateBook_.SetFindString(view_.FindString);
}

void Workspace::ChangeSettings(const std::function<void(Settings&)>& change) {
    change(settings_);
    // The regional formats stay those of the start.
    FormatSettings formats = view_.Formats;
    view_ = ViewStateFrom(settings_, formats);
    ++viewGeneration_;
    dateBook_.SetFindString(view_.FindString);
    Tell(WorkspaceChange::Settings);
}

void Workspace::SetFilter(FilterMode mode) {
    settings_.FilterType = StoredFilterType(mode);
    view_.FilterType = mode;
    ++viewGeneration_;
    Tell(WorkspaceChange::Filter);
}

const Settings& Workspace::ShutdownValues(const std::function<void(Settings&)>& fill) {
    fill(settings_);
    return settings_;
}

void Workspace::SetShownDate(DateTime date) {
    if (date == shownDate_) return;
    shownDate_ = date;
    Tell(WorkspaceChange::ShownDate);
}

void Workspace::SetSelectedEvent(std::optional<EventOccurrence> event) {
    if (event == selectedEvent_) return;
    selectedEvent_ = event;
    Tell(WorkspaceChange::SelectedEvent);
}

int Workspace::Listen(Listener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Workspace::StopListening(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Workspace::Tell(WorkspaceChange change) {
    // A listener may add or take off listeners while it hears.
    const auto listeners = listeners_;
    for (const auto& l : listeners) l.second(change);
}

}  // namespace lodestar
