/*
 * Checks that the simulated advert SDK behaves like an asynchronous one while staying repeatable.
 * Requests made between frames are answered by callbacks that run on the main thread during the
 * next engine step, before game code updates. The fixture's listeners append each callback to one
 * shared list, so a test makes requests, steps a frame and compares the list. Other tests cover
 * the call record and its dump, the parsing of script words, and how the engine picks between an
 * installed SDK and the simulator.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/AdsSimulator.h"

namespace hr {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Notes every Update, so a test can tell whether a callback came before the frame's game code.
class UpdateProbe : public Component {
public:
    // The list is borrowed, so it has to outlive every Update of this component.
    explicit UpdateProbe(std::vector<std::string>* heard) : heard_(heard) {}
    void Update() override { heard_->push_back("Update"); }

private:
    std::vector<std::string>* heard_;
};

// Keeps one engine, its simulator and the list that all handlers write to. Tests that check
// several rounds clear the list between them, since callbacks only ever append.
class AdsSimulatorTest : public testing::Test {
protected:
    void SetUp() override { Log::Reset(); }

    // Listeners whose handlers write "<name>" or "<name>(code, message)" to `heard`.
    std::function<void()> Hear(std::string name) {
        // The name is copied, since the handler runs in a later step when the argument is gone.
        // The captured fixture must still be alive at that time.
        return [this, name] { heard.push_back(name); };
    }
    AdsErrorCallback HearError(std::string name) {
        return [this, name](int code, const std::string& message) {
            heard.push_back(name + "(" + std::to_string(code) + ", " + message + ")");
        };
    }
    AdsLoadListener LoadListener() { return {Hear("loaded"), HearError("loadFailed")}; }
    AdsRewardedShowListener RewardedListener() {
        // The handlers are matched by position: shown, clicked, impression, closed, failed,
        // earned. Swapping two of them would still compile but record the wrong names.
        return {Hear("shown"),  Hear("clicked"),         Hear("impression"),
                Hear("closed"), HearError("showFailed"), Hear("earned")};
    }
    // The step is part of the setup, because the SDK counts as initialised only once its answer
    // has been delivered. It also means that requests made afterwards belong to the second frame.
    void Initialise() {
        sim.Init("release", true);
        engine.Step(1.0f / 60);
    }

    Engine engine;
    // Built from the engine, so it must stay declared after it: members are initialised in
    // declaration order.
    AdsSimulator& sim = AdsSimulator::Of(engine);
    std::vector<std::string> heard;
};

TEST_F(AdsSimulatorTest, CallbacksComeFromTheWorkerAndRunOnTheMainThreadBeforeTheNextFramesUpdate) {
    engine.CreateObject("Probe")->AddComponent<UpdateProbe>(&heard);
    const std::thread::id mainThread = std::this_thread::get_id();
    EXPECT_NE(sim.WorkerThreadId(), mainThread);
    // A default thread id stands for no thread, so this shows that a worker is really running.
    EXPECT_NE(sim.WorkerThreadId(), std::thread::id());

    std::vector<std::thread::id> handlerThreads;
    sim.SetInitListener({[&](int code, const std::string& message) {
        handlerThreads.push_back(std::this_thread::get_id());
        heard.push_back("init " + std::to_string(code) + " " + message);
    }});
    sim.Init("release", true);
    EXPECT_FALSE(sim.IsInitialized()) << "nothing is delivered inside the call";
    EXPECT_THAT(heard, IsEmpty());

    engine.Step(1.0f / 60);
    // Both entries come from the same step, and their order shows that callbacks are delivered
    // before components update.
    EXPECT_THAT(heard, ElementsAre("init 200 ok", "Update"));
    EXPECT_THAT(handlerThreads, ElementsAre(mainThread));
    EXPECT_TRUE(sim.IsInitialized());
}

TEST_F(AdsSimulatorTest, CallbacksKeepRequestOrderAndARequestFromAHandlerAnswersAFrameLater) {
    Initialise();
    sim.LoadInterstitial({[&] {
                              heard.push_back("interstitial loaded");
                              // This request is made while callbacks are being delivered. Its
                              // answer must wait for the next step, even though the rewarded
                              // answer that was already queued still arrives in this one.
                              sim.LoadOpenAd({Hear("open loaded"), HearError("open failed")});
                          },
                          HearError("interstitial failed")});
    sim.LoadRewarded(LoadListener());
    engine.Step(1.0f / 60);
    EXPECT_THAT(heard, ElementsAre("interstitial loaded", "loaded"));
    engine.Step(1.0f / 60);
    EXPECT_THAT(heard, ElementsAre("interstitial loaded", "loaded", "open loaded"));
}

TEST_F(AdsSimulatorTest, LoadsFailBeforeInitialisationAndWithoutFillAndShowsConsumeTheAdvert) {
    // Made before Init, the request is still answered by a callback in the next step and not by an
    // immediate failure.
    sim.LoadInterstitial(LoadListener());
    engine.Step(1.0f / 60);
    EXPECT_THAT(heard, ElementsAre("loadFailed(1001, not initialised)"));
    EXPECT_FALSE(sim.IsInterstitialReady());

    heard.clear();
    Initialise();
    sim.LoadInterstitial(LoadListener());
    EXPECT_FALSE(sim.IsInterstitialReady()) << "ready only once the loaded callback arrives";
    engine.Step(1.0f / 60);
    EXPECT_THAT(heard, ElementsAre("loaded"));
    EXPECT_TRUE(sim.IsInterstitialReady());

    heard.clear();
    sim.ShowInterstitial(
        {Hear("shown"), Hear("clicked"), Hear("impression"), Hear("closed"), HearError("showFailed")});
    EXPECT_FALSE(sim.IsInterstitialReady()) << "showing takes the advert at once";
    // The first show has already taken the advert, so this one fails with 1002. Its failure is
    // queued behind the complete shown, impression, closed sequence of the first.
    sim.ShowInterstitial(
        {Hear("shown"), Hear("clicked"), Hear("impression"), Hear("closed"), HearError("showFailed")});
    engine.Step(1.0f / 60);
    EXPECT_THAT(heard, ElementsAre("shown", "impression", "closed", "showFailed(1002, not ready)"));

    heard.clear();
    // Besides clearing readiness, this makes later loads of the kind fail with 204.
    sim.SetReady(AdKind::Interstitial, false);
    sim.LoadInterstitial(LoadListener());
    engine.Step(1.0f / 60);
    EXPECT_THAT(heard, ElementsAre("loadFailed(204, no fill)"));
    EXPECT_FALSE(sim.IsInterstitialReady());

    sim.SetReady(AdKind::Open, true);
    EXPECT_TRUE(sim.IsOpenAdReady()) << "set ready answers at once";
}

TEST_F(AdsSimulatorTest, BannerLoadsAndIsSeenWhenItFills) {
    Initialise();
    AdsBannerListener banner{Hear("loaded"), HearError("failed"), Hear("opened"), Hear("closed"),
                             Hear("impression")};
    sim.ConfigureBanner(600, 100, 10, 1, 2);
    sim.LoadBanner(banner);
    // The first load is already requested but not yet answered. It still succeeds and only the
    // second fails, so a load's result is settled when it is requested.
    sim.SetReady(AdKind::Banner, false);
    sim.LoadBanner(banner);
    engine.Step(1.0f / 60);
    EXPECT_THAT(heard, ElementsAre("loaded", "impression", "failed(204, no fill)"));
}

TEST_F(AdsSimulatorTest, DestroyingTheBannerTakesItDownAndSilencesOneStillLoading) {
    Initialise();
    AdsBannerListener banner{Hear("loaded"), HearError("failed"), Hear("opened"), Hear("closed"),
                             Hear("impression")};
    sim.LoadBanner(banner);
    engine.Step(1.0f / 60);
    EXPECT_TRUE(sim.BannerOnScreen());
    sim.DestroyBanner();
    EXPECT_FALSE(sim.BannerOnScreen());

    heard.clear();
    sim.LoadBanner(banner);
    // No step runs between these calls, so the first load is still pending when the banner is
    // destroyed. Its callbacks must be dropped without also silencing the load that follows.
    sim.DestroyBanner();
    sim.LoadBanner(banner);
    engine.Step(1.0f / 60);
    EXPECT_THAT(heard, ElementsAre("loaded", "impression")) << "only the banner loaded after the destroy";
    EXPECT_TRUE(sim.BannerOnScreen());
    // One destroy took down a visible banner and the other a loading one; both are recorded.
    EXPECT_THAT(sim.CallTexts(), testing::Contains("DestroyBanner").Times(2));
    nlohmann::json dump;
    sim.Dump(dump);
    EXPECT_EQ(dump["ads"]["bannerOnScreen"], true);
}

TEST_F(AdsSimulatorTest, RewardedOutcomesApplyToTheNextVideoOnly) {
    struct Case {
        RewardedOutcome outcome;
        std::vector<std::string> heard;
    };
    // A reward is heard before the video closes. Closing early brings neither an impression nor a
    // reward, and a failed show never reports being shown.
    const Case cases[] = {
        {RewardedOutcome::Earn, {"shown", "impression", "earned", "closed"}},
        {RewardedOutcome::Close, {"shown", "closed"}},
        {RewardedOutcome::Fail, {"showFailed(1003, show failed)"}},
    };
    Initialise();
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.outcome));
        heard.clear();
        // Needed in every round, because each show uses up the advert, including one that fails.
        sim.SetReady(AdKind::Rewarded, true);
        sim.SetNextRewardedOutcome(c.outcome);
        sim.ShowRewarded(RewardedListener());
        EXPECT_FALSE(sim.IsRewardedReady());
        // The chosen outcome is spent by the show call itself, before any callback arrives, and
        // falls back to Earn.
        EXPECT_EQ(sim.NextRewardedOutcome(), RewardedOutcome::Earn);
        engine.Step(1.0f / 60);
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(AdsSimulatorTest, AFailedInitialisationReportsItsCodeAndLeavesTheSdkUninitialised) {
    // Must be set before Init is called. Any test that leaves it alone gets 200 and the message
    // ok.
    sim.SetInitCode(503);
    sim.SetInitListener({[&](int code, const std::string& message) {
        heard.push_back(std::to_string(code) + " " + message);
    }});
    Initialise();
    EXPECT_THAT(heard, ElementsAre("503 simulated initialisation failure"));
    EXPECT_FALSE(sim.IsInitialized());
}

// The same requests give the same record and dump, whatever the worker thread's timing.
TEST_F(AdsSimulatorTest, RecordsEveryCallAndCallbackInOrderAndDumpsThem) {
    // The listener has no handler, yet onInitialized still appears in the record below, so
    // recording does not depend on anyone listening.
    sim.SetInitListener({});
    sim.Init("release", true);
    engine.Step(1.0f / 60);
    sim.LoadRewarded(LoadListener());
    // Asked before the load is answered, so it is recorded as false. Queries are logged together
    // with their result.
    sim.IsRewardedReady();
    engine.Step(1.0f / 60);
    sim.ShowRewarded(RewardedListener());
    engine.Step(1.0f / 60);

    EXPECT_THAT(
        sim.CallTexts(),
        ElementsAre("SetInitListener", "Init(release, true)", "onInitialized(200, ok)", "LoadRewarded",
                    "IsRewardedReady = false", "rewarded.onLoaded", "ShowRewarded", "rewarded.onShown",
                    "rewarded.onImpression", "rewarded.onEarnedReward", "rewarded.onClosed"));
    EXPECT_FALSE(sim.Calls()[1].callback);
    EXPECT_TRUE(sim.Calls()[2].callback);
    // Frames count from 0, so the callback delivered by the first step carries 0 and the one from
    // the second step carries 1.
    EXPECT_EQ(sim.Calls()[2].frame, 0u);
    EXPECT_EQ(sim.Calls()[5].frame, 1u);

    nlohmann::json dump;
    sim.Dump(dump);
    ASSERT_TRUE(dump.contains("ads"));
    EXPECT_EQ(dump["ads"]["calls"].size(), sim.Calls().size());
    EXPECT_EQ(dump["ads"]["calls"][2],
              (nlohmann::json{{"frame", 0}, {"callback", "onInitialized(200, ok)"}}));
    // A call made between two steps belongs to the coming frame: this one follows the first step
    // and so carries 1. Calls and callbacks use different keys in the dump.
    EXPECT_EQ(dump["ads"]["calls"][3], (nlohmann::json{{"frame", 1}, {"call", "LoadRewarded"}}));
    // The show used up the advert, so ready is false, while fills stays true because later loads
    // would still succeed.
    EXPECT_EQ(dump["ads"]["kinds"]["rewarded"], (nlohmann::json{{"ready", false}, {"fills", true}}));
    EXPECT_EQ(dump["ads"]["initialized"], true);
}

TEST(AdsSimulatorNames, ParseTheScriptWords) {
    EXPECT_EQ(ParseAdKind("interstitial"), AdKind::Interstitial);
    EXPECT_EQ(ParseAdKind("rewarded"), AdKind::Rewarded);
    EXPECT_EQ(ParseAdKind("banner"), AdKind::Banner);
    EXPECT_EQ(ParseAdKind("open"), AdKind::Open);
    // Matching is case sensitive.
    EXPECT_EQ(ParseAdKind("Banner"), std::nullopt);
    EXPECT_EQ(ParseRewardedOutcome("earn"), RewardedOutcome::Earn);
    EXPECT_EQ(ParseRewardedOutcome("close"), RewardedOutcome::Close);
    EXPECT_EQ(ParseRewardedOutcome("fail"), RewardedOutcome::Fail);
    EXPECT_EQ(ParseRewardedOutcome(""), std::nullopt);
    EXPECT_STREQ(ToString(AdKind::Open), "open");
}

// An SDK installed as an engine module is the one the game reaches; the simulator is not created.
class FakeSdk : public EngineModule, public AdsSdk {
public:
    // The stubs ignore their arguments and keep no listener, so no callback ever comes from this
    // SDK.
    void SetInitListener(AdsInitListener) override {}
    void Init(const std::string&, bool) override {}
    bool IsInitialized() const override { return true; }
    void ConfigureBanner(int, int, int, int, int) override {}
    void LoadBanner(AdsBannerListener) override {}
    void DestroyBanner() override {}
    bool IsInterstitialReady() const override { return false; }
    void LoadInterstitial(AdsLoadListener) override {}
    void ShowInterstitial(AdsInterstitialShowListener) override {}
    bool IsRewardedReady() const override { return false; }
    void LoadRewarded(AdsLoadListener) override {}
    void ShowRewarded(AdsRewardedShowListener) override {}
    bool IsOpenAdReady() const override { return false; }
    void LoadOpenAd(AdsOpenAdLoadListener) override {}
    void ShowOpenAd(AdsOpenAdShowListener) override {}
};

TEST(AdsSdkOf, FindsAnInstalledSdkElseCreatesTheSimulator) {
    {
        Engine engine;
        FakeSdk& fake = engine.AddModule<FakeSdk>();
        // Both sides are compared as AdsSdk pointers, which matters because the fake has two base
        // classes and its parts may have different addresses.
        EXPECT_EQ(&AdsSdk::Of(engine), &fake);
        EXPECT_EQ(engine.Module<AdsSimulator>(), nullptr);
    }
    Engine engine;
    AdsSdk& sdk = AdsSdk::Of(engine);
    // The lookup above must come first, since it is what creates the simulator that this line
    // finds.
    EXPECT_EQ(&sdk, static_cast<AdsSdk*>(engine.Module<AdsSimulator>()));
    EXPECT_EQ(&AdsSdk::Of(engine), &sdk);
}

}  // namespace
}  // namespace hr
