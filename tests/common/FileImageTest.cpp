#include "common/FileImage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/ByteReader.h"
#include "common/Errors.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;

TEST(FileImage, ReadsEveryByte) {
    auto dir = fs::path(testing::TempDir()) / "file-image";
    fs::create_directories(dir);
    // A large file is read in pieces side by side: two pieces, and four of uneven ends. No two
    // stretches of the bytes are alike, so a piece put at the wrong place shows.
    for (size_t size : {0u, 1u, 65536u, 200001u, (8u << 20) + 3, (17u << 20) + 5}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 2654435761u) >> 13 ^ i >> 9);
        auto path = (dir / "data.bin").string();
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(size));
        EXPECT_EQ(ReadWholeFile(path), bytes);
    }
    fs::remove_all(dir);
}

TEST(FileImage, FailuresNameTheFileAndTheReason) {
    auto dir = fs::path(testing::TempDir()) / "file-image-fail";
    fs::create_directories(dir);
    // A sparse file past the bound takes no room on disk; it is refused by its size.
    auto huge = (dir / "huge.dat").string();
    int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kMostFileBytes) + 1), 0);
    ::close(fd);
    // The pipe itself is tried through lodestar-dump, where a hang meets a deadline.
    struct Case {
        std::string path, reason;
    } cases[] = {
        {(dir / "missing.dat").string(), "No such file or directory"},
        {dir.string(), "Is a directory"},
        {"/dev/null", "Not a regular file"},
        {huge, "File too large: more than 256 MiB (268435456 bytes)"},
    };
    for (const auto& c : cases) {
        try {
            ReadWholeFile(c.path);
            ADD_FAILURE() << c.path;
        } catch (const FileOpenError& e) {
            EXPECT_EQ(e.Path(), c.path);
            EXPECT_EQ(e.Reason(), c.reason);
        }
    }
    fs::remove_all(dir);
}

TEST(FileImage, ReadsUpToTheBoundAndNoFurther) {
    auto dir = fs::path(testing::TempDir()) / "file-image-bound";
    fs::create_directories(dir);
    auto path = (dir / "data.bin").string();
    std::ofstream(path, std::ios::binary) << std::string(10, 'x');
    EXPECT_EQ(ReadWholeFile(path, 10), std::string(10, 'x'));
    EXPECT_THROW(ReadWholeFile(path, 9), FileOpenError);
    fs::remove_all(dir);
}

// A file read in pieces tells when it is no longer what it was when opened: the pieces read
// before then belong to no one file, and the reader reads it whole as it is now.
TEST(FileImage, AnOpenedFileTellsWhenItChanged) {
    auto dir = fs::path(testing::TempDir()) / "file-image-changed";
    fs::create_directories(dir);
    auto path = (dir / "data.bin").string();
    const std::string before = "0123456789";
    struct Case {
        const char* what;
        std::string now;    // written in place after the opening
        bool readAtTheEnd;  // the last four bytes of the opened size can still be read
        bool unchanged;
    } cases[] = {
        {"grown", before + "more", true, false},
        {"cut", before.substr(0, 8), false, false},
        {"emptied", "", false, false},
        {"left alone", before, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << before;
        const OpenedFile file(path);
        EXPECT_EQ(file.Size(), before.size());
        if (c.unchanged) {
            EXPECT_TRUE(file.Unchanged());
        } else {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << c.now;
        }
        char tail[4];
        EXPECT_EQ(file.ReadAt(before.size() - 4, tail, 4), c.readAtTheEnd);
        if (c.readAtTheEnd) {
            EXPECT_EQ(std::string(tail, 4), c.now.substr(6, 4));
        }
        EXPECT_EQ(file.Unchanged(), c.unchanged);
        EXPECT_EQ(file.ReadWhole(), c.now);
        EXPECT_TRUE(file.ReadAt(2, tail, 0));
    }
    fs::remove_all(dir);
}

// A file read in pieces as a reader reaches them: every byte as the file holds it, the pieces
// wholly behind what the reader settled let go, none it may still read.
TEST(FileImage, ReadInPiecesGivesEveryByteAndLetsGoOnlyWhatIsBehind) {
    auto dir = fs::path(testing::TempDir()) / "file-image-pieces";
    fs::create_directories(dir);
    auto path = (dir / "data.bin").string();
    constexpr size_t kPiece = 4096;
    for (size_t size : {size_t{0}, size_t{100}, kPiece, 5 * kPiece + 77}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 13 + i / 4096);
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), std::streamsize(size));
        const OpenedFile file(path);
        FileReading reading(file, kPiece);
        ByteReader in(reading.Data(), reading);
        std::string got;
        // Reads of many lengths, each settled, so that some end inside a piece and some span two.
        for (size_t step = 1; in.Remaining() > 0; step = step * 3 % 10007 + 1) {
            const size_t settled = in.Position();
            got += in.Bytes(std::min(step, in.Remaining()));
            EXPECT_LE(reading.Released(), settled / kPiece * kPiece);
            in.Settle();
        }
        EXPECT_EQ(got, bytes);
        if (size > 3 * kPiece) {
            EXPECT_GE(reading.Released(), 2 * kPiece);
        }
        EXPECT_THROW(in.U8(), TruncatedData);
        EXPECT_TRUE(reading.Complete());
    }
    fs::remove_all(dir);
}

TEST(FileImage, ReadInPiecesTellsAFileThatChanged) {
    auto dir = fs::path(testing::TempDir()) / "file-image-pieces-changed";
    fs::create_directories(dir);
    auto path = (dir / "data.bin").string();
    constexpr size_t kPiece = 4096;
    const std::string before(3 * kPiece, 'a');
    struct Case {
        const char* what;
        std::string now;  // written in place after the first piece was read
        bool throws;      // the next piece cannot be read
    } cases[] = {
        {"cut in the second piece", before.substr(0, kPiece + 10), true},
        {"grown", before + "more", false},
        {"left alone", before, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << before;
        const OpenedFile file(path);
        FileReading reading(file, kPiece);
        ByteReader in(reading.Data(), reading);
        in.Skip(10);
        if (c.now != before) std::ofstream(path, std::ios::binary | std::ios::trunc) << c.now;
        if (c.throws) {
            EXPECT_THROW(in.Skip(before.size() - 10), FileChanged);
            EXPECT_FALSE(reading.Complete());
            continue;
        }
        in.Skip(before.size() - 10);
        EXPECT_EQ(reading.Complete(), c.now == before);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace lodestar
