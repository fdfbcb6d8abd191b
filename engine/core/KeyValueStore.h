// The durable key-value store behind the game's saved state.
//
// Keys map to one 32-bit integer, float or string each; writing a key with another type replaces it.
// A missing key (or one of another type) reads as the caller's default; TypeOf tells the two apart. Every
// Set* is durable and atomic when it returns true; a write that could not be made durable returns false and
// is logged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hr {

using StoreValue = std::variant<std::int32_t, float, std::string>;

// The kinds a key can hold, in the order of StoreValue's alternatives.
enum class StoreType { Int, Float, String };
inline StoreType TypeOf(const StoreValue& value) {
    return static_cast<StoreType>(value.index());
}

struct StoreEntry {
    std::string key;
    StoreValue value;
};

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const = 0;
    virtual float GetFloat(std::string_view key, float fallback = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    // The kind stored under `key`; nullopt when the key is missing.
    virtual std::optional<StoreType> TypeOf(std::string_view key) const = 0;

    virtual bool SetInt(std::string_view key, std::int32_t value) = 0;
    virtual bool SetFloat(std::string_view key, float value) = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    // Writes `value` with its own kind.
    bool Set(std::string_view key, const StoreValue& value) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) return SetInt(key, *i);
        if (const auto* f = std::get_if<float>(&value)) return SetFloat(key, *f);
        return SetString(key, std::get<std::string>(value));
    }
    // Removes every key (the runner's `prefs reset`); the game itself never deletes keys.
    virtual bool DeleteAll() = 0;

    // Every entry, sorted by key: for dumps and `prefs list`.
    virtual std::vector<StoreEntry> Entries() const = 0;
};

}  // namespace hr
