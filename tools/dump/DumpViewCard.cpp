// lodestar-dump view card INDEX [--settings INI] [--char-width W]: the lines of the address
// card of record INDEX as the detail view composes them, widths measured with every character
// W pixels wide.

#include "datafiles/AddressBook.h"
#include "tools/dump/Dump.h"
#include "tools/dump/DumpView.h"
#include "tools/dump/DumpViewWidth.h"
#include "viewer/model/AddressCard.h"

namespace lodestar::dump {
namespace {

// Prints the composed lines of one address card as a JSON array, one object a line with its text,
// size, tab stops and indent. INDEX is checked in two steps: its form and sign before any file is
// read, its upper limit once the address book is loaded. The settings name that book, so they are
// read first.
int DumpViewCard(const std::vector<std::string>& args) {
    ParsedArgs parsed = ParseArgs(args, {"--settings", "--char-width"});
    if (parsed.positional.size() != 1) throw UsageError{"view card expects one INDEX"};
    const int index = IntegerOption("INDEX", parsed.positional[0]);
    if (index < 0) throw UsageError{"INDEX must be 0 or more"};
    const int charWidth = WidthOption(parsed, "--char-width", 0);
    ViewSettings v = ReadViewSettings(parsed.Option("--settings"));

    TPAddressBook book;
    book.SetInputFile(v.settings.AddressBookFile);
    book.LoadFromInputFile();
    // The warning comes before the range check, so that it is also seen when the record asked for
    // lies beyond what a truncated file holds.
    if (book.Truncated()) WarnTruncated(v.settings.AddressBookFile);
    // Records count from 0: with 5 records, 4 is the last INDEX accepted and 5 is refused. Compose
    // is reached only with an index inside the book.
    if (index >= static_cast<int>(book.Count()))
        throw std::runtime_error(v.settings.AddressBookFile + " has no record " +
                                 std::to_string(index) + "; it holds " +
                                 std::to_string(book.Count()));

    AddressCard card = AddressCard::Compose(book, index, FixedCharWidth(charWidth));
    JsonWriter out;
    out.BeginArray();
    for (const CardLine& line : card.Lines()) {
        out.BeginObject();
        out.TextMember("text", line.text);
        out.Member("points", line.points);
        // A line without tab stops still gets the key, with an empty array.
        out.Key("tabStops").BeginArray();
        for (int stop : line.tabStops) out.Int(stop);
        out.EndArray();
        out.Member("continuationIndent", line.continuationIndent);
        out.EndObject();
    }
    out.EndArray();
    out.Finish();
    return 0;
}

const ViewForms::Add kCard{ViewForm{"card", "card INDEX [--settings INI] [--char-width W]",
                                    "the lines of one address card with sizes and tab stops",
                                    DumpViewCard}};

}  // namespace
}  // namespace lodestar::dump
