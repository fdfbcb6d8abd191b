// AdsManager: the game's one entry point to the advertising SDK. It initialises the SDK when it wakes,
// loads one advert of each kind once initialisation succeeds, and shows interstitials and app-open
// adverts on request. Its SDK handlers only write to the log; no game state depends on them.
//
// While the saved "RemoveAds" is 1 the adverts the player did not ask for stay away: no interstitial
// or app-open advert is shown and the banner is not loaded. Rewarded videos stay available. Adverts
// removed during a run (whoever writes the key) take a banner already up off the screen at once: while
// it has a banner, the service looks at the key every frame.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "engine/platform/AdsSdk.h"

namespace game {

class AdsManager : public hr::Component {
public:
    // The service, set when it wakes; the newest copy wins.
    static hr::Ref<AdsManager> Instance() { return instance_.Get(); }

    void Awake() override;
    void Start() override;
    // With a banner up or loading, hides and destroys it once "RemoveAds" is 1.
    void Update() override;

    // Only once the SDK is initialised: configures the banner (600 x 100, margin 10, codes 1, 2) and
    // loads it; the SDK displays it once loaded.
    void LoadBanner();
    // Loads one unless one is ready (then only logs that it has loaded).
    void LoadInterstitial();
    // Shows the ready interstitial; nothing when none is ready.
    void ShowInterstitial();
    void LoadRewarded();
    // Shows the ready rewarded video with logging handlers only: no reward is paid through it.
    void ShowRewarded();
    // The app-open advert.
    void LoadSplash();
    void ShowSplash();

    // The rewarded show listener whose handlers write the log lines; `onEarned` runs after the
    // earned line (WatchVideo pays the reward there), `onUnrewarded` after a video closed before its
    // reward or one that failed to show.
    static hr::AdsRewardedShowListener RewardedShowListener(std::function<void()> onEarned = {},
                                                            std::function<void()> onUnrewarded = {});

private:
    static inline hr::Singleton<AdsManager> instance_;
    // The SDK reports initialisation: on 200 every kind is loaded once.
    void OnInitialized(int code);
    static bool AdsRemoved();
    hr::AdsSdk& Sdk() const;

    bool hasBanner_ = false;  // a banner was loaded and not destroyed since
};

}  // namespace game
