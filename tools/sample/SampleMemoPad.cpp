// Sample memo pad: categories stored out of order, short and long memos, private and deleted
// ones, and the two memos whose drawings the sample drawing database holds (5001, 5002).

#include "builders/MemoPadBuilder.h"
#include "tools/sample/Sample.h"

namespace lodestar::sample {
namespace {

using fixtures::MemoRecord;

// Indexes stored in each memo's category field. They are not consecutive (4 is skipped), and
// kUnfiled is used by memos below although no Category call gives it an entry.
enum : std::int32_t { kUnfiled = 0, kPersonal = 1, kBusiness = 2, kIdeas = 3, kTravel = 5 };

// Fills only id, text and category; privateValue and status keep MemoRecord's defaults, so a
// private or deleted memo is first held in a variable and changed before it is added.
MemoRecord Memo(std::int32_t id, std::string text, std::int32_t category) {
    MemoRecord m;
    m.recordId = id;
    m.text = std::move(text);
    m.category = category;
    return m;
}

// SampleScale.cpp has a function of the same name; the unnamed namespaces keep the two apart.
void WriteMemoPad(const SampleContext& ctx) {
    fixtures::MemoPadBuilder b;
    // File order is not the list order: the list sorts them.
    b.Category(kPersonal, "Personal")
        .Category(kTravel, "Travel")
        .Category(kBusiness, "Business")
        .Category(kIdeas, "Ideas");

    // The id is the link to the drawing: change it here and in SampleDrawings.cpp together.
    b.Memo(Memo(5001,
                "Garden plan\r\nNorth bed: beans, peas, two rows of carrots.\r\n"
                "South bed: tomatoes along the fence, basil between them.\r\n"
                "See the drawing for the new path.",
                kPersonal));
    b.Memo(Memo(5002,
                "Route to the lake\r\nLeave the village by the mill road, left at the chapel, "
                "over the bridge and follow the stream for two miles. Parking by the boat house.",
                kTravel));
    b.Memo(Memo(5003, "Groceries\r\nmilk\r\neggs\r\nbread\r\ncoffee", kUnfiled));
    b.Memo(Memo(5004,
                "Meeting notes 14 March\r\n"
                "Present: the whole team.\r\n"
                "1. The spring catalogue goes to print at the end of the month; proofs are due "
                "on Friday and every department signs off its own pages.\r\n"
                "2. The new warehouse opens in May. Deliveries to the old address stop on the "
                "30th of April; customers get a letter with the new address and hours.\r\n"
                "3. Travel budget: unchanged for this quarter, reviewed again in June.\r\n"
                "Next meeting: 28 March, same room.",
                kBusiness));
    // Mixes tabs, a bare LF and a CR LF in one text. The harness's SaveMemoPictures looks for a
    // row containing "Call back" and takes no memo.png without one.
    b.Memo(Memo(5005,
                "Call back\tMr. Brown\tabout the invoice\nafter 3 pm\r\nNumber is in the "
                "address book.",
                kBusiness));

    MemoRecord pin = Memo(5006, "Bank PIN hint\r\nThe year the old house was built.", kPersonal);
    pin.privateValue = 1;
    b.Memo(pin);

    // Text with no line break at all, so the first line is the whole memo.
    b.Memo(Memo(5007, "Book ideas", kIdeas));
    // The first line is 83 characters, ended by the CR LF.
    b.Memo(Memo(5008,
                "A very long first line that goes on well past the fifty characters a title "
                "can hold\r\nsecond line",
                kIdeas));

    MemoRecord old = Memo(5009, "Old shopping list\r\nbatteries, light bulbs", kUnfiled);
    old.status = 128;  // deleted
    b.Memo(old);

    b.Memo(Memo(5010, "Packing list\r\npassport\r\ntickets\r\ncharger\r\nsun cream", kTravel));

    // \xE9 is one byte, an e acute in Latin-1, not UTF-8; the space after it ends the escape.
    MemoRecord gift = Memo(5011, "Gift ideas\r\nscarf for Ann, caf\xE9 voucher for Tom", kPersonal);
    gift.privateValue = 1;
    gift.status = 4;  // private and deleted
    b.Memo(gift);

    b.Memo(Memo(5012, "Wi-Fi at the office: ask reception for the guest code.", kUnfiled));

    // The folder has to exist before the file is written into it.
    MakeDirs(ctx.root + "/memopad");
    b.WriteTo(ctx.root + "/memopad/memopad.dat");
}

// Constructed during static initialisation, which registers the writer under its name without a
// direct call.
Writers::Add addMemoPad{{"memopad", WriteMemoPad}};

}  // namespace
}  // namespace lodestar::sample
