/*
 * Runs six offers that trade watched videos for coins or unlocks. A store button leads to GetCoins
 * or UnlockOffer, which reads the saved count and hands WatchVideo one callback for an earned
 * reward and one for no video being ready. The earned callback adds one, pays or grants if the
 * requirement is met, and only then saves the count and redraws the label. Because the reward is
 * settled before the count, a refused reward costs the player no progress.
 */
#include "game/ads/AdsWatch.h"

#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/serial/Registry.h"
#include "game/ads/PurchaseManager_UI.h"
#include "game/ads/WatchVideo.h"
#include "game/data/SavedData.h"
#include "game/frontend/FrontEndPieces.h"
#include "game/frontend/MainMenuManager.h"
#include "game/frontend/MessagePopup.h"
#include "game/presentation/SoundManager.h"

namespace game {
namespace {

const hr::TypeRegistration<AdsWatch> kAdsWatch("AdsWatch", [](auto& t) {
    t.Field("videoWatchedPopup", &AdsWatch::videoWatchedPopup);
    t.Field("videoWatchedText", &AdsWatch::videoWatchedText);
    t.Field("videoNotAvailble", &AdsWatch::videoNotAvailble);
    t.Field("videoWatched", &AdsWatch::videoWatched);
    t.Field("For500Coins", &AdsWatch::For500Coins);
    t.Field("For1500Coins", &AdsWatch::For1500Coins);
    t.Field("For2500Coins", &AdsWatch::For2500Coins);
    t.Field("UnlockLevels", &AdsWatch::UnlockLevels);
    t.Field("UnlockEverything", &AdsWatch::UnlockEverything);
    t.Field("UnlockAllPlayers", &AdsWatch::UnlockAllPlayers);
    t.Field("TotalVideo500Coins", &AdsWatch::TotalVideo500Coins);
    t.Field("TotalVideo1500Coins", &AdsWatch::TotalVideo1500Coins);
    t.Field("TotalVideo2500Coins", &AdsWatch::TotalVideo2500Coins);
    t.Field("TotalVideoLevels", &AdsWatch::TotalVideoLevels);
    t.Field("TotalVideoEverything", &AdsWatch::TotalVideoEverything);
    t.Field("TotalVideoAllPlayers", &AdsWatch::TotalVideoAllPlayers);
    t.Field("WrongSound", &AdsWatch::WrongSound);
    t.Field("SuccessClip", &AdsWatch::SuccessClip);
    t.Field("Mainscene", &AdsWatch::Mainscene);

    t.Operation("Get500Coins", &AdsWatch::Get500Coins);
    t.Operation("Get1500Coins", &AdsWatch::Get1500Coins);
    t.Operation("Get2500Coins", &AdsWatch::Get2500Coins);
    t.Operation("UnlockAllLevels", &AdsWatch::UnlockAllLevels);
    t.Operation("UnlockEverythingFunc", &AdsWatch::UnlockEverythingFunc);
    t.Operation("UnlockAllPlayersFunc", &AdsWatch::UnlockAllPlayersFunc);
    t.Operation("UpdateVideoProgress", &AdsWatch::UpdateVideoProgress);
    t.Operation("ShowPopup", &AdsWatch::ShowPopup);
    t.Operation("VideoNotAvailable", &AdsWatch::VideoNotAvailable);
    t.Operation("IAPCALL", &AdsWatch::IAPCALL);
});

// These strings are the store keys of the six counts. Renaming one makes its offer start again
// from 0, since Progress treats a missing value as 0.
constexpr const char* kGet500Coin = "Get500Coin";
constexpr const char* kGet1500Coin = "Get1500Coin";
constexpr const char* kGet2500Coin = "Get2500Coin";
constexpr const char* kTotalLevelsVideo = "TotalLevelsVideo";
constexpr const char* kEveryThingsVideo = "EveryThingsVideo";
constexpr const char* kUnlockAllPlayerVideo = "UnlockAllPlayerVideo";
constexpr const char* kReader = "AdsWatch";

// The outfit shop's ownership keys that the everything and all-players grants set, in order.
constexpr const char* kOutfitKeys[] = {
    "FormalDress_2", "FormalDress_3", "FormalDress_4", "FormalDress_5", "FormalDress_6", "FormalDress_7",
    "FormalDress_8", "Glasses_1",     "Glasses_2",     "Glasses_3",     "Glasses_4",     "LediesCap_1",
    "LediesCap_2",   "LediesCap_3",   "LediesCap_4",   "LediesCap",     "Glasses"};

int Progress(const char* key) {
    return SavedInt(key, kReader).value_or(0);
}

// False means either that no engine is running or that the store refused the write. ApplyGrant
// uses it for the outfit keys too, not just for counts.
bool SaveProgress(const char* key, int value) {
    hr::Engine* engine = hr::Engine::Current();
    return engine && engine->Store().SetInt(key, value);
}

// The count is not capped at the requirement, so an unlock offer that goes on counting can read "6
// / 5". A missing label is skipped.
void SetLabel(const hr::Ref<hr::Text>& label, int videos, int required) {
    if (hr::Text* text = label.Get())
        text->SetText(std::to_string(videos) + " / " + std::to_string(required));
}

// The menu may be absent; the coins are stored by then, so only the redraw is skipped.
void RefreshMenuCoins() {
    if (MainMenuManager* menu = MainMenuManager::Instance().Get()) menu->UpdateCoins();
}

}  // namespace

void AdsWatch::Start() {
    UpdateVideoProgress();
}

void AdsWatch::Get500Coins() {
    // Key and amount are fixed in code, while the requirement and the label come from the
    // component's fields.
    GetCoins(kGet500Coin, 500, TotalVideo500Coins, For500Coins);
}

void AdsWatch::Get1500Coins() {
    GetCoins(kGet1500Coin, 1500, TotalVideo1500Coins, For1500Coins);
}

void AdsWatch::Get2500Coins() {
    GetCoins(kGet2500Coin, 2500, TotalVideo2500Coins, For2500Coins);
}

void AdsWatch::GetCoins(const std::string& coinType, int rewardAmount, int totalRequired,
                        const hr::Ref<hr::Text>& uiText) {
    const int current = Progress(coinType.c_str());  // as the request sees it
    hr::Ref<AdsWatch> self = this;
    // The callbacks outlive this call, so they copy what they need. `coinType` refers to a
    // temporary string built for the call, and a captured reference to it would dangle. The Ref
    // guards against the panel being gone, in which case the video is neither counted nor paid.
    WatchVideo::WatchRewardedVideo(
        [self, coinType, rewardAmount, totalRequired, uiText, current] {
            AdsWatch* offers = self.Get();
            if (!offers) return;
            int counted = current + 1;
            // With 3 required and 2 saved, this video makes 3: the coins are paid, 0 is saved and
            // the label reads "0 / 3". With 1 saved it only stores 2. A requirement of 0 or 1 pays
            // on each video.
            if (counted >= totalRequired) {
                counted = 0;
                // Coins the store refused are not announced, and the count stays for another try.
                if (!SavedData::AddCoins(rewardAmount)) {
                    offers->ShowPopup(SavedData::CoinsNotSaved);
                    return;
                }
                RefreshMenuCoins();
                offers->ShowPopup("You got " + std::to_string(rewardAmount) + " coins.");
            }
            // The result is not checked; the label reads the store again instead, so after a
            // refused write it shows the old count.
            SaveProgress(coinType.c_str(), counted);
            SetLabel(uiText, Progress(coinType.c_str()), totalRequired);  // what the store took
        },
        [self] {
            if (AdsWatch* offers = self.Get()) offers->VideoNotAvailable();
        });
}

void AdsWatch::UnlockAllLevels() {
    UnlockOffer(kTotalLevelsVideo, TotalVideoLevels, UnlockLevels, Grant::AllLevels);
}

void AdsWatch::UnlockEverythingFunc() {
    UnlockOffer(kEveryThingsVideo, TotalVideoEverything, UnlockEverything, Grant::Everything);
}

void AdsWatch::UnlockAllPlayersFunc() {
    UnlockOffer(kUnlockAllPlayerVideo, TotalVideoAllPlayers, UnlockAllPlayers, Grant::AllPlayers);
}

// The lambda captures `key` as a bare pointer, unlike GetCoins with its string copy. Callers must
// pass text that lives for the whole run, as the constants above do.
void AdsWatch::UnlockOffer(const char* key, int totalRequired, const hr::Ref<hr::Text>& label, Grant grant) {
    const int progress = Progress(key);  // as the request sees it
    hr::Ref<AdsWatch> self = this;
    WatchVideo::WatchRewardedVideo(
        [self, key, totalRequired, label, grant, progress] {
            AdsWatch* offers = self.Get();
            if (!offers) return;
            const int counted = progress + 1;
            // With 2 required, the first video saves 1, the second grants and saves 2, and the
            // third grants again and saves 3.
            if (counted >= totalRequired) {
                if (!ApplyGrant(grant)) {
                    // Leaving before SaveProgress keeps the old count: at 4 of 5 it stays 4, so
                    // the next video tries the grant again.
                    offers->ShowPopup(SavedData::UnlockNotSaved);
                    return;
                }
                offers->ShowPopup(grant == Grant::AllLevels    ? "Congratulations! You unlocked all levels."
                                  : grant == Grant::Everything ? "Congratulations! You unlocked everything!"
                                                               : "All players unlocked!");
                // Runs after ApplyGrant because the buttons are set from the saved flags that it
                // writes.
                offers->IAPCALL();
            }
            SaveProgress(key, counted);  // unlock offers keep counting
            SetLabel(label, Progress(key), totalRequired);
        },
        [self] {
            if (AdsWatch* offers = self.Get()) offers->VideoNotAvailable();
        });
}

// The grants overlap. Everything writes its own flag, RemoveAds, the levels, the all-players flag
// and the outfits; AllLevels writes only the levels; AllPlayers only the last two. A false result
// can still leave some of the writes in place, as nothing is rolled back.
bool AdsWatch::ApplyGrant(Grant grant) {
    // Every write is tried even when one is refused, so as much as the store takes is granted.
    bool stored = true;
    if (grant == Grant::Everything) {
        // The setter stands left of && on purpose: with `stored` first, one refusal would
        // short-circuit the writes after it.
        stored = SavedData::SetUnlockEveryThing(1) && stored;
        stored = SavedData::SetRemoveAds(1) && stored;
    }
    if (grant != Grant::AllPlayers) stored = SavedData::UnlockAllModesAndLevels() && stored;
    // AllLevels ends here, before the player and outfit keys.
    if (grant == Grant::AllLevels) return stored;
    stored = SavedData::SetUnlockAllPlayer(1) && stored;
    for (const char* key : kOutfitKeys)
        stored = SaveProgress(key, 1) && stored;
    return stored;
}

// Needed once at start; after that each video redraws only its own offer's label.
void AdsWatch::UpdateVideoProgress() {
    SetLabel(For500Coins, Progress(kGet500Coin), TotalVideo500Coins);
    SetLabel(For1500Coins, Progress(kGet1500Coin), TotalVideo1500Coins);
    SetLabel(For2500Coins, Progress(kGet2500Coin), TotalVideo2500Coins);
    SetLabel(UnlockLevels, Progress(kTotalLevelsVideo), TotalVideoLevels);
    SetLabel(UnlockEverything, Progress(kEveryThingsVideo), TotalVideoEverything);
    SetLabel(UnlockAllPlayers, Progress(kUnlockAllPlayerVideo), TotalVideoAllPlayers);
}

// The clip plays even when no popup image is set.
void AdsWatch::ShowPopup(const std::string& message) {
    if (hr::Image* popup = videoWatchedPopup.Get())
        ShowMessagePopup(*popup, videoWatched, videoWatchedText.Get(), message);
    PlayOneShot(SuccessClip);
}

// Reached when no video was ready at the request. A video closed early or failing to show brings
// no popup, because the offers pass no unrewarded callback.
void AdsWatch::VideoNotAvailable() {
    if (hr::Image* popup = videoWatchedPopup.Get())
        ShowMessagePopup(*popup, videoNotAvailble, videoWatchedText.Get(), "Video not available!");
    PlayOneShot(WrongSound);
}

// Reaches only the panel that woke last, and runs its everything check whatever its UIType. With
// no panel alive nothing is lost, since a panel reads the saved flags when it wakes.
void AdsWatch::IAPCALL() {
    if (PurchaseManager_UI* popups = PurchaseManager_UI::Instance().Get()) popups->UnlockEverythingPopup();
}

}  // namespace game
