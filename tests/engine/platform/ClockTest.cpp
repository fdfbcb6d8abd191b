/*
 * Checks calendar date parsing, the engine clock's fixed date, and the application's record of
 * quit requests and opened links. The clock and application are used through static calls while an
 * engine exists, and the tests then read back what that engine's own modules hold.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"

namespace {

TEST(ClockTest, DatesParseWithTheirDayOfYearAndWeekOrAreRefused) {
    struct Case {
        const char* text;
        int dayOfYear;  // 0: refused
        int dayOfWeek;
    };
    // Weekdays count from Sunday as 0. 2024-02-29 is day 31 + 29 = 60 of a leap year, and
    // 2026-03-01 is also day 60, as 31 + 28 + 1.
    const Case cases[] = {
        {"2027-01-01", 1, 5},  {"2024-12-31", 366, 2}, {"2024-02-29", 60, 4}, {"2026-03-01", 60, 0},
        {"2023-02-29", 0, 0},  {"2027-13-01", 0, 0},   {"2027-00-10", 0, 0},  {"2027-1-01", 0, 0},
        {"2027-01-01x", 0, 0}, {"20a7-01-01", 0, 0},   {"0000-01-01", 0, 0},  {"", 0, 0},
    };
    for (const Case& c : cases) {
        auto date = hr::LocalDate::Parse(c.text);
        if (c.dayOfYear == 0) {
            EXPECT_FALSE(date) << c.text;
            continue;
        }
        ASSERT_TRUE(date) << c.text;
        EXPECT_EQ(date->dayOfYear, c.dayOfYear) << c.text;
        EXPECT_EQ(date->dayOfWeek, c.dayOfWeek) << c.text;
        EXPECT_EQ(date->ToString(), c.text);
    }
}

TEST(ClockTest, TheEnginesClockFollowsTheDeviceUntilADateIsFixed) {
    hr::Engine engine;
    hr::Clock& clock = hr::Clock::Of(engine);
    EXPECT_EQ(hr::Clock::Today(), hr::Clock::SystemToday());
    // The parse result is dereferenced directly, which needs a valid date.
    clock.SetFixedDate(*hr::LocalDate::Parse("2027-01-01"));
    EXPECT_EQ(hr::Clock::Today().ToString(), "2027-01-01");
    clock.ClearFixedDate();
    EXPECT_FALSE(clock.IsFixed());
}

TEST(ClockTest, ApplicationRecordsQuitAndUrlsWithoutOpeningAnything) {
    hr::Log::Reset();
    hr::Engine engine;
    EXPECT_EQ(hr::Application::Platform(), "headless");
    hr::Application::OpenURL("https://example.org/a");
    hr::Application::Quit();
    hr::Application::Quit();
    hr::Application& app = hr::Application::Of(engine);
    EXPECT_TRUE(app.QuitRequested());
    EXPECT_EQ(app.OpenedURLs(), std::vector<std::string>{"https://example.org/a"});
    EXPECT_TRUE(hr::Log::Contains("open URL https://example.org/a"));
    int quits = 0;
    for (const auto& e : hr::Log::Entries())
        quits += e.text.find("quit requested") != std::string::npos;
    // Quit was called twice above, but only the first request may be logged.
    EXPECT_EQ(quits, 1);
}

}  // namespace
