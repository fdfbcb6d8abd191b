// FootBall: the penalty game, on the ball (a rigid body tagged "FootBall"). The player kicks the ball
// at a goal guarded by a keeper, turned towards the daughter or the son; five goals win the level.
// A kick: 1.4 s of wind-up on the kick camera, then the ball flies for 4 s on the flight camera; unless
// the game is won, a fade resets keeper, cameras, ball and player for the next kick. A goal ("Goal")
// counts once per kick, whatever touched the ball before (a save by "Defended" included).
//
// Kicks do not use up chances: the budget of 8 only guards against a count it could never reach, so the
// game cannot be lost.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/ui/Text.h"

namespace game {

class FootBall : public hr::Component {
public:
    static constexpr int kGoals = 5;
    static constexpr int kChances = 8;

    hr::Ref<hr::GameObject> Daughter;  // the targets the ball is turned towards
    hr::Ref<hr::GameObject> Son;
    hr::Ref<hr::GameObject> KickControls;          // the kick buttons
    hr::Ref<hr::GameObject> Player;                // the kicker: the level flow controller's player at start
    std::string kick;                              // the kicker's state played for a kick
    std::vector<hr::Ref<hr::GameObject>> Cameras;  // 0 the normal view, 1 the kick, 2 the ball's flight
    hr::Ref<hr::Text> Ins;                         // the instruction line
    hr::Ref<hr::GameObject> Win;                   // the goal banner
    hr::Ref<hr::GameObject> Defended;              // the saved banner
    hr::Ref<hr::GameObject> Keeper;                // its first child carries the keeper's animated body
    hr::Ref<hr::GameObject> KeeperPosition;        // not used
    hr::Ref<hr::GameObject> FootballPosition;      // the kicking spot
    int TotalChances = kChances;
    int count = kGoals;  // goals still needed
    bool hit = false;    // a kick is under way and has not scored yet

    // The two kick buttons.
    void FatherToDaughter();
    void FatherToSon();

    void Start() override;
    void OnCollisionEnter(const hr::Collision& collision) override;

    // count followed by " Goals Remaining".
    static std::string GoalsRemaining(int goals);

private:
    hr::Task Kick(bool toDaughter);
    // Deactivates camera `from` and activates camera `to`; a list too short is reported.
    void SwitchCamera(std::size_t from, std::size_t to);
    void ShowRemaining();
};

}  // namespace game
