#pragma once
// The window's pages as one table: a row per stack page, in stack order, with everything the
// frame needs to know of it. A new page is a row here (and its Page value) and its class.

#include <array>

#include "viewer/model/MainWindowModel.h"
#include "viewer/model/PageExport.h"
#include "viewer/model/Workspace.h"

namespace lodestar {

/// The page buttons of the frame, left to right.
enum class PageButton { None, DateBook, AddressBook, ToDoList, MemoPad };

struct PageRow {
    Page page;
    const char* objectName;  ///< the stack page's object name ("tsMemoPad")
    const char* activePage;  ///< its `ActivePage` value; null for a page the start cannot open
    DataFile file;           ///< the data file whose load the page follows
    ExportKind exportKind;   ///< what "Export..." writes while the page is on show
    PageButton button;       ///< the page button that brings it forward
};

/// Every stack page, in stack order (row i is Page i).
const std::array<PageRow, kPageCount>& PageTable();
const PageRow& RowOf(Page page);
/// The page a page button brings forward.
Page PageOfButton(PageButton button);

}  // namespace lodestar
