// Golden tests of `lodestar-dump drawings`: a small drawing database beside the JSON it prints.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "builders/DesktopFileBuilder.h"
#include "builders/DrawingDbBuilder.h"
#include "tests/dump/DumpSupport.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;
using fixtures::DrawingDbBuilder;
using fixtures::FilledDrawing;

// Runs the drawings command on small databases and checks its JSON, its messages and the PBM files
// it writes. DrawingDbBuilder makes the bytes, Write stores them in the test's own folder and
// returns the path, and Dump runs the command and returns exit status, stdout and stderr. A
// database must be written before Dump gets its path, except where its absence is what is tested.
class DumpDrawings : public dumptest::DumpFolderTest {
  protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        auto path = (dir_ / name).string();
        fixtures::WriteFile(path, bytes);
        return path;
    }

    // The list is taken by value, so putting the command name in front leaves a caller's own list,
    // such as the const cases in Failures, as it was.
    static dumptest::DumpRun Dump(std::vector<std::string> args) {
        args.insert(args.begin(), "drawings");
        return dumptest::RunDump(args);
    }
};

// Pins which records become entries and how they are numbered. In g010 the record without a
// drawing is left out, yet the next one keeps key 3, its place in the file, while image numbers
// run on without a gap. In g015 a record without a drawing stays, with image 0 and its note.
TEST_F(DumpDrawings, GoldenOutput) {
    std::string drawing = FilledDrawing(0);
    drawing[0] = '\x80';
    struct Case {
        const char* name;
        std::string file;
        std::string json;  // with %s for the file's path
    } cases[] = {
        {"g010",
         DrawingDbBuilder("G010G201")
             .G010(5001, "Garden plan", drawing)
             .G010(5003, "dropped")
             .G010(-2, "Caf\xE9", FilledDrawing(0xFF))
             .Build(),
         R"({
  "file": "%s",
  "truncated": false,
  "kind": "G010",
  "entries": [
    {
      "key": "1",
      "recordId": "5001",
      "title": "Garden plan",
      "image": 1,
      "note": ""
    },
    {
      "key": "3",
      "recordId": "-2",
      "title": "Café",
      "image": 2,
      "note": ""
    }
  ],
  "images": 2
}
)"},
        {"g015",
         DrawingDbBuilder("G015G201")
             .G015(2, "shopping", "milk\r\nbread \x80")
             .G015(1, "drawn", drawing)
             .Build(),
         R"({
  "file": "%s",
  "truncated": false,
  "kind": "G015",
  "entries": [
    {
      "key": "1",
      "recordId": "0",
      "title": "shopping",
      "image": 0,
      "note": "milk\r\nbread €"
    },
    {
      "key": "2",
      "recordId": "0",
      "title": "drawn",
      "image": 1,
      "note": ""
    }
  ],
  "images": 1
}
)"},
        {"g012 empty", DrawingDbBuilder("G012G201").Build(),
         R"({
  "file": "%s",
  "truncated": false,
  "kind": "G012",
  "entries": [],
  "images": 0
}
)"},
        {"g013 cut inside the second drawing",
         DrawingDbBuilder("G013G201")
             .G013("one", drawing)
             .G013("two", drawing)
             .Build()
             .substr(0, 80 + 16 + 2 * 16 + 2800 + 10),
         R"({
  "file": "%s",
  "truncated": true,
  "kind": "G013",
  "entries": [
    {
      "key": "1",
      "recordId": "0",
      "title": "one",
      "image": 1,
      "note": ""
    }
  ],
  "images": 1
}
)"},
    };
    // The last case keeps 80 + 16 + 32 + 2800 + 10 = 2938 bytes: the first drawing is whole and is
    // listed, the second is cut and left out, and the exit status is still 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = Write("MemoPlusDrawingDB.PDB", c.file);
        auto run = Dump({path});
        EXPECT_EQ(run.status, 0);
        std::string expected = c.json;
        // The path goes in unescaped, so it must hold nothing that JSON would escape.
        expected.replace(expected.find("%s"), 2, path);
        EXPECT_EQ(run.out, expected);
        // The expected JSON itself tells whether the warning is due on stderr, so the two cannot
        // drift apart.
        bool truncated = expected.find("\"truncated\": true") != std::string::npos;
        EXPECT_EQ(run.err.find("ends before its last record") != std::string::npos, truncated)
            << run.err;
    }
}

TEST_F(DumpDrawings, ImagesAsPbmFiles) {
    std::string first = FilledDrawing(0);
    first[0] = '\x80';
    std::string second = FilledDrawing(0);
    // A row is 160 / 8 = 20 bytes, so this fills bytes 2780 to 2799, the last of 140 rows. The
    // other drawing has its one bit in the top row, so a picture written upside down would not
    // match.
    for (int i = 0; i < 20; ++i) second[139 * 20 + i] = '\xFF';
    auto path = Write("db.PDB", DrawingDbBuilder("G010G201")
                                    .G010(1, "a", first)
                                    .G010(2, "none")
                                    .G010(3, "b", second)
                                    .Build());
    auto images = dir_ / "images";  // made by the command
    auto run = Dump({path, "--images", images.string()});
    ASSERT_EQ(run.status, 0) << run.err;

    const std::string header = "P4\n160 140\n";
    struct Case {
        const char* file;
        const std::string& drawing;
    } cases[] = {{"1.pbm", first}, {"2.pbm", second}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto pbm = dumptest::ReadBack(images / c.file);
        // Fatal, because substr below throws on a file shorter than the 11-byte header.
        ASSERT_EQ(pbm.size(), header.size() + 2800);
        EXPECT_EQ(pbm.substr(0, header.size()), header);
        EXPECT_EQ(pbm.substr(header.size()), c.drawing);  // 1 = black, rows of 20 bytes
    }
    // The record without a drawing uses up no number: the third record's drawing is 2.pbm, and
    // counting starts at 1.
    EXPECT_FALSE(fs::exists(images / "3.pbm"));
    EXPECT_FALSE(fs::exists(images / "0.pbm"));
}

TEST_F(DumpDrawings, ImagesReplaceSymlinksAtTheirNamesAndNeverWriteThroughThem) {
    auto path = Write("db.PDB", DrawingDbBuilder("G010G201")
                                    .G010(1, "a", FilledDrawing(0))
                                    .G010(2, "b", FilledDrawing(0))
                                    .Build());
    const std::string precious = Write("precious.txt", "not an image\n");
    auto images = dir_ / "images";
    fs::create_directory(images);
    fs::create_symlink(precious, images / "1.pbm");
    fs::create_symlink(dir_ / "missing.txt", images / "2.pbm");  // dangling: nothing is made there

    auto run = Dump({path, "--images", images.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dumptest::ReadBack(precious), "not an image\n");
    EXPECT_FALSE(fs::exists(dir_ / "missing.txt"));
    for (const char* name : {"1.pbm", "2.pbm"}) {
        SCOPED_TRACE(name);
        // is_symlink looks at the name itself and does not follow it, so a link left in place
        // would be noticed.
        EXPECT_FALSE(fs::is_symlink(images / name));
        EXPECT_EQ(dumptest::ReadBack(images / name).substr(0, 11), "P4\n160 140\n");
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(images)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"1.pbm", "2.pbm"}));  // no new file left beside
}

// Status 1 stands for a file that cannot be used, 2 for a wrong command line. The option cases
// name a file x that is not created here and still expect 2, so the arguments must be judged
// before the file is opened.
TEST_F(DumpDrawings, Failures) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const std::string refused = Write("g011.PDB", DrawingDbBuilder("G011G201").Build());
    const Case cases[] = {
        {"refused type", {refused}, 1, "lodestar-dump: " + refused + ": Not a Memo PLUS File\n"},
        {"missing file", {(dir_ / "missing.PDB").string()}, 1, "lodestar-dump: cannot open"},
        {"no file", {}, 2, "lodestar-dump: one FILE expected"},
        {"unknown option", {"x", "--pictures", "y"}, 2, "lodestar-dump: unknown option --pictures"},
        {"option without value", {"x", "--images"}, 2, "lodestar-dump: --images needs a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = Dump(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        // Only the start is compared, which leaves room for a system reason or usage text after
        // it.
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << run.err;
    }
}

}  // namespace
}  // namespace lodestar
