#pragma once
// The main window's rules that need no widget: page names, where the drawing database lives,
// the tray click and the text written at shutdown.

#include <optional>
#include <string>
#include <string_view>

namespace lodestar {

/// The pages of the window's page stack, in stack order.
enum class Page {
    MemoPad,    // tsMemoPad
    AddBook,    // tsAddBook
    MonthView,  // tsMonthView
    DayView,    // tsDayView
    ToDo,       // tsToDo
    TDShow,     // tsTDShow
    TDDetail,   // tsTDDetail
    TDNote,     // tsTDNote
    Drawing,    // tsDrawing
    DBDetails,  // tsDBDetails
    DBNote,     // tsDBNote
    Find,       // tsFind
};
inline constexpr int kPageCount = 12;

// The page table (viewer/model/PageTable.h) gives these.

/// The object name of a page ("tsMemoPad").
const char* PageObjectName(Page page);

/// The page an `ActivePage` value names, compared exactly; none for any other text.
std::optional<Page> PageFromActivePage(std::string_view name);

/// The `ActivePage` value of a page, none for the detail, note, option and drawing pages.
std::optional<std::string> ActivePageName(Page page);

/// The drawing database beside the memo pad folder: the folder part of the memo pad path up to
/// its last '\', '/' or ':', less its own last folder, then "Backup\MemoPlusDrawingDB.PDB".
/// The separator of the result is '/' when the memo pad path uses '/' and no '\'.
std::string LocateDrawingDatabase(std::string_view memoPadPath);

/// What a left click on the tray icon does to the window.
enum class TrayAction { Show, Hide, Nothing };
TrayAction TrayClickAction(int trayClickMode, bool windowVisible);

}  // namespace lodestar
