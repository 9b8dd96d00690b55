// Long-range goldens of the occurrence test: each recurrence/NAME.rule (a rule of the date book)
// beside NAME.days, every day from 2000-01-01 to 2030-12-31 on which that rule occurs. Any
// change to the calendar arithmetic must leave every one of these days where it is.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/FileImage.h"
#include "common/IsoDate.h"
#include "datafiles/Recurrence.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;

const fs::path kFolder = fs::path(LODESTAR_SOURCE_DIR) / "tests/datafiles/recurrence";

std::vector<std::string> RuleNames() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(kFolder))
        if (e.path().extension() == ".rule") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM" as a date-time number.
DateTime ParseMoment(const std::string& text) {
    int y = 0, m = 0, d = 0, hh = 0, mm = 0;
    int n = std::sscanf(text.c_str(), "%d-%d-%dT%d:%d", &y, &m, &d, &hh, &mm);
    EXPECT_TRUE(n == 3 || n == 5) << text;
    EXPECT_TRUE(IsValidDate(y, m, d)) << text;
    return EncodeDate(y, m, d) + EncodeTime(hh, mm, 0);
}

RepeatRule ReadRule(const std::string& name) {
    std::istringstream in(ReadWholeFile((kFolder / (name + ".rule")).string()));
    std::map<std::string, std::string> fields;
    for (std::string key, value; in >> key >> value;) fields[key] = value;
    EXPECT_EQ(fields.size(), 6u) << name;
    RepeatRule r;
    r.type = std::stoi(fields["type"]);
    r.interval = std::stoi(fields["interval"]);
    r.start = ParseMoment(fields["start"]);
    r.end = ParseMoment(fields["end"]);
    r.dayValue = std::stoi(fields["dayValue"]);
    r.weekValue = std::stoi(fields["weekValue"]);
    return r;
}

class RecurrenceGolden : public testing::TestWithParam<std::string> {};

TEST_P(RecurrenceGolden, EveryOccurrenceFrom2000To2030) {
    const RepeatRule rule = ReadRule(GetParam());
    const CompiledRule compiled = CompileRule(rule);
    std::string byValue, byCompiled;
    for (int day = DayNumber(EncodeDate(2000, 1, 1)); day <= DayNumber(EncodeDate(2030, 12, 31));
         ++day) {
        // The rule value with a time of day (as the alarms ask), the compiled rule with the day
        // facts (as the views ask).
        if (RuleOccursOn(rule, day + 0.75)) byValue += IsoDate(day) + '\n';
        if (RuleOccursOn(compiled, FactsOfDay(day))) byCompiled += IsoDate(day) + '\n';
    }
    const std::string expected = ReadWholeFile((kFolder / (GetParam() + ".days")).string());
    EXPECT_EQ(byValue, expected);
    EXPECT_EQ(byCompiled, expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, RecurrenceGolden, testing::ValuesIn(RuleNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace lodestar
