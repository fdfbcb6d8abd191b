// AdsSdk: the advertising SDK as the game sees it — initialisation, a banner, and interstitial,
// rewarded and app-open adverts with is-ready, load and show, each reporting back through a listener.
//
// Contract for implementations: calls are made on the main thread and return at once; every listener
// callback is delivered later on the main thread (an SDK whose own callbacks arrive on other threads
// queues them through Engine::Post), so handlers may touch game state. Unset callbacks are skipped.
#pragma once

#include <functional>
#include <string>

namespace hr {

class Engine;

// Error callbacks carry the SDK's integer code and its message.
using AdsErrorCallback = std::function<void(int code, const std::string& message)>;

struct AdsInitListener {
    std::function<void(int stateCode, const std::string& message)> onInitialized;  // 200 = success
};

struct AdsBannerListener {
    std::function<void()> onLoaded;
    AdsErrorCallback onLoadFailed;
    std::function<void()> onOpened;
    std::function<void()> onClosed;
    std::function<void()> onImpression;
};

// Loading an interstitial or a rewarded video.
struct AdsLoadListener {
    std::function<void()> onLoaded;
    AdsErrorCallback onLoadFailed;
};

struct AdsInterstitialShowListener {
    std::function<void()> onShown;
    std::function<void()> onClicked;
    std::function<void()> onImpression;
    std::function<void()> onClosed;
    AdsErrorCallback onShowFailed;
};

struct AdsRewardedShowListener {
    std::function<void()> onShown;
    std::function<void()> onClicked;
    std::function<void()> onImpression;
    std::function<void()> onClosed;
    AdsErrorCallback onShowFailed;
    std::function<void()> onEarnedReward;  // the user watched to the reward
};

struct AdsOpenAdLoadListener {
    std::function<void()> onLoaded;
    AdsErrorCallback onError;
};

struct AdsOpenAdShowListener {
    std::function<void()> onShown;
    std::function<void()> onDismissed;
    std::function<void()> onClicked;
    AdsErrorCallback onError;
};

class AdsSdk {
public:
    virtual ~AdsSdk() = default;

    // The engine's advertising SDK: the first installed engine module that implements this
    // interface, else the simulator (created on first use).
    static AdsSdk& Of(Engine& engine);

    // --- initialisation ----------------------------------------------------------------------
    // The listener that Init reports to; registering again replaces it.
    virtual void SetInitListener(AdsInitListener listener) = 0;
    virtual void Init(const std::string& environment, bool debuggable) = 0;
    virtual bool IsInitialized() const = 0;

    // --- banner: displayed by the SDK once loaded ---------------------------------------------
    // Size and margin in pixels; the two position codes mean what the SDK says they mean.
    virtual void ConfigureBanner(int width, int height, int leftMargin, int verticalCode,
                                 int horizontalCode) = 0;
    virtual void LoadBanner(AdsBannerListener listener) = 0;
    // Takes the banner off the screen and frees it; a banner still loading is dropped, and its
    // listener hears nothing more. Nothing happens without a banner.
    virtual void DestroyBanner() = 0;

    // --- full-screen adverts ------------------------------------------------------------------
    virtual bool IsInterstitialReady() const = 0;
    virtual void LoadInterstitial(AdsLoadListener listener) = 0;
    virtual void ShowInterstitial(AdsInterstitialShowListener listener) = 0;

    virtual bool IsRewardedReady() const = 0;
    virtual void LoadRewarded(AdsLoadListener listener) = 0;
    virtual void ShowRewarded(AdsRewardedShowListener listener) = 0;

    virtual bool IsOpenAdReady() const = 0;
    virtual void LoadOpenAd(AdsOpenAdLoadListener listener) = 0;
    virtual void ShowOpenAd(AdsOpenAdShowListener listener) = 0;
};

}  // namespace hr
