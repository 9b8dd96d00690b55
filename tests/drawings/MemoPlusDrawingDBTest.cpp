/*
 * Builds Memo PLUS database files in memory, loads them and checks the entries, the images and the
 * current entry that result. Four record layouts, G010, G012, G013 and G015, end up in one entry
 * form: a text key and four text values, with drawings held in a separate image list that the
 * entries refer to by number. A file of the wrong type is refused with an exception, while a file
 * that is cut short keeps its complete records and reports itself as truncated. The current entry
 * index decides which drawing the database shows, and loading, searching and clearing can all move
 * it.
 */
#include "drawings/MemoPlusDrawingDB.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "builders/DrawingDbBuilder.h"

namespace lodestar {
namespace {

using fixtures::DrawingDbBuilder;
using fixtures::FilledDrawing;

/// A drawing whose first byte is `first` and every other byte white.
std::string DrawingStartingWith(std::uint8_t first) {
    // The drawing keeps its full 2800 bytes, so a record built from it has the normal length.
    std::string d = FilledDrawing(0);
    d[0] = static_cast<char>(first);
    return d;
}

// Clear puts the entry index at -1, whereas a new database starts at 0. An exception from the load
// passes through to the caller, which the refusal test relies on.
TMemoPlusDrawingDB Load(std::string_view bytes) {
    TMemoPlusDrawingDB db;
    db.Clear();
    db.LoadFromBuffer(bytes);
    return db;
}

struct Expected {
    // The record's place in the file, counted from 1. Dropped records use up a number, so keys can
    // have gaps.
    std::string key;
    // In order: record id, title, image number counted from 1 with "0" for no drawing, and note.
    // Layouts without a record id give "0" there.
    std::vector<std::string> values;
};

void ExpectEntries(const TMemoPlusDrawingDB& db, const std::vector<Expected>& expected) {
    // A size mismatch has to stop here, because the loop indexes both lists. The fatal assertion
    // leaves this helper only, and the calling test goes on.
    ASSERT_EQ(db.Entries().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "entry " << i);
        EXPECT_EQ(db.Entries()[i].key, expected[i].key);
        EXPECT_EQ(db.Entries()[i].values, expected[i].values);
    }
}

// Keys count records while image numbers count drawings, and the first case separates the two: of
// three G010 records the second has no drawing, so the entries are "1" with image 1 and "3" with
// image 2. The G015 case does it the other way round, where notes become entries but add no image.
TEST(MemoPlusDrawingDB, LayoutsAndTheirEntries) {
    struct Case {
        const char* name;
        std::string file;
        DrawingKind kind;
        std::vector<Expected> entries;
        // Kept apart from the entry count, since the G015 file with one drawing and two notes has
        // three entries and one image.
        size_t images;
    } cases[] = {
        {"G010: a record without drawing is dropped, its number still counts",
         DrawingDbBuilder("G010G201")
             .G010(5001, "Garden plan", FilledDrawing(0x0F))
             .G010(5002, "no drawing")
             .G010(-7, "Route", FilledDrawing(0xF0))
             .Build(),
         DrawingKind::G010,
         {{"1", {"5001", "Garden plan", "1", ""}}, {"3", {"-7", "Route", "2", ""}}},
         2},
        {"G010: any flag byte but 0 means a drawing",
         DrawingDbBuilder("G010G201").G010(9, "flag one", FilledDrawing(1), 1).Build(),
         DrawingKind::G010,
         {{"1", {"9", "flag one", "1", ""}}},
         1},
        {"G010: a last record without drawing whose title has no zero",
         DrawingDbBuilder("G010G201")
             .G010(4, "kept", FilledDrawing(0))
             .Raw(fixtures::Be32(3) + std::string(10, '\0') + "tail")
             .Build(),
         DrawingKind::G010,
         {{"1", {"4", "kept", "1", ""}}},
         1},
        {"G013: always a drawing, record id 0",
         DrawingDbBuilder("G013G201")
             .G013("first", FilledDrawing(0))
             .G013("exactly sixteen!", FilledDrawing(0xFF))
             .Build(),
         DrawingKind::G013,
         {{"1", {"0", "first", "1", ""}}, {"2", {"0", "exactly sixteen!", "2", ""}}},
         2},
        {"G015: flag 1 drawing, flag 0 and 2 a note",
         DrawingDbBuilder("G015G201")
             .G015(1, "drawn", FilledDrawing(0xAA))
             .G015(0, "zero", "note zero")
             .G015(2, "two", "note two")
             .Build(),
         DrawingKind::G015,
         {{"1", {"0", "drawn", "1", ""}},
          {"2", {"0", "zero", "0", "note zero"}},
          {"3", {"0", "two", "0", "note two"}}},
         1},
        {"G015: a note at the end without its zero keeps every character",
         DrawingDbBuilder("G015G201").G015(2, "t", "last words", false).Build(),
         DrawingKind::G015,
         {{"1", {"0", "t", "0", "last words"}}},
         0},
        {"G012: never a drawing, always a note",
         DrawingDbBuilder("G012G201").G012("one", "first note").G012("two", "").Build(),
         DrawingKind::G012,
         {{"1", {"0", "one", "0", "first note"}}, {"2", {"0", "two", "0", ""}}},
         0},
        {"G012: a note at the end without its zero keeps every character",
         DrawingDbBuilder("G012G201").G012("one", "unterminated", false).Build(),
         DrawingKind::G012,
         {{"1", {"0", "one", "0", "unterminated"}}},
         0},
        {"G012: an empty note at the very end",
         DrawingDbBuilder("G012G201").Raw(std::string(16, 'T')).Build(),
         DrawingKind::G012,
         {{"1", {"0", std::string(16, 'T'), "0", ""}}},
         0},
        {"no records", DrawingDbBuilder("G013G201").Build(), DrawingKind::G013, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto db = Load(c.file);
        EXPECT_EQ(db.Kind(), c.kind);
        // A title or note that runs to the end of the data without its zero counts as complete, so
        // none of these files is truncated.
        EXPECT_FALSE(db.Truncated());
        ExpectEntries(db, c.entries);
        EXPECT_EQ(db.Images().size(), c.images);
        // With no records the index stays at the -1 that Clear left; otherwise the load selects
        // entry 0.
        EXPECT_EQ(db.EntryIndex(), c.entries.empty() ? -1 : 0);
    }
}

// A G010 record starts with a four-byte big-endian id, a zero, a flag byte and eight more bytes,
// then the title, its zero and the drawing. Some records carry one extra byte in front, which the
// loader must detect from bytes 4 and 5. In the first case the bytes are 00 00 00 01 07 00 01:
// read in place, byte 4 is 7, so the record is read from byte 1 and its id is 0x107, or 263.
TEST(MemoPlusDrawingDB, AlignmentRule) {
    // Going through uint8_t keeps bytes above 0x7F from being sign-extended where char is signed.
    // The bytes 00 00 03 00 give 768.
    auto id = [](std::string_view bytes) {
        return static_cast<std::int32_t>((std::uint8_t(bytes[0]) << 24) |
                                         (std::uint8_t(bytes[1]) << 16) |
                                         (std::uint8_t(bytes[2]) << 8) | std::uint8_t(bytes[3]));
    };
    // One extra byte in front: as read first, byte 4 is the id's low byte and byte 5 the zero.
    const std::string shifted = std::string(1, '\0') + fixtures::Be32(0x00000107) + '\0' + '\1' +
                                std::string(8, '\0') + "moved" + '\0' + FilledDrawing(0x80);
    struct Case {
        const char* name;
        // Raw bytes, so that the layout under test doesn't depend on how the builder would write a
        // moved record.
        std::string record;
        std::vector<Expected> entries;
    } cases[] = {
        {"byte 4 is 7: read from one byte later, the id from bytes 1 to 4",
         shifted,
         {{"1", {std::to_string(0x107), "moved", "1", ""}}}},
        // Byte 4 is 0 here, so only the byte-5 rule can move the record.
        {"byte 5 is 2 and byte 4 is 0: read from one byte later",
         std::string(1, '\x05') + fixtures::Be32(0x00000300) + '\x02' + '\1' + std::string(8, 'x') +
             "two" + '\0' + FilledDrawing(0),
         {{"1", {std::to_string(id(std::string("\x00\x00\x03\x00", 4))), "two", "1", ""}}}},
        {"byte 5 is 1 and byte 4 is 0: read where it is",
         fixtures::Be32(77) + '\0' + '\1' + std::string(8, '\0') + "plain" + '\0' +
             FilledDrawing(0),
         {{"1", {"77", "plain", "1", ""}}}},
        // Once per record: after the move the flag byte is 9, which still means a drawing.
        {"moved once only, even when the bytes still look wrong",
         std::string(1, '\0') + fixtures::Be32(0x01020304) + '\x03' + '\x09' +
             std::string(8, '\0') + "odd" + '\0' + FilledDrawing(0),
         {{"1", {std::to_string(0x01020304), "odd", "1", ""}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is followed by an aligned one, which must still be found.
        auto file = DrawingDbBuilder("G010G201")
                        .Raw(c.record)
                        .G010(5002, "next", FilledDrawing(0xFF))
                        .Build();
        auto db = Load(file);
        EXPECT_FALSE(db.Truncated());
        auto expected = c.entries;
        // Finding this record intact proves that the one before it was consumed to its exact
        // length. Had the extra byte not been counted, the id 5002 would be read from the wrong
        // place.
        expected.push_back({"2", {"5002", "next", "2", ""}});
        ExpectEntries(db, expected);
    }
    // The builder's own shape for the moved record gives the same.
    auto db = Load(DrawingDbBuilder().G010(0x107, "moved", FilledDrawing(0x80), 1, true).Build());
    // The last argument asks the builder for the extra leading byte, so its moved form is checked
    // against the hand-written one.
    ExpectEntries(db, {{"1", {std::to_string(0x107), "moved", "1", ""}}});
}

TEST(MemoPlusDrawingDB, PixelOrder) {
    std::string topLeft = DrawingStartingWith(0x80);
    std::string line = FilledDrawing(0);
    // Rows are 20 bytes, so row 5 fills bytes 100 to 119.
    for (int i = 0; i < 20; ++i) line[5 * 20 + i] = '\xFF';
    std::string lastPixel = FilledDrawing(0);
    // The low bit of the last byte is the bottom right pixel, (159, 139).
    lastPixel.back() = '\x01';
    std::string mixed = DrawingStartingWith(0xA5);  // 1010 0101

    // G013 records all hold a drawing, so image i belongs to the record added at place i.
    auto db = Load(DrawingDbBuilder("G013G201")
                       .G013("a", topLeft)
                       .G013("b", line)
                       .G013("c", lastPixel)
                       .G013("d", mixed)
                       .Build());
    ASSERT_EQ(db.Images().size(), 4u);
    const auto& a = db.Images()[0];
    EXPECT_TRUE(a.Pixel(0, 0));
    for (int x = 1; x < 8; ++x) EXPECT_FALSE(a.Pixel(x, 0)) << x;
    // Pixel (0, 1) is bit 0x80 of byte 20. It would be black if the image were read column by
    // column or with a wrong row length that repeats byte 0.
    EXPECT_FALSE(a.Pixel(0, 1));

    const auto& b = db.Images()[1];
    for (int x = 0; x < Bitmap::kWidth; ++x) {
        EXPECT_TRUE(b.Pixel(x, 5)) << x;
        // The neighbouring rows must stay white, which catches a row offset that is wrong by one
        // in either direction.
        EXPECT_FALSE(b.Pixel(x, 4)) << x;
        EXPECT_FALSE(b.Pixel(x, 6)) << x;
    }

    const auto& c = db.Images()[2];
    EXPECT_TRUE(c.Pixel(159, 139));
    // The pixels to the left and above are checked as well, so a reversed bit order, which would
    // put the black pixel at x = 152, fails at the corner.
    EXPECT_FALSE(c.Pixel(158, 139));
    EXPECT_FALSE(c.Pixel(159, 138));

    // 0xA5 read from the high bit down. Its bits aren't the same in reverse order as shifted or
    // inverted ones, so each x from 0 to 7 is compared by itself.
    const bool expected[8] = {true, false, true, false, false, true, false, true};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(db.Images()[3].Pixel(x, 0), expected[x]) << x;
    // The packed bytes come back unchanged.
    EXPECT_EQ(db.Images()[3].Packed(), mixed);
}

// The G013 title is a fixed field of 16 bytes. It ends at the first zero, whatever follows, or
// takes all 16 bytes when there is none.
TEST(MemoPlusDrawingDB, TitleField) {
    struct Case {
        // The cases with zeros inside pass an explicit length, because building a string from a
        // plain literal would stop at the first zero.
        std::string field;
        std::string title;
    } cases[] = {
        {std::string("short\0garbage\0\0\0", 16), "short"},
        {std::string(16, 'X'), std::string(16, 'X')},
        {std::string(16, '\0'), ""},
        {std::string("\xE9t\xE9\0", 4) + std::string(12, '\0'), "\xE9t\xE9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // A G013 record is just the title field followed by the drawing, so the raw field can be
        // put straight in front of it.
        auto db = Load(DrawingDbBuilder("G013G201").Raw(c.field + FilledDrawing(0)).Build());
        ASSERT_EQ(db.Entries().size(), 1u);
        // The title comes back as the bytes in the file: 0xE9 stays one byte and isn't converted
        // to UTF-8.
        EXPECT_EQ(db.Entries()[0].Title(), c.title);
    }
}

// Type and creator sit in bytes 60 to 67 of a PDB header and both must match exactly, including
// case. A file cut to 67 bytes lacks the last creator byte, so it is refused instead of being
// reported as truncated.
TEST(MemoPlusDrawingDB, RefusedFiles) {
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        {"type G011", DrawingDbBuilder("G011G201").G010(1, "x", FilledDrawing(0)).Build()},
        {"other creator", DrawingDbBuilder("G010G202").G010(1, "x", FilledDrawing(0)).Build()},
        {"lower case", DrawingDbBuilder("g010g201").Build()},
        {"a desktop data file", std::string(200, '\0')},
        {"too short for a type", DrawingDbBuilder("G010G201").Build().substr(0, 67)},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoPlusDrawingDB db;
        db.Clear();
        db.SetInputFile("/some/Backup/MemoPlusDrawingDB.PDB");
        try {
            db.LoadFromBuffer(c.file);
            // Reached only when no exception came. An exception of another type isn't caught here
            // and makes the test fail too.
            ADD_FAILURE() << "not refused";
        } catch (const NotMemoPlusFile& e) {
            // The exact text is part of the contract, not just the exception type.
            EXPECT_STREQ(e.what(), "Not a Memo PLUS File");
        }
        // A refused load leaves the cleared state as it was: no entries, no images and index -1.
        // The input file name survives as well.
        EXPECT_TRUE(db.Entries().empty());
        EXPECT_TRUE(db.Images().empty());
        EXPECT_EQ(db.EntryIndex(), -1);
        EXPECT_EQ(db.InputFile(), "/some/Backup/MemoPlusDrawingDB.PDB");
    }
    // The error is one of the core's errors, as the window's guard expects.
    EXPECT_THROW(Load(""), LodestarError);
}

// Each cut is placed by offset, to show which records survive. A record counts only when all of it
// is there, so a cut one gives neither an entry nor an image, and the records before it are kept.
TEST(MemoPlusDrawingDB, TruncatedFiles) {
    const std::string g010 = DrawingDbBuilder("G010G201")
                                 .G010(1, "one", FilledDrawing(0x11))
                                 .G010(2, "two", FilledDrawing(0x22))
                                 .Build();
    // A 78-byte header, 8 bytes of record list for each of the two records and 2 filler bytes: 78
    // + 16 + 2 = 96.
    const size_t first = 80 + 16;
    // 14 leading bytes, "one" with its zero and the drawing: 96 + 14 + 4 + 2800 = 2914.
    const size_t second = first + 14 + 4 + 2800;
    const std::string g015 = DrawingDbBuilder("G015G201")
                                 .G015(0, "note", "text")
                                 .G015(1, "drawn", FilledDrawing(0xFF))
                                 .Build();
    // Flag byte, 16-byte title and "text" with its zero: 96 + 1 + 16 + 5 = 118. G015 titles have a
    // fixed width, unlike those of G010.
    const size_t g015second = first + 1 + 16 + 5;
    const size_t single = 80 + 8;  // the first record of a file of one record
    struct Case {
        const char* name;
        std::string file;
        // Keys of the records that were read completely before the data ran out.
        std::vector<std::string> keys;
        // Also true when the header promises more records than follow: a count of 3 with one
        // record keeps entry "1" and still reports truncation.
        bool truncated;
    } cases[] = {
        {"complete", g010, {"1", "2"}, false},
        {"ends inside the record count", g010.substr(0, 77), {}, true},
        {"ends inside the record list", g010.substr(0, 90), {}, true},
        {"ends before the records", g010.substr(0, first), {}, true},
        {"ends inside the first 14 bytes", g010.substr(0, first + 10), {}, true},
        {"ends inside the first drawing", g010.substr(0, first + 18 + 100), {}, true},
        {"ends after the first record", g010.substr(0, second), {"1"}, true},
        {"ends inside the second title", g010.substr(0, second + 16), {"1"}, true},
        {"ends one byte before the end", g010.substr(0, g010.size() - 1), {"1"}, true},
        {"a count above the records",
         DrawingDbBuilder("G010G201").RecordCount(3).G010(1, "one", FilledDrawing(0)).Build(),
         {"1"},
         true},
        {"ends where a moved record needs its last byte",
         DrawingDbBuilder("G010G201")
             .Raw(std::string(1, '\0') + fixtures::Be32(7) + '\0' + '\1' + std::string(8, '\0'))
             .Build()
             .substr(0, single + 14),
         {},
         true},
        {"G010 flag set, the title ends the data",
         DrawingDbBuilder("G010G201").G010(1, "a", std::nullopt, 1).Build(),
         {},
         true},
        {"G015 ends inside the drawing", g015.substr(0, g015second + 1 + 16 + 5), {"1"}, true},
        {"G015 ends before the flag byte", g015.substr(0, g015second), {"1"}, true},
        {"G013 ends inside a title",
         DrawingDbBuilder("G013G201").G013("title", FilledDrawing(0)).Build().substr(0, single + 8),
         {},
         true},
        {"G013 ends inside the drawing",
         DrawingDbBuilder("G013G201")
             .G013("title", FilledDrawing(0))
             .Build()
             .substr(0, single + 16 + 2799),
         {},
         true},
        {"G012 ends inside a title",
         DrawingDbBuilder("G012G201").G012("title", "note").Build().substr(0, single + 15),
         {},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto db = Load(c.file);
        EXPECT_EQ(db.Truncated(), c.truncated);
        std::vector<std::string> keys;
        for (const auto& e : db.Entries()) keys.push_back(e.key);
        EXPECT_EQ(keys, c.keys);
        // In the G015 cases the surviving record is the note, so there is no image. In the others
        // each kept entry has a drawing, or nothing was kept at all.
        EXPECT_EQ(db.Images().size(), db.Kind() == DrawingKind::G015 ? 0u : keys.size());
    }
}

// FindMemo goes through the whole list from the first entry and makes each match current, so the
// last match wins. With 5001 at entries 0 and 2 the index ends at 2. Without a match the index
// stays where it was.
TEST(MemoPlusDrawingDB, FindMemo) {
    const std::string g010 = DrawingDbBuilder("G010G201")
                                 .G010(5001, "a", FilledDrawing(0x01))
                                 .G010(5002, "b", FilledDrawing(0x02))
                                 .G010(5001, "again", FilledDrawing(0x03))
                                 .Build();
    // G013 and G012 entries all carry record id 0, so a search for 0 matches every one and ends at
    // the last.
    const std::string g013 = DrawingDbBuilder("G013G201")
                                 .G013("a", FilledDrawing(0x01))
                                 .G013("b", FilledDrawing(0x02))
                                 .Build();
    const std::string g012 = DrawingDbBuilder("G012G201").G012("a", "n").G012("b", "m").Build();
    struct Case {
        const char* name;
        // Refers to the strings above, which outlive the table.
        const std::string& file;
        // Set before the search, so that a move and a non-move can be told apart. The first case
        // starts at 2 and finds entry 1, which shows that the search doesn't begin at the current
        // entry.
        int start;
        std::int32_t recordId;
        bool found;
        int index;
    } cases[] = {
        {"one match", g010, 2, 5002, true, 1},
        {"several matches: the last stays current", g010, 1, 5001, true, 2},
        {"no match leaves the index", g010, 1, 4711, false, 1},
        {"G010: record id 0 is no memo of this file", g010, 0, 0, false, 0},
        {"G013: record id 0 finds the last entry", g013, 0, 0, true, 1},
        {"G013: any other record id finds nothing", g013, 0, 5001, false, 0},
        {"G012: record id 0 finds the last entry", g012, 0, 0, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto db = Load(c.file);
        db.SetEntryIndex(c.start);
        EXPECT_EQ(db.FindMemo(c.recordId), c.found);
        EXPECT_EQ(db.EntryIndex(), c.index);
    }
}

// The current entry's drawing follows the index. ImageNumber counts from 0, one less than the
// number stored in the entry's values, and the note in the middle makes entry and image numbers
// differ: entry 2 shows image 1.
TEST(MemoPlusDrawingDB, CurrentEntryAndItsDrawing) {
    auto db = Load(DrawingDbBuilder("G015G201")
                       .G015(1, "first", DrawingStartingWith(0x80))
                       .G015(0, "note", "text")
                       .G015(1, "third", DrawingStartingWith(0x40))
                       .Build());
    // The load makes entry 0 current with its drawing.
    ASSERT_EQ(db.EntryIndex(), 0);
    EXPECT_TRUE(db.HasDrawing());
    EXPECT_EQ(db.ImageNumber(), 0);
    EXPECT_EQ(db.Bitmap(), db.Images()[0]);

    db.SetEntryIndex(1);
    EXPECT_FALSE(db.HasDrawing());
    EXPECT_EQ(db.ImageNumber(), -1);
    // An entry without a drawing must give a white bitmap; the drawing of the entry shown before
    // must not linger.
    EXPECT_TRUE(db.Bitmap().IsWhite());

    db.SetEntryIndex(2);
    EXPECT_TRUE(db.HasDrawing());
    EXPECT_EQ(db.ImageNumber(), 1);
    // 0x40 blackens x = 1 where the first drawing has x = 0, so the two pixels tell which image is
    // shown.
    EXPECT_TRUE(db.Bitmap().Pixel(1, 0));
    EXPECT_FALSE(db.Bitmap().Pixel(0, 0));

    db.Clear();
    EXPECT_EQ(db.EntryIndex(), -1);
    EXPECT_TRUE(db.Entries().empty());
    EXPECT_TRUE(db.Images().empty());
    // With no valid current entry the accessors throw instead of returning false, -1 or a white
    // bitmap, which are the answers for an entry without a drawing.
    EXPECT_THROW(db.HasDrawing(), ListIndexError);
    EXPECT_THROW(db.ImageNumber(), ListIndexError);
    EXPECT_THROW(db.Bitmap(), ListIndexError);
    // Setting an index beyond the list is accepted; the error comes when the entry is used.
    db.SetEntryIndex(5);
    EXPECT_THROW(db.HasDrawing(), ListIndexError);
}

TEST(MemoPlusDrawingDB, ALoadWithoutClearStillShowsTheFirstDrawing) {
    // A new database has entry index 0 already; the load must still copy entry 0's drawing.
    TMemoPlusDrawingDB db;
    // The load below therefore sets an index that is already 0. If it skipped the copy because
    // nothing had changed, the bitmap would stay white.
    EXPECT_EQ(db.EntryIndex(), 0);
    EXPECT_TRUE(db.Entries().empty());
    db.LoadFromBuffer(DrawingDbBuilder().G010(1, "x", DrawingStartingWith(0x80)).Build());
    ASSERT_EQ(db.EntryIndex(), 0);
    EXPECT_TRUE(db.Bitmap().Pixel(0, 0));
}

TEST(MemoPlusDrawingDB, LoadFromInputFile) {
    auto dir = std::filesystem::path(testing::TempDir()) / "drawings-load";
    std::filesystem::create_directories(dir);
    auto path = (dir / "MemoPlusDrawingDB.PDB").string();
    DrawingDbBuilder().G010(5001, "Garden plan", FilledDrawing(0xFF)).WriteTo(path);

    TMemoPlusDrawingDB db;
    db.Clear();
    db.SetInputFile(path);
    db.LoadFromInputFile();
    EXPECT_EQ(db.Kind(), DrawingKind::G010);
    // A match makes the entry current, which the HasDrawing check after it depends on.
    ASSERT_TRUE(db.FindMemo(5001));
    EXPECT_TRUE(db.HasDrawing());

    db.Clear();
    db.SetInputFile((dir / "missing.PDB").string());
    // A file that can't be opened has its own exception type, different from that of a file with
    // the wrong contents.
    EXPECT_THROW(db.LoadFromInputFile(), FileOpenError);
    EXPECT_TRUE(db.Entries().empty());
    std::filesystem::remove_all(dir);
}

// The names equal the first four characters of the type and creator string that the builders take.
// None has an empty name.
TEST(MemoPlusDrawingDB, KindNames) {
    EXPECT_EQ(DrawingKindName(DrawingKind::G010), "G010");
    EXPECT_EQ(DrawingKindName(DrawingKind::G013), "G013");
    EXPECT_EQ(DrawingKindName(DrawingKind::G015), "G015");
    EXPECT_EQ(DrawingKindName(DrawingKind::G012), "G012");
    EXPECT_EQ(DrawingKindName(DrawingKind::None), "");
}

}  // namespace
}  // namespace lodestar
