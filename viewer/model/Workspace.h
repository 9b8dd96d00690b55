#pragma once
// What the window shows, without a widget: the four desktop data file components, the drawing
// database, the settings value and the view state made from it, and the date book's shown date
// and selected event that its pages share. The window owns the one instance for the whole run;
// pages read it, and hear of its changes through its listener list.

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/DateTime.h"
#include "common/FormatSettings.h"
#include "datafiles/AddressBook.h"
#include "datafiles/DateBook.h"
#include "datafiles/MemoPad.h"
#include "datafiles/ToDoList.h"
#include "drawings/MemoPlusDrawingDB.h"
#include "settings/Settings.h"
#include "viewer/model/ViewState.h"

namespace lodestar {

/// A file the workspace reads; the order is that of DataFilePaths.
enum class DataFile { None, MemoPad, AddressBook, DateBook, ToDoList, Drawings };

/// Some of the five files: those a load reads or takes.
class DataFileSet {
  public:
    constexpr DataFileSet() = default;
    constexpr DataFileSet(std::initializer_list<DataFile> files) {
        for (DataFile f : files) bits_ |= Bit(f);
    }
    static constexpr DataFileSet All() {
        return {DataFile::MemoPad, DataFile::AddressBook, DataFile::DateBook, DataFile::ToDoList,
                DataFile::Drawings};
    }
    constexpr bool Has(DataFile f) const { return (bits_ & Bit(f)) != 0; }
    /// The files of this set that are not in `other`.
    constexpr DataFileSet Without(DataFileSet other) const {
        DataFileSet rest;
        rest.bits_ = bits_ & ~other.bits_;
        return rest;
    }
    constexpr DataFileSet operator|(DataFileSet other) const {
        DataFileSet both;
        both.bits_ = bits_ | other.bits_;
        return both;
    }
    constexpr bool operator==(const DataFileSet&) const = default;

  private:
    static constexpr unsigned Bit(DataFile f) { return 1u << static_cast<unsigned>(f); }
    unsigned bits_ = 0;
};

/// What changed, as the listeners hear it.
enum class WorkspaceChange {
    Loaded,         ///< the files of a load were read anew (all, or some of them: Take)
    FileReloaded,   ///< one file was read anew (ReloadFile)
    Settings,       ///< the settings and the view state made from them
    Filter,         ///< the shared filter mode
    ShownDate,      ///< the date book's shown date
    SelectedEvent,  ///< the date book's selected event
};

/// One occurrence of a date book event: the record's index and the day it falls on.
struct EventOccurrence {
    int record = 0;
    DateTime day = 0;
    bool operator==(const EventOccurrence&) const = default;
};

/// What a load read that is worth saying: the files read only in part, and a drawing database
/// that could not be read (which costs only the drawings).
struct LoadReport {
    std::array<bool, 4> inPart{};  ///< memo pad, address book, date book, to-do list
    bool drawingsInPart = false;
    std::optional<std::string> drawingsFailure;
};

/// The five files as one load read them, apart from what is on show: made on any thread (it
/// touches nothing but its own components), taken by the workspace on the window's.
struct LoadedFiles {
    TPMemoPad memoPad;
    TPAddressBook addressBook;
    TPDateBook dateBook;
    TPToDoList toDoList;
    TMemoPlusDrawingDB drawings;
    /// The drawing database's failure, when it could not be read.
    std::optional<std::string> drawingsFailure;
};

class Workspace {
  public:
    using Listener = std::function<void(WorkspaceChange)>;

    // ---- The data ----
    TPMemoPad& MemoPad() { return memoPad_; }
    const TPMemoPad& MemoPad() const { return memoPad_; }
    TPAddressBook& AddressBook() { return addressBook_; }
    const TPAddressBook& AddressBook() const { return addressBook_; }
    TPDateBook& DateBook() { return dateBook_; }
    const TPDateBook& DateBook() const { return dateBook_; }
    TPToDoList& ToDoList() { return toDoList_; }
    const TPToDoList& ToDoList() const { return toDoList_; }
    TMemoPlusDrawingDB& Drawings() { return drawings_; }
    const TMemoPlusDrawingDB& Drawings() const { return drawings_; }

    /// The five paths as a load opens them (the home folder expanded): memo pad, address book,
    /// date book, to-do list, then the drawing database beside the memo pad folder
    /// (DrawingDatabaseOf).
    std::vector<std::string> DataFilePaths() const;
    /// The path a load opens for one file; empty for DataFile::None.
    std::string PathOf(DataFile file) const;
    /// Whether the memo pad, address book, date book and to-do list files all exist.
    bool AllFilesExist() const;
    /// Reads all four files into new components first and takes them only when all read: one
    /// that cannot be read throws and leaves everything as it was. The drawing database is read
    /// when it is there; one that cannot be read costs only the drawings.
    LoadReport Load();
    /// Work for a file's own reading thread once that file read (the rows of the pages that
    /// show it): it may read that file's component of `files` and nothing else of them, and
    /// must not throw. The jobs of one file run side by side, each on a thread of its own, so
    /// they only read the component (at most one may use what a const call changes, as the date
    /// book's occurrence test does).
    using AfterRead = std::pair<DataFile, std::function<void(const LoadedFiles& files)>>;
    /// Reads the five files at `paths` (DataFilePaths), each on a thread of its own: the four
    /// must read, else the first failure in that order is thrown; the drawing database, when it
    /// is there, costs only the drawings when it cannot be read. `after` runs on the thread of
    /// its file when that file read. Safe on any thread. Only the files of `which` are read
    /// (the others stay empty in what it gives).
    static LoadedFiles ReadFiles(const std::vector<std::string>& paths,
                                 const std::vector<AfterRead>& after = {},
                                 DataFileSet which = DataFileSet::All());
    /// Takes what ReadFiles read of the files of `which`, in place of what is shown (which
    /// `files` then holds, to be let go wherever the caller likes), and tells the listeners.
    /// The report says only of the files taken.
    LoadReport Take(LoadedFiles& files, DataFileSet which = DataFileSet::All());
    /// Reads one file anew, taken only when it read; throws and keeps the old data otherwise.
    /// Whether it was read only in part.
    bool ReloadFile(DataFile file);

    // ---- Settings and view state ----
    /// The start-up read went through: the view state made anew, with the regional formats of
    /// the start. No listener hears of it.
    void Start(const Settings& settings, const FormatSettings& formats);
    const Settings& CurrentSettings() const { return settings_; }
    const ViewState& View() const { return view_; }
    /// Counts the changes of the view state (Start, ChangeSettings, SetFilter): rows made for
    /// one count are out of date at another.
    int ViewGeneration() const { return viewGeneration_; }
    /// The one way the settings change: the view state is made anew from them (the regional
    /// formats stay those of the start) and the date book takes the find text.
    void ChangeSettings(const std::function<void(Settings&)>& change);
    void SetFilter(FilterMode mode);
    FilterMode Filter() const { return view_.FilterType; }
    /// The values of the shutdown write: `fill` adds what the window and the pages hold; the
    /// view state is not remade (the write ends the run, or a session).
    const Settings& ShutdownValues(const std::function<void(Settings&)>& fill);

    // ---- The date book's pages ----
    DateTime ShownDate() const { return shownDate_; }
    void SetShownDate(DateTime date);
    /// The event selected in the day view, on the day the view shows; none when no row with an
    /// event is selected.
    std::optional<EventOccurrence> SelectedEvent() const { return selectedEvent_; }
    void SetSelectedEvent(std::optional<EventOccurrence> event);

    // ---- Listeners ----
    /// Adds a listener; the number takes it off again.
    int Listen(Listener listener);
    void StopListening(int id);

  private:
    void Tell(WorkspaceChange change);

    TPMemoPad memoPad_;
    TPAddressBook addressBook_;
    TPDateBook dateBook_;
    TPToDoList toDoList_;
    TMemoPlusDrawingDB drawings_;
    Settings settings_;
    ViewState view_;
    int viewGeneration_ = 0;
    DateTime shownDate_ = 0;
    std::optional<EventOccurrence> selectedEvent_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 0;
};

}  // namespace lodestar
