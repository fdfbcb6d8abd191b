/*
 * A button reports its question through IndexNumber and then its verdict through AnswerGiven or a
 * hint through GiveIdea, so PickNumber must be set before either runs. Both copy that number and
 * finish after a short delay, in DisableTrue, IdeaOn or ForIdea. solved_ runs parallel to QQ and
 * makes a question count once. The level is completed when SolvedQuestions reaches the number of
 * questions, and failed at the second wrong answer to one question.
 */
#include "game/activities/QuizSession.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "engine/ui/Selectable.h"
#include "game/level/GameManager.h"

namespace game {
namespace {

const hr::TypeRegistration<QuizQuestions> kQuizQuestions("QuizQuestions", [](auto& t) {
    t.Field("WrongButtons", &QuizQuestions::WrongButtons);
    t.Field("RightButton", &QuizQuestions::RightButton);
    t.Field("IdeaButton", &QuizQuestions::IdeaButton);
    t.Field("WrongCounter", &QuizQuestions::WrongCounter);
});

const hr::TypeRegistration<QuizSession> kQuizSession("QuizSession", [](hr::TypeBuilder<QuizSession>& t) {
    t.Field("QQ", &QuizSession::QQ);
    t.Field("PickNumber", &QuizSession::PickNumber);
    t.Field("SolvedQuestions", &QuizSession::SolvedQuestions);
    t.Operation("IndexNumber", &QuizSession::IndexNumber);
    t.Operation("AnswerGiven", &QuizSession::AnswerGiven);
    t.Operation("GiveIdea", &QuizSession::GiveIdea);
});

// The button's own animation: its animation controller switched on.
void Animate(hr::GameObject* object) {
    if (!object) return;
    if (auto* animator = object->GetComponent<hr::Animator>()) animator->SetEnabled(true);
}

// Makes a button stop responding while leaving it visible; an empty handle or an object without a
// Selectable is passed over.
void Lock(hr::GameObject* object) {
    if (!object) return;
    if (auto* widget = object->GetComponent<hr::Selectable>()) widget->SetInteractable(false);
}

}  // namespace

void QuizSession::Start() {
    SolvedQuestions = 0;
    // One flag per question, so the index of a question in QQ is also its index here.
    solved_.assign(QQ.size(), false);
}

// Turns a button-supplied number into a question. With 5 questions 0 to 4 are accepted; other
// numbers are logged and give null, which callers must test for.
QuizQuestions* QuizSession::Question(int index) {
    if (index >= 0 && index < static_cast<int>(QQ.size())) return &QQ[static_cast<std::size_t>(index)];
    hr::Log::Errorf("{}: QuizSession has no question {} (it has {}); the answer is ignored",
                    GetGameObject().Path(), index, QQ.size());
    return nullptr;
}

void QuizSession::IndexNumber(int findNumber) {
    PickNumber = findNumber;
}

void QuizSession::AnswerGiven(bool Answer) {
    hr::GameObject* pressed = hr::Selectable::CurrentSelectedGameObject(GetEngine());
    hr::Log::Info(pressed ? pressed->Name() : std::string());
    Animate(pressed);
    // The question is the one pressed now, even if another is pressed before the verdict comes.
    const int question = PickNumber;
    if (Answer)
        Invoke([this, question] { DisableTrue(question); }, 0.4);
    else
        Invoke([this, question] { IdeaOn(question); }, 0.5);
}

void QuizSession::IdeaOn(int question) {
    QuizQuestions* q = Question(question);
    if (!q) return;
    Animate(q->IdeaButton.Get());
    // The count belongs to the question: one mistake on each of two questions does not fail the
    // level, while two on the same one do.
    ++q->WrongCounter;
    if (q->WrongCounter >= 2) {
        GetGameObject().SetActive(false);
        GameManager::Instance()->Failed();
    }
}

void QuizSession::DisableTrue(int question) {
    QuizQuestions* q = Question(question);
    // Matches the flags to the present size of QQ, so an index accepted by Question is valid here
    // too; flags already set for remaining questions are kept.
    solved_.resize(QQ.size(), false);
    // A second tap on a right answer before it locked counts once.
    if (!q || solved_[static_cast<std::size_t>(question)]) return;
    solved_[static_cast<std::size_t>(question)] = true;
    Lock(q->RightButton.Get());
    if (hr::GameObject* idea = q->IdeaButton.Get()) idea->SetActive(false);
    // The wrong buttons are locked as well, so a solved question can no longer collect mistakes
    // through them.
    for (const hr::Ref<hr::GameObject>& wrong : q->WrongButtons)
        Lock(wrong.Get());
    ++SolvedQuestions;
    // Equality is enough because the solved_ test lets each question add one at most: with 3
    // questions the third distinct right answer ends the level.
    if (SolvedQuestions == static_cast<int>(QQ.size())) {
        GetGameObject().SetActive(false);
        GameManager::Instance()->LevelComplete();
    }
}

void QuizSession::GiveIdea() {
    if (hr::GameObject* pressed = hr::Selectable::CurrentSelectedGameObject(GetEngine()))
        pressed->SetActive(false);
    // Copied now for the same reason as in AnswerGiven: a press within the next 0.2 s may change
    // PickNumber.
    const int question = PickNumber;
    Invoke([this, question] { ForIdea(question); }, 0.2);
}

void QuizSession::ForIdea(int question) {
    QuizQuestions* q = Question(question);
    if (!q) return;
    // The hint animates the wrong answers, which leaves the right one as the button that does not
    // move.
    for (const hr::Ref<hr::GameObject>& wrong : q->WrongButtons)
        Animate(wrong.Get());
    if (hr::GameObject* popups = GameManager::Instance()->PopupCanvas.Get()) popups->SetActive(false);
}

void QuizSession::DumpRuntime(nlohmann::json& out) const {
    nlohmann::json solved = nlohmann::json::array();
    // Lists the indices of solved questions: flags true, false, true give [0, 2], and none solved
    // gives an empty array rather than null.
    for (std::size_t i = 0; i < solved_.size(); ++i)
        if (solved_[i]) solved.push_back(i);
    out["solved"] = std::move(solved);
}

}  // namespace game
