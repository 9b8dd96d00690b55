#include "viewer/model/MainWindowModel.h"

namespace lodestar {

namespace {
bool IsSeparator(char c) {
    return c == '\\' || c == '/' || c == ':';
}
}  // namespace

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
