/*
 * Plays one fade with a timed line of text and a sound, as a single coroutine launched from Start.
 * It goes through the shared Fader and GameManager instances and keeps no state of its own between
 * the steps.
 */
#include "game/presentation/faderContoler.h"

#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"
#include "game/presentation/Fader.h"
#include "game/presentation/SoundManager.h"

namespace game {
namespace {

const hr::TypeRegistration<faderContoler> kFaderContoler("faderContoler", [](auto& t) {
    t.Field("audioClip", &faderContoler::audioClip);
    t.Field("FaderInfoText", &faderContoler::FaderInfoText);
    t.Field("FaderInfo", &faderContoler::FaderInfo);
    t.Field("levelComplete", &faderContoler::levelComplete);
    t.Field("FaderTime", &faderContoler::FaderTime);
});

// The waits add up to fixed moments: text on at 0.7 s, off at 2.2 s, end at 2.4 s. FaderTime does
// not shift them.
constexpr double kInfoAfterSeconds = 0.7;  // the overlay is nearly up
constexpr double kInfoSeconds = 1.5;
constexpr double kEndAfterSeconds = 0.2;

}  // namespace

void faderContoler::Start() {
    StartCoroutine(Run(), "faderContoler");
}

hr::Task faderContoler::Run() {
    GameManager::Instance()->PopupCanvas->SetActive(true);
    Fader& fader = *Fader::Instance();
    // The hold time belongs to the shared fader, so it is set before the fade starts.
    fader.waitTime = FaderTime;
    fader.Fade(FadeAction::FadeInAndOut);
    co_await hr::WaitSeconds(kInfoAfterSeconds);
    hr::Text& info = *FaderInfoText;
    info.GetGameObject().SetActive(true);
    info.SetText(FaderInfo);
    PlayOneShot(audioClip);
    co_await hr::WaitSeconds(kInfoSeconds);
    FaderInfoText->GetGameObject().SetActive(false);
    co_await hr::WaitSeconds(kEndAfterSeconds);
    if (levelComplete) GameManager::Instance()->LevelComplete();
}

}  // namespace game
