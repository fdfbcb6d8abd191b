/*
 * The trigger events keep two flags, ballIn and playerIn, and Update turns them into the state of
 * the kick controls and the instruction text. Because the text is rebuilt from the ball's count on
 * each ready frame, it follows the score without being told of a change.
 */
#include "game/activities/PlayGame.h"

#include "engine/physics/Collider.h"
#include "engine/serial/Registry.h"
#include "game/activities/FootBall.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"

namespace game {
namespace {

const hr::TypeRegistration<PlayGame> kPlayGame("PlayGame", [](auto& t) {
    t.Field("Controls", &PlayGame::Controls);
    t.Field("ft", &PlayGame::ft);
    t.Field("playerIn", &PlayGame::playerIn);
    t.Field("ballIn", &PlayGame::ballIn);
});

}  // namespace

// || binds tighter than ?:, so the three tests form one condition: 3 gives the daughter's text, 4
// the son's.
std::string PlayGame::PassTo(int goals) {
    return goals == 5 || goals == 3 || goals == 0 ? "Pass the Ball to Your Daughter"
                                                  : "Pass the Ball to Your Son";
}

void PlayGame::Start() {
    playerIn = false;
    ballIn = false;
}

void PlayGame::OnTriggerStay(hr::Collider& other) {
    hr::GameObject& o = other.GetGameObject();
    if (o.CompareTag("FootBall")) {
        ballIn = true;
    } else if (o.CompareTag("Player")) {
        playerIn = true;
        GameManager& gm = *GameManager::Instance();
        // This repeats with each stay event of the player; OnTriggerExit clears the flag but does
        // not bring the camera or HUD back.
        SetObjectActive(gm.mainCamera, false);
        gm.GuiOff();
    }
}

void PlayGame::OnTriggerExit(hr::Collider& other) {
    hr::GameObject& o = other.GetGameObject();
    if (o.CompareTag("FootBall")) ballIn = false;
    if (o.CompareTag("Player")) playerIn = false;
}

void PlayGame::Update() {
    const bool ready = playerIn && ballIn;
    SetObjectActive(Controls, ready);
    if (!ready) return;
    // ft is read only when both are inside, and must be set by then.
    FootBall& ball = *ft;
    if (hr::Text* ins = ball.Ins.Get()) ins->SetText(PassTo(ball.count));
}

}  // namespace game
