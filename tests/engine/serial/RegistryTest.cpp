/*
 * Checks that a registry refuses a second type under a name already taken, and that the
 * process-wide registry has collected no refusals. The first test works on a local registry, so
 * its deliberate clash stays out of the shared one that the second test reads.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/serial/Registry.h"

namespace {

struct FirstRecord {
    int a = 0;
};
struct SecondRecord {
    float b = 0.0f;
};

std::unique_ptr<hr::TypeInfo> Info(std::string name, std::type_index type) {
    auto info = std::make_unique<hr::TypeInfo>();
    info->name = std::move(name);
    info->type = type;
    return info;
}

TEST(RegistryTest, ATakenNameKeepsItsFirstTypeAndTheRefusalNamesBoth) {
    hr::Log::Reset();
    hr::Registry registry;
    ASSERT_NE(registry.Add(Info("Record", typeid(FirstRecord))), nullptr);
    EXPECT_EQ(registry.Add(Info("Record", typeid(SecondRecord))), nullptr);

    const hr::TypeInfo* kept = registry.Find("Record");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->type, std::type_index(typeid(FirstRecord)));
    // The refused type is not found by its type either, so a refusal leaves no half-made entry
    // behind.
    EXPECT_EQ(registry.Find(std::type_index(typeid(SecondRecord))), nullptr);
    ASSERT_EQ(registry.Refused().size(), 1u);
    const std::string& refusal = registry.Refused().front();
    EXPECT_NE(refusal.find("'Record'"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("FirstRecord"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("SecondRecord"), std::string::npos) << refusal;
    EXPECT_TRUE(hr::Log::Contains(refusal));

    // Another name is still free for the refused type.
    EXPECT_NE(registry.Add(Info("OtherRecord", typeid(SecondRecord))), nullptr);
    EXPECT_EQ(registry.Refused().size(), 1u);
}

TEST(RegistryTest, TheShippedTypesRegisterWithoutRefusals) {
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(hr::Registry::Get().Refused().empty()) << hr::Registry::Get().Refused().front();
}

}  // namespace
