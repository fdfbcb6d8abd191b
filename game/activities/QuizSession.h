// QuizSession: a panel of questions answered in any order. Every answer button tells the session
// its question (IndexNumber) and whether it is right (AnswerGiven). A right answer locks its question
// 0.4 s later; when every question is solved the level is won. A wrong answer makes the question's hint
// button draw attention 0.5 s later; a second wrong answer to the same question loses the level. The
// hint (GiveIdea) makes the wrong answers animate, which gives the right one away.
#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

// One question of the panel.
struct QuizQuestions {
    std::vector<hr::Ref<hr::GameObject>> WrongButtons;
    hr::Ref<hr::GameObject> RightButton;
    hr::Ref<hr::GameObject> IdeaButton;  // the hint button
    int WrongCounter = 0;                // wrong answers given to it; never reset
};

class QuizSession : public hr::Component {
public:
    std::vector<QuizQuestions> QQ;
    int PickNumber = 0;       // the question being answered
    int SolvedQuestions = 0;  // set to 0 when the session starts

    // Bound first on every answer button, with its question's index.
    void IndexNumber(int findNumber);
    // Bound on every answer button: true on the right one.
    void AnswerGiven(bool Answer);
    // The hint button.
    void GiveIdea();

    void Start() override;
    // {"solved": [question indices]}.
    void DumpRuntime(nlohmann::json& out) const override;

private:
    // A wrong answer to `question`: its hint animates; the second one loses the level.
    void IdeaOn(int question);
    // A right answer to `question`: it is locked and counted; the last one wins the level.
    void DisableTrue(int question);
    void ForIdea(int question);
    // The question at `index`, or null (reported) when the panel has none there.
    QuizQuestions* Question(int index);

    std::vector<bool> solved_;  // per question: a right answer was counted
};

}  // namespace game
