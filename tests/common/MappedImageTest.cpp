/*
 * Checks a file seen through a mapping against what a plain read would give: the same bytes, and
 * the same path and reason in the FileOpenError when the file is refused. A mapping stays tied to
 * the file on disk, so bytes can change under a reader; the last test alters files after mapping
 * them. Intact is therefore asked after the bytes have been read, and its answer decides whether
 * they count.
 */
#include "common/MappedImage.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/Errors.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;

// Values run from 1 to 251 and then repeat. The period does not divide a page size, so
// neighbouring pages differ, and a zero can only come from a page that was cut off.
std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 251 + 1);  // no zero among them
    return bytes;
}

TEST(MappedImage, HoldsTheBytesReadWholeFileReads) {
    auto dir = fs::path(testing::TempDir()) / "mapped-image";
    fs::create_directories(dir);
    auto path = (dir / "data.bin").string();
    // An empty file is an edge of its own, since mmap refuses a length of zero. 4096 is a whole
    // page on many systems, and 200001 ends inside one.
    for (size_t size : {0u, 1u, 4096u, 200001u}) {
        SCOPED_TRACE(size);
        const std::string bytes = Pattern(size);
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(size));
        const MappedImage image(path);
        EXPECT_EQ(image.Bytes(), bytes);
        EXPECT_TRUE(image.Intact());
    }
    // A system file whose size says nothing is read to its end.
    const MappedImage status("/proc/self/status");
    // Files under /proc report a size of 0 although they have content, so trusting the size would
    // give an empty image.
    EXPECT_NE(status.Bytes().find("Name:"), std::string_view::npos);
    EXPECT_TRUE(status.Intact());
    fs::remove_all(dir);
}

TEST(MappedImage, RefusesWhatReadWholeFileRefuses) {
    auto dir = fs::path(testing::TempDir()) / "mapped-image-fail";
    fs::create_directories(dir);
    auto path = (dir / "ten.bin").string();
    std::ofstream(path, std::ios::binary) << std::string(10, 'x');
    struct Case {
        std::string path;
        // The bound is inclusive in the file's favour: ten bytes against a bound of 9 is one too
        // many.
        size_t most;
        std::string reason;
    } cases[] = {
        {(dir / "missing.dat").string(), kMostFileBytes, "No such file or directory"},
        {dir.string(), kMostFileBytes, "Is a directory"},
        {"/dev/null", kMostFileBytes, "Not a regular file"},
        {path, 9, "File too large: more than 9 bytes"},
    };
    for (const auto& c : cases) {
        try {
            MappedImage image(c.path, c.most);
            ADD_FAILURE() << c.path;
        } catch (const FileOpenError& e) {
            EXPECT_EQ(e.Path(), c.path);
            EXPECT_EQ(e.Reason(), c.reason);
        }
    }
    fs::remove_all(dir);
}

// A file changed while mapped: the reader goes on to the end (the pages cut off read as zeros
// instead of ending the program), and the image says it is not to be used.
TEST(MappedImage, AFileChangedWhileMappedIsNotIntact) {
    auto dir = fs::path(testing::TempDir()) / "mapped-image-changed";
    fs::create_directories(dir);
    auto path = (dir / "data.bin").string();
    // 196,608 bytes, a whole number of pages even where a page is 64 KiB.
    const std::string before = Pattern(3 * 65536);
    struct Case {
        const char* what;
        size_t keep;       // bytes left in place, the rest cut off
        std::string more;  // then appended
        bool intact;
    } cases[] = {
        {"cut to a page", 4096, "", false},
        {"emptied", 0, "", false},
        {"grown", before.size(), "more", false},
        {"left alone", before.size(), "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << before;
        const MappedImage image(path);
        ASSERT_EQ(image.Bytes().size(), before.size());
        if (!c.intact) {
            // Cuts the same file in place, so the mapping sees it; a new file put under the name
            // would leave the mapped one untouched.
            ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(c.keep)), 0);
            std::ofstream(path, std::ios::binary | std::ios::app) << c.more;
        }
        size_t zeros = 0;
        // Reading a mapped page beyond the file's end normally raises SIGBUS, so this walk over
        // every byte is itself part of the trial. Cut to 4096, the image must show 196,608 - 4,096
        // = 192,512 zeros.
        for (char b : image.Bytes()) zeros += b == 0;
        EXPECT_EQ(zeros, before.size() - c.keep);
        EXPECT_EQ(image.Bytes().substr(0, c.keep), std::string_view(before).substr(0, c.keep));
        EXPECT_EQ(image.Intact(), c.intact);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace lodestar
