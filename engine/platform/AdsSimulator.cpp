/*
 * Turns each SDK request into a job of callback events whose outcome is chosen when the request is
 * made, and delivers them at the start of the next frame. Submit parks the job in held_;
 * BeginFrame moves it to queue_ and blocks until the worker has posted its events to the engine. A
 * successful load or initialisation takes effect inside those events, not at the call, so a
 * request that depends on it must wait for its callback. The queue, both counters and the stop
 * flag are shared with the worker under mutex_.
 */
#include "engine/platform/AdsSimulator.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace hr {

namespace {

// Indexed by the enum's value, so the order must match AdKind; parsing, ToString and the dump's
// keys all read this table.
constexpr std::array<const char*, 4> kKindNames = {"interstitial", "rewarded", "banner", "open"};
// Same rule: the order must match RewardedOutcome.
constexpr std::array<const char*, 3> kOutcomeNames = {"earn", "close", "fail"};

// Runs a listener's handler when the game set one.
template <class Fn, class... A>
void Call(const Fn& fn, A&&... args) {
    // Calling an empty std::function throws, so unset handlers are filtered here.
    if (fn) fn(std::forward<A>(args)...);
}

// A record text with the code and message a callback carries: "rewarded.onShowFailed(1003, show failed)".
std::string WithCode(const std::string& name, int code, const std::string& message) {
    return fmt::format("{}({}, {})", name, code, message);
}

}  // namespace

// The match is exact, case included: "banner" sits at index 2 and gives AdKind::Banner, while an
// unknown name gives nullopt.
std::optional<AdKind> ParseAdKind(std::string_view name) {
    for (std::size_t i = 0; i < kKindNames.size(); ++i)
        if (name == kKindNames[i]) return static_cast<AdKind>(i);
    return std::nullopt;
}

const char* ToString(AdKind kind) {
    return kKindNames[static_cast<std::size_t>(kind)];
}

std::optional<RewardedOutcome> ParseRewardedOutcome(std::string_view name) {
    for (std::size_t i = 0; i < kOutcomeNames.size(); ++i)
        if (name == kOutcomeNames[i]) return static_cast<RewardedOutcome>(i);
    return std::nullopt;
}

const char* ToString(RewardedOutcome outcome) {
    return kOutcomeNames[static_cast<std::size_t>(outcome)];
}

// ---------------------------------------------------------------------------------------------

AdsSimulator::AdsSimulator(Engine& engine) : engine_(engine), worker_([this] { WorkerLoop(); }) {}

// The flag is set under the mutex so the worker cannot miss it between testing its condition and
// going to sleep. Requests still held are dropped without callbacks. The join must come before the
// members are destroyed, since the worker uses them and a thread destroyed while joinable
// terminates the program.
AdsSimulator::~AdsSimulator() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

AdsSimulator& AdsSimulator::Of(Engine& engine) {
    if (auto* ads = engine.Module<AdsSimulator>()) return *ads;
    return engine.AddModule<AdsSimulator>(engine);
}

// Sets two things: whether a show works right now without a load, and whether later loads succeed.
// Showing the advert clears only the first, so a kind set ready can be loaded again afterwards.
void AdsSimulator::SetReady(AdKind kind, bool ready) {
    state_[Index(kind)].ready = ready;
    state_[Index(kind)].fills = ready;
}

void AdsSimulator::Record(bool callback, std::string text) const {
    calls_.push_back(AdsCall{engine_.time.frameCount, callback, std::move(text)});
}

std::vector<std::string> AdsSimulator::CallTexts() const {
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const AdsCall& c : calls_)
        out.push_back(c.text);
    return out;
}

// Each ready advert pays for one show. The flag drops at the call rather than at delivery, so a
// second show in the same frame is already refused.
bool AdsSimulator::Consume(AdKind kind) {
    KindState& s = state_[Index(kind)];
    if (!s.ready) return false;
    s.ready = false;
    return true;
}

// --- initialisation ----------------------------------------------------------------------------

void AdsSimulator::SetInitListener(AdsInitListener listener) {
    Record(false, "SetInitListener");
    initListener_ = std::move(listener);
}

// Code, message and listener are copied now, so changing them later does not affect a request
// already made. The initialised flag moves only at delivery: a load in the same frame as the first
// Init still fails with 1001. A later Init that reports another code than 200 turns the flag off
// again.
void AdsSimulator::Init(const std::string& environment, bool debuggable) {
    Record(false, fmt::format("Init({}, {})", environment, debuggable));
    const int code = initCode_;
    const std::string message = code == kInitSucceeded ? "ok" : "simulated initialisation failure";
    Submit({{WithCode("onInitialized", code, message), [this, code, message, l = initListener_] {
                 initialized_ = code == kInitSucceeded;
                 Call(l.onInitialized, code, message);
             }}});
}

bool AdsSimulator::IsInitialized() const {
    Record(false, fmt::format("IsInitialized = {}", initialized_));
    return initialized_;
}

// --- loads ------------------------------------------------------------------------------------------

AdsSimulator::Job AdsSimulator::LoadJob(AdKind kind, const std::string& prefix,
                                        std::function<void()> onLoaded, AdsErrorCallback onFailed,
                                        const char* failedName) {
    // Zero means the load succeeds. Missing initialisation is tested first, so an uninitialised
    // load of a kind that does not fill reports 1001, not 204.
    int code = 0;
    std::string message;
    if (!initialized_) {
        code = kNotInitialized;
        message = "not initialised";
    } else if (!state_[Index(kind)].fills) {
        code = kNoFill;
        message = "no fill";
    }
    if (code == 0)
        return {{prefix + ".onLoaded", [this, kind, f = std::move(onLoaded)] {
                     // Readiness is set before the handler runs, so the handler can show the
                     // advert straight away.
                     state_[Index(kind)].ready = true;
                     Call(f);
                 }}};
    return {{WithCode(prefix + "." + failedName, code, message),
             [code, message, f = std::move(onFailed)] { Call(f, code, message); }}};
}

void AdsSimulator::ConfigureBanner(int width, int height, int leftMargin, int verticalCode,
                                   int horizontalCode) {
    Record(false, fmt::format("ConfigureBanner({}, {}, {}, {}, {})", width, height, leftMargin, verticalCode,
                              horizontalCode));
    bannerConfig_ = {width, height, leftMargin, verticalCode, horizontalCode};
}

void AdsSimulator::LoadBanner(AdsBannerListener listener) {
    Record(false, "LoadBanner");
    // Must be the same test LoadJob makes: when it holds, the job's only event is the loaded one,
    // which is wrapped below.
    const bool fills = initialized_ && Fills(AdKind::Banner);
    Job job = LoadJob(AdKind::Banner, "banner", listener.onLoaded, listener.onLoadFailed, "onLoadFailed");
    // A loaded banner is on screen at once.
    if (fills) {
        // The wrapper marks the banner as on screen before the listener hears of it, then runs the
        // original delivery.
        job.front().deliver = [this, loaded = std::move(job.front().deliver)] {
            bannerOnScreen_ = true;
            loaded();
        };
        job.push_back({"banner.onImpression", [f = std::move(listener.onImpression)] { Call(f); }, {}});
    }
    // Each event keeps the generation current at the request. A load made at generation 0 and
    // destroyed before delivery finds 1 and is dropped; a load made after the destroy carries 1
    // and goes through. The test runs per event, so destroying the banner in onLoaded also drops
    // the impression.
    for (Event& e : job)
        e.wanted = [this, generation = bannerGeneration_] { return generation == bannerGeneration_; };
    Submit(std::move(job));
}

void AdsSimulator::DestroyBanner() {
    Record(false, "DestroyBanner");
    ++bannerGeneration_;
    bannerOnScreen_ = false;
}

void AdsSimulator::LoadInterstitial(AdsLoadListener listener) {
    Record(false, "LoadInterstitial");
    Submit(LoadJob(AdKind::Interstitial, "interstitial", std::move(listener.onLoaded),
                   std::move(listener.onLoadFailed), "onLoadFailed"));
}

void AdsSimulator::LoadRewarded(AdsLoadListener listener) {
    Record(false, "LoadRewarded");
    Submit(LoadJob(AdKind::Rewarded, "rewarded", std::move(listener.onLoaded),
                   std::move(listener.onLoadFailed), "onLoadFailed"));
}

void AdsSimulator::LoadOpenAd(AdsOpenAdLoadListener listener) {
    Record(false, "LoadOpenAd");
    Submit(
        LoadJob(AdKind::Open, "open", std::move(listener.onLoaded), std::move(listener.onError), "onError"));
}

// --- readiness and shows ------------------------------------------------------------------------

bool AdsSimulator::IsInterstitialReady() const {
    // Goes through IsReady, which records nothing, so each query adds exactly one line to the
    // record.
    const bool ready = IsReady(AdKind::Interstitial);
    Record(false, fmt::format("IsInterstitialReady = {}", ready));
    return ready;
}

bool AdsSimulator::IsRewardedReady() const {
    const bool ready = IsReady(AdKind::Rewarded);
    Record(false, fmt::format("IsRewardedReady = {}", ready));
    return ready;
}

bool AdsSimulator::IsOpenAdReady() const {
    const bool ready = IsReady(AdKind::Open);
    Record(false, fmt::format("IsOpenAdReady = {}", ready));
    return ready;
}

void AdsSimulator::ShowInterstitial(AdsInterstitialShowListener l) {
    Record(false, "ShowInterstitial");
    // A refused show still answers through the listener on the next frame, with code 1002.
    if (!Consume(AdKind::Interstitial)) {
        Submit({{WithCode("interstitial.onShowFailed", kNotReady, "not ready"),
                 [f = std::move(l.onShowFailed)] { Call(f, kNotReady, std::string("not ready")); }}});
        return;
    }
    Submit({{"interstitial.onShown", [f = std::move(l.onShown)] { Call(f); }},
            {"interstitial.onImpression", [f = std::move(l.onImpression)] { Call(f); }},
            {"interstitial.onClosed", [f = std::move(l.onClosed)] { Call(f); }}});
}

void AdsSimulator::ShowRewarded(AdsRewardedShowListener l) {
    Record(false, "ShowRewarded");
    if (!Consume(AdKind::Rewarded)) {
        Submit({{WithCode("rewarded.onShowFailed", kNotReady, "not ready"),
                 [f = std::move(l.onShowFailed)] { Call(f, kNotReady, std::string("not ready")); }}});
        return;
    }
    // Read only after the advert was consumed, so a show refused as not ready leaves the chosen
    // outcome for the next one. The outcome applies once, then returns to Earn.
    const RewardedOutcome outcome = nextOutcome_;
    nextOutcome_ = RewardedOutcome::Earn;
    switch (outcome) {
        case RewardedOutcome::Earn:
            Submit({{"rewarded.onShown", [f = std::move(l.onShown)] { Call(f); }},
                    {"rewarded.onImpression", [f = std::move(l.onImpression)] { Call(f); }},
                    {"rewarded.onEarnedReward", [f = std::move(l.onEarnedReward)] { Call(f); }},
                    {"rewarded.onClosed", [f = std::move(l.onClosed)] { Call(f); }}});
            break;
        case RewardedOutcome::Close:
            Submit({{"rewarded.onShown", [f = std::move(l.onShown)] { Call(f); }},
                    {"rewarded.onClosed", [f = std::move(l.onClosed)] { Call(f); }}});
            break;
        // The advert has already been consumed, so after a failed show the game must load again.
        case RewardedOutcome::Fail:
            Submit({{WithCode("rewarded.onShowFailed", kShowFailed, "show failed"),
                     [f = std::move(l.onShowFailed)] { Call(f, kShowFailed, std::string("show failed")); }}});
            break;
    }
}

void AdsSimulator::ShowOpenAd(AdsOpenAdShowListener l) {
    Record(false, "ShowOpenAd");
    if (!Consume(AdKind::Open)) {
        Submit({{WithCode("open.onError", kNotReady, "not ready"),
                 [f = std::move(l.onError)] { Call(f, kNotReady, std::string("not ready")); }}});
        return;
    }
    Submit({{"open.onShown", [f = std::move(l.onShown)] { Call(f); }},
            {"open.onDismissed", [f = std::move(l.onDismissed)] { Call(f); }}});
}

// --- the worker -----------------------------------------------------------------------------------

void AdsSimulator::BeginFrame(Engine&) {
    // With nothing held there is nothing to wait for, and the worker stays asleep.
    if (held_.empty()) return;
    std::unique_lock lock(mutex_);
    for (Job& job : held_)
        queue_.push_back(std::move(job));
    // Must come before the clear, which would make the size zero. With both counters at 5 and two
    // jobs held, this becomes 7 and the wait ends when done_ reaches 7. The wait gives up the
    // mutex, letting the worker in.
    released_ += held_.size();
    held_.clear();
    wake_.notify_one();
    // Every callback of the released requests is in the engine's queue before it is drained.
    posted_.wait(lock, [this] { return done_ == released_; });
}

void AdsSimulator::WorkerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // The condition is tested before sleeping, so one wake-up is enough for several jobs: the
        // loop keeps taking them until the queue is empty.
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Posting is done without the mutex. The job counts as done only once all its events are
        // posted, which is what BeginFrame relies on.
        lock.unlock();
        for (Event& e : job)
            engine_.Post([this, text = std::move(e.text), deliver = std::move(e.deliver),
                          wanted = std::move(e.wanted)] {
                // Runs at delivery, not when posted, so a destroy made by an earlier handler in
                // the same drain still counts.
                if (wanted && !wanted()) return;
                // Recorded before the handler runs, so calls the handler makes appear after the
                // callback that caused them.
                Record(true, text);
                deliver();
            });
        lock.lock();
        ++done_;
        posted_.notify_one();
    }
}

// Reads the fields directly because public queries such as IsInitialized would add lines to the
// record being written.
void AdsSimulator::Dump(nlohmann::json& out) const {
    nlohmann::json kinds = nlohmann::json::object();
    for (std::size_t i = 0; i < state_.size(); ++i)
        kinds[kKindNames[i]] = {{"ready", state_[i].ready}, {"fills", state_[i].fills}};
    nlohmann::json calls = nlohmann::json::array();
    // The entry's key tells the direction: "call" for the game's calls, "callback" for deliveries,
    // each beside its frame number.
    for (const AdsCall& c : calls_)
        calls.push_back({{"frame", c.frame}, {c.callback ? "callback" : "call", c.text}});
    out["ads"] = {{"initCode", initCode_},
                  {"initialized", initialized_},
                  {"nextRewardedOutcome", ToString(nextOutcome_)},
                  {"kinds", std::move(kinds)},
                  {"banner", bannerConfig_},
                  {"bannerOnScreen", bannerOnScreen_},
                  {"calls", std::move(calls)}};
}

}  // namespace hr
