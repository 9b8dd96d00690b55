// A desktop file read in pieces (a fresh reader's LoadFromInputFile) reads as its whole image
// does (LoadFromBuffer), and a file that changes while it is read is read whole instead.

#include "datafiles/PieceLoad.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "builders/AddressBookBuilder.h"
#include "builders/ToDoBuilder.h"
#include "common/FileImage.h"
#include "datafiles/AddressBook.h"
#include "datafiles/DateBook.h"
#include "datafiles/ToDoList.h"
#include "tests/fixtures/Diary.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;

// Files of several pieces, with records whose texts vary in length.
std::string LargeAddressBook() {
    fixtures::AddressBookBuilder b;
    b.CustomLabels({"Birthday", "Spouse"}).Category(1, "Business").Category(2, "Personal");
    for (int i = 0; i < 15000; ++i) {
        fixtures::AddressRecord r;
        r.id = 1000 + i;
        r.lastName = "Lastname" + std::to_string(i);
        r.company = i % 4 ? "" : "Company " + std::to_string(i);
        r.phones = {"(555) 010-" + std::to_string(i), "", "", "", ""};
        r.note = i % 10 ? "" : std::string(static_cast<size_t>(i % 700), 'n');
        r.category = i % 3;
        b.Add(r);
    }
    return b.Build();
}

std::string LargeToDoList() {
    fixtures::ToDoBuilder b;
    b.Category(1, "Business");
    for (int i = 0; i < 50000; ++i) {
        fixtures::ToDoItem t;
        t.id = 2000 + i;
        t.description = "Do the thing number " + std::to_string(i);
        t.note = i % 8 ? "" : std::string(static_cast<size_t>(i % 300), 'w');
        t.category = i % 2;
        b.Add(t);
    }
    return b.Build();
}

template <typename Reader>
void ExpectSameRecords(const Reader& a, const Reader& b) {
    EXPECT_EQ(a.Categories(), b.Categories());
    EXPECT_EQ(a.Truncated(), b.Truncated());
    ASSERT_EQ(a.Records().Count(), b.Records().Count());
    for (size_t r = 0; r < a.Records().Count(); ++r) {
        ASSERT_EQ(a.Records().ValueCount(r), b.Records().ValueCount(r)) << r;
        for (size_t v = 0; v < a.Records().ValueCount(r); ++v)
            ASSERT_EQ(a.Records().Value(r, v), b.Records().Value(r, v)) << r << " " << v;
    }
}

void ExpectSame(const TPAddressBook& a, const TPAddressBook& b) {
    ExpectSameRecords(a, b);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(a.CustomLabel(k), b.CustomLabel(k));
    for (int id = 0; id <= 7; ++id) EXPECT_EQ(a.PhoneLabel(id), b.PhoneLabel(id));
}
void ExpectSame(const TPToDoList& a, const TPToDoList& b) {
    ExpectSameRecords(a, b);
}
void ExpectSame(const TPDateBook& a, const TPDateBook& b) {
    ExpectSameRecords(a, b);
    EXPECT_EQ(a.RepeatingEvents(), b.RepeatingEvents());
    ASSERT_EQ(a.StartDayIndex().size(), b.StartDayIndex().size());
    for (size_t k = 0; k < a.StartDayIndex().size(); ++k) {
        EXPECT_EQ(a.StartDayIndex()[k].day, b.StartDayIndex()[k].day);
        EXPECT_EQ(a.StartDayIndex()[k].record, b.StartDayIndex()[k].record);
    }
    EXPECT_EQ(a.ExceptionIndex().size(), b.ExceptionIndex().size());
    EXPECT_EQ(a.PendingAlarms().size(), b.PendingAlarms().size());
}

class PieceLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("lodestar-pieces-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Write(const std::string& bytes) {
        std::string path = (dir_ / "data.dat").string();
        fixtures::WriteFile(path, bytes);
        return path;
    }
    // The file whole, cut inside a later piece, and cut inside its header.
    template <typename Reader>
    void ReadsAsTheWholeImage(const std::string& whole) {
        ASSERT_GT(whole.size(), 2 * FileReading::kPieceBytes);
        for (size_t size : {whole.size(), whole.size() * 3 / 4 + 7, size_t{30}}) {
            SCOPED_TRACE(size);
            const std::string bytes = whole.substr(0, size);
            Reader pieces;
            pieces.SetInputFile(Write(bytes));
            pieces.LoadFromInputFile();
            Reader image;
            image.SetInputFile(pieces.InputFile());
            image.LoadFromBuffer(bytes);
            ExpectSame(pieces, image);
            EXPECT_EQ(pieces.Truncated(), size != whole.size());
        }
    }
    fs::path dir_;
};

TEST_F(PieceLoad, AnAddressBookReadsAsItsWholeImage) {
    ReadsAsTheWholeImage<TPAddressBook>(LargeAddressBook());
}
TEST_F(PieceLoad, AToDoListReadsAsItsWholeImage) {
    ReadsAsTheWholeImage<TPToDoList>(LargeToDoList());
}
TEST_F(PieceLoad, ADateBookReadsAsItsWholeImage) {
    ReadsAsTheWholeImage<TPDateBook>(fixtures::DiaryDateBook(40000));
}

// The load in pieces gives way to the whole read (false, after undo) when the file changes
// under it, whether a piece can no longer be read or the file differs once every piece is in.
TEST_F(PieceLoad, AFileThatChangesWhileReadIsLeftToTheWholeRead) {
    const std::string bytes = LargeToDoList();
    struct Case {
        const char* what;
        size_t cutTo;  // the file is cut to this size while read; 0: a byte is added at the end;
                       // its size: the file is left alone
        bool loads;
    } cases[] = {
        {"cut in a later piece", FileReading::kPieceBytes + 100, false},
        {"grown at its end", 0, false},
        {"left alone", bytes.size(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Write(bytes);
        const OpenedFile file(path);
        bool undone = false;
        TPToDoList list;
        auto load = [&](ByteReader& in) {
            in.Skip(100);
            if (c.cutTo == 0) {
                std::ofstream(path, std::ios::binary | std::ios::app) << 'x';
            } else if (c.cutTo != bytes.size()) {
                fs::resize_file(path, c.cutTo);
            }
            in.Skip(bytes.size() - 100);
        };
        EXPECT_EQ(LoadInPieces(file, load, [&] { undone = true; }), c.loads);
        EXPECT_EQ(undone, !c.loads);
    }
}

}  // namespace
}  // namespace lodestar
