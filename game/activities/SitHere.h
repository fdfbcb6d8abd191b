// SitHere: a seat for one named character. When the character whose object name is exactly SitterName
// walks in, the chair (if any) slides back for a second, the character takes the sitting position and
// plays its seated state half a second later; the seat may win the level. A seat for the player runs
// once; a seat for an AI character stays and seats it again whenever it comes back.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace game {

class GameManager;

class SitHere : public hr::Component {
public:
    std::string anim;               // the seated state
    hr::Ref<hr::GameObject> temp;   // the character that walked in
    hr::Ref<hr::GameObject> Chair;  // optional: carries the ChairBack that slides it back
    std::string SitterName;         // the object name of the one character allowed to sit here
    hr::Ref<hr::GameObject> Player;
    bool PlayerSit = false;  // the sitter is the player's character
    hr::Ref<hr::GameObject> SittingPosition;
    hr::Ref<GameManager> GM;  // found when the component starts
    bool levelFinish = false;
    std::vector<hr::Ref<hr::GameObject>> Enables;
    std::vector<hr::Ref<hr::GameObject>> Disables;

    void EnableObjects();
    void DisableObjects();

    void Start() override;
    void OnTriggerEnter(hr::Collider& other) override;

private:
    hr::Task SitNow();

    bool seating_ = false;  // the player's seat is taken
};

}  // namespace game
