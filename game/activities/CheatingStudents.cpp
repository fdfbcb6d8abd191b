/*
 * Plays one of two scripted episodes, chosen by the cheat flag, when the player enters the
 * trigger. OnTriggerEnter checks what it needs, takes the controls away and starts the coroutine
 * of that branch. BoyCheating switches the object lists around a short turn towards the pupil,
 * while boyWorrning runs a timed sequence of apology, fade and move before it hands over to
 * doAction. Neither coroutine gives the controls back itself.
 */
#include "game/activities/CheatingStudents.h"

#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/activities/ActivitySteps.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"
#include "game/presentation/Fader.h"
#include "game/presentation/SoundManager.h"
#include "game/tasks/Characters.h"
#include "game/tasks/DoAction.h"

namespace game {
namespace {

constexpr float kFadeHold = 1.5f;  // seconds the fade holds while the pupil goes back

const hr::TypeRegistration<CheatingStudents> kCheatingStudents(
    "CheatingStudents", [](hr::TypeBuilder<CheatingStudents>& t) {
        t.Field("GM", &CheatingStudents::GM);
        t.Field("kid", &CheatingStudents::kid);
        t.Field("KidPos", &CheatingStudents::KidPos);
        t.Field("KidPos1", &CheatingStudents::KidPos1);
        t.Field("Anim", &CheatingStudents::Anim);
        t.Field("apologyAnim", &CheatingStudents::apologyAnim);
        t.Field("EnableObjects", &CheatingStudents::EnableObjects);
        t.Field("DisableObject", &CheatingStudents::DisableObject);
        t.Field("cheat", &CheatingStudents::cheat);
        t.Field("temp", &CheatingStudents::temp);
        t.Field("doAction", &CheatingStudents::doAction);
        t.Field("Paper", &CheatingStudents::Paper);
        t.Field("AudioClip", &CheatingStudents::AudioClip);
        t.Operation("Enable", &CheatingStudents::Enable);
        t.Operation("Disable", &CheatingStudents::Disable);
    });

}  // namespace

void CheatingStudents::Start() {
    GM = GameManager::Instance();
}

void CheatingStudents::OnTriggerEnter(hr::Collider& other) {
    if (!IsPlayer(other) || started_) return;
    GameManager* gm = LevelController(GetGameObject());
    if (!gm) return;
    // The pupil is checked before the flag is set and the controls go, so a failed entry leaves
    // the player free to move and can be tried again.
    hr::Animator* pupil = AnimatorOf(kid.Get());
    if (!pupil) {
        hr::Log::Errorf("{}: the pupil (kid) is missing or has no Animator", GetGameObject().Path());
        return;
    }
    // One episode per instance: walking in again must not tell the pupil off twice.
    started_ = true;
    temp = &other.GetGameObject();
    gm->CharacterControlsOff();
    if (cheat) {
        pupil->SetBool("cheating", true);
        StartCoroutine(BoyCheating(), "BoyCheating");
        return;
    }
    pupil->SetBool("cheating", false);
    pupil->SetBool("Stand", true);
    TakePose(*kid, *KidPos);
    StartCoroutine(boyWorrning(), "boyWorrning");
}

hr::Task CheatingStudents::BoyCheating() {
    // The two lists switch at different times: EnableObjects at once, DisableObject half a second
    // later, after the player has turned.
    Enable();
    co_await hr::WaitSeconds(0.5);
    if (hr::GameObject* player = temp.Get()) {
        glm::vec3 at = kid->GetTransform().Position();
        at.y = player->GetTransform().Position().y;  // face the pupil, keep her own height
        player->GetTransform().LookAt(at);
    }
    Disable();
}

hr::Task CheatingStudents::boyWorrning() {
    // Counted from the start of this coroutine, the apology comes at 1.0 s, the fade at 2.6 s, the
    // move to KidPos1 at 3.3 s and the finish at 4.3 s.
    co_await hr::WaitSeconds(1.0);
    hr::Animator* pupil = AnimatorOf(kid.Get());
    if (pupil && !apologyAnim.empty()) pupil->Play(apologyAnim);
    if (AudioClip) PlayClip(AudioClip);
    co_await hr::WaitSeconds(1.6);

    GameManager& gm = *GameManager::Instance();
    SetObjectActive(gm.PopupCanvas, true);
    // Without a fader the timing stays the same, and the pupil moves in plain view.
    if (Fader* fader = Fader::Instance().Get()) {
        fader->waitTime = kFadeHold;
        fader->Fade(FadeAction::FadeInAndOut);
    }
    // Clears the standing state that OnTriggerEnter set, before the pupil is moved to the next
    // pose.
    if (hr::Animator* standing = AnimatorOf(kid.Get())) standing->SetBool("Stand", false);
    Disable();
    co_await hr::WaitSeconds(0.7);
    TakePose(*kid, *KidPos1);  // behind the fade
    co_await hr::WaitSeconds(1.0);
    gm.MainCameraOn();
    // The main camera is back before the action point is finished. A missing point is only logged,
    // and the paper is still taken away.
    if (DoAction* point = doAction.Get())
        point->AfterTask();
    else
        hr::Log::Errorf("{}: no action point (doAction) to finish after the catch", GetGameObject().Path());
    SetObjectActive(Paper, false);
}

void CheatingStudents::Enable() {
    hr::SetActiveAll(EnableObjects, true);
}

void CheatingStudents::Disable() {
    hr::SetActiveAll(DisableObject, false);
}

}  // namespace game
