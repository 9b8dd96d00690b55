// An export file written from a text made in pieces: the pieces make the file, and a failure on
// the way leaves the old file as it was with nothing beside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "builders/DesktopFileBuilder.h"
#include "common/Errors.h"
#include "export/ExportFile.h"
#include "tests/dump/DumpSupport.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;

class ExportFile : public dumptest::DumpFolderTest {
  protected:
    int Entries() const {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++n;
        return n;
    }
};

TEST_F(ExportFile, PiecesMakeTheFileAndAFailureKeepsTheOldOne) {
    const fs::path out = dir_ / "out.ics";
    fixtures::WriteFile(out.string(), "old");

    EXPECT_THROW(WriteExportFile(out,
                                 [](const TextDrain& drain) {
                                     drain(std::string(100000, 'a'));
                                     throw LodestarError("made no more");
                                 }),
                 LodestarError);
    EXPECT_EQ(dumptest::ReadBack(out), "old");
    EXPECT_EQ(Entries(), 1);

    WriteExportFile(out, [](const TextDrain& drain) {
        drain("first ");
        drain(std::string(200000, 'b'));
        drain(" last");
    });
    EXPECT_EQ(dumptest::ReadBack(out), "first " + std::string(200000, 'b') + " last");
    EXPECT_EQ(Entries(), 1);
}

}  // namespace
}  // namespace lodestar
