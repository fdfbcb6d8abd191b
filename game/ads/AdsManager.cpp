/*
 * Wraps the advertising SDK in one component that is kept across scene loads. Awake hooks the
 * initialisation result and starts the SDK; a 200 result then requests each kind of advert once,
 * and further loads and shows happen when other code calls these methods. The saved RemoveAds flag
 * is read afresh at each banner load, each interstitial or app-open show, and by Update while
 * hasBanner_ is set. The rewarded methods do not read it.
 */
#include "game/ads/AdsManager.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/serial/Registry.h"
#include "game/data/SavedData.h"

namespace game {

namespace {

const hr::TypeRegistration<AdsManager> kAdsManager("AdsManager", [](auto& t) {
    t.Operation("LoadBanner", &AdsManager::LoadBanner);
    t.Operation("LoadInterstitial", &AdsManager::LoadInterstitial);
    t.Operation("ShowInterstitial", &AdsManager::ShowInterstitial);
    t.Operation("LoadRewarded", &AdsManager::LoadRewarded);
    t.Operation("ShowRewarded", &AdsManager::ShowRewarded);
    t.Operation("LoadSplash", &AdsManager::LoadSplash);
    t.Operation("ShowSplash", &AdsManager::ShowSplash);
});

// A handler that writes one line.
std::function<void()> Says(const char* text) {
    // The lambda keeps the pointer, not a copy of the text, so `text` must outlive the handler;
    // the string literals passed here do. SaysError has the same rule for `prefix`.
    return [text] { hr::Log::Info(text); };
}

// An error handler that writes `prefix` + code + ":" + message.
hr::AdsErrorCallback SaysError(const char* prefix) {
    return [prefix](int code, const std::string& message) {
        hr::Log::Warningf("{}{}:{}", prefix, code, message);
    };
}

}  // namespace

hr::AdsSdk& AdsManager::Sdk() const {
    return hr::AdsSdk::Of(GetEngine());
}

bool AdsManager::AdsRemoved() {
    return SavedData::RemoveAds() == 1;
}

void AdsManager::Awake() {
    instance_.ReplaceOnWake(*this);
    GetEngine().DontDestroyOnLoad(&GetGameObject());
    // The SDK may report after this component is gone, so the handler holds a Ref and drops the
    // result when Get gives null.
    hr::Ref<AdsManager> self = this;
    // Registered before Init, so that a result reported straight away still finds its handler.
    Sdk().SetInitListener({.onInitialized = [self](int code, const std::string&) {
        if (AdsManager* ads = self.Get()) ads->OnInitialized(code);
    }});
    Sdk().Init("release", true);
}

void AdsManager::Start() {
    hr::Screen::Of(GetEngine()).SetKeepAwake(true);
}

void AdsManager::Update() {
    // hasBanner_ is tested first, so the saved flag is looked up only while there is a banner to
    // remove. Clearing it below makes the removal run once per LoadBanner.
    if (!hasBanner_ || !AdsRemoved()) return;
    hasBanner_ = false;
    Sdk().DestroyBanner();
    hr::Log::Info("RemoveAds is set: the banner is removed.");
}

void AdsManager::OnInitialized(int code) {
    // Any other code leaves the adverts unloaded; Init is not tried again here.
    if (code != 200) return;
    hr::Log::Info("Initialization succeeded.");
    LoadRewarded();
    LoadInterstitial();
    LoadBanner();
    LoadSplash();
}

void AdsManager::LoadBanner() {
    hr::AdsSdk& sdk = Sdk();
    // A call made too early is dropped without a log line and is not queued; OnInitialized makes
    // its own call once the SDK is up.
    if (!sdk.IsInitialized()) return;
    if (AdsRemoved()) {
        hr::Log::Info("RemoveAds is set: the banner is not loaded.");
        return;
    }
    hr::AdsBannerListener listener{
        .onLoaded = Says("Banner AdLoaded"),
        .onLoadFailed =
            [](int code, const std::string& message) {
                hr::Log::Warningf("The banner show error, the error code = {},error message = {}", code,
                                  message);
            },
        .onOpened = Says("Banner AdOpened"),
        .onClosed = Says("Banner AdClosed"),
        .onImpression = Says("Banner AdImpression"),
    };
    sdk.ConfigureBanner(600, 100, 10, 1, 2);
    sdk.LoadBanner(std::move(listener));
    // Set when the load is requested, not in onLoaded, so Update can also remove a banner that is
    // still loading.
    hasBanner_ = true;
}

void AdsManager::LoadInterstitial() {
    hr::AdsSdk& sdk = Sdk();
    // RemoveAds is not checked for this load, only in ShowInterstitial, so an interstitial may sit
    // ready and stay unshown.
    if (sdk.IsInterstitialReady()) {
        hr::Log::Info("The interstitial ad has loaded.");
        return;
    }
    sdk.LoadInterstitial({.onLoaded = Says("The interstitial ad is loaded."),
                          .onLoadFailed = SaysError("The interstitial ad load error:")});
}

void AdsManager::ShowInterstitial() {
    if (AdsRemoved()) {
        hr::Log::Info("RemoveAds is set: the interstitial ad is not shown.");
        return;
    }
    hr::AdsSdk& sdk = Sdk();
    // Nothing ready means nothing happens: no load is started from here, and the handlers below do
    // not load a replacement after the advert closes. The caller has to use LoadInterstitial for
    // the next one.
    if (!sdk.IsInterstitialReady()) return;
    sdk.ShowInterstitial({
        .onShown = Says("The interstitial ad is shown."),
        .onClicked = Says("The interstitial ad clicked."),
        .onImpression = Says("The interstitial ad impression."),
        .onClosed = Says("The interstitial ad closed."),
        .onShowFailed = SaysError("The interstitial ad show error:"),
    });
}

void AdsManager::LoadRewarded() {
    hr::AdsSdk& sdk = Sdk();
    if (sdk.IsRewardedReady()) {
        hr::Log::Info("The reward ad has loaded.");
        return;
    }
    sdk.LoadRewarded({.onLoaded = Says("The reward ad is loaded."),
                      .onLoadFailed = SaysError("The reward ad load error:")});
}

hr::AdsRewardedShowListener AdsManager::RewardedShowListener(std::function<void()> onEarned,
                                                             std::function<void()> onUnrewarded) {
    // The SDK closes an earned video too: only a close before the reward is unrewarded.
    auto earned = std::make_shared<bool>(false);
    // `earned` is shared by the close and earned handlers and is new for each listener, so one
    // showing cannot affect another. Earned then closed runs only onEarned; closed with no reward
    // runs only onUnrewarded.
    return {
        .onShown = Says("The reward ad shown."),
        .onClicked = Says("The reward ad is shown."),
        .onImpression = Says("The reward ad impression."),
        .onClosed =
            [earned, onUnrewarded] {
                hr::Log::Info("The reward ad closed.");
                if (!*earned && onUnrewarded) onUnrewarded();
            },
        .onShowFailed =
            [onUnrewarded](int code, const std::string& message) {
                hr::Log::Warningf("The reward ad show error:{}:{}", code, message);
                // A failed show goes straight to onUnrewarded without looking at `earned`.
                if (onUnrewarded) onUnrewarded();
            },
        .onEarnedReward =
            [earned, onEarned = std::move(onEarned)] {
                *earned = true;
                hr::Log::Info("The reward ad earned.请在此回调中发放奖励");
                // The flag is already set at this point, so a close reported while onEarned is
                // still running does not count as unrewarded.
                if (onEarned) onEarned();
            },
    };
}

void AdsManager::ShowRewarded() {
    hr::AdsSdk& sdk = Sdk();
    if (!sdk.IsRewardedReady()) {
        hr::Log::Info("The reward ad has not been loaded.");
        return;
    }
    // Both callbacks are left empty; the handlers test them before calling, so only the log lines
    // remain.
    sdk.ShowRewarded(RewardedShowListener());
}

void AdsManager::LoadSplash() {
    hr::AdsSdk& sdk = Sdk();
    if (sdk.IsOpenAdReady()) {
        hr::Log::Info("Open Ad Loaded.");
        return;
    }
    sdk.LoadOpenAd(
        {.onLoaded = Says("The open ad is loaded."), .onError = SaysError("The open ad load error:")});
}

void AdsManager::ShowSplash() {
    // Tested before readiness, so the log line is written even when no app-open advert is ready.
    if (AdsRemoved()) {
        hr::Log::Info("RemoveAds is set: the open ad is not shown.");
        return;
    }
    hr::AdsSdk& sdk = Sdk();
    if (!sdk.IsOpenAdReady()) return;
    sdk.ShowOpenAd({
        .onShown = Says("The open ad is shown."),
        .onDismissed = Says("The open ad is dismissed."),
        .onClicked = Says("The open ad is clicked."),
        .onError = SaysError("The open ad show error:"),
    });
}

}  // namespace game
