/*
 * Steps through a level's talks, driven by two buttons that belong to the level flow controller.
 * Start connects them: the next button runs Statement, the close button BoxOff. Statement shows
 * the line that talkNum and dialogueNum select, then hands over to WorkingDialogues, which
 * advances dialogueNum, or on the last line to DialoguesEnd, which leaves it in place. CloseTalk
 * relies on that: it reads the last line's switches and events through the same two indices before
 * it moves to the next talk.
 */
#include "game/level/LevelEnbalesDisables.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"

namespace game {
namespace {

const hr::TypeRegistration<Dialogues> kDialogues("Dialogues", [](auto& t) {
    t.Field("chat", &Dialogues::chat);
    t.Field("AllowWin", &Dialogues::AllowWin);
    t.Field("ChatEnable", &Dialogues::ChatEnable);
    t.Field("ChatDisable", &Dialogues::ChatDisable);
    t.Field("currentCheckpoint", &Dialogues::currentCheckpoint);
    t.Field("cameraPosition", &Dialogues::cameraPosition);
    t.Field("Me", &Dialogues::Me);
    t.Field("PlayerAnim", &Dialogues::PlayerAnim);
    t.Field("Other", &Dialogues::Other);
    t.Field("OtherPerson", &Dialogues::OtherPerson);
    t.Field("OppAnim", &Dialogues::OppAnim);
    t.Field("ChatLateEnable", &Dialogues::ChatLateEnable);
    t.Field("ChatLateDisable", &Dialogues::ChatLateDisable);
    t.Field("OnEnd", &Dialogues::OnEnd);
});

const hr::TypeRegistration<LevelTalk> kLevelTalk("LevelTalk",
                                                 [](auto& t) { t.Field("chatNum", &LevelTalk::chatNum); });

// Operations can be called by name through the type registry, so WorkingDialogues, DialoguesEnd
// and FixCameraPosition may run without Statement and check for a current line themselves.
const hr::TypeRegistration<LevelEnbalesDisables> kLevelEnbalesDisables("LevelEnbalesDisables", [](auto& t) {
    t.Field("level_Statement", &LevelEnbalesDisables::level_Statement);
    t.Field("CamAngle", &LevelEnbalesDisables::CamAngle);
    t.Field("InstructionAtStart", &LevelEnbalesDisables::InstructionAtStart);
    t.Field("Level_Enables", &LevelEnbalesDisables::Level_Enables);
    t.Field("Level_Disables", &LevelEnbalesDisables::Level_Disables);
    t.Field("oK_Objects", &LevelEnbalesDisables::oK_Objects);
    t.Field("talk", &LevelEnbalesDisables::talk);
    t.Operation("Statement", &LevelEnbalesDisables::Statement);
    t.Operation("WorkingDialogues", &LevelEnbalesDisables::WorkingDialogues);
    t.Operation("DialoguesEnd", &LevelEnbalesDisables::DialoguesEnd);
    t.Operation("BoxOff", &LevelEnbalesDisables::BoxOff);
    t.Operation("FixCameraPosition", &LevelEnbalesDisables::FixCameraPosition);
    t.Operation("Enables", &LevelEnbalesDisables::Enables);
    t.Operation("Disables", &LevelEnbalesDisables::Disables);
    t.Operation("OKEnables", &LevelEnbalesDisables::OKEnables);
});

// Nobody can skip a line, or close a talk, within its first second.
constexpr double kButtonDelaySeconds = 1.0;
// How long the box stays up after the close click, before the late switches and OnEnd run.
constexpr double kCloseSeconds = 1.0;

void PlayState(hr::GameObject* character, const std::string& state) {
    if (!character) return;
    if (hr::Animator* animator = character->GetComponent<hr::Animator>()) animator->Play(state);
}

void AddClick(const hr::Ref<hr::GameObject>& holder, std::function<void()> handler) {
    if (hr::GameObject* o = holder.Get())
        if (auto* button = o->GetComponent<hr::Button>()) button->onClick.AddListener(std::move(handler));
}

}  // namespace

// The buttons belong to the controller, not to this level, so the listeners hold a handle and do
// nothing once the script is gone.
void LevelEnbalesDisables::Start() {
    Enables();
    Disables();
    dialogueNum = 0;
    talkNum = 0;
    GameManager& gm = *GameManager::Instance();
    hr::Ref<LevelEnbalesDisables> self(this);
    AddClick(gm.NextBtn, [self] {
        if (LevelEnbalesDisables* script = self.Get()) script->Statement();
    });
    AddClick(gm.D_OffBtn, [self] {
        if (LevelEnbalesDisables* script = self.Get()) script->BoxOff();
    });
}

// The pointer refers into `talk` and holds only while those vectors are unchanged. With two talks,
// closing the second leaves talkNum at 2, so the result is null and Statement only warns.
Dialogues* LevelEnbalesDisables::CurrentLine() {
    if (talkNum < 0 || talkNum >= static_cast<int>(talk.size())) return nullptr;
    std::vector<Dialogues>& lines = talk[talkNum].chatNum;
    if (dialogueNum < 0 || dialogueNum >= static_cast<int>(lines.size())) return nullptr;
    return &lines[dialogueNum];
}

void LevelEnbalesDisables::Statement() {
    Dialogues* d = CurrentLine();
    if (!d) {
        hr::Log::Warningf("{}: no line {} in talk {} to show (the level has {} talks)",
                          GetGameObject().Path(), dialogueNum, talkNum, talk.size());
        return;
    }
    GameManager& gm = *GameManager::Instance();
    // Hidden first, so that a quick second click cannot skip the line just shown.
    SetObjectActive(gm.NextBtn, false);
    if (d->Me) PlayState(gm.player.Get(), d->PlayerAnim);
    if (d->Other) PlayState(d->OtherPerson.Get(), d->OppAnim);
    if (d->cameraPosition) FixCameraPosition();
    gm.Dialogtext->SetText(d->chat);
    const int lines = static_cast<int>(talk[talkNum].chatNum.size());
    // With three lines, dialogueNum 0 and 1 go to WorkingDialogues and 2 goes to DialoguesEnd; a
    // talk of one line goes straight to DialoguesEnd.
    if (dialogueNum < lines - 1)
        WorkingDialogues();
    else
        DialoguesEnd();
}

void LevelEnbalesDisables::WorkingDialogues() {
    Dialogues* d = CurrentLine();
    if (!d) return;
    hr::SetActiveAll(d->ChatEnable, true);
    hr::SetActiveAll(d->ChatDisable, false);
    GameManager& gm = *GameManager::Instance();
    gm.GuiOff();
    gm.CharacterControlsOff();
    SetObjectActive(gm.DialogBox, true);
    StartCoroutine(ShowAfterASecond(gm.NextBtn), "NextButton");
    SetObjectActive(gm.D_OffBtn, false);
    dialogueNum += 1;
}

// The last line's ChatEnable and ChatDisable are not applied here but in CloseTalk, and
// dialogueNum stays put so that CloseTalk can still find the line.
void LevelEnbalesDisables::DialoguesEnd() {
    Dialogues* d = CurrentLine();
    if (!d) return;
    GameManager& gm = *GameManager::Instance();
    gm.GuiOff();
    gm.CharacterControlsOff();
    SetObjectActive(gm.DialogBox, true);
    SetObjectActive(gm.NextBtn, false);
    StartCoroutine(ShowAfterASecond(gm.D_OffBtn), "CloseButton");
    // Only noted here; the level completes when the talk closes. AllowWin on an earlier line has
    // no effect, as WorkingDialogues does not read it.
    if (d->AllowWin) levelUp = true;
}

// The handle is taken by value, so the coroutine keeps its own copy across the wait.
hr::Task LevelEnbalesDisables::ShowAfterASecond(hr::Ref<hr::GameObject> button) {
    co_await hr::WaitSeconds(kButtonDelaySeconds);
    SetObjectActive(button, true);
}

void LevelEnbalesDisables::BoxOff() {
    GameManager& gm = *GameManager::Instance();
    // Both buttons go off before the wait, since a second close click would start another
    // CloseTalk and advance talkNum twice.
    SetObjectActive(gm.D_OffBtn, false);
    SetObjectActive(gm.NextBtn, false);
    StartCoroutine(CloseTalk(), "CloseTalk");
}

hr::Task LevelEnbalesDisables::CloseTalk() {
    if (Dialogues* d = CurrentLine()) {
        hr::SetActiveAll(d->ChatEnable, true);
        hr::SetActiveAll(d->ChatDisable, false);
    }
    co_await hr::WaitSeconds(kCloseSeconds);
    GameManager& gm = *GameManager::Instance();
    SetObjectActive(gm.DialogBox, false);
    gm.GuiOn();
    // The line is looked up again after the wait instead of keeping a pointer across it.
    if (Dialogues* d = CurrentLine()) {
        d->OnEnd.Invoke();
        hr::SetActiveAll(d->ChatLateEnable, true);
        hr::SetActiveAll(d->ChatLateDisable, false);
        if (hr::GameObject* point = d->currentCheckpoint.Get()) {
            ResumeActionPoint(*point);
            gm.MainCameraOn();
        }
    }
    // This must follow GuiOn above, or the HUD would be showing again after the level is
    // completed.
    if (levelUp) {
        gm.LevelComplete();
        gm.CharacterControlsOff();
        gm.GuiOff();
        DisableDrivingControls(gm);
    }
    // The indices move last because everything above reads the closing line through them.
    dialogueNum = 0;
    talkNum += 1;
}

void LevelEnbalesDisables::FixCameraPosition() {
    Dialogues* d = CurrentLine();
    if (!d || !d->cameraPosition) return;
    GameManager& gm = *GameManager::Instance();
    // The follow component goes off first, so that it does not move the camera away from the pose
    // set next.
    gm.MainCameraOff();
    TakePose(*gm.mainCamera, *d->cameraPosition);
}

void LevelEnbalesDisables::Enables() {
    hr::SetActiveAll(Level_Enables, true);
}
void LevelEnbalesDisables::Disables() {
    hr::SetActiveAll(Level_Disables, false);
}
void LevelEnbalesDisables::OKEnables() {
    hr::SetActiveAll(oK_Objects, true);
}

// While a line other than the last is on screen, the dumped dialogueNum is one ahead of it.
void LevelEnbalesDisables::DumpRuntime(nlohmann::json& out) const {
    out["dialogueNum"] = dialogueNum;
    out["talkNum"] = talkNum;
    out["levelUp"] = levelUp;
}

}  // namespace game
