/*
 * The revision runs on delayed calls: AskQuestion shows the current question, and TheText,
 * TheArrow and TheButton each show one ClickToGo entry, the first two queuing the next. QuestionNo
 * is the shared state, so a method that changes it must first hide the question it still points
 * to. ReadyForTest ends the run.
 */
#include "game/activities/PrepareTest.h"

#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"

namespace game {
namespace {

const hr::TypeRegistration<PrepareTest> kPrepareTest("PrepareTest", [](hr::TypeBuilder<PrepareTest>& t) {
    t.Field("Question", &PrepareTest::Question);
    t.Field("ClickToGo", &PrepareTest::ClickToGo);
    t.Field("QuestionNo", &PrepareTest::QuestionNo);
    t.Operation("NextQuestion", &PrepareTest::NextQuestion);
    t.Operation("AllQuestionsAgain", &PrepareTest::AllQuestionsAgain);
    t.Operation("ReadyForTest", &PrepareTest::ReadyForTest);
});

}  // namespace

void PrepareTest::Start() {
    GameManager& gm = *GameManager::Instance();
    gm.successCamera->SetActive(true);
    gm.mainCamera->SetActive(false);
    // The question appears at 1 s, the prompt at 2 s, the arrow at 2.5 s and the button at 3 s.
    Invoke([this] { AskQuestion(); }, 1.0);
    Invoke([this] { TheText(); }, 2.0);
}

void PrepareTest::SetQuestionActive(bool active) {
    // LastIndex is signed and is -1 for an empty list, so QuestionNo 0 then fails this test and is
    // reported instead of indexing the vector.
    if (QuestionNo >= 0 && QuestionNo <= LastIndex()) {
        if (hr::GameObject* question = Question[static_cast<std::size_t>(QuestionNo)].Get())
            question->SetActive(active);
        return;
    }
    hr::Log::Errorf("{}: PrepareTest has no question {} (it has {})", GetGameObject().Path(), QuestionNo,
                    Question.size());
}

// QuestionNo is read when the delayed call runs, not when it was queued, so the question shown is
// the one current at that moment.
void PrepareTest::AskQuestion() {
    SetQuestionActive(true);
}

void PrepareTest::ShowClickToGo(std::size_t index) {
    if (index < ClickToGo.size()) {
        if (hr::GameObject* step = ClickToGo[index].Get()) step->SetActive(true);
        return;
    }
    hr::Log::Errorf("{}: PrepareTest has no ClickToGo entry {} (it has {})", GetGameObject().Path(), index,
                    ClickToGo.size());
}

void PrepareTest::HideClickToGo() {
    hr::SetActiveAll(ClickToGo, false);
}

void PrepareTest::TheText() {
    ShowClickToGo(0);
    Invoke([this] { TheArrow(); }, 0.5);
}

void PrepareTest::TheArrow() {
    ShowClickToGo(1);
    Invoke([this] { TheButton(); }, 0.5);
}

void PrepareTest::TheButton() {
    ShowClickToGo(2);
}

void PrepareTest::NextQuestion() {
    SetQuestionActive(false);
    // The index stops at the last question. With 3 questions, 0 becomes 1 and the prompt is queued
    // since 1 < 2; then 1 becomes 2 and no prompt follows.
    if (QuestionNo < LastIndex()) ++QuestionNo;
    Invoke([this] { AskQuestion(); }, 1.0);
    // The last question comes without the prompt and its next button.
    if (QuestionNo < LastIndex()) Invoke([this] { TheText(); }, 2.0);
    HideClickToGo();
}

void PrepareTest::AllQuestionsAgain() {
    // Hides the question on show while QuestionNo still names it; after the reset its index would
    // be lost.
    SetQuestionActive(false);
    QuestionNo = 0;
    HideClickToGo();
    SetQuestionActive(false);
    Invoke([this] { AskQuestion(); }, 1.0);
    Invoke([this] { TheText(); }, 2.0);
}

void PrepareTest::ReadyForTest() {
    GetGameObject().SetActive(false);
    SetQuestionActive(false);
    GameManager::Instance()->LevelComplete();
}

}  // namespace game
