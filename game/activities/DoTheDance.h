// DoTheDance: an exercise or dance lesson of five moves, on a trigger zone whose first child is its
// marker. Unless the player's character always dances, a question asks whether she joins in. When she
// steps into the zone her controls go and, 2 s later, the first move's button shows. Each press plays
// the move on the pupils and on her (or, had she declined, her clapping); 4 s later the next move's
// button shows, and after the fifth move the level is won.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class DoTheDance : public hr::Component {
public:
    static constexpr int kMoves = 5;

    std::vector<std::string> Anims;                     // the moves' states, one per step
    std::string ClappingAnims;                          // the player's clapping state
    std::vector<hr::Ref<hr::GameObject>> DanceButtons;  // one per move, shown one at a time
    hr::Ref<hr::GameObject> Player;                     // the level flow controller's player at start
    std::vector<hr::Ref<hr::GameObject>> OtherPlayers;  // the pupils
    bool RootMotion = false;                            // pupils dance with root motion
    bool LookTarget = false;                            // dancers turn to face LookAt at each move
    hr::Ref<hr::GameObject> LookAt;
    hr::Ref<hr::Image> AskingPop;       // the join-in question, bound to YesExercise and NoExercise
    hr::Ref<hr::Text> CountText;        // moves done
    hr::Ref<hr::GameObject> CountBox;   // optional: without it no count is shown
    hr::Ref<hr::GameObject> yesCamera;  // the main camera's pose after a yes
    hr::Ref<hr::GameObject> NoCamera;   // and after a no
    int count = 0;                      // the current move, from 0
    int WithMe = 0;                     // 1: the player's character dances; 0: it claps
    bool DancePlayer = false;           // always dances; no question

    void YesExercise();
    void NoExercise();
    // A move button.
    void Dance();
    // Shows the count and the current move's button.
    void ShowButton();

    void Start() override;
    void OnTriggerEnter(hr::Collider& other) override;

private:
    hr::Task NextDance();
    void Answer(int withMe, const hr::Ref<hr::GameObject>& cameraPose);
    void Face(hr::GameObject& dancer) const;
    // The button of the current move; null (reported) when the list has none.
    hr::GameObject* CurrentButton() const;
    void WriteCount(const std::string& text);

    bool entered_ = false;  // the player has stepped into the zone
};

}  // namespace game
