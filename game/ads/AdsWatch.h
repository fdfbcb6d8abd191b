// AdsWatch: the store panel's stepped video offers. Each offer counts the rewarded videos watched
// towards it in a saved key: the three coin offers pay when the count reaches its requirement and
// start again from 0; the three unlock offers (all levels, everything, all players) grant when the
// count reaches its requirement and keep counting, granting again on every later video.
//
// The count is read when the video is requested, so the reward of a video counts from the value the
// request saw.
#pragma once

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class AdsWatch : public hr::Component {
public:
    // --- settings, in declared order -------------------------------------------------------------
    hr::Ref<hr::Image> videoWatchedPopup;  // its first child shows the outcome sprite
    hr::Ref<hr::Text> videoWatchedText;
    const hr::Sprite* videoNotAvailble = nullptr;
    const hr::Sprite* videoWatched = nullptr;
    // Progress labels, "{videos} / {required}", one per offer.
    hr::Ref<hr::Text> For500Coins;
    hr::Ref<hr::Text> For1500Coins;
    hr::Ref<hr::Text> For2500Coins;
    hr::Ref<hr::Text> UnlockLevels;
    hr::Ref<hr::Text> UnlockEverything;
    hr::Ref<hr::Text> UnlockAllPlayers;
    // Videos required per offer.
    int TotalVideo500Coins = 0;
    int TotalVideo1500Coins = 0;
    int TotalVideo2500Coins = 0;
    int TotalVideoLevels = 0;
    int TotalVideoEverything = 0;
    int TotalVideoAllPlayers = 0;
    const hr::AudioClip* WrongSound = nullptr;
    const hr::AudioClip* SuccessClip = nullptr;
    bool Mainscene = false;  // not read

    // --- the offers (store buttons) ------------------------------------------------------------------
    void Get500Coins();
    void Get1500Coins();
    void Get2500Coins();
    void UnlockAllLevels();
    void UnlockEverythingFunc();
    void UnlockAllPlayersFunc();

    // Every label from its saved progress.
    void UpdateVideoProgress();
    // One video towards a coin offer: `rewardAmount` coins once `totalRequired` videos are counted
    // under `coinType`.
    void GetCoins(const std::string& coinType, int rewardAmount, int totalRequired,
                  const hr::Ref<hr::Text>& uiText);
    // The success popup with `message`.
    void ShowPopup(const std::string& message);
    void VideoNotAvailable();
    // Brings the unlock popups in step after a grant.
    void IAPCALL();

    void Start() override;

private:
    enum class Grant { AllLevels, Everything, AllPlayers };
    void UnlockOffer(const char* key, int totalRequired, const hr::Ref<hr::Text>& label, Grant grant);
    // Whether the store took every write of the grant.
    static bool ApplyGrant(Grant grant);
};

}  // namespace game
