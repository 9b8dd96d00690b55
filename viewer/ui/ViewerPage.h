#pragma once
// How the main window and its pages meet. Each page group (the memo pad page, the drawing page,
// and the address, to-do, month, day and event pages as they come) is a class of its own that
// builds and owns its controls on the stack pages the window gives it, keeps its handlers, and
// reads the view state and the components through its PageHost. The window calls a page only
// through the ViewerPage interface below, at the moments its comments name.

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "settings/Settings.h"
#include "viewer/model/CategoryEntries.h"
#include "viewer/model/MainWindowModel.h"
#include "viewer/model/ViewState.h"
#include "viewer/model/Workspace.h"

class QFont;
class QKeyEvent;
class QTextEdit;
class QWidget;

namespace lodestar {

class TitleButton;

/// What a page may ask of the main window.
class PageHost {
  public:
    /// What the window shows: the data components, the settings and the view state, and the
    /// date book's shown date and selected event. The settings and the view state change only
    /// through the window, which then calls the pages' FilterChanged (or Reload).
    virtual Workspace& Work() = 0;
    virtual const Workspace& Work() const = 0;
    /// The shared view state.
    const ViewState& View() const { return Work().View(); }
    /// The settings file, for a page that reads or writes its own batch (the to-do options).
    virtual const std::string& SettingsPath() const = 0;
    virtual Page CurrentPage() const = 0;
    virtual void ShowPage(Page page) = 0;
    /// Brings a page forward as its own handler does (ViewerPage::Open): how one page opens
    /// another (the day view from the calendar, an event's details from the day view) without
    /// knowing its class.
    virtual void OpenPage(Page page) = 0;
    /// Opens one record on the page that shows it, as a click on its row there would (the
    /// find page's results); the date book's pages take the shown date as it is.
    virtual void OpenRecord(Page page, int record) = 0;
    /// A title button at the top left of a page panel; a click opens the page menu below it, a
    /// right click at the pointer.
    virtual TitleButton* AddTitleButton(QWidget* parent, const QString& caption) = 0;
    /// Opens the page menu below the title buttons (the Escape key of a page).
    virtual void OpenPageMenu() = 0;
    /// Gives a read-only text box the copy menu (Copy, Select All) on a right press.
    virtual void AttachCopyMenu(QTextEdit* box) = 0;

  protected:
    ~PageHost() = default;
};

/// Rows a page made for a load before it was taken, away from the window's thread: plain data,
/// which the page sets into its list when the load is taken.
class PreparedRows {
  public:
    virtual ~PreparedRows() = default;
};

/// The rows of a list with a category box, and what they were made for: the view state's
/// count, the list category asked for, and the entry it is in the new category box.
struct PreparedList : PreparedRows {
    int viewGeneration = 0;
    int storedCategory = 0;
    int category = 0;
    int allIndex = 0;  // the entry "All" of the new box
    /// Made for the list category `stored` under view state count `generation`, with the
    /// category box that `categories` (the new component's) fills.
    void MadeFor(int generation, int stored, const std::vector<std::string>& categories) {
        viewGeneration = generation;
        storedCategory = stored;
        const int entries = static_cast<int>(CategoryBoxEntries(categories).size());
        category = ListCategoryEntry(stored, entries);
        allIndex = entries - 1;
    }
    /// Whether the view state and the list category are still those they were made for.
    bool StillFor(const Workspace& work, int listCategory) const {
        return viewGeneration == work.ViewGeneration() && storedCategory == listCategory;
    }
};

/// Makes a page's rows from the files a load read, on that load's reading thread: it reads
/// only its page's file in `files` and what it was given when it was made, never the page.
/// Null when the rows could not be made there (the page then builds them itself).
using PrepareRows = std::function<std::unique_ptr<PreparedRows>(const LoadedFiles& files)>;

/// A page group as the window sees it. Every call has a default that does nothing, so a page
/// implements what it has.
class ViewerPage {
  public:
    virtual ~ViewerPage() = default;

    /// Its part of the start-up read (its list category, say), after the settings were read.
    virtual void ReadSettings(const Settings& settings) { (void)settings; }
    /// Its part of the shutdown write, just before the write.
    virtual void WriteSettings(Settings& settings) const { (void)settings; }

    /// After the window loaded the page's data file: refill the category box for the list
    /// category, rebuild the list, reset what a load resets. The window calls it at the page's
    /// place in the load order.
    virtual void Reload() {
        FillCategories();
        BuildList();
    }
    /// Asked on the window's thread as a load begins to read: how to make the rows that
    /// Reload would build from that load's files, for what the page shows now (its category,
    /// the view state); none when the page builds quickly enough itself.
    virtual PrepareRows RowsToPrepare() const { return {}; }
    /// Reload with rows RowsToPrepare made, once the load is taken. False, with nothing done,
    /// when they were made for something the page no longer shows (a category or the view
    /// state changed since): the window then calls Reload.
    virtual bool ReloadPrepared(PreparedRows& rows) {
        (void)rows;
        return false;
    }
    /// For a page that shows every file (the find page), asked with RowsToPrepare: its work for
    /// each file's reading thread, added to `after`, each filling its own share of the object
    /// returned; none when the page makes nothing there.
    virtual std::unique_ptr<PreparedRows> SharesToPrepare(
        std::vector<Workspace::AfterRead>& after) const {
        (void)after;
        return nullptr;
    }
    /// What SharesToPrepare made, just before the load it was made for is taken: the page moves
    /// out what is still for what it shows, and may move in what the load makes stale; what is
    /// left in them is let go away from the window's thread.
    virtual void LoadPrepared(PreparedRows& rows) { (void)rows; }
    /// Fills the category box from the component, selecting the list category.
    virtual void FillCategories() {}
    /// Rebuilds the list for the list category.
    virtual void BuildList() {}
    /// Repaints the list (the view state's colours may have changed).
    virtual void Repaint() {}
    /// The shared filter or a record rule changed (page menu, preferences OK).
    virtual void FilterChanged() {
        BuildList();
        Repaint();
    }

    /// Its page button was pressed while one of its stack pages was on show: steps the category
    /// box to the next entry (or does what the page does instead).
    virtual void StepCategory() {}
    /// The window brought the page to the front by a page button or at start.
    virtual void Shown() {}
    /// Another page asked for one of this page's stack pages (PageHost::OpenPage).
    virtual void Open(Page page) { (void)page; }
    /// Another page asked for a record to be opened on one of this page's stack pages
    /// (PageHost::OpenRecord).
    virtual void OpenRecord(Page page, int record) {
        (void)page;
        (void)record;
    }
    /// The window was shown.
    virtual void WindowShown() {}
    /// A key the window got while one of the page's stack pages was on show (Escape, Enter for
    /// the default button); true when the page used it.
    virtual bool KeyPressed(Page shown, QKeyEvent* event) {
        (void)shown;
        (void)event;
        return false;
    }
    /// The control that takes the keyboard focus when one of its stack pages comes to the
    /// front; none leaves it to the window.
    virtual QWidget* FirstFocus(Page shown) const {
        (void)shown;
        return nullptr;
    }
    /// The category-box entry its list is built for (the last entry "All"), for "Export...";
    /// nothing when the page has no category box, and the window takes the stored one.
    virtual std::optional<int> ListCategory() const { return std::nullopt; }

    /// The window's font family changed; `listFont` is the font of the lists.
    virtual void FontChanged(const QFont& listFont) { (void)listFont; }
};

}  // namespace lodestar
