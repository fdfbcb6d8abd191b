/*
 * Keeps the process-wide list of declared saved keys and converts between text and typed store
 * values. Declare appends to the list, and TypeOf scans it to find the type for a key, which
 * ParseStoreValue can then use to read text. Nothing here locks the list.
 */
#include "engine/core/SavedKeys.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <system_error>

#include "engine/core/Printable.h"

namespace hr {
namespace {

// Indexed by the enum's value in both directions, so the order must match StoreType.
constexpr std::array<const char*, 3> kTypeNames = {"int", "float", "string"};

std::vector<SavedKeyDeclaration>& Declarations() {
    // Built on first call, so static initialisers in other source files can declare keys whatever
    // order they run in.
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

std::optional<StoreValue> ParseStoreValue(std::string_view text, StoreType type, std::string& error) {
    // Any text is a valid string, even an empty one, so this case cannot fail.
    if (type == StoreType::String) return StoreValue(std::in_place_type<std::string>, text);
    // from_chars takes no leading '+', which people write before a number.
    const bool plus = text.size() > 1 && text[0] == '+' && text[1] != '-';
    // "+5" is read from the 5; "+-5" keeps its plus and is refused.
    const char* begin = text.data() + (plus ? 1 : 0);
    const char* end = text.data() + text.size();
    if (type == StoreType::Int) {
        std::int32_t n = 0;
        const auto [ptr, ec] = std::from_chars(begin, end, n);
        // Requiring ptr == end refuses trailing text such as "12abc".
        if (!text.empty() && ec == std::errc() && ptr == end)
            return StoreValue(std::in_place_type<std::int32_t>, n);
        error = ec == std::errc::result_out_of_range ? Quoted(text) + " does not fit a 32-bit integer"
                                                     : Quoted(text) + " is not an integer";
        return std::nullopt;
    }
    float f = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, f);
    // from_chars accepts "inf" and "nan", so finiteness needs its own test.
    if (!text.empty() && ec == std::errc() && ptr == end && std::isfinite(f))
        return StoreValue(std::in_place_type<float>, f);
    error = Quoted(text) + " is not a finite number";
    return std::nullopt;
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
        // The strict size test stops prefix and suffix from overlapping: "ab" + "bc" does not
        // match "abc". On equal lengths the family declared first stays.
        if (key.size() > length && key.starts_with(family.prefix) && key.ends_with(family.suffix) &&
            (!best || length > bestLength)) {
            best = d.type;
            bestLength = length;
        }
    }
    return best;
}

}  // namespace hr
