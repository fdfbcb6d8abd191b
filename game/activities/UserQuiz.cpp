/*
 * Leads one question from trigger to cleanup through a chain of coroutines. OnTriggerEnter or the
 * scene calls Action, which poses the player and starts AskingQuiz to show the panel. RightAnswer
 * and WrongAnswer then play their own reaction, share Answered for the verdict and the locked
 * buttons, and start GotRight or GotWrong. Both of those finish in End, which hands the level on
 * and destroys this object.
 */
#include "game/activities/UserQuiz.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/hud/IndicatorTarget.h"
#include "engine/physics/Collider.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"
#include "game/player/PlayerMove.h"
#include "game/presentation/ScaleTween.h"
#include "game/presentation/SoundManager.h"
#include "game/tasks/Characters.h"

namespace game {
namespace {

const hr::TypeRegistration<UserQuiz> kUserQuiz("UserQuiz", [](hr::TypeBuilder<UserQuiz>& t) {
    t.Field("nextCheckpoint", &UserQuiz::nextCheckpoint);
    t.Field("joyStickoff", &UserQuiz::joyStickoff);
    t.Field("PositionSeter", &UserQuiz::PositionSeter);
    t.Field("positionset", &UserQuiz::positionset);
    t.Field("rotationset", &UserQuiz::rotationset);
    t.Field("male", &UserQuiz::male);
    t.Field("student", &UserQuiz::student);
    t.Field("quizPanel", &UserQuiz::quizPanel);
    t.Field("quizButtons", &UserQuiz::quizButtons);
    t.Field("answerImage", &UserQuiz::answerImage);
    t.Field("answerSprites", &UserQuiz::answerSprites);
    t.Field("right", &UserQuiz::right);
    t.Field("wrong", &UserQuiz::wrong);
    t.Field("SerpriseAnim", &UserQuiz::SerpriseAnim);
    t.Operation("Action", &UserQuiz::Action);
    t.Operation("RightAnswer", &UserQuiz::RightAnswer);
    t.Operation("WrongAnswer", &UserQuiz::WrongAnswer);
});

}  // namespace

void UserQuiz::OnTriggerEnter(hr::Collider& other) {
    if (!other.GetGameObject().CompareTag("Player") || asked_) return;
    player = &other.GetGameObject();
    Action();
}

void UserQuiz::Action() {
    // Set here rather than in OnTriggerEnter, so a call from the scene also stops a later walk-in
    // from asking again.
    asked_ = true;
    for (hr::GameObject* child : GetGameObject().Children())
        child->SetActive(false);
    if (auto* indicator = GetComponent<hr::IndicatorTarget>()) indicator->SetEnabled(false);
    GameManager& gm = *GameManager::Instance();
    gm.CharacterControlsOff();
    if (!player) player = gm.player;  // called from the scene rather than by walking in
    hr::GameObject& who = *player;
    if (hr::GameObject* spot = PositionSeter.Get()) {
        auto* move = who.GetComponent<PlayerMove>();
        // Movement is off only while the transform is written and is switched on again straight
        // after; without a PositionSeter the player stays where it is.
        if (move) move->SetEnabled(false);
        if (positionset) who.GetTransform().SetPosition(spot->GetTransform().Position());
        if (rotationset) who.GetTransform().SetRotation(spot->GetTransform().Rotation());
        if (move) move->SetEnabled(true);
    }
    if (hr::Animator* animator = AnimatorOf(&who)) animator->Play("Player_Talking2");
    StartCoroutine(AskingQuiz(), "AskingQuiz");
}

hr::Task UserQuiz::AskingQuiz() {
    student->SetTrigger("Stand");
    co_await hr::WaitSeconds(2.0);
    quizPanel->SetActive(true);
}

void UserQuiz::RightAnswer() {
    PlayButtonClick();
    student->Play("Player_Talking1");
    PlayClip(right);
    Answered(1);
    StartCoroutine(GotRight(), "GotRight");
}

void UserQuiz::WrongAnswer() {
    student->Play(SerpriseAnim);
    PlayButtonClick();
    PlayClip(wrong);
    Answered(2);
    StartCoroutine(GotWrong(), "GotWrong");
}

void UserQuiz::Answered(std::size_t sprite) {
    if (hr::Image* verdict = answerImage.Get()) {
        // RightAnswer passes 1 and WrongAnswer 2, so showing both verdicts takes at least three
        // sprites. With two, index 2 fails the test 2 < 2: the error is logged, the image keeps
        // its sprite and the buttons are still locked.
        if (sprite < answerSprites.size())
            verdict->sprite = answerSprites[sprite];
        else
            hr::Log::Errorf("{}: UserQuiz has no answer sprite {} (it has {})", GetGameObject().Path(),
                            sprite, answerSprites.size());
    }
    for (const hr::Ref<hr::Button>& entry : quizButtons) {
        hr::Button* button = entry.Get();
        if (!button) continue;
        // The panel stays up for a second or more after the answer, and locking the buttons keeps
        // a second press from starting another ending in that time.
        button->SetInteractable(false);
        if (ScaleTween* pulse = button->GetGameObject().GetComponent<ScaleTween>()) pulse->SetEnabled(false);
    }
}

hr::Task UserQuiz::GotRight() {
    // After the answer the panel goes at 1 s, the pupil is told to sit at 1 + 1 = 2 s, and End
    // runs at 3 s, which leaves a second for sitting down.
    co_await hr::WaitSeconds(1.0);
    quizPanel->SetActive(false);
    co_await hr::WaitSeconds(1.0);
    student->SetTrigger(male ? "Sit" : "maleSit");
    co_await hr::WaitSeconds(1.0);
    End();
}

hr::Task UserQuiz::GotWrong() {
    co_await hr::WaitSeconds(1.5);
    quizPanel->SetActive(false);  // the pupil stays standing
    End();
}

void UserQuiz::End() {
    if (!joyStickoff) GameManager::Instance()->CharacterControlsOn();
    nextCheckpoint->SetActive(true);
    // Comes last because this object carries the component whose fields the lines above read.
    GetEngine().Destroy(&GetGameObject());
}

}  // namespace game
