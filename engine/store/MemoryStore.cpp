/*
 * Holds typed values in a sorted map, where a key has one value and the value's own alternative is
 * its type. Reads answer only for the exact type stored: after SetInt("a", 3), GetInt gives 3,
 * while GetFloat("a", 1.0f) finds an int and gives its fallback 1.0.
 */
#include "engine/store/MemoryStore.h"

#include <utility>

namespace hr {

template <class T>
const T* MemoryStore::Find(std::string_view key) const {
    // The map's transparent comparator lets a string_view be looked up without building a
    // std::string. The pointer returned stays valid until that entry is erased.
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : std::get_if<T>(&it->second);
}

std::int32_t MemoryStore::GetInt(std::string_view key, std::int32_t fallback) const {
    const std::int32_t* value = Find<std::int32_t>(key);
    return value ? *value : fallback;
}

float MemoryStore::GetFloat(std::string_view key, float fallback) const {
    const float* value = Find<float>(key);
    return value ? *value : fallback;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view fallback) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(fallback);
}

bool MemoryStore::HasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

std::optional<StoreType> MemoryStore::TypeOf(std::string_view key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    // The qualifier is needed because this member hides the free function of the same name.
    return hr::TypeOf(it->second);
}

bool MemoryStore::SetInt(std::string_view key, std::int32_t value) {
    // Assigning replaces the whole value, so a key that held a string becomes an int; naming the
    // alternative rules out a conversion to another one.
    entries_.insert_or_assign(std::string(key), StoreValue(std::in_place_type<std::int32_t>, value));
    return true;
}

bool MemoryStore::SetFloat(std::string_view key, float value) {
    entries_.insert_or_assign(std::string(key), StoreValue(std::in_place_type<float>, value));
    return true;
}

bool MemoryStore::SetString(std::string_view key, std::string_view value) {
    entries_.insert_or_assign(std::string(key), StoreValue(std::in_place_type<std::string>, value));
    return true;
}

bool MemoryStore::DeleteAll() {
    entries_.clear();
    return true;
}

std::vector<StoreEntry> MemoryStore::Entries() const {
    std::vector<StoreEntry> out;
    out.reserve(entries_.size());
    for (const auto& [key, value] : entries_)
        out.push_back(StoreEntry{key, value});
    return out;
}

}  // namespace hr
