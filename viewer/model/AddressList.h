#pragma once
// The address list of the address page as pure data: the category box, which addresses get a
// row and in which order, the look-up and its keys, and how a row is shortened and drawn.

#include <string>
#include <string_view>
#include <vector>

#include "viewer/model/DrawOps.h"
#include "viewer/model/ListCollation.h"
#include "viewer/model/RecordFilter.h"

namespace lodestar {

class TPAddressBook;
class AddressRecordView;
struct ViewState;

/// The width of the address list's rows when no scroll bar shows, in pixels.
inline constexpr int kAddressRowWidth = 224;
/// The height of every address list row.
inline constexpr int kAddressRowHeight = 15;

struct AddressListRules : RecordFilter {
    int category = 0;   // the combo entry the list is built for
    int allIndex = 0;   // the combo entry "All"
    int sortOrder = 0;  // 0 last name first, any other value company first
};

struct AddressRow {
    std::string text;  // the display name, which orders the list and serves the look-up
    int index = 0;     // the record's index in the address book
};

/// The rules for entry `category` of a box whose last entry `allIndex` is "All", from the
/// shared view state.
AddressListRules AddressRulesFor(int category, int allIndex, const ViewState& view);

/// The display name of a record under a sort order.
std::string AddressRowText(const AddressRecordView& record, int sortOrder);
/// The same of the book's current record.
std::string AddressRowText(const TPAddressBook& book, int sortOrder);

/// The rows of the list, sorted by their texts without regard to case (equal texts in file
/// order).
std::vector<AddressRow> BuildAddressRows(const TPAddressBook& book, const AddressListRules& rules);

/// The first row whose text begins with `text` under the list's order; an empty text finds the
/// first row. -1 when no row does.
int LookUpRow(const std::vector<AddressRow>& rows, std::string_view text);
/// The same over `count` rows whose texts `textOf(row)` gives.
template <class TextOf>
int LookUpRowOf(size_t count, const TextOf& textOf, std::string_view text) {
    for (size_t r = 0; r < count; ++r)
        if (ListTextStartsWith(textOf(r), text)) return static_cast<int>(r);
    return -1;
}

enum class LookUpKey { Up, Down, PageUp, PageDown };

/// The row a key in the look-up box selects, from selected row k (-1 for none), n rows and v
/// whole visible rows; -1 when the key selects nothing.
int LookUpKeyRow(LookUpKey key, int k, int n, int v);

/// Whether Enter in the look-up box opens the card of row k.
inline bool LookUpEnterOpens(int k, int n) {
    return k >= 0 && k <= n - 1;
}

/// A row's name and phone after shortening, and where the phone starts.
struct ShortenedAddressRow {
    std::string name;
    std::string phone;
    int phoneStart = 0;
};

/// Shortens the (cleaned) name and phone of a row that runs from `left` to `right` so that
/// they do not meet, marking each cut with "...".
ShortenedAddressRow ShortenAddressRow(std::string name, std::string phone, int left, int right,
                                      const TextWidthFunction& width);

/// Everything one row draws, in the row's coordinates.
struct AddressRowLayout {
    std::string name;
    int nameX = 0;
    std::string phone;
    int phoneX = 0;
    std::string letter;  // the first letter of the phone's label, empty for none
    int letterX = 0;
    ColourRole colour = ColourRole::WindowText;
};

/// Lays out the row of record `index` for a rectangle and row state, matched against
/// `findString`. `shorten` false leaves the texts whole.
AddressRowLayout LayoutAddressRow(const TPAddressBook& book, int index, int sortOrder,
                                  std::string_view findString, FilterMode filterType,
                                  const Rect& rect, RowState state, const TextWidthFunction& width,
                                  bool shorten = true);

/// The operations that paint a laid-out row: the background, the name, the letter, the phone.
DrawOps DrawAddressRow(const AddressRowLayout& row, const Rect& rect, RowState state);

}  // namespace lodestar
