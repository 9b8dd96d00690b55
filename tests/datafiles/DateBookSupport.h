#pragma once
// Helpers shared by the date book tests: a fixed zone and clock for each test, events placed
// by their UTC date and time, and a book loaded from a built file.

#include <gtest/gtest.h>

#include "builders/DateBookBuilder.h"
#include "common/Clock.h"
#include "common/TimeZone.h"
#include "datafiles/DateBook.h"
#include "tests/fixtures/Zones.h"

namespace lodestar::testing_datebook {

using fixtures::DateBookBuilder;
using fixtures::DateBookEvent;
using fixtures::DateBookRepeat;
using fixtures::Rule;
using fixtures::UsEastern;
using fixtures::UtcSeconds;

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
