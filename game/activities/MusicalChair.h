// MusicalChair: a game of musical chairs between the player's character and a group of AI pupils, on
// the activity's root object. While the music bar fills everybody walks the circuit; when it is full
// everybody stops and the sit button shows. Its press sends every walker to its nearest seat of the
// round (PlayingMember); the first to reach a seat sits (GetChair), and a pupil left standing is out
// when the next round begins, 5 s after the press. The third round's press wins the level; the
// player's character is never put out.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/ui/Image.h"

namespace game {

// One round's chairs: the placeholders that create them and the seats walkers sit on.
struct MusicalChairRound {
    std::vector<hr::Ref<hr::GameObject>> ChairInst;   // each carries an Instantiate_OBJ
    std::vector<hr::Ref<hr::GameObject>> sittingPos;  // each carries a GetChair trigger
};

class MusicalChair : public hr::Component {
public:
    static constexpr int kRounds = 3;

    hr::Ref<hr::GameObject> MusicalBar;  // shown while the music plays
    hr::Ref<hr::GameObject> SitButton;
    int round = 0;                                       // the current round, 0 to 2
    std::vector<float> speed;                            // per round, seconds the bar takes to fill
    hr::Ref<hr::GameObject> MainPlayer;                  // the player's character, walked by its agent
    std::vector<hr::Ref<hr::GameObject>> SpawnedChairs;  // per round, that round's chair set
    std::vector<MusicalChairRound> MCR;                  // per round, its placeholders and seats
    std::vector<hr::Ref<hr::GameObject>> Players;        // the AI pupils
    hr::Ref<hr::Image> fill;                             // the bar's fill
    hr::Ref<hr::GameObject> Destinations;                // the walking circuit, active while the music plays
    bool stop = false;                                   // the music is stopped

    // The sit button: the player's character heads for its seat; in the last round the level is won.
    void FindSeat();
    // The music stops: every walker halts and the sit button shows.
    void StopPlayers();
    // The seats of the current round; null (reported) when MCR has no record for it.
    const std::vector<hr::Ref<hr::GameObject>>* RoundSeats() const;

    void Start() override;
    void Update() override;

private:
    hr::Task BeginGame();
    hr::Task FindingSeat();
    hr::Task NextRound();
    // The seconds the current round's bar takes to fill; 0 (reported once) when it has no valid entry.
    float RoundDuration();
    // The record of round `r`, or null when MCR has none.
    const MusicalChairRound* RoundRecord(int r) const;
    // Shows or hides the chair set of round `r`, when there is one.
    void SetChairSet(int r, bool active);
    // Every pupil still in the game, then MainPlayer.
    std::vector<hr::GameObject*> Walkers() const;
    static void EnableMember(hr::GameObject& walker, bool enabled);

    int reportedRound_ = -1;  // the round whose missing speed was reported
};

}  // namespace game
