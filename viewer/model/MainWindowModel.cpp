#include "viewer/model/MainWindowModel.h"

#include <array>
#include <utility>

namespace lodestar {

namespace {
constexpr std::array<const char*, kPageCount> kObjectNames{
    "tsMemoPad",  "tsAddBook", "tsMonthView", "tsDayView",   "tsToDo",  "tsTDShow",
    "tsTDDetail", "tsTDNote",  "tsDrawing",   "tsDBDetails", "tsDBNote"};

// The pages the start can open, by their `ActivePage` names.
constexpr std::pair<Page, std::string_view> kActivePages[] = {{Page::MemoPad, "MemoPad"},
                                                              {Page::AddBook, "AddressBook"},
                                                              {Page::ToDo, "ToDoList"},
                                                              {Page::MonthView, "MonthView"},
                                                              {Page::DayView, "DayView"}};

bool IsSeparator(char c) {
    return c == '\\' || c == '/' || c == ':';
}
}  // namespace

const char* PageObjectName(Page page) {
    return kObjectNames[static_cast<size_t>(page)];
}

std::optional<Page> PageFromActivePage(std::string_view name) {
    for (const auto& [page, text] : kActivePages)
        if (name == text) return page;
    return std::nullopt;
}

std::optional<std::string> ActivePageName(Page page) {
    for (const auto& [p, text] : kActivePages)
        if (p == page) return std::string(text);
    return std::nullopt;
}

std::string LocateDrawingDatabase(std::string_view m) {
    // P: the folder part up to and including the last separator.
    size_t last = std::string_view::npos;
    for (size_t i = 0; i < m.size(); ++i)
        if (IsSeparator(m[i])) last = i;
    std::string_view p =
        last == std::string_view::npos ? std::string_view{} : m.substr(0, last + 1);
    // Q: P without its last character; a: the length up to Q's last separator.
    std::string_view q = p.empty() ? p : p.substr(0, p.size() - 1);
    size_t a = 0;
    for (size_t i = 0; i < q.size(); ++i)
        if (IsSeparator(q[i])) a = i + 1;
    bool slashes = m.find('/') != std::string_view::npos && m.find('\\') == std::string_view::npos;
    std::string tail = slashes ? "Backup/MemoPlusDrawingDB.PDB" : "Backup\\MemoPlusDrawingDB.PDB";
    return std::string(p.substr(0, a)) + tail;
}

TrayAction TrayClickAction(int trayClickMode, bool windowVisible) {
    if (trayClickMode == 0) return TrayAction::Show;
    if (trayClickMode == 1) return windowVisible ? TrayAction::Hide : TrayAction::Show;
    return TrayAction::Nothing;
}

}  // namespace lodestar
