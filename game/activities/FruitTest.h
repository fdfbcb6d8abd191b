// FruitTest: a test sheet of four questions answered in order. A right answer shows a word of praise
// and 2 s later the next question (after the fourth, the level is won); any wrong answer loses the
// level at once, with the Wrong text shown for 2 s.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace game {

class FruitTest : public hr::Component {
public:
    static constexpr int kQuestions = 4;

    std::vector<hr::Ref<hr::GameObject>> TestNumber;  // per question: its number badge
    std::vector<hr::Ref<hr::GameObject>> TestSheet;   // per question: its sheet
    hr::Ref<hr::GameObject> Sheetobj;                 // the sheet holder
    hr::Ref<hr::Text> Right;                          // the praise after a right answer
    hr::Ref<hr::Text> Wrong;                          // shown after a wrong answer
    int count = 0;                                    // the current question, 0..3

    // Bound on every answer of the sheet.
    void TestAnswers(bool correct);

    void Start() override;

private:
    void NextQuestion();
    void WrongAnswer();
    // Entry `count` of a per-question list (reported and skipped when there is none).
    void SetEntryActive(const std::vector<hr::Ref<hr::GameObject>>& list, const char* name, bool active);
};

}  // namespace game
