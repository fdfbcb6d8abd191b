// The fixture shared by the advert tests: an engine with the advert simulator, the service object the
// game puts in its first scene, and the log lines written since a mark.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/AdsSimulator.h"
#include "game/ads/AdsManager.h"
#include "tests/support/TestEngine.h"

namespace adstest {

class AdsFixture : public testing::Test {
protected:
    void SetUp() override { hr::Log::Reset(); }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.0f / 60);
    }
    game::AdsManager* CreateAds() { return engine.CreateObject("Ads")->AddComponent<game::AdsManager>(); }
    // The service after initialisation has been answered and its first loads have arrived.
    game::AdsManager* StartAds() {
        game::AdsManager* ads = CreateAds();
        Frames(2);
        return ads;
    }

    // Marks the log and the simulator's record; the *Since helpers read what came after.
    void Mark() {
        logMark = hr::Log::Entries().size();
        callMark = sim.Calls().size();
    }
    std::vector<std::string> LogSince() const {
        std::vector<std::string> out;
        const auto& entries = hr::Log::Entries();
        for (std::size_t i = logMark; i < entries.size(); ++i)
            out.push_back(entries[i].text);
        return out;
    }
    std::vector<std::string> CallsSince() const {
        std::vector<std::string> texts = sim.CallTexts();
        return {texts.begin() + static_cast<std::ptrdiff_t>(callMark), texts.end()};
    }

    hr::test::TestEngine engine;
    hr::AdsSimulator& sim = hr::AdsSimulator::Of(engine);
    std::size_t logMark = 0;
    std::size_t callMark = 0;
};

}  // namespace adstest
