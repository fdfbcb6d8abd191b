// AdsSimulator: our own advertising SDK for headless runs, tests and the desktop window — no network,
// the same answers for the same settings. Scripts set what it does: the initialisation code, which
// kinds of advert fill, and how the next rewarded video ends.
//
// Its callbacks come from a worker thread, as a real SDK's may, and reach the game through
// Engine::Post. Determinism: requests made during a frame (or between frames) are held until the next
// frame begins; the simulator's BeginFrame hands them to the worker and waits until the worker has
// posted every callback, in request order. The engine drains posted work right after the modules'
// BeginFrame, so the handlers of a request always run at the start of the next frame, in order, on the
// main thread, and the worker is idle whenever game code runs.
//
// Every SDK call (at the call) and every callback (at delivery) is recorded in order; dumps write them
// under "ads".
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/AdsSdk.h"

namespace hr {

// The kinds of advert a script can make ready or not: "interstitial", "rewarded", "banner", "open".
enum class AdKind { Interstitial, Rewarded, Banner, Open };
std::optional<AdKind> ParseAdKind(std::string_view name);
const char* ToString(AdKind kind);

// How the next rewarded video that is shown ends: "earn" (shown, impression, earned reward, closed),
// "close" (shown, closed early) or "fail" (show failed).
enum class RewardedOutcome { Earn, Close, Fail };
std::optional<RewardedOutcome> ParseRewardedOutcome(std::string_view name);
const char* ToString(RewardedOutcome outcome);

// One line of the simulator's record: a call the game made, or a callback delivered to it.
struct AdsCall {
    std::uint64_t frame = 0;  // engine frame count when it happened
    bool callback = false;
    std::string text;  // "LoadInterstitial", "IsRewardedReady = false", "rewarded.onEarnedReward", ...
};

class AdsSimulator : public EngineModule, public AdsSdk {
public:
    // Codes the simulator reports.
    static constexpr int kInitSucceeded = 200;
    static constexpr int kNoFill = 204;           // load of a kind set to "none"
    static constexpr int kNotInitialized = 1001;  // load before a successful initialisation
    static constexpr int kNotReady = 1002;        // show with nothing loaded
    static constexpr int kShowFailed = 1003;      // rewarded outcome "fail"

    explicit AdsSimulator(Engine& engine);
    ~AdsSimulator() override;
    AdsSimulator(const AdsSimulator&) = delete;
    AdsSimulator& operator=(const AdsSimulator&) = delete;

    // The engine's simulator, created on first use.
    static AdsSimulator& Of(Engine& engine);

    // --- behaviour (script: "ads init CODE", "ads KIND ready|none", "ads outcome OUTCOME") ------
    // The code the next initialisations report; 200 (the default) succeeds.
    void SetInitCode(int code) { initCode_ = code; }
    int InitCode() const { return initCode_; }
    // Whether IsReady answers yes from now on and whether loads of the kind succeed (default: not
    // loaded, loads succeed). Applies to requests made after it.
    void SetReady(AdKind kind, bool ready);
    bool IsReady(AdKind kind) const { return state_[Index(kind)].ready; }
    bool Fills(AdKind kind) const { return state_[Index(kind)].fills; }
    // Whether a banner has loaded and not been destroyed since.
    bool BannerOnScreen() const { return bannerOnScreen_; }
    // For the next rewarded video shown; afterwards videos are earned again.
    void SetNextRewardedOutcome(RewardedOutcome outcome) { nextOutcome_ = outcome; }
    RewardedOutcome NextRewardedOutcome() const { return nextOutcome_; }

    // --- AdsSdk ------------------------------------------------------------------------------
    void SetInitListener(AdsInitListener listener) override;
    void Init(const std::string& environment, bool debuggable) override;
    bool IsInitialized() const override;
    void ConfigureBanner(int width, int height, int leftMargin, int verticalCode,
                         int horizontalCode) override;
    void LoadBanner(AdsBannerListener listener) override;
    void DestroyBanner() override;
    bool IsInterstitialReady() const override;
    void LoadInterstitial(AdsLoadListener listener) override;
    void ShowInterstitial(AdsInterstitialShowListener listener) override;
    bool IsRewardedReady() const override;
    void LoadRewarded(AdsLoadListener listener) override;
    void ShowRewarded(AdsRewardedShowListener listener) override;
    bool IsOpenAdReady() const override;
    void LoadOpenAd(AdsOpenAdLoadListener listener) override;
    void ShowOpenAd(AdsOpenAdShowListener listener) override;

    // --- record ------------------------------------------------------------------------------
    const std::vector<AdsCall>& Calls() const { return calls_; }
    // The texts of the record, calls and callbacks alike, for tests and messages.
    std::vector<std::string> CallTexts() const;
    std::thread::id WorkerThreadId() const { return worker_.get_id(); }

    ModuleRank Rank() const override { return ModuleRank::Ads; }
    void BeginFrame(Engine& engine) override;
    // "ads": {"initCode", "initialized", "nextRewardedOutcome", "kinds": {kind: {"ready", "fills"}},
    //         "banner": [width, height, leftMargin, verticalCode, horizontalCode], "bannerOnScreen",
    //         "calls": [...]}.
    void Dump(nlohmann::json& out) const override;

private:
    // A callback on its way to the game: its record text, and what it does on the main thread
    // (the simulator's own state change, then the listener's handler). When `wanted` says no at
    // delivery, the callback is dropped unrecorded (the banner it belongs to was destroyed).
    struct Event {
        std::string text;
        std::function<void()> deliver;
        std::function<bool()> wanted;
    };
    using Job = std::vector<Event>;
    struct KindState {
        bool ready = false;
        bool fills = true;
    };

    static std::size_t Index(AdKind kind) { return static_cast<std::size_t>(kind); }
    // Queries are recorded too, so the record is kept apart from the SDK's observable state.
    void Record(bool callback, std::string text) const;
    // Holds a request's callbacks until the next frame begins.
    void Submit(Job job) { held_.push_back(std::move(job)); }
    // The callbacks of a load: loaded (the advert becomes ready), or failed with code and message.
    Job LoadJob(AdKind kind, const std::string& prefix, std::function<void()> onLoaded,
                AdsErrorCallback onFailed, const char* failedName);
    // Takes the ready advert of a kind; false when none is loaded.
    bool Consume(AdKind kind);
    void WorkerLoop();

    Engine& engine_;
    int initCode_ = kInitSucceeded;
    bool initialized_ = false;
    AdsInitListener initListener_;
    std::array<KindState, 4> state_{};
    std::array<int, 5> bannerConfig_{};
    bool bannerOnScreen_ = false;
    std::uint64_t bannerGeneration_ = 0;  // raised by each DestroyBanner; main thread only
    RewardedOutcome nextOutcome_ = RewardedOutcome::Earn;
    mutable std::vector<AdsCall> calls_;
    std::vector<Job> held_;  // main thread only

    // Shared with the worker.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable posted_;
    std::deque<Job> queue_;
    std::uint64_t released_ = 0;
    std::uint64_t done_ = 0;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace hr
