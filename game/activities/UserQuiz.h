// UserQuiz: one pupil's question. When the player walks into its volume the controls go, the teacher
// turns to talk, the pupil stands up and 2 s later the answer panel shows. A right answer makes the
// pupil sit down again, a wrong one leaves it standing surprised; either way the level goes on at
// nextCheckpoint and the question is gone for good.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

class UserQuiz : public hr::Component {
public:
    hr::Ref<hr::GameObject> nextCheckpoint;        // activated when the question is over
    bool joyStickoff = false;                      // leave the player's controls off at the end
    hr::Ref<hr::GameObject> PositionSeter;         // optional: where the player is put to talk
    bool positionset = false;                      // take its position
    bool rotationset = false;                      // take its rotation
    bool male = false;                             // the pupil sits with "Sit"; otherwise "maleSit"
    hr::Ref<hr::Animator> student;                 // the asking pupil
    hr::Ref<hr::GameObject> quizPanel;             // the question with its answer buttons
    std::vector<hr::Ref<hr::Button>> quizButtons;  // locked once an answer is given
    hr::Ref<hr::Image> answerImage;                // shows the verdict
    std::vector<const hr::Sprite*> answerSprites;  // [1] right, [2] wrong
    const hr::AudioClip* right = nullptr;
    const hr::AudioClip* wrong = nullptr;
    std::string SerpriseAnim;  // the pupil's state played on a wrong answer
    // Run time: the player that walked in.
    hr::Ref<hr::GameObject> player;

    // The player is in: controls off, pose, and the pupil asks.
    void Action();
    void RightAnswer();
    void WrongAnswer();

    void OnTriggerEnter(hr::Collider& other) override;

private:
    hr::Task AskingQuiz();
    hr::Task GotRight();
    hr::Task GotWrong();
    // The verdict sprite and the answer buttons locked.
    void Answered(std::size_t sprite);
    // Controls back unless joyStickoff, the next link, and the question goes.
    void End();

    bool asked_ = false;
};

}  // namespace game
