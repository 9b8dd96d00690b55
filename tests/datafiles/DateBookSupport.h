#pragma once
// Helpers shared by the date book tests: a fixed zone and clock for each test, events placed
// by their UTC date and time, and a book loaded from a built file.

#include <gtest/gtest.h>

#include "common/Clock.h"
#include "common/TimeZone.h"
#include "datafiles/DateBook.h"
#include "tests/fixtures/DateBookBuilder.h"

namespace lodestar::testing_datebook {

using fixtures::DateBookBuilder;
using fixtures::DateBookEvent;
using fixtures::DateBookRepeat;
using fixtures::Rule;
using fixtures::UtcSeconds;

/// US Eastern time as the system would describe it: 5 hours west, daylight time from the
/// second Sunday of March to the first Sunday of November.
inline TimeZoneInfo UsEastern() {
    TimeZoneInfo z;
    z.Bias = 300;
    z.StandardBias = 0;
    z.DaylightBias = -60;
    z.StandardDate.wMonth = 11;
    z.StandardDate.wDay = 1;
    z.StandardDate.wHour = 2;
    z.DaylightDate.wMonth = 3;
    z.DaylightDate.wDay = 2;
    z.DaylightDate.wHour = 2;
    return z;
}

/// Every test starts in UTC with the clock at 2001-03-05 08:00 and leaves the seams unset.
class DateBookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UseZone(TimeZoneInfo{});
        SetNow(EncodeDateTime(2001, 3, 5, 8, 0, 0));
    }
    void TearDown() override {
        SetTimeZone(nullptr);
        SetClock(nullptr);
    }
    static void UseZone(TimeZoneInfo zone) {
        SetTimeZone([zone] { return zone; });
    }
    static void SetNow(DateTime now) {
        SetClock([now] { return now; });
    }
    static TPDateBook Load(const DateBookBuilder& b) {
        TPDateBook book;
        book.LoadFromBuffer(b.Build());
        return book;
    }
};

/// An event from start to end (UTC seconds) with a description.
inline DateBookEvent Event(std::int32_t start, std::int32_t end,
                           std::string description = "Event") {
    DateBookEvent e;
    e.start = start;
    e.end = end;
    e.description = std::move(description);
    return e;
}

}  // namespace lodestar::testing_datebook
