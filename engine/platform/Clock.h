// The device's local date as the game sees it: an engine module reached through static calls on the
// current engine, so each run (and each test engine) has its own. Headless runs fix the date (`--date`,
// the script's `date`) for repeatable results.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Engine.h"

namespace hr {

struct LocalDate {
    int year = 2000;
    int month = 1;      // 1..12
    int day = 1;        // 1..31
    int dayOfYear = 1;  // 1..366
    int dayOfWeek = 6;  // 0 Sunday .. 6 Saturday

    // A valid calendar date "YYYY-MM-DD" (years 1..9999), with its day of the year and of the week.
    static std::optional<LocalDate> Parse(std::string_view text);
    static std::optional<LocalDate> FromYmd(int year, int month, int day);
    std::string ToString() const;  // "YYYY-MM-DD"
    friend bool operator==(const LocalDate&, const LocalDate&) = default;
};

class Clock : public EngineModule {
public:
    // The engine's clock, created on first use.
    static Clock& Of(Engine& engine);
    // Today on the current engine's clock; the device's local date when there is no engine.
    static LocalDate Today();
    static LocalDate SystemToday();

    LocalDate Date() const;
    // From now on the date is `date`, whatever the device says.
    void SetFixedDate(const LocalDate& date) { fixed_ = date; }
    void ClearFixedDate() { fixed_.reset(); }
    bool IsFixed() const { return fixed_.has_value(); }

    // "clock": {"date": "YYYY-MM-DD", "fixed": bool}.
    void Dump(nlohmann::json& out) const override;

private:
    std::optional<LocalDate> fixed_;
};

}  // namespace hr
