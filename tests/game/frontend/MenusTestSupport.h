// Shared by the menu tests: the advert fixture with the rewarded-video simulator, a fixed local date,
// widgets built in code, and a rewarded video driven to an outcome.
#pragma once

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AdsSimulator.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace menustest {

class MenusTest : public adstest::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        game::GameData::ResetCache();
        StartAds();
    }
    void TearDown() override { game::GameData::ResetCache(); }

    void SetDate(const std::string& ymd) {
        auto date = hr::LocalDate::Parse(ymd);
        ASSERT_TRUE(date) << ymd;
        hr::Clock::Of(engine).SetFixedDate(*date);
    }
    hr::GameObject* Object(const std::string& name, hr::GameObject* parent = nullptr, bool active = true) {
        hr::GameObject* o = engine.CreateObject(name, parent);
        o->SetActive(active);
        return o;
    }
    hr::Button* Button(const std::string& name, hr::GameObject* parent = nullptr) {
        return Object(name, parent)->AddComponent<hr::Button>();
    }
    hr::Image* Panel(const std::string& name, hr::GameObject* parent = nullptr, bool active = false) {
        return Object(name, parent, active)->AddComponent<hr::Image>();
    }
    hr::Text* Label(const std::string& name, hr::GameObject* parent) {
        return Object(name, parent)->AddComponent<hr::Text>();
    }
    // A message popup: the panel, its outcome image as first child, and its text.
    hr::Image* Popup(hr::GameObject* parent, hr::Text*& text) {
        hr::Image* popup = Panel("Popup", parent);
        Object("Outcome", &popup->GetGameObject())->AddComponent<hr::Image>();
        text = Label("Message", &popup->GetGameObject());
        return popup;
    }
    static const hr::Sprite* PopupSprite(const hr::Image* popup) {
        return popup->GetGameObject().Child(0)->GetComponent<hr::Image>()->sprite;
    }

    // Runs `ask` with a rewarded video ready that ends as `outcome`, and delivers the outcome.
    template <class F>
    void Video(hr::RewardedOutcome outcome, F&& ask) {
        sim.SetReady(hr::AdKind::Rewarded, true);
        sim.SetNextRewardedOutcome(outcome);
        ask();
        Frames(2);
    }
    // Runs `ask` with no rewarded video ready.
    template <class F>
    void NoVideo(F&& ask) {
        sim.SetReady(hr::AdKind::Rewarded, false);
        ask();
        Frames(2);
    }

    const hr::Sprite watchedSprite{"VideoWatched"};
    const hr::Sprite notAvailableSprite{"VideoNotAvailable"};
};

}  // namespace menustest
