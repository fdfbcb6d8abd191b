// The tutorial pieces: step-by-step tutorials, timed reveals, the pointers that go once the level
// information was opened, and the typewriter texts.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/KeyValueStore.h"
#include "game/frontend/NewTutorial.h"
#include "game/frontend/OnBording.h"
#include "game/frontend/T_Text.h"
#include "game/frontend/TextRepeatText.h"
#include "game/frontend/Tutorial.h"
#include "tests/game/level/LevelTestSupport.h"

namespace {

using TutorialsTest = leveltest::LevelSceneTest;

TEST_F(TutorialsTest, TutorialStepsShowInTurnAndTheLastOkStartsTheInstruction) {
    gm->Instruction = Object("Instruction", false);
    auto* tutorial = Object("Tutorial")->AddComponent<game::Tutorial>();
    hr::GameObject* ok = Object("Ok", false);
    tutorial->OkButton = ok;
    std::vector<hr::GameObject*> parts;
    for (int step = 0; step < 2; ++step) {
        game::Ttutorial s{Object("Image", false), Object("Arrow", false), Object("Text", false)};
        // The flat list holds three objects a step in the order image, arrow, text, so object k of
        // step s sits at 3 * s + k; parts[5] is the text of the second step.
        parts.insert(parts.end(), {s.Image.Get(), s.Arrow.Get(), s.Text_.Get()});
        tutorial->tt.push_back(s);
    }
    Steps(1);  // start
    // The checks sample the reveal at about 0.5, 1.5 and 3.5 s: first the image without its arrow,
    // then the text while OK is still hidden, then OK.
    Seconds(0.5);
    EXPECT_TRUE(parts[0]->ActiveSelf());
    EXPECT_FALSE(parts[1]->ActiveSelf());
    Seconds(1.0);
    EXPECT_TRUE(parts[2]->ActiveSelf());
    EXPECT_FALSE(ok->ActiveSelf());
    Seconds(2.0);
    EXPECT_TRUE(ok->ActiveSelf());

    tutorial->chaloOk();
    // OK moves from step 0 to step 1 and hides the three objects of the step just read together
    // with the button, before any more time passes.
    EXPECT_EQ(tutorial->counter, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(parts[i]->ActiveSelf());
    EXPECT_FALSE(ok->ActiveSelf());
    Seconds(3.5);
    EXPECT_TRUE(parts[5]->ActiveSelf());
    EXPECT_TRUE(ok->ActiveSelf());

    tutorial->chaloOk();  // the last step: the level instruction, nothing else changes
    // Step 1 is the last of two, so the counter keeps its value and stays a valid index into tt.
    EXPECT_EQ(tutorial->counter, 1);
    EXPECT_TRUE(parts[5]->ActiveSelf());
    Seconds(2.1);
    EXPECT_TRUE(gm->Instruction->ActiveSelf());
}

TEST_F(TutorialsTest, NewTutorialRevealsInTimedSequencesAndSkipsMarkedEntries) {
    auto* t = Object("NewTutorial")->AddComponent<game::NewTutorial>();
    hr::GameObject* disabled = Object("Disabled");
    t->Disables = {disabled};
    for (int i = 0; i < 2; ++i) {
        hr::GameObject* side = Object("Side");
        side->AddComponent<hr::Image>();
        t->RightLeftButtons.push_back(side);
    }
    hr::GameObject* game0 = Object("Game0", false);
    hr::GameObject* tut[3] = {Object("Tut0", false), Object("Tut1", false), Object("Tut2", false)};
    hr::GameObject* skipped = Object("Skipped", false);
    hr::GameObject* last = Object("Last", false);
    // An entry holds the tutorial buttons, the game objects and the skip mark, in that order; the
    // middle one is marked and carries a single button that must stay hidden.
    t->TN = {{{{tut[0], tut[1], tut[2]}, {game0}, false}}, {{{skipped}, {}, true}}, {{{last}, {}, false}}};
    Steps(1);
    EXPECT_FALSE(disabled->ActiveSelf());
    // For the side buttons the check is on the Image component, which is switched off, while an
    // object listed in Disables is deactivated as a whole.
    EXPECT_FALSE(t->RightLeftButtons[0]->GetComponent<hr::Image>()->Enabled());
    Seconds(1.2);
    EXPECT_TRUE(game0->ActiveSelf());
    Seconds(0.4);
    EXPECT_TRUE(tut[0]->ActiveSelf());
    EXPECT_FALSE(tut[1]->ActiveSelf());
    Seconds(0.4);
    EXPECT_TRUE(tut[1]->ActiveSelf());
    EXPECT_TRUE(tut[2]->ActiveSelf()) << "the last two appear together";

    t->OkIfNext();
    EXPECT_EQ(t->counter, 2) << "the entry marked skip is stepped over";
    EXPECT_FALSE(tut[0]->ActiveSelf());
    Seconds(1.05);
    EXPECT_TRUE(last->ActiveSelf()) << "a single tutorial button shows without a wait";
    EXPECT_FALSE(skipped->ActiveSelf());
}

TEST_F(TutorialsTest, PointersStayUntilTheLevelInformationWasOpened) {
    for (int opened = 0; opened < 2; ++opened) {
        engine.Store().SetInt("tutroilValue", opened);
        hr::GameObject* arrow = Object("Arrow");
        hr::GameObject* iap = Object("IAP");
        // Built inactive so that ArrowUI and IAP are in place before the component wakes with
        // SetActive.
        hr::GameObject* o = Object("OnBording", false);
        auto* onBording = o->AddComponent<game::OnBording>();
        onBording->ArrowUI = {arrow->AddComponent<hr::Image>()};
        onBording->IAP = iap;
        o->SetActive(true);
        Steps(1);
        // With 0 stored the arrow stays and IAP goes; with 1 the two change places.
        EXPECT_EQ(arrow->ActiveSelf(), opened == 0);
        EXPECT_EQ(iap->ActiveSelf(), opened == 1);
    }
}

TEST_F(TutorialsTest, TypewritersAppendLetterByLetterAndRepeatersClearFirst) {
    hr::GameObject* o = Object("Typist", false);
    auto* text = Object("Text")->AddComponent<hr::Text>();
    text->SetText("A");
    auto* typist = o->AddComponent<game::T_Text>();
    // In UTF-8 the é takes two bytes, so this two-letter statement is three bytes long, and
    // stepping byte by byte would show half a character.
    typist->Statement = "Hé";
    typist->MyText = text;
    o->SetActive(true);
    Steps(1);  // start: the first letter at once
    EXPECT_EQ(text->text, "AH");
    Steps(1);
    EXPECT_EQ(text->text, "AHé") << "0.04 s later, the whole second letter";
    // A recall types the statement again behind what is there, giving AHé plus Hé; the typewriter
    // leaves the label uncleared, unlike the repeater below.
    typist->funRecall();
    Steps(2);
    EXPECT_EQ(text->text, "AHéHé");

    auto* repeater = o->AddComponent<game::TextRepeatText>();
    repeater->Statement = "Go";
    repeater->MyText = text;
    Steps(3);
    EXPECT_EQ(text->text, "AHéHé") << "a repeater waits to be asked";
    repeater->funRecall();
    EXPECT_EQ(text->text, "G");
    repeater->funRecall();  // asked again mid-way: starts over, never interleaves
    // Two steps after the second call the label reads exactly Go; a first run still going would
    // have added letters of its own.
    Steps(2);
    EXPECT_EQ(text->text, "Go");

    auto* source = o->AddComponent<hr::AudioSource>();
    source->playOnAwake = false;
    typist->clip = hr::AssetDatabase::Of(engine).AddClip("Type", 0.2f);
    typist->ButtonClick();
    EXPECT_EQ(OneShots(), std::vector<std::string>{"Type"});
}

}  // namespace
