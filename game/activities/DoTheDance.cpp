/*
 * Runs the lesson as a chain of delayed steps: OnTriggerEnter schedules ShowButton, a press on the
 * shown button calls Dance, and Dance starts NextDance, which waits, raises count and calls
 * ShowButton for the next move. count indexes both Anims and DanceButtons, so the two lists must
 * keep the same order. WithMe is set in Start or by the answer to the question, and Dance reads it
 * afresh at each press.
 */
#include "game/activities/DoTheDance.h"

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"
#include "game/tasks/Characters.h"

namespace game {
namespace {

const hr::TypeRegistration<DoTheDance> kDoTheDance("DoTheDance", [](hr::TypeBuilder<DoTheDance>& t) {
    t.Field("Anims", &DoTheDance::Anims);
    t.Field("ClappingAnims", &DoTheDance::ClappingAnims);
    t.Field("DanceButtons", &DoTheDance::DanceButtons);
    t.Field("Player", &DoTheDance::Player);
    t.Field("OtherPlayers", &DoTheDance::OtherPlayers);
    t.Field("RootMotion", &DoTheDance::RootMotion);
    t.Field("LookTarget", &DoTheDance::LookTarget);
    t.Field("LookAt", &DoTheDance::LookAt);
    t.Field("AskingPop", &DoTheDance::AskingPop);
    t.Field("CountText", &DoTheDance::CountText);
    t.Field("CountBox", &DoTheDance::CountBox);
    t.Field("yesCamera", &DoTheDance::yesCamera);
    t.Field("NoCamera", &DoTheDance::NoCamera);
    t.Field("count", &DoTheDance::count);
    t.Field("WithMe", &DoTheDance::WithMe);
    t.Field("DancePlayer", &DoTheDance::DancePlayer);
    t.Operation("YesExercise", &DoTheDance::YesExercise);
    t.Operation("NoExercise", &DoTheDance::NoExercise);
    t.Operation("Dance", &DoTheDance::Dance);
    t.Operation("ShowButton", &DoTheDance::ShowButton);
});

constexpr double kButtonDelay = 2.0;  // seconds from stepping into the zone to the first button
constexpr double kMoveLength = 4.0;   // seconds a move lasts before the next button
constexpr double kLastCount = 0.2;    // seconds the final count shows before the level is won

void SetImageActive(const hr::Ref<hr::Image>& image, bool active) {
    if (hr::Image* i = image.Get()) i->GetGameObject().SetActive(active);
}

}  // namespace

// Replaces any loaded Player with the manager's, so GameManager must exist and know its player by
// now. Without DancePlayer, WithMe keeps its loaded value until the question is answered.
void DoTheDance::Start() {
    Player = GameManager::Instance()->player;
    if (DancePlayer) {
        WithMe = 1;
    } else {
        SetImageActive(AskingPop, true);
    }
}

void DoTheDance::OnTriggerEnter(hr::Collider& other) {
    // Only the first entry starts the lesson: a second would show the current move's button again
    // in the middle of that move.
    if (entered_ || !other.GetGameObject().CompareTag("Player")) return;
    entered_ = true;
    if (hr::GameObject* marker = GetGameObject().Child(0)) marker->SetActive(false);
    GameManager& gm = *GameManager::Instance();
    gm.CharacterControlsOff();
    hr::SetActiveAll(gm.CharacterGUI, false);
    // The delayed call holds a handle instead of a bare this: if the component is gone when the
    // delay ends, Get gives null and nothing is called.
    hr::Ref<DoTheDance> self(this);
    Invoke(
        [self] {
            if (DoTheDance* dance = self.Get()) dance->ShowButton();
        },
        kButtonDelay);
}

hr::GameObject* DoTheDance::CurrentButton() const {
    // With five buttons, counts 0 to 4 pass and 5 is logged. An entry in range but unset also
    // comes back null, without a log line, so callers must test the result.
    if (count >= 0 && count < static_cast<int>(DanceButtons.size()))
        return DanceButtons[static_cast<std::size_t>(count)].Get();
    hr::Log::Errorf("{}: DoTheDance has no button for move {} (it has {})", GetGameObject().Path(), count,
                    DanceButtons.size());
    return nullptr;
}

void DoTheDance::ShowButton() {
    SetObjectActive(CountBox, true);
    if (hr::GameObject* button = CurrentButton()) button->SetActive(true);
}

void DoTheDance::YesExercise() {
    Answer(1, yesCamera);
}

void DoTheDance::NoExercise() {
    Answer(0, NoCamera);
}

void DoTheDance::Answer(int withMe, const hr::Ref<hr::GameObject>& cameraPose) {
    SetImageActive(AskingPop, false);
    WithMe = withMe;
    GameManager& gm = *GameManager::Instance();
    // Without a pose for this answer the main camera is left as it is.
    if (hr::GameObject* pose = cameraPose.Get()) {
        // The follow camera would take the camera straight back.
        gm.MainCameraOff();
        if (hr::GameObject* camera = gm.mainCamera.Get()) TakePose(*camera, *pose);
    }
    ShowButton();
}

void DoTheDance::Face(hr::GameObject& dancer) const {
    hr::GameObject* point = LookAt.Get();
    if (!point) return;
    // Turned about the vertical only: a dancer stays upright whatever the point's height.
    glm::vec3 target = point->GetTransform().Position();
    target.y = dancer.GetTransform().Position().y;
    // A point straight above the dancer gives no direction to turn to: with the dancer at (2, 0,
    // 3) and the point at (2, 5, 3), target becomes (2, 0, 3), the distance is 0 and the turn is
    // skipped.
    if (glm::distance(target, dancer.GetTransform().Position()) > 1e-4f) dancer.GetTransform().LookAt(target);
}

void DoTheDance::Dance() {
    const bool known = count >= 0 && count < static_cast<int>(Anims.size());
    if (!known)
        hr::Log::Errorf("{}: DoTheDance has no move {} (it has {})", GetGameObject().Path(), count,
                        Anims.size());
    // An empty name stands for no move: the pupils get no new state, but NextDance still starts
    // below, so a short list does not stall the lesson.
    const std::string move = known ? Anims[static_cast<std::size_t>(count)] : std::string();
    if (hr::GameObject* me = Player.Get()) {
        hr::Animator* animator = AnimatorOf(me);
        const std::string& state = WithMe == 1 ? move : ClappingAnims;
        if (animator && !state.empty()) animator->Play(state);
        if (LookTarget) Face(*me);
    }
    for (const hr::Ref<hr::GameObject>& pupil : OtherPlayers) {
        hr::GameObject* p = pupil.Get();
        if (!p) continue;
        hr::Animator* animator = AnimatorOf(p);
        if (animator && !move.empty()) animator->Play(move);
        // Root motion is off during the turn and comes back on after it only if RootMotion is set,
        // so the flag ends up equal to that field whatever it was before.
        if (animator) animator->applyRootMotion = false;
        if (LookTarget) Face(*p);
        if (animator && RootMotion) animator->applyRootMotion = true;
    }
    if (hr::GameObject* button = CurrentButton()) button->SetActive(false);
    StartCoroutine(NextDance(), "NextDance");
}

void DoTheDance::WriteCount(const std::string& text) {
    if (!CountBox.Get()) return;
    if (hr::Text* counter = CountText.Get()) counter->SetText(text);
}

hr::Task DoTheDance::NextDance() {
    co_await hr::WaitSeconds(kMoveLength);
    // count is still the move just danced. After the first, 0 becomes 1, the text reads "1" and
    // button 1 shows; after the fifth, count is 4, so "5" is written and the level is won without
    // raising count.
    if (count >= kMoves - 1) {
        WriteCount(std::to_string(kMoves));
        co_await hr::WaitSeconds(kLastCount);
        GameManager& gm = *GameManager::Instance();
        gm.StartCoroutine(gm.LevelSuccessful(), "LevelSuccessful");
        SetObjectActive(CountBox, false);
        co_return;
    }
    // Raised before ShowButton, which picks the button by count.
    ++count;
    WriteCount(std::to_string(count));
    ShowButton();
}

}  // namespace game
