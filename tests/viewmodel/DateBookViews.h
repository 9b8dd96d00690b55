#pragma once
// What the day and month view tests share: events placed by their day and times of day in UTC,
// a book loaded from the built file, and the seams at fixed answers.

#include <gtest/gtest.h>

#include <string>

#include "builders/DateBookBuilder.h"
#include "common/Clock.h"
#include "common/FormatSettings.h"
#include "common/TimeZone.h"
#include "datafiles/DateBook.h"

namespace lodestar::viewtest {

using fixtures::DateBookBuilder;
using fixtures::DateBookEvent;
using fixtures::Rule;
using fixtures::UtcSeconds;

/// 2001-03-05 is a Monday.
inline constexpr int kYear = 2001, kMonth = 3, kDay = 5;

/// An event on a day of March 2001 from hh:mm to hh:mm (UTC).
inline DateBookEvent At(int day, int h0, int m0, int h1, int m1,
                        std::string description = "Event") {
    DateBookEvent e;
    e.start = UtcSeconds(kYear, kMonth, day, h0, m0);
    e.end = UtcSeconds(kYear, kMonth, day, h1, m1);
    e.description = std::move(description);
    return e;
}
inline DateBookEvent Untimed(int day, std::string description = "Untimed") {
    DateBookEvent e = At(day, 0, 0, 0, 0, std::move(description));
    e.untimed = true;
    return e;
}

/// Every test runs in UTC with the default formats and a clock at 2001-03-05 08:00.
class DateBookViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetTimeZone([] { return TimeZoneInfo{}; });
        SetClock([] { return EncodeDateTime(kYear, kMonth, kDay, 8, 0, 0); });
        SetFormatSettings(FormatSettings{});
    }
    void TearDown() override {
        SetTimeZone(nullptr);
        SetClock(nullptr);
    }
    static TPDateBook Load(const std::vector<DateBookEvent>& events) {
        DateBookBuilder b;
        for (const auto& e : events) b.Event(e);
        TPDateBook book;
        book.LoadFromBuffer(b.Build());
        return book;
    }
};

}  // namespace lodestar::viewtest
