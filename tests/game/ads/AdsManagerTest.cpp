/*
 * Checks how the advert manager talks to the advert SDK, which a simulator stands in for. Two
 * records are compared: the calls the manager makes and the lines it logs when callbacks arrive.
 * Callbacks need frames to run, so a test typically sets a mark, calls the manager, runs frames
 * and compares what was added since. Because the lists are compared in order, changing the
 * sequence of loads or the wording of a log line breaks these tests.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "game/data/SavedData.h"
#include "tests/game/ads/AdsTestSupport.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using adstest::AdsFixture;
using testing::ElementsAre;
using testing::IsEmpty;

using AdsManagerTest = AdsFixture;

TEST_F(AdsManagerTest, WakesInitialisesAndLoadsEveryKindOnceInitialisationSucceeds) {
    AdsManager* ads = CreateAds();
    EXPECT_EQ(AdsManager::Instance().Get(), ads);
    EXPECT_TRUE(ads->GetGameObject().Persistent());
    // Before any frame runs only these two calls are made. The listener is registered ahead of
    // Init, so the result cannot be missed.
    EXPECT_THAT(sim.CallTexts(), ElementsAre("SetInitListener", "Init(release, true)"));

    Mark();
    Frames();
    EXPECT_TRUE(hr::Screen::Of(engine).KeepsAwake());
    // Loading starts from the success callback. Rewarded, interstitial and open adverts are first
    // asked whether one is ready, while the banner asks whether the SDK is initialised and is
    // configured before it loads.
    EXPECT_THAT(CallsSince(), ElementsAre("onInitialized(200, ok)", "IsRewardedReady = false", "LoadRewarded",
                                          "IsInterstitialReady = false", "LoadInterstitial",
                                          "IsInitialized = true", "ConfigureBanner(600, 100, 10, 1, 2)",
                                          "LoadBanner", "IsOpenAdReady = false", "LoadOpenAd"));
    EXPECT_THAT(LogSince(), ElementsAre("Initialization succeeded."));

    // The load results arrive in later frames than the requests, so they are collected under a
    // mark of their own.
    Mark();
    Frames();
    EXPECT_THAT(LogSince(), ElementsAre("The reward ad is loaded.", "The interstitial ad is loaded.",
                                        "Banner AdLoaded", "Banner AdImpression", "The open ad is loaded."));
}

TEST(AdsManagerInit, AFailedInitialisationLoadsNothingAndLaterInterstitialsAreSilent) {
    // The successful code is 200, as in the test above. These three lie on both sides of it, and
    // 201 shows that a near miss is not accepted either.
    for (int code : {0, 201, 500}) {
        SCOPED_TRACE(code);
        hr::Log::Reset();
        hr::test::TestEngine engine;
        hr::AdsSimulator& sim = hr::AdsSimulator::Of(engine);
        // The code must be set before the manager is created, because creating it starts the
        // initialisation.
        sim.SetInitCode(code);
        AdsManager* ads = engine.CreateObject("Ads")->AddComponent<AdsManager>();
        for (int i = 0; i < 3; ++i)
            engine.Step(1.0f / 60);
        // Remembers how many calls start-up made, so that the last check can look at just those
        // caused by the three requests below.
        const std::size_t calls = sim.Calls().size();

        ads->ShowInterstitial();
        ads->LoadBanner();
        ads->ShowSplash();
        for (int i = 0; i < 2; ++i)
            engine.Step(1.0f / 60);

        EXPECT_THAT(hr::Log::Entries(), IsEmpty());
        const std::vector<std::string> texts = sim.CallTexts();
        for (const std::string& text : texts)
            EXPECT_NE(text.rfind("Load", 0), 0u) << text;
        // Each request ends at its own check: the interstitial and the open advert at readiness,
        // the banner at initialisation.
        EXPECT_THAT(
            std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(calls), texts.end()),
            ElementsAre("IsInterstitialReady = false", "IsInitialized = false", "IsOpenAdReady = false"));
    }
}

TEST_F(AdsManagerTest, AShownInterstitialIsNotShownAgainUntilAnotherIsReady) {
    AdsManager* ads = StartAds();
    Mark();
    ads->ShowInterstitial();
    Frames();
    EXPECT_THAT(LogSince(), ElementsAre("The interstitial ad is shown.", "The interstitial ad impression.",
                                        "The interstitial ad closed."));

    // Showing used up the loaded advert. The second request asks about readiness and stops there,
    // without a log line and without loading a replacement.
    Mark();
    ads->ShowInterstitial();
    Frames();
    EXPECT_THAT(LogSince(), IsEmpty());
    EXPECT_THAT(CallsSince(), ElementsAre("IsInterstitialReady = false"));

    sim.SetReady(hr::AdKind::Interstitial, true);  // the SDK filled another by itself
    Mark();
    ads->ShowInterstitial();
    Frames();
    EXPECT_THAT(LogSince(), ElementsAre("The interstitial ad is shown.", "The interstitial ad impression.",
                                        "The interstitial ad closed."));
}

TEST_F(AdsManagerTest, LoadingAKindThatIsReadyOnlySaysSo) {
    AdsManager* ads = StartAds();
    Mark();
    ads->LoadInterstitial();
    ads->LoadRewarded();
    ads->LoadSplash();
    Frames();
    EXPECT_THAT(LogSince(), ElementsAre("The interstitial ad has loaded.", "The reward ad has loaded.",
                                        "Open Ad Loaded."));
    EXPECT_THAT(CallsSince(),
                ElementsAre("IsInterstitialReady = true", "IsRewardedReady = true", "IsOpenAdReady = true"));
}

TEST_F(AdsManagerTest, LoadFailuresAreLoggedWithCodeAndMessage) {
    // Readiness is cleared before the manager starts, so its four load requests end in the failure
    // callback instead of filling.
    for (hr::AdKind kind :
         {hr::AdKind::Interstitial, hr::AdKind::Rewarded, hr::AdKind::Banner, hr::AdKind::Open})
        sim.SetReady(kind, false);
    Mark();
    StartAds();
    EXPECT_THAT(LogSince(), ElementsAre("Initialization succeeded.", "The reward ad load error:204:no fill",
                                        "The interstitial ad load error:204:no fill",
                                        "The banner show error, the error code = 204,error message = no fill",
                                        "The open ad load error:204:no fill"));
}

TEST_F(AdsManagerTest, ShowRewardedAndShowSplashOnlyLog) {
    AdsManager* ads = StartAds();
    // The balance is read before the advert and compared after the earned callback, which shows
    // that the manager itself pays no coins.
    const int coins = SavedData::TotalCoins();
    Mark();
    ads->ShowRewarded();
    ads->ShowSplash();
    Frames();
    EXPECT_THAT(LogSince(), ElementsAre("The reward ad shown.", "The reward ad impression.",
                                        "The reward ad earned.请在此回调中发放奖励", "The reward ad closed.",
                                        "The open ad is shown.", "The open ad is dismissed."));
    EXPECT_EQ(SavedData::TotalCoins(), coins);

    Mark();
    ads->ShowRewarded();
    ads->ShowSplash();
    Frames();
    // Both adverts are used up by now, yet one line is expected: a missing rewarded advert is
    // reported, a missing open advert is passed over silently.
    EXPECT_THAT(LogSince(), ElementsAre("The reward ad has not been loaded."));

    sim.SetReady(hr::AdKind::Rewarded, true);
    // The advert is ready but fails while being shown, a different path from not being loaded, so
    // the error line replaces the shown, earned and closed lines.
    sim.SetNextRewardedOutcome(hr::RewardedOutcome::Fail);
    Mark();
    ads->ShowRewarded();
    Frames();
    EXPECT_THAT(LogSince(), ElementsAre("The reward ad show error:1003:show failed"));
}

TEST_F(AdsManagerTest, ANewCopyTakesOverAndInitialisesAgain) {
    StartAds();
    // The second manager shares the simulator with the first, whose adverts are still ready.
    // Initialising again therefore finds three kinds loaded and only reports them.
    AdsManager* second = CreateAds();
    EXPECT_EQ(AdsManager::Instance().Get(), second);
    Mark();
    Frames();
    EXPECT_THAT(LogSince(), ElementsAre("Initialization succeeded.", "The reward ad has loaded.",
                                        "The interstitial ad has loaded.", "Open Ad Loaded."));
    EXPECT_THAT(CallsSince(), testing::Contains("LoadBanner"))
        << "a banner has no ready state, so it reloads";
}

// "RemoveAds" keeps away the adverts the player did not ask for; rewarded videos stay available.
TEST_F(AdsManagerTest, RemoveAdsStopsInterstitialsOpenAdsAndTheBanner) {
    // Set before the manager starts, so that the banner is refused during initialisation and never
    // requested.
    SavedData::SetRemoveAds(1);
    AdsManager* ads = StartAds();
    EXPECT_THAT(sim.CallTexts(), testing::Not(testing::Contains("LoadBanner")));
    EXPECT_TRUE(hr::Log::Contains("RemoveAds is set: the banner is not loaded."));

    sim.SetReady(hr::AdKind::Interstitial, true);
    sim.SetReady(hr::AdKind::Open, true);
    Mark();
    ads->ShowInterstitial();
    ads->ShowSplash();
    ads->LoadBanner();
    Frames();
    EXPECT_THAT(LogSince(), ElementsAre("RemoveAds is set: the interstitial ad is not shown.",
                                        "RemoveAds is set: the open ad is not shown.",
                                        "RemoveAds is set: the banner is not loaded."));
    // Showing either advert is refused before the SDK is asked anything. The single query comes
    // from LoadBanner, which checks initialisation before it looks at RemoveAds.
    EXPECT_THAT(CallsSince(), ElementsAre("IsInitialized = true"));
    // A refused interstitial is not used up and stays ready.
    EXPECT_TRUE(sim.IsReady(hr::AdKind::Interstitial));

    Mark();
    ads->ShowRewarded();
    Frames();
    EXPECT_THAT(LogSince(), testing::Contains("The reward ad earned.请在此回调中发放奖励"));
}

TEST_F(AdsManagerTest, RemoveAdsGrantedDuringTheRunTakesEffectAtOnce) {
    AdsManager* ads = StartAds();
    // The banner must be up first; otherwise its removal below would have nothing to act on.
    ASSERT_TRUE(sim.BannerOnScreen());
    ASSERT_TRUE(SavedData::SetRemoveAds(1));
    Mark();
    ads->ShowInterstitial();
    Frames();
    // The interstitial is refused inside the call, while the banner is removed in the frames that
    // follow, hence this order.
    EXPECT_THAT(LogSince(), ElementsAre("RemoveAds is set: the interstitial ad is not shown.",
                                        "RemoveAds is set: the banner is removed."));
    EXPECT_THAT(CallsSince(), ElementsAre("DestroyBanner"));
    EXPECT_FALSE(sim.BannerOnScreen());
    Mark();
    Frames(2);
    EXPECT_THAT(CallsSince(), IsEmpty()) << "the banner is taken down once";

    // The interstitial loaded at start-up was refused but not consumed, so clearing the setting is
    // enough for it to be shown without another load.
    SavedData::SetRemoveAds(0);
    Mark();
    ads->ShowInterstitial();
    Frames();
    EXPECT_THAT(LogSince(), testing::Contains("The interstitial ad is shown."));
}

}  // namespace
}  // namespace game
