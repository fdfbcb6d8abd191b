// PrepareTest: the revision before a test. The board's camera takes over and the revision questions
// are shown one at a time; under each but the last a prompt, an arrow and the next button appear one
// after another. The player may go back to the first question at any time; the ready-for-test button
// wins the level.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class PrepareTest : public hr::Component {
public:
    std::vector<hr::Ref<hr::GameObject>> Question;   // the revision questions, shown one at a time
    std::vector<hr::Ref<hr::GameObject>> ClickToGo;  // [0] the prompt, [1] the arrow, [2] the next button
    int QuestionNo = 0;                              // the question shown

    void NextQuestion();
    void AllQuestionsAgain();
    void ReadyForTest();

    void Start() override;

private:
    void AskQuestion();
    // The prompt, 0.5 s later the arrow, 0.5 s later the next button.
    void TheText();
    void TheArrow();
    void TheButton();
    void ShowClickToGo(std::size_t index);
    void HideClickToGo();
    // Entry QuestionNo of Question (reported and skipped when there is none).
    void SetQuestionActive(bool active);
    int LastIndex() const { return static_cast<int>(Question.size()) - 1; }
};

}  // namespace game
