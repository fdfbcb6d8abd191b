// Shared by the character-selection and shop tests: the shipped "PlayerSelection" scene with its
// services (sound, adverts through the simulator, the advert-loading overlay), a store set up before
// the scene starts, and taps on its buttons as a player makes them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/platform/AdsSimulator.h"
#include "engine/serial/Content.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "tests/support/RefusingStore.h"
#include "tests/support/TestEngine.h"

namespace shoptest {

constexpr float kDt = 0.05f;

// A store that refuses the writes `refuse` picks, as a full disk would: they return false and change
// nothing.
using RefusingStore = hr::test::RefusingStore;

// The files these tests stand on; problems elsewhere in the content belong to other suites.
inline bool IsShopFile(const std::string& file) {
    for (const char* own : {"scenes/PlayerSelection", "assets/shops", "prefabs/ui/", "prefabs/services/",
                            "prefabs/AdLoading", "scenes/MainMenu", "scenes/LevelSelector"})
        if (file.rfind(own, 0) == 0) return true;
    return false;
}

class ShopSceneTest : public testing::Test {
protected:
    void SetUp() override {
        hr::Log::Reset();
        game::GameData::ResetCache();
        auto refusing = std::make_unique<RefusingStore>();
        store = refusing.get();
        engine.SetStore(std::move(refusing));
        std::vector<hr::LoadIssue> issues;
        auto content = hr::Content::Open(std::filesystem::path(HOMEROOM_SOURCE_DIR) / "content", issues);
        ASSERT_NE(content, nullptr) << hr::FormatIssues(issues);
        hr::Content::Install(engine, std::move(content), issues);
        std::erase_if(issues, [](const hr::LoadIssue& i) { return !IsShopFile(i.file); });
        ASSERT_TRUE(issues.empty()) << hr::FormatIssues(issues);
    }
    void TearDown() override { game::GameData::ResetCache(); }

    // Loads the scene and runs its first frames: the services wake, the adverts load, the shop starts.
    void Open() {
        std::string error;
        ASSERT_TRUE(engine.LoadSceneNow("PlayerSelection", error)) << error;
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(kDt);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }

    hr::GameObject* Find(const std::string& path) const {
        hr::GameObject* o = engine.Find(path);
        EXPECT_NE(o, nullptr) << "no object " << path;
        return o;
    }
    template <class T>
    T* Get(const std::string& path) const {
        hr::GameObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // A tap as the player makes it: refused (and failed) when the button could not be pressed.
    void Tap(const std::string& path) {
        auto* button = Get<hr::Button>(path);
        ASSERT_NE(button, nullptr) << path << " is no button";
        ASSERT_TRUE(button->CanClick()) << path << ": " << button->BlockedReason();
        button->Click();
    }
    bool CanTap(const std::string& path) const {
        auto* button = Get<hr::Button>(path);
        return button && button->CanClick();
    }
    bool Active(const std::string& path) const {
        hr::GameObject* o = Find(path);
        return o && o->ActiveInHierarchy();
    }
    std::string TextOf(const std::string& path) const {
        auto* text = Get<hr::Text>(path);
        return text ? text->text : "<no text>";
    }
    std::string SpriteOf(const std::string& path) const {
        auto* image = Get<hr::Image>(path);
        return image && image->sprite ? image->sprite->name : "<none>";
    }
    int Saved(const std::string& key, int missing = -1) const { return engine.Store().GetInt(key, missing); }
    void Save(const std::string& key, int value) { engine.Store().SetInt(key, value); }
    // Calls of the advert SDK so far that begin with `text` ("IsInterstitialReady").
    int Calls(const std::string& text) const {
        std::vector<std::string> calls = ads.CallTexts();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const std::string& c) { return c.rfind(text, 0) == 0; }));
    }

    hr::test::TestEngine engine;
    hr::AdsSimulator& ads = hr::AdsSimulator::Of(engine);
    RefusingStore* store = nullptr;
};

}  // namespace shoptest
