// WatchVideo: the one way to ask for a rewarded video. The caller hands over two callbacks; the
// watched one runs (on the main thread) when the SDK reports the reward earned, the not-watched one
// at once when no video is ready. A video closed early or failing to show runs neither: a caller
// that must undo what it started for the video (a locked screen, a looping sound) also hands over an
// unrewarded callback for that.
//
// Only the latest request is held: each replaces all its callbacks, so the reward of a video still on
// screen runs the newer request's watched callback. None is cleared after use.
#pragma once

#include <functional>

#include "engine/core/Handle.h"

namespace game {

using VideoWatchedCallback = std::function<void()>;
using VideoNotWatchedCallback = std::function<void()>;
using VideoUnrewardedCallback = std::function<void()>;

class WatchVideo {
public:
    WatchVideo() = delete;

    // Stores the callbacks, then shows a video; returns at once.
    static void WatchRewardedVideo(VideoWatchedCallback watched, VideoNotWatchedCallback notWatched,
                                   VideoUnrewardedCallback unrewarded = {});
    // The same for a component's own handlers: each outcome runs on `owner` if it still lives then
    // (a reward can arrive after its screen is gone).
    template <class T>
    static void WatchRewardedVideo(T* owner, void (T::*watched)(), void (T::*notWatched)()) {
        hr::Ref<T> self = owner;
        WatchRewardedVideo(
            [self, watched] {
                if (T* o = self.Get()) (o->*watched)();
            },
            [self, notWatched] {
                if (T* o = self.Get()) (o->*notWatched)();
            });
    }
    // Shows the ready rewarded video; with none ready, starts a load for next time (through
    // AdsManager), reports not watched and logs it.
    static void ShowRewardedInterstitialAd();
    // Run the stored callbacks, when there are any.
    static void VideoWatched();
    static void VideoNotWatched();
    static void VideoUnrewarded();

private:
    static VideoWatchedCallback currentVideoWatchedCallback_;
    static VideoNotWatchedCallback currentVideoNotWatchedCallback_;
    static VideoUnrewardedCallback currentVideoUnrewardedCallback_;
};

}  // namespace game
