// CheatingStudents: catching a pupil who cheats in a test, in two instances used in turn. The first
// (`cheat` set) shows the pupil cheating when the player walks up and brings in the step that makes the
// catch; the second (`cheat` clear) stands the pupil up to be told off, plays the apology, fades while
// the pupil goes back to a seat, and finishes the action point `doAction`. The controls stay off
// meanwhile: the action point gives them back.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace game {

class DoAction;
class GameManager;

class CheatingStudents : public hr::Component {
public:
    hr::Ref<GameManager> GM;  // taken when the component starts
    hr::Ref<hr::GameObject> kid;
    hr::Ref<hr::GameObject> KidPos;   // where the pupil stands to be told off
    hr::Ref<hr::GameObject> KidPos1;  // where the pupil goes afterwards
    std::string Anim;                 // not used
    std::string apologyAnim;          // the pupil's apology state
    std::vector<hr::Ref<hr::GameObject>> EnableObjects;
    std::vector<hr::Ref<hr::GameObject>> DisableObject;
    bool cheat = false;             // this instance shows the cheating; clear: it handles the catch
    hr::Ref<hr::GameObject> temp;   // the player, recorded at entry
    hr::Ref<DoAction> doAction;     // finished after the catch
    hr::Ref<hr::GameObject> Paper;  // optional: the cheat sheet, taken away at the end
    const hr::AudioClip* AudioClip = nullptr;  // the apology

    void Enable();
    void Disable();

    void Start() override;
    void OnTriggerEnter(hr::Collider& other) override;

private:
    hr::Task BoyCheating();
    hr::Task boyWorrning();

    bool started_ = false;
};

}  // namespace game
