/*
 * Turns address records into sorted list rows, answers the look-up box and lays out and draws
 * single rows. BuildAddressRows filters and keys the records by the rules from AddressRulesFor; a
 * finished row keeps only its text and record index. LayoutAddressRow reads the record again
 * through that index, so rows must be rebuilt when record positions change. DrawAddressRow then
 * works from the layout alone.
 */
#include "viewer/model/AddressList.h"

#include <algorithm>
#include <iterator>

#include "common/Text.h"
#include "datafiles/AddressBook.h"
#include "export/OrderedPieces.h"
#include "viewer/model/KeyOrder.h"
#include "viewer/model/ListCollation.h"
#include "viewer/model/MemoList.h"
#include "viewer/model/ViewState.h"

namespace lodestar {

AddressListRules AddressRulesFor(int category, int allIndex, const ViewState& view) {
    AddressListRules rules;
    static_cast<RecordFilter&>(rules) = RecordFilterOf(view);
    rules.category = category;
    rules.allIndex = allIndex;
    rules.sortOrder = view.SortOrder;
    return rules;
}

std::string AddressRowText(const AddressRecordView& record, int sortOrder) {
    return sortOrder == 0 ? record.LastFirstName() : record.CompanyLastName();
}

std::string AddressRowText(const TPAddressBook& book, int sortOrder) {
    return AddressRowText(book.Current(), sortOrder);
}

std::vector<AddressRow> BuildAddressRows(const TPAddressBook& book, const AddressListRules& rules) {
    // The records are listed and keyed a block at a time on worker threads.
    struct Listed {
        std::vector<AddressRow> rows;
        SortKeys keys;
    };
    constexpr size_t kRecordsPerBlock = 4096;
    const size_t count = book.Count();
    Listed all;
    // The piece count rounds up so that a partial last block is listed too: 4097 records give
    // (4097 + 4095) / 4096 = 2 pieces, an empty book gives none.
    MakePiecesInOrder<Listed>(
        (count + kRecordsPerBlock - 1) / kRecordsPerBlock,
        [&](size_t piece, Listed& block) {
            block.rows.clear();
            block.keys.Clear();
            const size_t end = std::min(count, (piece + 1) * kRecordsPerBlock);
            for (size_t r = piece * kRecordsPerBlock; r < end; ++r) {
                const int i = static_cast<int>(r);
                const AddressRecordView record = book.Record(i);
                if (record.CategoryPosition() != rules.category && rules.category != rules.allIndex)
                    continue;
                if (!rules.Lists(record)) continue;
                std::string text = AddressRowText(record, rules.sortOrder);
                // Each listed row gets exactly one key, closed by End(), because key number k must
                // belong to rows[k] when the rows are reordered. The key is made before the text
                // is moved away.
                AppendListSortKey(text, block.keys.Text());
                block.keys.End();
                block.rows.push_back(AddressRow{std::move(text), i});
            }
        },
        [&](size_t, Listed& block) {
            // Rows and keys are appended together to keep their numbering in step, and in record
            // order, which lets the stable order below leave equal texts in file order.
            all.rows.insert(all.rows.end(), std::make_move_iterator(block.rows.begin()),
                            std::make_move_iterator(block.rows.end()));
            all.keys.Append(block.keys);
        });
    std::vector<AddressRow> rows;
    rows.reserve(all.rows.size());
    for (std::uint32_t k : all.keys.StableOrder()) rows.push_back(std::move(all.rows[k]));
    return rows;
}

int LookUpRow(const std::vector<AddressRow>& rows, std::string_view text) {
    return LookUpRowOf(
        rows.size(), [&](size_t r) -> std::string_view { return rows[r].text; }, text);
}

// Paging keeps one row of overlap. With v = 5 and n = 30, PageDown from row 10 gives 14 and PageUp
// gives 6; PageDown from row 24 stops at 29 and PageUp from row 5 at 0. Without a selection (k =
// -1), Down gives row 0.
int LookUpKeyRow(LookUpKey key, int k, int n, int v) {
    if (n <= 0) return -1;
    switch (key) {
        case LookUpKey::Up:
            return k > 0 ? k - 1 : -1;
        case LookUpKey::Down:
            return k < n - 1 ? k + 1 : -1;
        case LookUpKey::PageUp:
            return k < v + 1 ? 0 : k - v + 1;
        case LookUpKey::PageDown:
            return k > n - v - 2 ? n - 1 : k + v - 1;
    }
    return -1;
}

ShortenedAddressRow ShortenAddressRow(std::string name, std::string phone, int left, int right,
                                      const TextWidthFunction& width) {
    const int wW = width("W");
    auto nameEnd = [&] { return left + 1 + width(name); };
    // The phone ends 2 pixels left of a column one "W" wide, where LayoutAddressRow puts the label
    // letter.
    auto phoneStart = [&](const std::string& p) { return right - 1 - wW - 2 - width(p); };
    int start = phoneStart(phone);
    if (nameEnd() + 6 >= start) {
        // The limits 116, 110, 76 and 82 are fixed pixel values that do not follow `left` and
        // `right`. In a row from 0 to 224 with 6-pixel characters, a 12-character phone starts at
        // 143; a 25-character name is cut to 15 plus dots and ends at 109.
        if (start >= 116) {
            // A short phone: the name gives way.
            while (!name.empty() && width(name + "...") + 1 > 110) name.pop_back();
            name += "...";
        } else if (nameEnd() <= 76) {
            // A short name: the phone gives way.
            while (!phone.empty() && phoneStart(phone + "...") < 82) phone.pop_back();
            phone += "...";
            start = phoneStart(phone);
        } else {
            // Both long: the longer of the two gives way first. The loop also ends when the
            // text it would shorten is empty, or when nothing is left to shorten.
            const int dots = width("...");
            // Room for both sets of dots is counted before they are added. In the same 224-pixel
            // row, a name and phone of 20 characters each shrink to 14; with dots the name ends at
            // 103 and the phone starts at 113.
            while (dots + nameEnd() + 6 >= start - dots) {
                // Both texts lose a character while both are longer than 12. Once the phone is
                // down to 12 only the name shrinks, even below 12.
                bool dropName = name.size() > 12 || phone.size() <= 12;
                bool dropPhone = phone.size() > 12;
                // Calling pop_back on an empty string is undefined, so this test must come first.
                if (dropName && name.empty()) break;
                if (dropName) name.pop_back();
                if (dropPhone) phone.pop_back();
                start = phoneStart(phone);
            }
            name += "...";
            phone += "...";
            start = phoneStart(phone);
        }
    }
    return ShortenedAddressRow{std::move(name), std::move(phone), start};
}

AddressRowLayout LayoutAddressRow(const TPAddressBook& book, int index, int sortOrder,
                                  std::string_view findString, FilterMode filterType,
                                  const Rect& rect, RowState state, const TextWidthFunction& width,
                                  bool shorten) {
    const AddressRecordView record = book.Record(index);
    const std::string_view displayed = record.DisplayedPhone();
    std::string name = CleanTitle(AddressRowText(record, sortOrder));
    std::string phone = CleanTitle(displayed);
    AddressRowLayout row;
    const int wW = width("W");
    if (shorten) {
        ShortenedAddressRow s =
            ShortenAddressRow(std::move(name), std::move(phone), rect.left, rect.right, width);
        row.name = std::move(s.name);
        row.phone = std::move(s.phone);
        row.phoneX = s.phoneStart;
    } else {
        row.name = std::move(name);
        row.phone = std::move(phone);
        row.phoneX = rect.right - 1 - wW - 2 - width(row.phone);
    }
    row.nameX = rect.left + 1;
    row.colour = ListTextColour(record.IsDeleted(), record.Matches(findString), filterType, state);
    if (!displayed.empty()) {
        const std::string& label = book.PhoneLabel(record.DisplayedPhoneLabelId());
        if (!label.empty()) {
            row.letter = label.substr(0, 1);
            // Centres the letter in its column: with right = 224, a "W" 11 wide and a letter 5
            // wide, it starts at 212 + 3 = 215.
            row.letterX = rect.right - 1 - wW + (wW - width(row.letter)) / 2;
        }
    }
    return row;
}

DrawOps DrawAddressRow(const AddressRowLayout& row, const Rect& rect, RowState state) {
    DrawOps ops;
    // The background has to be the first operation, or it would paint over the texts.
    ops.push_back(RowBackground(rect, state));
    auto text = [&](const std::string& t, int x) {
        DrawOp op;
        op.kind = DrawOp::Text;
        op.x = x;
        op.y = rect.top;
        op.text = t;
        op.colour = row.colour;
        ops.push_back(std::move(op));
    };
    text(row.name, row.nameX);
    if (!row.letter.empty()) text(row.letter, row.letterX);
    text(row.phone, row.phoneX);
    return ops;
}

}  // namespace lodestar
