/*
 * Exercises the log's bounded capture and its fault tally. The log is reached through static
 * calls, so its state is shared between tests, and the fixture resets it before and after each
 * one. One test overruns a small capacity, one reports faults directly, and the last lets an
 * engine catch a component's exceptions and reads the same tally.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

class LogTest : public testing::Test {
protected:
    void SetUp() override { hr::Log::Reset(); }
    // Capacity is put back separately because the first test shrinks it to 100, and a later test
    // in the same process would inherit that.
    void TearDown() override {
        hr::Log::SetCapacity(hr::Log::kDefaultCapacity);
        hr::Log::Reset();
    }
};

TEST_F(LogTest, TheCaptureKeepsTheNewestLinesAndCountsTheOnesItDropped) {
    hr::Log::SetCapacity(100);
    for (int i = 0; i < 10'000; ++i)
        hr::Log::Infof("line {}", i);
    const auto& kept = hr::Log::Entries();
    EXPECT_LE(kept.size(), 100u) << "a long run keeps a steady footprint";
    EXPECT_GE(kept.size(), 75u);
    EXPECT_EQ(hr::Log::Written(), 10'000u);
    EXPECT_EQ(hr::Log::Dropped() + kept.size(), 10'000u);
    EXPECT_EQ(kept.back().text, "line 9999");
    EXPECT_EQ(kept.front().text, "line " + std::to_string(hr::Log::Dropped())) << "line numbers stay exact";
    EXPECT_FALSE(hr::Log::Contains("line 0"));
    hr::Log::Reset();
    EXPECT_EQ(hr::Log::Written(), 0u);
}

TEST_F(LogTest, AFaultIsLoggedOnceAndCountedEachTimeEvenWithTheGamesLogOff) {
    hr::Log::SetEnabled(false);
    hr::Log::SetFrame(3);
    hr::Log::Fault("Update of A on 'A' failed: boom");
    hr::Log::SetFrame(4);
    hr::Log::Fault("Update of A on 'A' failed: boom");
    hr::Log::Fault("Start of B on 'B' failed: bang");
    hr::Log::SetFrame(9);
    hr::Log::Fault("Update of A on 'A' failed: boom");
    ASSERT_EQ(hr::Log::Entries().size(), 2u) << "one line per distinct fault";
    EXPECT_EQ(hr::Log::Entries()[0].level, hr::LogLevel::Error);
    EXPECT_FALSE(hr::Log::Entries()[0].shown) << "muted as the game asked; the runner prints errors anyway";
    ASSERT_EQ(hr::Log::Faults().size(), 2u);
    const hr::LogFault& boom = hr::Log::Faults()[0];
    EXPECT_EQ(boom.count, 3u);
    EXPECT_EQ(boom.firstFrame, 3u);
    EXPECT_EQ(boom.lastFrame, 9u);
    // Three reports of one text plus one of the other make 4, while the entries stay at 2.
    EXPECT_EQ(hr::Log::FaultCount(), 4u);
}

TEST_F(LogTest, AFaultThatRepeatsEveryFrameIsReportedOnceWithItsCount) {
    struct Failing : hr::Component {
        void Update() override { throw std::runtime_error("it went wrong"); }
    };
    {
        // The engine lives in an inner scope, so the checks below also show that the tally
        // survives its destruction.
        hr::Engine engine;
        engine.CreateObject("Failing")->AddComponent<Failing>();
        for (int i = 0; i < 50; ++i)
            engine.Step(0.1f);
    }
    ASSERT_EQ(hr::Log::Faults().size(), 1u);
    EXPECT_EQ(hr::Log::Faults()[0].count, 50u);
    EXPECT_NE(hr::Log::Faults()[0].text.find("on 'Failing' failed: it went wrong"), std::string::npos)
        << hr::Log::Faults()[0].text;
    EXPECT_EQ(hr::Log::Entries().size(), 1u);
}

}  // namespace
