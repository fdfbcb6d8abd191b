/*
 * Checks which callback a rewarded video request ends in, when it runs and what is logged on the
 * way. A test starts the service, sets the simulator's readiness and outcome, makes a request and
 * steps frames so that the results arrive. Callbacks belong to the latest request and not to a
 * particular video, which is why overlapping requests get tests of their own. The last test leaves
 * the service out.
 */
#include "game/ads/WatchVideo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "tests/game/ads/AdsTestSupport.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class WatchVideoTest : public adstest::AdsFixture {
protected:
    // A request whose callbacks note "<name> watched" / "<name> not watched".
    void Request(const std::string& name) {
        // The name is copied into both lambdas because they can run frames after this call has
        // returned.
        WatchVideo::WatchRewardedVideo([this, name] { outcomes.push_back(name + " watched"); },
                                       [this, name] { outcomes.push_back(name + " not watched"); });
    }
    std::vector<std::string> outcomes;
};

TEST_F(WatchVideoTest, AnEarnedRewardRunsTheWatchedCallbackOnTheMainThreadAtTheNextFrame) {
    StartAds();
    const std::thread::id testThread = std::this_thread::get_id();
    ASSERT_NE(sim.WorkerThreadId(), testThread) << "the SDK's callbacks are produced off the main thread";
    std::vector<std::thread::id> ranOn;
    // Marked after the service has started, so that the lines from its first loads stay out of the
    // comparison.
    Mark();
    WatchVideo::WatchRewardedVideo(
        [&] { ranOn.push_back(std::this_thread::get_id()); }, [&] { ADD_FAILURE() << "a video was ready"; },
        [&] { ADD_FAILURE() << "the closing of an earned video is not unrewarded"; });
    EXPECT_THAT(ranOn, IsEmpty()) << "the outcome arrives later";

    Frames();
    EXPECT_THAT(ranOn, ElementsAre(testThread));
    // The close is logged after the reward, so the unrewarded callback has to depend on whether a
    // reward came and not on the closing alone.
    EXPECT_THAT(LogSince(),
                ElementsAre("The reward ad shown.", "The reward ad impression.",
                            "The reward ad earned.请在此回调中发放奖励", "The reward ad closed."));
}

// Each outcome is tried twice. With two callbacks nothing is reported, since "not watched" stands
// for having no video to show; with a third callback, that one alone runs.
TEST_F(WatchVideoTest, AVideoClosedEarlyOrFailingToShowRunsOnlyTheUnrewardedCallback) {
    struct Case {
        hr::RewardedOutcome outcome;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {hr::RewardedOutcome::Close, {"The reward ad shown.", "The reward ad closed."}},
        {hr::RewardedOutcome::Fail, {"The reward ad show error:1003:show failed"}},
    };
    StartAds();
    for (const Case& c : cases) {
        SCOPED_TRACE(hr::ToString(c.outcome));
        sim.SetReady(hr::AdKind::Rewarded, true);
        sim.SetNextRewardedOutcome(c.outcome);
        Mark();
        Request("video");
        Frames(2);
        EXPECT_THAT(outcomes, IsEmpty());
        EXPECT_EQ(LogSince(), c.log);

        // The first request used up the ready video and the chosen outcome, so both are set again
        // for the second.
        sim.SetReady(hr::AdKind::Rewarded, true);
        sim.SetNextRewardedOutcome(c.outcome);
        WatchVideo::WatchRewardedVideo([&] { outcomes.push_back("watched"); },
                                       [&] { outcomes.push_back("not watched"); },
                                       [&] { outcomes.push_back("unrewarded"); });
        Frames(2);
        EXPECT_THAT(outcomes, ElementsAre("unrewarded"));
        // The fixture's list is shared by both cases, and the next one begins by expecting it to
        // be empty.
        outcomes.clear();
    }
}

TEST_F(WatchVideoTest, WithNoVideoReadyItLoadsOneReportsNotWatchedAndLogs) {
    StartAds();
    sim.SetReady(hr::AdKind::Rewarded, false);
    Mark();
    // A copy of the calls made up to the moment the callback runs. Comparing it with the full
    // record afterwards shows that no further call followed.
    std::vector<std::string> callsByThen;
    WatchVideo::WatchRewardedVideo([&] { outcomes.push_back("watched"); },
                                   [&] {
                                       hr::Log::Info("caller: not watched");
                                       callsByThen = CallsSince();
                                   });
    EXPECT_THAT(LogSince(), ElementsAre("caller: not watched", "The reward ad has not been loaded."))
        << "not watched at once, before the line";
    EXPECT_THAT(callsByThen,
                ElementsAre("IsRewardedReady = false", "IsRewardedReady = false", "LoadRewarded"))
        << "the load for next time is asked for before the caller hears";
    EXPECT_EQ(CallsSince(), callsByThen);

    sim.SetReady(hr::AdKind::Rewarded, true);  // the next video fills
    Frames();
    Mark();
    Request("retry");
    Frames();
    EXPECT_THAT(outcomes, ElementsAre("retry watched"));
}

TEST_F(WatchVideoTest, AfterAFailedInitialisationRequestsEndAsNotWatched) {
    // The code has to be set before StartAds, because creating the service is what starts
    // initialisation.
    sim.SetInitCode(500);
    StartAds();
    Mark();
    Request("video");
    Frames(2);
    EXPECT_THAT(outcomes, ElementsAre("video not watched"));
    EXPECT_THAT(LogSince(), ElementsAre("The reward ad has not been loaded.",
                                        "The reward ad load error:1001:not initialised"));
}

TEST_F(WatchVideoTest, ANewRequestReplacesTheCallbacksOfOneStillOnScreen) {
    StartAds();
    Request("first");
    sim.SetReady(hr::AdKind::Rewarded, true);  // a second video is ready at once
    Request("second");
    Frames();
    EXPECT_THAT(outcomes, ElementsAre("second watched", "second watched"))
        << "the first video's reward runs the second request's callback; the first caller gets nothing";

    // With nothing ready for the newer request it is told at once, and the earlier video still pays it.
    sim.SetReady(hr::AdKind::Rewarded, true);
    // The third request takes the ready video. The fourth finds none and hears "not watched" at
    // once, yet it has already replaced the callbacks, so the third's video then reports "watched"
    // to it as well. One request can therefore receive both answers.
    Request("third");
    Request("fourth");
    Frames();
    EXPECT_THAT(outcomes,
                ElementsAre("second watched", "second watched", "fourth not watched", "fourth watched"));
}

// A callback that asks for another video replaces itself while it runs and must still run to its end.
TEST_F(WatchVideoTest, ACallbackMayAskForAnotherVideo) {
    StartAds();
    sim.SetReady(hr::AdKind::Rewarded, false);
    // The callback reads this captured string after its nested request has replaced the stored
    // callbacks. If the replacement destroyed the running callable, the string would be gone by
    // then; its length keeps the capture out of a small in-place buffer.
    const std::string first = "the first request's callback, carrying more than fits in place";
    WatchVideo::WatchRewardedVideo([] {},
                                   [this, first] {
                                       Request("second");
                                       outcomes.push_back(first);
                                   });
    EXPECT_THAT(outcomes, ElementsAre("second not watched", first));
}

TEST(WatchVideoWithoutService, ReportsNotWatchedWhenThereIsNoAdsManager) {
    hr::Log::Reset();
    hr::test::TestEngine engine;
    int notWatched = 0;
    WatchVideo::WatchRewardedVideo([] {}, [&] { ++notWatched; });
    // No frame is stepped here, so the answer has to come during the call itself.
    EXPECT_EQ(notWatched, 1);
    EXPECT_TRUE(hr::Log::Contains("The reward ad has not been loaded."));
}

}  // namespace
}  // namespace game
