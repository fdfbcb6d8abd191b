/*
 * Walks the tutorial manager through its phases with direct button clicks and fixed engine steps,
 * then checks the overlay, the pointers, the list lock and the click handlers it leaves behind.
 * The fixture builds the scene in code and steps once, so a test begins with a started manager and
 * calls Initiate itself. From there a click ends the running phase, while stepping lets the wait
 * before its pointer run out. The one-time switch is tested apart, on its own engine, where the
 * saved key links two runs.
 */
#include "game/frontend/OnBoardingManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/data/SavedData.h"
#include "tests/support/TestEngine.h"

using game::OnBoardingManager;

namespace {

// Step counts in these tests come from this value: 11 steps are 0.55 s, just past the 0.5 s phase
// wait, and 21 steps are 1.05 s, just past the 1 s switch wait. Changing it means recounting them.
constexpr float kDt = 0.05f;

// A driving-controls walkthrough: three phase buttons (the first inside a scrolling list), each with
// a pointer object shown while its phase runs, under one dimming overlay.
class OnBoardingManagerTest : public testing::Test {
protected:
    void SetUp() override {
        hr::Log::Reset();
        hr::GameObject* canvas = engine.CreateObject("Canvas");
        hr::GameObject* list = engine.CreateObject("List", canvas);
        scroll = list->AddComponent<hr::ScrollRect>();
        hr::GameObject* dim = engine.CreateObject("Dim", canvas);
        // Starts hidden, so a true Dimmed() can come only from the manager.
        dim->SetActive(false);
        manager = engine.CreateObject("OnBoarding", canvas)->AddComponent<OnBoardingManager>();
        manager->fade = dim->AddComponent<hr::Image>();
        for (int i = 0; i < 3; ++i) {
            std::string n = std::to_string(i);
            // Button 0 alone goes under the list, which gives the manager one scroll rect to lock;
            // the other two sit directly on the canvas.
            buttons[i] =
                engine.CreateObject("Button" + n, i == 0 ? list : canvas)->AddComponent<hr::Button>();
            pointers[i] = engine.CreateObject("Pointer" + n, canvas);
            pointers[i]->SetActive(false);
            game::TutorialObjects phase;
            phase.interactionButton = buttons[i];
            phase.onOff.OnItems = {pointers[i]};
            phase.waitOnOff = 0.5f;
            manager->tutorialPhases.push_back(phase);
        }
        // The manager starts within this step, so its fields and phases have to be filled in
        // before it.
        engine.Step(kDt);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(kDt);
    }
    bool Dimmed() const { return manager->fade->GetGameObject().ActiveSelf(); }

    hr::test::TestEngine engine;
    OnBoardingManager* manager = nullptr;
    hr::ScrollRect* scroll = nullptr;
    hr::Button* buttons[3] = {};
    hr::GameObject* pointers[3] = {};
};

TEST_F(OnBoardingManagerTest, ThreePhasesAdvanceOnTheirButtonsAndTheLastStops) {
    EXPECT_EQ(OnBoardingManager::Instance().Get(), manager);
    manager->Initiate();
    EXPECT_TRUE(Dimmed());
    EXPECT_EQ(game::SavedData::CurrentButton(), buttons[0]);
    EXPECT_FALSE(scroll->Enabled()) << "a phase button in a list locks the list";
    EXPECT_FALSE(pointers[0]->ActiveSelf()) << "the phase's objects come after its wait";
    Steps(11);
    EXPECT_TRUE(pointers[0]->ActiveSelf());

    buttons[1]->Click();  // not this phase's button: nothing happens
    // The index already points past the running phase: it reads 1 while phase 0 waits for its
    // button, and 2 once that button is clicked.
    EXPECT_EQ(manager->currentPhaseIndex, 1);

    buttons[0]->Click();
    EXPECT_EQ(manager->currentPhaseIndex, 2);
    EXPECT_FALSE(pointers[0]->ActiveSelf()) << "the previous phase's objects go when the next begins";
    // A handler left on a finished phase's button would let a later click on it advance the wrong
    // phase.
    EXPECT_EQ(buttons[0]->onClick.RuntimeListenerCount(), 0u);
    Steps(11);
    EXPECT_TRUE(pointers[1]->ActiveSelf());
    buttons[1]->Click();
    Steps(11);
    EXPECT_TRUE(pointers[2]->ActiveSelf());
    EXPECT_TRUE(Dimmed()) << "the overlay stays up until the end";

    // No step follows this click, so the checks below need the whole shutdown to happen inside the
    // click itself.
    buttons[2]->Click();
    EXPECT_FALSE(Dimmed());
    EXPECT_FALSE(pointers[2]->ActiveSelf());
    EXPECT_FALSE(scroll->Enabled()) << "the locked list stays locked";
    for (hr::Button* b : buttons)
        EXPECT_EQ(b->onClick.RuntimeListenerCount(), 0u);

    // A second walkthrough runs the same way, with one handler per button.
    manager->Initiate();
    // A count of 2 would mean the first walkthrough left its handler behind, and one click would
    // then advance twice.
    EXPECT_EQ(buttons[0]->onClick.RuntimeListenerCount(), 1u);
    // The three clicks come without steps between them, so each phase ends before its 0.5 s wait
    // is over.
    buttons[0]->Click();
    buttons[1]->Click();
    buttons[2]->Click();
    EXPECT_FALSE(Dimmed());
}

TEST_F(OnBoardingManagerTest, NoPhasesIsAnErrorAndChangesNothing) {
    manager->tutorialPhases.clear();
    manager->Initiate();
    bool logged = false;
    for (const hr::LogEntry& e : hr::Log::Entries())
        logged |= e.level == hr::LogLevel::Error && e.text == "No Enough Phases to initiate Tutorial";
    EXPECT_TRUE(logged);
    EXPECT_FALSE(Dimmed());
    EXPECT_TRUE(scroll->Enabled());
}

TEST_F(OnBoardingManagerTest, RemovedPhasesShortenTheNextWalkthroughAndBadIndicesAreIgnored) {
    // With three phases, 5 and -1 are out of range and must leave the list alone; 1 then takes out
    // the middle phase, so button 2 follows button 0.
    manager->RemovePhase(5);
    manager->RemovePhase(-1);
    manager->RemovePhase(1);
    ASSERT_EQ(manager->tutorialPhases.size(), 2u);
    manager->Initiate();
    buttons[0]->Click();
    EXPECT_EQ(game::SavedData::CurrentButton(), buttons[2]);
    buttons[2]->Click();
    EXPECT_FALSE(Dimmed());
}

// The one-time switch: the first start dims, switches after the wait and saves the key; later starts
// (the key saved) do nothing.
TEST(OnBoardingOneTimeSwitch, RunsOncePerKey) {
    hr::test::TestEngine engine;
    // Both passes share one engine and so one store. The second pass builds fresh objects, and the
    // saved key is what makes it behave differently.
    for (int run = 0; run < 2; ++run) {
        hr::GameObject* dim = engine.CreateObject("Dim");
        dim->SetActive(false);
        hr::GameObject* on = engine.CreateObject("On");
        on->SetActive(false);
        hr::GameObject* off = engine.CreateObject("Off");
        auto* m = engine.CreateObject("OnBoarding")->AddComponent<OnBoardingManager>();
        m->key = "MenuHints";
        m->fade = dim->AddComponent<hr::Image>();
        m->OnOffs.OnItems = {on};
        m->OnOffs.OffItems = {off};
        m->OnOffWait = 1.0f;
        engine.Step(kDt);
        EXPECT_EQ(dim->ActiveSelf(), run == 0);
        // Already 1 after the first step of the first pass, so the key is saved at the start and
        // not when the wait ends.
        EXPECT_EQ(engine.Store().GetInt("MenuHints"), 1);
        for (int i = 0; i < 21; ++i)
            engine.Step(kDt);
        EXPECT_EQ(on->ActiveSelf(), run == 0);
        // The second pass leaves both objects as they were built: "Off" active and "On" inactive.
        EXPECT_EQ(off->ActiveSelf(), run != 0);
    }
}

}  // namespace
