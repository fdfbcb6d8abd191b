/*
 * Keeps one request's callbacks in static slots and turns the outcome of a rewarded video into a
 * call to one of them. The handlers given to the SDK carry no request of their own; they read the
 * slots when the outcome arrives.
 */
#include "game/ads/WatchVideo.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AdsSdk.h"
#include "game/ads/AdsManager.h"

namespace game {

VideoWatchedCallback WatchVideo::currentVideoWatchedCallback_;
VideoNotWatchedCallback WatchVideo::currentVideoNotWatchedCallback_;
VideoUnrewardedCallback WatchVideo::currentVideoUnrewardedCallback_;

void WatchVideo::WatchRewardedVideo(VideoWatchedCallback watched, VideoNotWatchedCallback notWatched,
                                    VideoUnrewardedCallback unrewarded) {
    // Stored before showing, because with no video ready notWatched runs before this method
    // returns. An omitted `unrewarded` empties its slot, so an older request's callback cannot run
    // for this one.
    currentVideoWatchedCallback_ = std::move(watched);
    currentVideoNotWatchedCallback_ = std::move(notWatched);
    currentVideoUnrewardedCallback_ = std::move(unrewarded);
    ShowRewardedInterstitialAd();
}

void WatchVideo::ShowRewardedInterstitialAd() {
    hr::Engine* engine = hr::Engine::Current();
    // No engine is handled like no ready video.
    if (engine) {
        hr::AdsSdk& sdk = hr::AdsSdk::Of(*engine);
        if (sdk.IsRewardedReady()) {
            // The SDK delivers the earned handler on the main thread, where the reward may be paid.
            sdk.ShowRewarded(
                AdsManager::RewardedShowListener([] { VideoWatched(); }, [] { VideoUnrewarded(); }));
            return;
        }
    }
    if (AdsManager* ads = AdsManager::Instance().Get())
        ads->LoadRewarded();
    else
        hr::Log::Warning("WatchVideo: no AdsManager to load a rewarded video for next time.");
    // The load just started does not serve this request, which ends here as not watched.
    VideoNotWatched();
    hr::Log::Info("The reward ad has not been loaded.");
}

// Each runs a copy: a callback may itself ask for another video, which replaces the stored pair.
void WatchVideo::VideoWatched() {
    // An empty std::function tests false; calling it would throw.
    if (VideoWatchedCallback callback = currentVideoWatchedCallback_) callback();
}

void WatchVideo::VideoNotWatched() {
    if (VideoNotWatchedCallback callback = currentVideoNotWatchedCallback_) callback();
}

void WatchVideo::VideoUnrewarded() {
    if (VideoUnrewardedCallback callback = currentVideoUnrewardedCallback_) callback();
}

}  // namespace game
