// A memory store that refuses every write while `refusing` is set, and the writes of the keys `refuse`
// picks, as a full disk or a read-only store would: for the callers that must never report a refused
// write as done.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/MemoryStore.h"

namespace hr::test {

class RefusingStore final : public KeyValueStore {
public:
    bool refusing = false;
    std::function<bool(std::string_view key)> refuse = [](std::string_view) { return false; };
    int refused = 0;  // writes refused so far

    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override {
        return held.GetInt(key, fallback);
    }
    float GetFloat(std::string_view key, float fallback = 0.0f) const override {
        return held.GetFloat(key, fallback);
    }
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override {
        return held.GetString(key, fallback);
    }
    bool HasKey(std::string_view key) const override { return held.HasKey(key); }
    std::optional<StoreType> TypeOf(std::string_view key) const override { return held.TypeOf(key); }
    bool SetInt(std::string_view key, std::int32_t value) override {
        return Allow(key) && held.SetInt(key, value);
    }
    bool SetFloat(std::string_view key, float value) override {
        return Allow(key) && held.SetFloat(key, value);
    }
    bool SetString(std::string_view key, std::string_view value) override {
        return Allow(key) && held.SetString(key, value);
    }
    bool DeleteAll() override { return Allow() && held.DeleteAll(); }
    std::vector<StoreEntry> Entries() const override { return held.Entries(); }

private:
    bool Allow(std::optional<std::string_view> key = std::nullopt) {
        const bool no = refusing || (key && refuse(*key));
        if (no) ++refused;
        return !no;
    }

    MemoryStore held;
};

}  // namespace hr::test
