/*
 * Turns numbers, text and the system time into checked calendar dates, and picks the date the game
 * sees. Parse and SystemToday both end in FromYmd, so the day of the year and of the week are
 * worked out in one place. Today finds the current engine's clock and asks Date, which prefers the
 * fixed date over the device's.
 */
#include "engine/platform/Clock.h"

#include <charconv>
#include <chrono>
#include <ctime>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace hr {

namespace chr = std::chrono;

std::optional<LocalDate> LocalDate::FromYmd(int year, int month, int day) {
    // The ranges are tested before the casts to unsigned; ok() below then rejects days the month
    // lacks, such as 2023-02-29.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    chr::year_month_day ymd{chr::year(year), chr::month(static_cast<unsigned>(month)),
                            chr::day(static_cast<unsigned>(day))};
    if (!ymd.ok()) return std::nullopt;
    chr::sys_days days(ymd);
    chr::sys_days newYear(chr::year_month_day{chr::year(year), chr::January, chr::day(1)});
    LocalDate out;
    out.year = year;
    out.month = month;
    out.day = day;
    // Days since 1 January, plus one: 1 March 2024 is 60 days after it, giving 61.
    out.dayOfYear = static_cast<int>((days - newYear).count()) + 1;
    out.dayOfWeek = static_cast<int>(chr::weekday(days).c_encoding());
    return out;
}

std::optional<LocalDate> LocalDate::Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](std::size_t at, std::size_t length, int& out) {
        // from_chars would take a leading minus sign, so each character must be a digit first.
        for (std::size_t i = at; i < at + length; ++i)
            if (text[i] < '0' || text[i] > '9') return false;
        auto result = std::from_chars(text.data() + at, text.data() + at + length, out);
        return result.ec == std::errc();
    };
    int year = 0, month = 0, day = 0;
    if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day)) return std::nullopt;
    return FromYmd(year, month, day);
}

std::string LocalDate::ToString() const {
    return fmt::format("{:04}-{:02}-{:02}", year, month, day);
}

// ---------------------------------------------------------------------------------------------

Clock& Clock::Of(Engine& engine) {
    if (auto* clock = engine.Module<Clock>()) return *clock;
    return engine.AddModule<Clock>();
}

LocalDate Clock::SystemToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return LocalDate{};
    // tm_year counts from 1900 and tm_mon from 0.
    return LocalDate::FromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday).value_or(LocalDate{});
}

LocalDate Clock::Today() {
    Engine* engine = Engine::Current();
    return engine ? Of(*engine).Date() : SystemToday();
}

LocalDate Clock::Date() const {
    return fixed_ ? *fixed_ : SystemToday();
}

void Clock::Dump(nlohmann::json& out) const {
    out["clock"] = {{"date", Date().ToString()}, {"fixed", IsFixed()}};
}

}  // namespace hr
