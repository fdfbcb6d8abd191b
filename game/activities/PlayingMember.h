// PlayingMember: a walker of musical chairs (the player's character or an AI pupil). Each time it is
// enabled it picks the seat of the current round nearest to it — strictly nearer than 10 m, the first
// of equal distances winning — and walks there. The player's character picks at once and shows only
// its own seat; a pupil picks 0.5 s later and shows every seat of the round.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace game {

class MusicalChair;

class PlayingMember : public hr::Component {
public:
    static constexpr float kReach = 10.0f;  // metres: seats farther away are not considered

    hr::Ref<MusicalChair> MC;
    bool inn = false;                   // got a seat this round
    float NearestChair = kReach;        // distance to the best seat found, metres
    float distance = 0.0f;              // the last distance measured, metres
    hr::Ref<hr::GameObject> ThatChair;  // the seat chosen; empty when none was in reach
    bool Player = false;                // the player's character
    int val = 0;                        // index of the seat chosen in the round's seats

    void OnEnable() override;

private:
    hr::Task ChooseLater();
    // Picks the nearest seat, shows the seats and walks to the one chosen.
    void ChooseSeat();
};

}  // namespace game
