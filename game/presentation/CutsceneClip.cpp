/*
 * Carries out the side effects of a single cutscene shot, while the player that owns the clip
 * decides when they happen. OnClipStart and OnClipEnd frame the shot, and OnClipDialogue is called
 * during its hold. Dialogue goes through one panel held by the GameManager, which all clips share,
 * so a clip touches it only when it has a line of its own.
 */
#include "game/presentation/CutsceneClip.h"

#include "engine/serial/Registry.h"
#include "engine/ui/Text.h"
#include "game/level/GameManager.h"
#include "game/presentation/SoundManager.h"

namespace game {
namespace {

const hr::TypeRegistration<CutsceneClip> kCutsceneClip("CutsceneClip", [](hr::TypeBuilder<CutsceneClip>& t) {
    t.Field("CameraPosition", &CutsceneClip::CameraPosition);
    t.Field("CameraRotation", &CutsceneClip::CameraRotation);
    t.Field("ReachTime", &CutsceneClip::ReachTime);
    t.Field("StayTime", &CutsceneClip::StayTime);
    t.Field("LookAtTransform", &CutsceneClip::LookAtTransform);
    t.Field("EaseType", &CutsceneClip::EaseType);
    t.Field("audioClip", &CutsceneClip::audioClip);
    t.Field("dialogue_Statement", &CutsceneClip::dialogue_Statement);
    t.Field("ObjectsToTurnOnOnStart", &CutsceneClip::ObjectsToTurnOnOnStart);
    t.Field("ObjectsToTurnOffOnStart", &CutsceneClip::ObjectsToTurnOffOnStart);
    t.Field("ObjectsToTurnOnOnEnd", &CutsceneClip::ObjectsToTurnOnOnEnd);
    t.Field("ObjectsToTurnOffOnEnd", &CutsceneClip::ObjectsToTurnOffOnEnd);
    t.Field("OnStart", &CutsceneClip::OnStart);
    t.Field("OnReach", &CutsceneClip::OnReach);
    t.Field("OnEnd", &CutsceneClip::OnEnd);
});

// The level's dialogue panel shows `line` in its text, or is cleared and hidden.
void ShowDialogue(const std::string& line, bool shown) {
    GameManager* gm = GameManager::Instance().Get();
    hr::GameObject* panel = gm ? gm->dialoguePanel.Get() : nullptr;
    if (!panel) return;
    // The text is set before the panel is activated, so the panel does not come up with the
    // previous line.
    if (auto* text = panel->GetComponentInChildren<hr::Text>(true))
        text->SetText(shown ? line : std::string());
    panel->SetActive(shown);
}

}  // namespace

void CutsceneClip::OnClipStart() const {
    OnStart.Invoke();
    if (audioClip) PlayClip(audioClip);
    hr::SetActiveAll(ObjectsToTurnOnOnStart, true);
    // Applied second, so an object in both lists ends up inactive.
    hr::SetActiveAll(ObjectsToTurnOffOnStart, false);
}

void CutsceneClip::OnClipEnd() const {
    OnEnd.Invoke();
    // The panel is cleared before the end lists run, so those lists have the final say on it.
    OffClipDialogue();
    hr::SetActiveAll(ObjectsToTurnOnOnEnd, true);
    hr::SetActiveAll(ObjectsToTurnOffOnEnd, false);
}

// The player calls this on each frame of the hold, so it must be harmless to repeat.
void CutsceneClip::OnClipDialogue() const {
    if (!dialogue_Statement.empty()) ShowDialogue(dialogue_Statement, true);
}

void CutsceneClip::OffClipDialogue() const {
    // The same test as when showing: a clip without a line leaves the panel as it is.
    if (!dialogue_Statement.empty()) ShowDialogue(dialogue_Statement, false);
}

}  // namespace game
