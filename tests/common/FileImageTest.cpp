#include "common/FileImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/Errors.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;

TEST(FileImage, ReadsEveryByte) {
    auto dir = fs::path(testing::TempDir()) / "file-image";
    fs::create_directories(dir);
    for (size_t size : {0u, 1u, 65536u, 200001u}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7);
        auto path = (dir / "data.bin").string();
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(size));
        EXPECT_EQ(ReadWholeFile(path), bytes);
    }
    fs::remove_all(dir);
}

TEST(FileImage, FailuresNameTheFileAndTheReason) {
    auto dir = fs::path(testing::TempDir()) / "file-image-fail";
    fs::create_directories(dir);
    struct Case {
        std::string path, reason;
    } cases[] = {
        {(dir / "missing.dat").string(), "No such file or directory"},
        {dir.string(), "Is a directory"},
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

}  // namespace
}  // namespace lodestar
