/*
 * Holds one constant row per page and answers every question about a page from it. Lookups by page
 * index the table directly, while lookups by button or by stored name search it from the top. The
 * direct index is right only while the rows stand in the order of the Page values, which the build
 * checks.
 */
#include "viewer/model/PageTable.h"

namespace lodestar {

namespace {
using B = PageButton;
using E = ExportKind;
using F = DataFile;
using P = Page;
// clang-format off
constexpr std::array<PageRow, kPageCount> kPages{{
    {P::MemoPad,   "tsMemoPad",   "MemoPad",     F::MemoPad,     E::Memos,            B::MemoPad},
    {P::AddBook,   "tsAddBook",   "AddressBook", F::AddressBook, E::Contacts,         B::AddressBook},
    {P::MonthView, "tsMonthView", "MonthView",   F::DateBook,    E::DateBookCalendar, B::DateBook},
    {P::DayView,   "tsDayView",   "DayView",     F::DateBook,    E::DateBookCalendar, B::None},
    {P::ToDo,      "tsToDo",      "ToDoList",    F::ToDoList,    E::ToDoCalendar,     B::ToDoList},
    {P::TDShow,    "tsTDShow",    nullptr,       F::ToDoList,    E::ToDoCalendar,     B::None},
    {P::TDDetail,  "tsTDDetail",  nullptr,       F::ToDoList,    E::ToDoCalendar,     B::None},
    {P::TDNote,    "tsTDNote",    nullptr,       F::ToDoList,    E::ToDoCalendar,     B::None},
    {P::Drawing,   "tsDrawing",   nullptr,       F::None,        E::Memos,            B::None},
    {P::DBDetails, "tsDBDetails", nullptr,       F::None,        E::DateBookCalendar, B::None},
    {P::DBNote,    "tsDBNote",    nullptr,       F::None,        E::DateBookCalendar, B::None},
    {P::Find,      "tsFind",      nullptr,       F::None,        E::Memos,            B::None},
}};
// clang-format on

constexpr bool InStackOrder() {
    // Runs at compile time: a row inserted or moved without the same change in Page stops the
    // build instead of giving pages each other's data.
    for (size_t i = 0; i < kPages.size(); ++i)
        if (static_cast<size_t>(kPages[i].page) != i) return false;
    return true;
}
static_assert(InStackOrder(), "row i of the page table is Page i");
}  // namespace

const std::array<PageRow, kPageCount>& PageTable() {
    return kPages;
}

const PageRow& RowOf(Page page) {
    // There is no range check here: page must be a real Page value below kPageCount.
    return kPages[static_cast<size_t>(page)];
}

Page PageOfButton(PageButton button) {
    for (const PageRow& row : kPages)
        if (row.button == button) return row.page;
    return Page::MemoPad;
}

const char* PageObjectName(Page page) {
    return RowOf(page).objectName;
}

std::optional<Page> PageFromActivePage(std::string_view name) {
    // The null test comes first because a string_view cannot be compared with a null pointer;
    // pages without a stored name are never found here.
    for (const PageRow& row : kPages)
        if (row.activePage && name == row.activePage) return row.page;
    return std::nullopt;
}

std::optional<std::string> ActivePageName(Page page) {
    if (const char* name = RowOf(page).activePage) return std::string(name);
    return std::nullopt;
}

ExportKind ExportKindOf(Page page) {
    return RowOf(page).exportKind;
}

}  // namespace lodestar
