// An in-memory KeyValueStore for tests and tools: the durable store's behaviour, with nothing kept.
//
// Entries live in a std::map, so Entries() is sorted by key bytes exactly as SqliteStore sorts them.
// Every Set* succeeds. Not for use from several threads at once.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/KeyValueStore.h"

namespace hr {

class MemoryStore final : public KeyValueStore {
public:
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override;
    float GetFloat(std::string_view key, float fallback = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    bool HasKey(std::string_view key) const override;
    std::optional<StoreType> TypeOf(std::string_view key) const override;

    bool SetInt(std::string_view key, std::int32_t value) override;
    bool SetFloat(std::string_view key, float value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool DeleteAll() override;

    std::vector<StoreEntry> Entries() const override;

private:
    // The stored value if `key` holds a T, else null.
    template <class T>
    const T* Find(std::string_view key) const;

    std::map<std::string, StoreValue, std::less<>> entries_;
};

}  // namespace hr
