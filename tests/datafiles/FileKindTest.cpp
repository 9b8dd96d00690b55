// Every reader takes only a file of its own kind, told by the schema block: the number of
// fields per record and the code of each.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "builders/AddressBookBuilder.h"
#include "builders/DateBookBuilder.h"
#include "builders/MemoPadBuilder.h"
#include "builders/ToDoBuilder.h"
#include "datafiles/AddressBook.h"
#include "datafiles/DateBook.h"
#include "datafiles/DesktopFile.h"
#include "datafiles/MemoPad.h"
#include "datafiles/ToDoList.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;

// One file of each kind with one record.
std::string FileOf(DesktopKind kind) {
    switch (kind) {
        case DesktopKind::MemoPad:
            return fixtures::MemoPadBuilder().Memo(1, "Groceries").Build();
        case DesktopKind::AddressBook: {
            fixtures::AddressRecord r;
            r.lastName = "Brown";
            return fixtures::AddressBookBuilder().Add(r).Build();
        }
        case DesktopKind::ToDoList: {
            fixtures::ToDoItem item;
            item.description = "Call back";
            return fixtures::ToDoBuilder().Add(item).Build();
        }
        case DesktopKind::DateBook: {
            fixtures::DateBookEvent e;
            e.description = "Dentist";
            return fixtures::DateBookBuilder().Event(e).Build();
        }
    }
    return {};
}

// Loads a file with the reader of a kind and gives the number of records it read.
template <typename Reader>
size_t LoadWith(const std::string& path) {
    Reader reader;
    // The path must be set before the load. A refusal leaves this function as a WrongFileKind
    // exception for the caller to catch.
    reader.SetInputFile(path);
    reader.LoadFromInputFile();
    // The readers report their size through different members. Branches not chosen are dropped at
    // compile time, so a reader needs only the member its own branch calls.
    if constexpr (std::is_same_v<Reader, TPMemoPad>)
        return reader.Memos().size();
    else if constexpr (std::is_same_v<Reader, TPDateBook>)
        return static_cast<size_t>(reader.RecordCount());
    else
        return reader.Count();
}

// Turns a kind known only at run time into a reader type, which LoadWith needs at compile time.
// One table row can therefore name both the file's kind and the reader's.
size_t Load(DesktopKind kind, const std::string& path) {
    switch (kind) {
        case DesktopKind::MemoPad:
            return LoadWith<TPMemoPad>(path);
        case DesktopKind::AddressBook:
            return LoadWith<TPAddressBook>(path);
        case DesktopKind::ToDoList:
            return LoadWith<TPToDoList>(path);
        case DesktopKind::DateBook:
            return LoadWith<TPDateBook>(path);
    }
    return 0;
}

// Gives each test a scratch directory that is removed with its contents afterwards, even when an
// assertion fails, so tests can reuse file names.
class FileKind : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path() / ("lodestar-kind-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Returns the full path, which the message checks need too. The table loop writes one name
    // sixteen times, so WriteFile must replace the earlier bytes.
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string path = (dir_ / name).string();
        fixtures::WriteFile(path, bytes);
        return path;
    }
    fs::path dir_;
};

// Covers all sixteen pairs of file kind and reader. Where the two agree, the load must give one
// record; elsewhere it must throw. A row's message is only the part after the path, so the
// expected text is the path with that message appended.
TEST_F(FileKind, EachReaderAgainstEachKind) {
    struct Expected {
        DesktopKind file, reader;
        const char* message;  // null: read
    } table[] = {
        {DesktopKind::MemoPad, DesktopKind::MemoPad, nullptr},
        {DesktopKind::MemoPad, DesktopKind::AddressBook, " is a memo pad, not an address book"},
        {DesktopKind::MemoPad, DesktopKind::ToDoList, " is a memo pad, not a to-do list"},
        {DesktopKind::MemoPad, DesktopKind::DateBook, " is a memo pad, not a date book"},
        {DesktopKind::AddressBook, DesktopKind::MemoPad, " is an address book, not a memo pad"},
        {DesktopKind::AddressBook, DesktopKind::AddressBook, nullptr},
        {DesktopKind::AddressBook, DesktopKind::ToDoList, " is an address book, not a to-do list"},
        {DesktopKind::AddressBook, DesktopKind::DateBook, " is an address book, not a date book"},
        {DesktopKind::ToDoList, DesktopKind::MemoPad, " is a to-do list, not a memo pad"},
        {DesktopKind::ToDoList, DesktopKind::AddressBook, " is a to-do list, not an address book"},
        {DesktopKind::ToDoList, DesktopKind::ToDoList, nullptr},
        {DesktopKind::ToDoList, DesktopKind::DateBook, " is a to-do list, not a date book"},
        {DesktopKind::DateBook, DesktopKind::MemoPad, " is a date book, not a memo pad"},
        {DesktopKind::DateBook, DesktopKind::AddressBook, " is a date book, not an address book"},
        {DesktopKind::DateBook, DesktopKind::ToDoList, " is a date book, not a to-do list"},
        {DesktopKind::DateBook, DesktopKind::DateBook, nullptr},
    };
    for (const auto& c : table) {
        const std::string path = Write("file.dat", FileOf(c.file));
        SCOPED_TRACE(std::string(KindName(c.file)) + " read as " + std::string(KindName(c.reader)));
        if (!c.message) {
            EXPECT_EQ(Load(c.reader, path), 1u);
            continue;
        }
        // A plain try block is used because the exception's text and kinds are checked too. If
        // nothing is thrown, ADD_FAILURE records it and the loop goes on to the next pair.
        try {
            Load(c.reader, path);
            ADD_FAILURE() << "read";
        } catch (const WrongFileKind& e) {
            EXPECT_EQ(e.what(), path + c.message);
            EXPECT_EQ(e.Found(), c.file);
            EXPECT_EQ(e.Expected(), c.reader);
        }
    }
}

// The schema block is otherwise never interpreted: a block that names no kind (zeros, codes
// the reader does not know, counts that disagree) is skipped and the records read as always.
TEST_F(FileKind, SchemaOfNoKindIsSkippedOrCutShort) {
    // After the first row, each differs from the memo pad's own block: in one code (the fifth is
    // 5, not 6), in the count alone (7), or by having no codes at all.
    struct Case {
        const char* name;
        std::int32_t fieldsPerRow;
        std::vector<std::uint16_t> codes;
    } cases[] = {
        {"the memo pad's own", 6, {1, 1, 1, 5, 6, 1}},
        {"other codes", 6, {1, 1, 1, 5, 5, 1}},
        {"fields per row unlike the count", 7, {1, 1, 1, 5, 6, 1}},
        {"all zeros", 0, {}},
        {"an address book's count per row, none of codes", 30, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::MemoPadBuilder b;
        b.Memo(1, "Groceries");
        b.Schema(c.fieldsPerRow, c.codes);
        std::string bytes = b.Build();
        if (c.codes.size() != 6) {
            // Keep the records where a memo pad's reader looks for them.
            auto at = bytes.find(fixtures::Le32(0x36));
            // With no codes, 2 * (6 - 0) = 12 zero bytes go in 22 bytes after the marker, where
            // the codes would have started. The subtraction is unsigned, so a row must not have
            // more than six codes.
            bytes.insert(at + 22 + 2 * c.codes.size(), std::string(2 * (6 - c.codes.size()), '\0'));
        }
        EXPECT_EQ(Load(DesktopKind::MemoPad, Write("memo.dat", bytes)), 1u);
    }

    // A file that ends inside its own schema block is cut short, not of another kind.
    const std::string whole = FileOf(DesktopKind::DateBook);
    const size_t schema = whole.find(fixtures::Le32(0x36));
    // The codes start 22 bytes after the marker, so the cuts fall before them, exactly at their
    // start, and 18 bytes (nine codes) into them.
    for (size_t keep : {schema + 10, schema + 22, schema + 40}) {
        SCOPED_TRACE(keep);
        TPDateBook book;
        book.LoadFromBuffer(std::string_view(whole).substr(0, keep));
        EXPECT_TRUE(book.Truncated());
        EXPECT_EQ(book.RecordCount(), 0);
    }
}

TEST_F(FileKind, RefusalLeavesTheReaderEmpty) {
    // The file holds a category and an event, so anything kept from before the refusal would show
    // in the checks below.
    const std::string path = Write("datebook.dat", fixtures::DateBookBuilder()
                                                       .Category(1, "Holidays")
                                                       .Event(fixtures::DateBookEvent{})
                                                       .Build());
    TPAddressBook book;
    book.SetInputFile(path);
    EXPECT_THROW(book.LoadFromInputFile(), WrongFileKind);
    EXPECT_TRUE(book.Categories().empty());
    EXPECT_EQ(book.Count(), 0u);
    // Bytes without a file name are "This file".
    TPToDoList list;
    try {
        list.LoadFromBuffer(FileOf(DesktopKind::MemoPad));
        ADD_FAILURE() << "read";
    } catch (const WrongFileKind& e) {
        EXPECT_STREQ(e.what(), "This file is a memo pad, not a to-do list");
        // Named gives the same refusal with a file name in place of "This file", for a caller that
        // loaded bytes but knows their source.
        EXPECT_EQ(std::string(e.Named("todo.dat").what()),
                  "todo.dat is a memo pad, not a to-do list");
    }
}

}  // namespace
}  // namespace lodestar
