// lodestar-dump view address [--settings INI] [--category N] [--char-width W] [--row-width R]:
// the rows the address list shows with the settings of a settings file, shortened as they are
// drawn when every character is W pixels wide and the rows R pixels.

#include "datafiles/AddressBook.h"
#include "tools/dump/Dump.h"
#include "tools/dump/DumpView.h"
#include "tools/dump/DumpViewWidth.h"
#include "viewer/model/AddressList.h"
#include "viewer/model/CategoryEntries.h"

namespace lodestar::dump {
namespace {

// Rows laid out a block at a time on worker threads: each reads its record at random.
constexpr size_t kRowsPerBlock = 512;

int DumpViewAddress(const std::vector<std::string>& args) {
    ParsedArgs parsed = ParseListFormArgs(args, "address", {"--char-width", "--row-width"});
    const int charWidth = WidthOption(parsed, "--char-width", 0);
    const int rowWidth = WidthOption(parsed, "--row-width", kAddressRowWidth);
    ViewSettings v = ReadViewSettings(parsed.Option("--settings"));
    const int stored = CategoryOption(parsed, v.settings.AddressBookCategory);

    TPAddressBook book;
    book.SetInputFile(v.settings.AddressBookFile);
    book.LoadFromInputFile();
    const std::vector<std::string> combo = CategoryBoxEntries(book.Categories());
    const int count = static_cast<int>(combo.size());
    const int category = ListCategoryEntry(stored, count);
    const std::vector<AddressRow> rows =
        BuildAddressRows(book, AddressRulesFor(category, count - 1, v.view));

    // W = 0: every text is as long as it is, nothing is shortened.
    const TextWidthFunction width = FixedCharWidth(charWidth);
    const Rect rect{0, 0, rowWidth, kAddressRowHeight};
    PrintListRows(
        category, combo, rows,
        [&](JsonWriter& out, const AddressRow& row) {
            AddressRowLayout drawn =
                LayoutAddressRow(book, row.index, v.view.SortOrder, v.view.FindString,
                                 v.view.FilterType, rect, RowState{}, width, charWidth > 0);
            out.TextMember("text", row.text);
            out.TextMember("name", drawn.name);
            out.TextMember("phone", drawn.phone);
            out.TextMember("letter", drawn.letter);
            out.StringMember("colour", ColourName(drawn.colour));
        },
        kRowsPerBlock);
    if (book.Truncated()) WarnTruncated(v.settings.AddressBookFile);
    return 0;
}

const ViewForms::Add kAddress{ViewForm{
    "address", "address [--settings INI] [--category N] [--char-width W] [--row-width R]",
    "the address list's rows, shortened names and phones, letters and colours", DumpViewAddress}};

}  // namespace
}  // namespace lodestar::dump
