// Behaviour every KeyValueStore shares, run against the memory store and the SQLite store alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace hr {
namespace {

using store_testing::TempDir;

// How a typed test makes a store of one kind, and brings it back as the next run of the game would.
struct MemoryKind {
    // The path is unused; it is there so that both kinds can be called with the same arguments.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path&) {
        return std::make_unique<MemoryStore>();
    }
    // A memory store lasts as long as its object, so the next "run" sees the same one.
    static std::unique_ptr<KeyValueStore> Reopen(std::unique_ptr<KeyValueStore> store,
                                                 const std::filesystem::path&) {
        return store;
    }
};

struct SqliteKind {
    // Each call names the same file within the folder, so a second call on one folder finds what
    // the first store wrote.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& dir) {
        std::string report;
        std::unique_ptr<KeyValueStore> store = SqliteStore::Open(dir / "prefs.sqlite", &report);
        // A successful open must leave the report empty. This holds for reopening too, which goes
        // through here. EXPECT is needed, as ASSERT can't be used in a function that returns a
        // value.
        EXPECT_EQ(report, "");
        return store;
    }
    static std::unique_ptr<KeyValueStore> Reopen(std::unique_ptr<KeyValueStore> store,
                                                 const std::filesystem::path& dir) {
        // The old store must be destroyed before the file is opened again; otherwise two stores
        // would hold it at once, and the test would not show that the data outlives the first.
        store.reset();
        return Open(dir);
    }
};

// Gives the typed suites readable names, ending in "Memory" or "Sqlite" instead of an index.
struct KindNames {
    template <class Kind>
    static std::string GetName(int) {
        return std::is_same_v<Kind, MemoryKind> ? "Memory" : "Sqlite";
    }
};

// Runs each typed test once per kind, with a fresh folder and store each time. Test bodies reach
// the members through this->, because the base class depends on the template parameter.
template <class Kind>
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Reset();
        store = Kind::Open(dir.Path());
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use the
        // store without a null check.
        ASSERT_NE(store, nullptr);
    }
    // Replaces the store object. With SqliteKind the old one is destroyed, so a reference taken
    // from *store before this call must not be used after it; the tests fetch this->store again.
    void Reopen() {
        store = Kind::Reopen(std::move(store), dir.Path());
        ASSERT_NE(store, nullptr);
    }

    // Declared before the store so that it is destroyed after it: members go in reverse order, and
    // the store is gone by the time the folder object is.
    TempDir dir;
    std::unique_ptr<KeyValueStore> store;
};

using StoreKinds = ::testing::Types<MemoryKind, SqliteKind>;
TYPED_TEST_SUITE(KeyValueStoreTest, StoreKinds, KindNames);

// These helpers name the variant's alternative outright, so the stored type never depends on which
// conversion the compiler would pick for the argument.
StoreValue Int(std::int32_t value) {
    return StoreValue(std::in_place_type<std::int32_t>, value);
}
StoreValue Float(float value) {
    return StoreValue(std::in_place_type<float>, value);
}
// Builds a float from its exact bits, the way to get a NaN with a chosen payload, which no
// ordinary literal gives.
StoreValue FloatBits(std::uint32_t bits) {
    return Float(std::bit_cast<float>(bits));
}
StoreValue String(std::string value) {
    return StoreValue(std::in_place_type<std::string>, std::move(value));
}

// Reads `key` through the getter for the type of `like`.
StoreValue Get(const KeyValueStore& store, std::string_view key, const StoreValue& like) {
    // No fallback is passed, so a missing key reads as 0, 0.0f or "". A case that wrote such a
    // value would pass even if the key were lost, which is why the caller checks HasKey as well.
    if (std::holds_alternative<std::int32_t>(like)) return Int(store.GetInt(key));
    if (std::holds_alternative<float>(like)) return Float(store.GetFloat(key));
    return String(store.GetString(key));
}

std::string Show(const StoreValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return fmt::format("int {}", *i);
    if (const auto* f = std::get_if<float>(&value)) {
        // The bits are printed as well because two different NaNs can look the same as decimal
        // text.
        return fmt::format("float {} (bits {:#010x})", *f, std::bit_cast<std::uint32_t>(*f));
    }
    const std::string& s = std::get<std::string>(value);
    // The size comes first and the text is cut to 40 bytes, so a failure on the 300003-byte string
    // stays readable.
    return fmt::format("string of {} bytes \"{}\"", s.size(), s.substr(0, 40));
}

// Bit for bit, so -0 differs from 0 and a NaN matches only the same NaN.
::testing::AssertionResult Same(const StoreValue& actual, const StoreValue& expected) {
    // Different alternatives never match, so Int(2) and Float(2.0f) differ even though the numbers
    // are equal.
    bool same = actual.index() == expected.index();
    if (same && std::holds_alternative<float>(actual)) {
        // Comparing with == would fail for a NaN against itself and would accept 0.0f for -0.0f;
        // comparing the bits does neither.
        same = std::bit_cast<std::uint32_t>(std::get<float>(actual)) ==
               std::bit_cast<std::uint32_t>(std::get<float>(expected));
    } else if (same) {
        same = actual == expected;
    }
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Show(actual) << ", wrote " << Show(expected);
}

TYPED_TEST(KeyValueStoreTest, MissingKeysReadAsTheFallback) {
    KeyValueStore& store = *this->store;
    // Neighbours that a prefix, case-folding or range lookup would wrongly find.
    ASSERT_TRUE(store.SetInt("volume", 3));
    ASSERT_TRUE(store.SetString("volume.music", "loud"));
    // The length is given because a plain literal would end at the NUL. A lookup that stopped
    // there would wrongly find this entry under "vol", the first key tried below.
    ASSERT_TRUE(store.SetFloat(std::string("vol\0ume", 7), 1.0f));
    for (std::string_view key : {"vol", "volumes", "Volume", "volume.", ""}) {
        SCOPED_TRACE(fmt::format("key '{}'", key));
        EXPECT_FALSE(store.HasKey(key));
        EXPECT_EQ(store.TypeOf(key), std::nullopt);
        EXPECT_EQ(store.GetInt(key), 0);
        // A fallback unlike the default shows that the caller's value is returned, not a fixed
        // zero.
        EXPECT_EQ(store.GetInt(key, -7), -7);
        EXPECT_EQ(store.GetFloat(key), 0.0f);
        EXPECT_EQ(store.GetFloat(key, 2.5f), 2.5f);
        EXPECT_EQ(store.GetString(key), "");
        EXPECT_EQ(store.GetString(key, "none"), "none");
    }
}

TYPED_TEST(KeyValueStoreTest, ValuesRoundTripExactlyAndPersist) {
    // The keys must be distinct, since the entry count is compared with the number of cases. "nul"
    // and "nul\0key" become one key if anything cuts at the NUL, and then the count comes out one
    // short.
    const std::vector<StoreEntry> cases = {
        {"int.zero", Int(0)},
        {"int.minus-one", Int(-1)},
        {"int.min", Int(std::numeric_limits<std::int32_t>::min())},
        {"int.max", Int(std::numeric_limits<std::int32_t>::max())},
        {"float.zero", Float(0.0f)},
        {"float.negative-zero", Float(-0.0f)},
        {"float.whole", Float(2.0f)},
        {"float.tenth", Float(0.1f)},
        {"float.min-normal", Float(std::numeric_limits<float>::min())},
        {"float.min-subnormal", Float(std::numeric_limits<float>::denorm_min())},
        {"float.max", Float(std::numeric_limits<float>::max())},
        {"float.lowest", Float(std::numeric_limits<float>::lowest())},
        {"float.infinity", Float(std::numeric_limits<float>::infinity())},
        {"float.minus-infinity", Float(-std::numeric_limits<float>::infinity())},
        {"float.nan", Float(std::numeric_limits<float>::quiet_NaN())},
        {"float.nan-payload", FloatBits(0x7fc12345u)},
        {"float.negative-nan", FloatBits(0xffc00001u)},
        {"string.empty", String("")},
        {"string.utf8", String("Zoë's café ✓ 日本")},
        {"string.nul", String(std::string("before\0after", 12))},
        {"string.not-utf8", String("Zo\xeb \xff\xfe \xc3")},
        {"string.long", String(std::string(300000, 'x') + "end")},
        {"", Int(41)},
        {"nul", Int(1)},
        {std::string("nul\0key", 7), String("held apart from 'nul'")},
        {"ключ ✓", Float(-1.5f)},
        {"key.not-utf8 \xeb\x80", Int(2)},
    };
    KeyValueStore& store = *this->store;
    for (const StoreEntry& c : cases)
        ASSERT_TRUE(store.Set(c.key, c.value)) << c.key;

    // The first pass reads the store that took the writes. The Reopen at the end of the pass makes
    // the second one read what was kept.
    for (const char* when : {"as written", "after reopening"}) {
        SCOPED_TRACE(when);
        for (const StoreEntry& c : cases) {
            EXPECT_TRUE(this->store->HasKey(c.key)) << c.key;
            EXPECT_TRUE(Same(Get(*this->store, c.key, c.value), c.value)) << c.key;
        }
        const std::vector<StoreEntry> entries = this->store->Entries();
        ASSERT_EQ(entries.size(), cases.size());
        for (const StoreEntry& entry : entries) {
            // Looks up by key rather than by position, so this test doesn't depend on the order of
            // the entries.
            auto it = std::find_if(cases.begin(), cases.end(),
                                   [&](const StoreEntry& c) { return c.key == entry.key; });
            ASSERT_NE(it, cases.end()) << entry.key;
            EXPECT_TRUE(Same(entry.value, it->value)) << entry.key;
        }
        this->Reopen();
    }
}

TYPED_TEST(KeyValueStoreTest, DefaultConstructedViewsAreEmptyStrings) {
    // A default std::string_view has a null data(); it must still mean "", never a missing value.
    ASSERT_TRUE(this->store->SetString(std::string_view(), std::string_view()));
    this->Reopen();
    EXPECT_TRUE(this->store->HasKey(""));
    // The fallback differs from "", so a value stored as missing would show up here as "fallback".
    EXPECT_EQ(this->store->GetString(std::string_view(), "fallback"), "");
}

TYPED_TEST(KeyValueStoreTest, TheLastWriteDecidesTypeAndValue) {
    // Pairs each first type with each second type, including the same type twice, where only the
    // value changes.
    const StoreValue firsts[] = {Int(7), Float(2.5f), String("seven")};
    const StoreValue seconds[] = {Int(8), Float(3.5f), String("eight")};
    // The key records both type indexes, as in "0-then-2", so each pair has its own key and the
    // last character tells which value was written last.
    auto key = [](const StoreValue& first, const StoreValue& second) {
        return fmt::format("{}-then-{}", first.index(), second.index());
    };
    for (const StoreValue& first : firsts) {
        for (const StoreValue& second : seconds) {
            ASSERT_TRUE(this->store->Set(key(first, second), first));
            ASSERT_TRUE(this->store->Set(key(first, second), second));
        }
    }

    for (const char* when : {"as written", "after reopening"}) {
        SCOPED_TRACE(when);
        const KeyValueStore& store = *this->store;
        for (const StoreValue& first : firsts) {
            for (const StoreValue& second : seconds) {
                const std::string k = key(first, second);
                SCOPED_TRACE(k);
                EXPECT_TRUE(store.HasKey(k));
                EXPECT_EQ(store.TypeOf(k), TypeOf(second));
                // Only the getter for the last type written sees the value; the others give the fallback.
                const auto* i = std::get_if<std::int32_t>(&second);
                const auto* f = std::get_if<float>(&second);
                const auto* s = std::get_if<std::string>(&second);
                // A getter of another type must return the fallback, without converting: after
                // String("eight") is written last, GetInt gives -1.
                EXPECT_EQ(store.GetInt(k, -1), i ? *i : -1);
                EXPECT_EQ(store.GetFloat(k, -1.0f), f ? *f : -1.0f);
                EXPECT_EQ(store.GetString(k, "fallback"), s ? *s : "fallback");
            }
        }
        const std::vector<StoreEntry> entries = store.Entries();
        // Two writes per key must leave one entry: 3 * 3 = 9, not 18.
        EXPECT_EQ(entries.size(), std::size(firsts) * std::size(seconds));
        for (const StoreEntry& entry : entries) {
            // Turns the last digit of the key back into an index: "0-then-2" ends in '2', which
            // picks seconds[2]. This needs seconds to be listed in the order of the variant's
            // alternatives, and the index to stay a single digit.
            const StoreValue& second = seconds[static_cast<std::size_t>(entry.key.back() - '0')];
            EXPECT_TRUE(Same(entry.value, second)) << entry.key;
        }
        this->Reopen();
    }
}

TYPED_TEST(KeyValueStoreTest, DeleteAllRemovesEveryKey) {
    ASSERT_TRUE(this->store->SetInt("a", 1));
    ASSERT_TRUE(this->store->SetFloat("b", 2.0f));
    ASSERT_TRUE(this->store->SetString("c", "three"));

    EXPECT_TRUE(this->store->DeleteAll());
    // Reopening before the checks shows that the removal itself was kept, not just applied to the
    // open store.
    this->Reopen();
    EXPECT_TRUE(this->store->Entries().empty());
    for (std::string_view key : {"a", "b", "c"})
        EXPECT_FALSE(this->store->HasKey(key)) << key;
    EXPECT_EQ(this->store->GetString("c", "gone"), "gone");

    // Deleting from an empty store still counts as success, and the store must take writes
    // afterwards.
    EXPECT_TRUE(this->store->DeleteAll()) << "on an empty store";
    ASSERT_TRUE(this->store->SetInt("a", 4));
    EXPECT_EQ(this->store->GetInt("a"), 4);
}

TYPED_TEST(KeyValueStoreTest, EntriesAreSortedByKeyBytes) {
    // Chosen so that other orders give a different list: by number "9" would precede "10", and
    // ignoring case would put "B" next to "b". Each key appears once, as its position is also its
    // value.
    const std::vector<std::string> keys = {"b", "a", "B", "ab",  "a0", "é", "",
                                           "z", "Z", "~", "a b", "10", "9", std::string("a\0", 2)};
    for (std::size_t i = 0; i < keys.size(); ++i)
        ASSERT_TRUE(this->store->SetInt(keys[i], static_cast<int>(i)));

    // Byte order, as std::string compares: "B" < "a" < "a\0" < "a0", and UTF-8 after ASCII.
    std::vector<std::string> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    const std::vector<StoreEntry> entries = this->store->Entries();
    std::vector<std::string> listed;
    for (const StoreEntry& entry : entries) {
        listed.push_back(entry.key);
        // The position of the key in the unsorted list is the value written for it, so "B" must
        // hold 2. This catches a listing that sorts the keys but pairs them with the wrong values.
        const auto written = std::find(keys.begin(), keys.end(), entry.key) - keys.begin();
        EXPECT_TRUE(Same(entry.value, Int(static_cast<std::int32_t>(written)))) << entry.key;
    }
    EXPECT_EQ(listed, sorted);
}

}  // namespace
}  // namespace hr
