// "~/" in a path from the settings file is the user's home folder.

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "common/HomePath.h"
#include "tests/fixtures/ScopedEnv.h"

namespace lodestar {
namespace {

struct HomeCase {
    const char* name;
    const char* home;  // null: HOME unset
    const char* path;
    const char* expected;  // null: the password database's home folder followed by `suffix`
    // Read only when `expected` is null; the default lets the other rows leave it out.
    const char* suffix = "";
};

class ExpandHomeTest : public testing::TestWithParam<HomeCase> {};

TEST_P(ExpandHomeTest, Expands) {
    const HomeCase& c = GetParam();
    // Set before ExpandHome is called, and a null value means the variable is absent, which is a
    // different case from an empty one.
    fixtures::ScopedEnv home("HOME", c.home);
    // The home folder in the password database differs between machines, so this text is put
    // together at run time. The user running the tests needs an entry there.
    std::string expected = c.expected ? c.expected : std::string(getpwuid(getuid())->pw_dir) + c.suffix;
    EXPECT_EQ(ExpandHome(c.path), expected);
}

// Only "~" alone or a leading "~/" is expanded. One slash joins the parts even if HOME ends in
// one: "/home/ann/" and "~/Organizer/x.dat" give "/home/ann/Organizer/x.dat", and a HOME of "/"
// gives "/x.dat". The row names become test names as they are, so they hold letters only.
INSTANTIATE_TEST_SUITE_P(
    Paths, ExpandHomeTest,
    testing::Values(
        HomeCase{"DefaultMemoPad", "/home/ann", "~/Organizer/YourName/memopad/memopad.dat",
                 "/home/ann/Organizer/YourName/memopad/memopad.dat"},
        HomeCase{"HomeWithTrailingSlash", "/home/ann/", "~/Organizer/x.dat", "/home/ann/Organizer/x.dat"},
        HomeCase{"HomeIsRoot", "/", "~/x.dat", "/x.dat"},
        HomeCase{"TildeAlone", "/home/ann", "~", "/home/ann"},
        HomeCase{"AbsolutePathStays", "/home/ann", "/data/memopad.dat", "/data/memopad.dat"},
        HomeCase{"RelativePathStays", "/home/ann", "memopad.dat", "memopad.dat"},
        HomeCase{"TildeInsideStays", "/home/ann", "/a/~/b.dat", "/a/~/b.dat"},
        HomeCase{"OtherUsersHomeStays", "/home/ann", "~bob/x.dat", "~bob/x.dat"},
        HomeCase{"WindowsPathStays", "/home/ann", "C:\\Organizer\\x.dat", "C:\\Organizer\\x.dat"},
        HomeCase{"NoHomeUsesThePasswordDatabase", nullptr, "~/Organizer/x.dat", nullptr, "/Organizer/x.dat"},
        HomeCase{"EmptyHomeUsesThePasswordDatabase", "", "~/x.dat", nullptr, "/x.dat"}),
    [](const testing::TestParamInfo<HomeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lodestar
