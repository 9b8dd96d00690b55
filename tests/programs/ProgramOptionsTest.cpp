// Every program of the project as a user first meets it: --version prints the project's version,
// --help the usage (exit 0, nothing else done), an unknown option is refused with exit 2; the
// same for one subcommand's --help.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/Version.h"
#include "tests/dump/DumpSupport.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;
using dumptest::DumpRun;

std::string Program(const std::string& name) {
#ifdef LODESTAR_VIEWER
    if (name == "lodestar") return LODESTAR_VIEWER;
#endif
    return std::string(LODESTAR_TOOLS_DIR) + "/" + name;
}

std::vector<std::string> Programs() {
    std::vector<std::string> names = {"lodestar-dump", "lodestar-export", "lodestar-convert",
                                      "lodestar-sample"};
#ifdef LODESTAR_VIEWER
    names.push_back("lodestar");
#endif
    return names;
}

class ProgramOptions : public dumptest::DumpFolderTest,
                       public testing::WithParamInterface<std::string> {
  protected:
    // Run in the test's own folder, so that a program taking an option for a folder or file
    // name leaves it there to be seen. The viewer gets a settings folder of its own.
    DumpRun Run(const std::vector<std::string>& args) const {
        return dumptest::RunProgram(Program(GetParam()), args,
                                    {.dir = dir_,
                                     .env = {{"XDG_CONFIG_HOME", (dir_ / "config").string()},
                                             {"QT_QPA_PLATFORM", "offscreen"}},
                                     .deadline = std::chrono::seconds(20)});
    }
    bool FolderIsEmpty() const { return fs::is_empty(dir_); }
};

TEST_P(ProgramOptions, VersionPrintsTheProjectVersion) {
    DumpRun r = Run({"--version"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, GetParam() + " " + kVersion + "\n");
    EXPECT_TRUE(FolderIsEmpty());
}

TEST_P(ProgramOptions, HelpPrintsTheUsageAndDoesNothingElse) {
    for (const char* help : {"--help", "-h"}) {
        SCOPED_TRACE(help);
        DumpRun r = Run({help});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.rfind("usage: " + GetParam() + " ", 0), 0u) << r.out;
        EXPECT_NE(r.out.find("--version"), std::string::npos) << r.out;
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(FolderIsEmpty()) << "something was written for " << help;
    }
}

TEST_P(ProgramOptions, UnknownOptionIsRefusedWithTheUsage) {
    for (const char* option : {"--colour", "-q"}) {
        SCOPED_TRACE(option);
        DumpRun r = Run({option});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(GetParam() + ": unknown option"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage: " + GetParam()), std::string::npos) << r.err;
        EXPECT_TRUE(FolderIsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, ProgramOptions, testing::ValuesIn(Programs()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// A subcommand's --help prints its own usage line and summary; view FORM --help the form's.
TEST(SubcommandHelp, PrintsTheUsageOfThatCommand) {
    struct Case {
        std::string program;
        std::vector<std::string> args;
        std::string usage;    // the first line
        std::string content;  // found further on
    } cases[] = {
        {"lodestar-dump", {"memopad", "--help"}, "usage: lodestar-dump memopad FILE\n", "memo pad"},
        {"lodestar-dump",
         {"datebook", "x.dat", "-h"},
         "usage: lodestar-dump datebook FILE ",
         "--from YYYY-MM-DD"},
        {"lodestar-dump",
         {"view", "--help"},
         "usage: lodestar-dump view FORM [OPTIONS]\n",
         "\n  memos [--settings INI] [--category N]"},
        {"lodestar-dump",
         {"view", "card", "--help"},
         "usage: lodestar-dump view card INDEX ",
         "address card"},
        {"lodestar-export",
         {"calendar", "--help"},
         "usage: lodestar-export calendar ",
         "[--todo TODO]"},
        {"lodestar-convert",
         {"memos", "--help"},
         "usage: lodestar-convert memos FILE -o OUTPUT",
         "MemoDB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        DumpRun r = dumptest::RunProgram(Program(c.program), c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.rfind(c.usage, 0), 0u) << r.out;
        EXPECT_NE(r.out.find(c.content), std::string::npos) << r.out;
        EXPECT_EQ(r.err, "");
    }
}

// An option's value that reads like --help is the value, not a request for help.
TEST(SubcommandHelp, OptionValueIsNoHelpRequest) {
    DumpRun r = dumptest::RunProgram(Program("lodestar-dump"),
                                     {"datebook", "missing.dat", "--from", "--help"});
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_EQ(r.out, "");
}

#ifdef LODESTAR_VIEWER
// The viewer's --folder needs its folder; a settings file after it is still the settings file.
TEST(ViewerOptions, FolderWithoutAFolderIsRefused) {
    DumpRun r = dumptest::RunProgram(
        LODESTAR_VIEWER, {"work.ini", "--folder"},
        {.env = {{"QT_QPA_PLATFORM", "offscreen"}}, .deadline = std::chrono::seconds(20)});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("lodestar: --folder needs a folder\nusage: lodestar [--folder DIR]"),
              std::string::npos)
        << r.err;
}
#endif

}  // namespace
}  // namespace lodestar
