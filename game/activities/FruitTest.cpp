/*
 * Steps through the questions with count, which selects the badge, the sheet and the praise.
 * TestAnswers hides the current sheet and schedules the follow-up: NextQuestion after a right
 * answer, WrongAnswer after a wrong one. Only NextQuestion moves count on, so old entries must be
 * hidden before it runs and new ones shown after the increment.
 */
#include "game/activities/FruitTest.h"

#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"

namespace game {
namespace {

const hr::TypeRegistration<FruitTest> kFruitTest("FruitTest", [](hr::TypeBuilder<FruitTest>& t) {
    t.Field("TestNumber", &FruitTest::TestNumber);
    t.Field("TestSheet", &FruitTest::TestSheet);
    t.Field("Sheetobj", &FruitTest::Sheetobj);
    t.Field("Right", &FruitTest::Right);
    t.Field("Wrong", &FruitTest::Wrong);
    t.Field("count", &FruitTest::count);
    t.Operation("TestAnswers", &FruitTest::TestAnswers);
});

// The praise after each right answer, by question.
constexpr const char* kPraise[FruitTest::kQuestions] = {"Correct...", "Good! Ok Next...",
                                                        "Thats fine! Last One...", "You are Awesome..."};

void Show(const hr::Ref<hr::Text>& text, bool shown) {
    if (hr::Text* t = text.Get()) t->GetGameObject().SetActive(shown);
}

}  // namespace

void FruitTest::SetEntryActive(const std::vector<hr::Ref<hr::GameObject>>& list, const char* name,
                               bool active) {
    if (count >= 0 && count < static_cast<int>(list.size())) {
        // An unset entry in range is passed over without a log line; only a count outside the list
        // is reported.
        if (hr::GameObject* entry = list[static_cast<std::size_t>(count)].Get()) entry->SetActive(active);
        return;
    }
    hr::Log::Errorf("{}: FruitTest has no {} entry {} (it has {})", GetGameObject().Path(), name, count,
                    list.size());
}

void FruitTest::Start() {
    SetEntryActive(TestNumber, "TestNumber", true);
    SetEntryActive(TestSheet, "TestSheet", true);
    if (hr::GameObject* holder = Sheetobj.Get()) holder->SetActive(true);
}

void FruitTest::TestAnswers(bool correct) {
    if (correct) {
        SetEntryActive(TestNumber, "TestNumber", false);
        SetEntryActive(TestSheet, "TestSheet", false);
        Show(Right, true);
        // The bounds check protects kPraise, which has one text per question: count 1 gives "Good!
        // Ok Next...".
        if (hr::Text* praise = Right.Get(); praise && count >= 0 && count < kQuestions)
            praise->SetText(kPraise[count]);
        Invoke([this] { NextQuestion(); }, 2.0);
        return;
    }
    // The loss is reported at once; the delayed call only takes the Wrong text away. count and the
    // number badge stay as they are.
    GameManager::Instance()->Failed();
    Show(Wrong, true);
    Invoke([this] { WrongAnswer(); }, 2.0);
    SetEntryActive(TestSheet, "TestSheet", false);
}

void FruitTest::NextQuestion() {
    // Counts 0, 1 and 2 move on to 1, 2 and 3; at 3 the fourth question has been answered and the
    // level is completed instead.
    if (count < kQuestions - 1) {
        ++count;
        SetEntryActive(TestNumber, "TestNumber", true);
        SetEntryActive(TestSheet, "TestSheet", true);
    } else {
        GameManager::Instance()->LevelComplete();
    }
    Show(Right, false);
}

void FruitTest::WrongAnswer() {
    Show(Wrong, false);
}

}  // namespace game
