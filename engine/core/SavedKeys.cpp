#include "engine/core/SavedKeys.h"

#include <array>
#include <cstddef>

namespace hr {
namespace {

constexpr std::array<const char*, 3> kTypeNames = {"int", "float", "string"};

std::vector<SavedKeyDeclaration>& Declarations() {
    static std::vector<SavedKeyDeclaration> all;
    return all;
}

}  // namespace

const char* ToString(StoreType type) {
    return kTypeNames[static_cast<std::size_t>(type)];
}

std::optional<StoreType> ParseStoreType(std::string_view name) {
    for (std::size_t i = 0; i < kTypeNames.size(); ++i)
        if (name == kTypeNames[i]) return static_cast<StoreType>(i);
    return std::nullopt;
}

StoreType TypeOf(const StoreValue& value) {
    if (std::holds_alternative<std::int32_t>(value)) return StoreType::Int;
    if (std::holds_alternative<float>(value)) return StoreType::Float;
    return StoreType::String;
}

void SavedKeys::Declare(SavedKeyDeclaration declaration) {
    Declarations().push_back(std::move(declaration));
}

std::optional<StoreType> SavedKeys::TypeOf(std::string_view key) {
    std::optional<StoreType> best;
    std::size_t bestLength = 0;
    for (const SavedKeyDeclaration& d : Declarations()) {
        if (const auto* exact = std::get_if<std::string>(&d.pattern)) {
            if (*exact == key) return d.type;
            continue;
        }
        const auto& family = std::get<SavedKeyFamily>(d.pattern);
        const std::size_t length = family.prefix.size() + family.suffix.size();
        if (key.size() > length && key.starts_with(family.prefix) && key.ends_with(family.suffix) &&
            (!best || length > bestLength)) {
            best = d.type;
            bestLength = length;
        }
    }
    return best;
}

}  // namespace hr
