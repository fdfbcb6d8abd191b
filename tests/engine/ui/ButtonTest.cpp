/*
 * Checks what a click on a Button does: when it is refused, in which order its calls run, and what
 * happens if a listener fails or removes the button. Most tests build a small Canvas/Panel/Ok
 * hierarchy in code and count clicks, while the scene test loads a fixture whose button already
 * has a bound call. A click first passes the blocking checks, then becomes the current selection,
 * then runs the scene-bound calls and after them the run-time listeners. Destroying an object
 * takes effect during an engine step, so the tests step before they look for its absence.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace hr {
namespace {

using ui_testing::UiSceneTest;

// Canvas/Panel/Ok with a counting run-time listener.
struct ButtonRig {
    // Must come first: the members below are initialised in order and create their objects in this
    // engine.
    Engine engine;
    GameObject* canvas = engine.CreateObject("Canvas");
    GameObject* panel = engine.CreateObject("Panel", canvas);
    GameObject* object = engine.CreateObject("Ok", panel);
    Button* button = object->AddComponent<Button>();
    int clicks = 0;
    ButtonRig() {
        // The listener holds this rig's address, so a rig must stay where it was built and not be
        // copied.
        button->onClick.AddListener([this] { ++clicks; });
    }
};

TEST(Button, RefusedTapsDoNothing) {
    struct Case {
        const char* what;
        // Applied to a fresh rig, so one case can't affect the next.
        std::function<void(ButtonRig&)> setup;
        const char* reason;  // empty: the tap is taken
    } cases[] = {
        {"taken", [](ButtonRig&) {}, ""},
        {"own object inactive", [](ButtonRig& r) { r.object->SetActive(false); }, "its object is inactive"},
        {"parent inactive", [](ButtonRig& r) { r.panel->SetActive(false); }, "its object is inactive"},
        {"component disabled", [](ButtonRig& r) { r.button->SetEnabled(false); },
         "the component is disabled"},
        {"not interactable", [](ButtonRig& r) { r.button->SetInteractable(false); },
         "it is not interactable"},
        {"group above not interactable",
         [](ButtonRig& r) { r.canvas->AddComponent<CanvasGroup>()->SetInteractable(false); },
         "a CanvasGroup above it is not interactable"},
        {"disabled group does not count",
         [](ButtonRig& r) {
             CanvasGroup* g = r.panel->AddComponent<CanvasGroup>();
             g->SetInteractable(false);
             // The group still says it is not interactable; being disabled is what takes it out of
             // the search.
             g->SetEnabled(false);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ButtonRig rig;
        c.setup(rig);
        // The reason and the click are checked together: the click reaches the listener exactly
        // when the reason is empty.
        EXPECT_EQ(rig.button->BlockedReason(), c.reason);
        rig.button->Click();
        EXPECT_EQ(rig.clicks, std::string(c.reason).empty() ? 1 : 0);
    }
}

class ButtonSceneTest : public UiSceneTest {};

TEST_F(ButtonSceneTest, SceneBoundCallsRunFirstAndSurviveRemoveAllListeners) {
    Load("Widgets");
    Button* ok = Get<Button>("Canvas/Ok");
    Text* label = Get<Text>("Canvas/Label");
    ASSERT_TRUE(ok && label);
    std::vector<std::string> seen;  // the label's text as each run-time listener finds it
    // This listener reads the label before the next one overwrites it. Finding "bound" therefore
    // proves that the scene's call had already run.
    ok->onClick.AddListener([&] { seen.push_back(label->text); });
    ok->onClick.AddListener([&] { label->text = "runtime"; });

    ok->Click();
    EXPECT_EQ(seen, std::vector<std::string>{"bound"}) << "the scene-bound call ran before the listeners";
    EXPECT_EQ(label->text, "runtime");

    ok->onClick.RemoveAllListeners();
    EXPECT_EQ(ok->onClick.RuntimeListenerCount(), 0u);
    // The label read "runtime" until now, so "bound" can only come from the scene's call running
    // again.
    ok->Click();
    EXPECT_EQ(label->text, "bound") << "the scene-bound call is still there";
    EXPECT_EQ(seen.size(), 1u) << "the run-time listeners are gone";

    ok->onClick.AddListener([&] { seen.push_back("again"); });
    ok->Click();
    EXPECT_EQ(seen.back(), "again");
}

// The button's object is deactivated or destroyed in the middle of its own click, by a run-time
// listener or by a bound call. The click in progress must finish its remaining listeners, and a
// later one must do nothing.
TEST(Button, AListenerMayDeactivateOrDestroyTheButton) {
    enum class Action { Deactivate, Destroy, BoundDeactivate };
    for (Action action : {Action::Deactivate, Action::Destroy, Action::BoundDeactivate}) {
        SCOPED_TRACE(static_cast<int>(action));
        ButtonRig rig;  // its counting listener runs after the one below
        // After the destroy the raw pointer can't be used any more; the Ref reads as null instead.
        Ref<Button> ref(rig.button);
        Button& b = *rig.button;
        if (action == Action::BoundDeactivate) {
            // Bound calls run before the listeners, so the object is already inactive when the
            // rig's own counter runs.
            b.onClick.bound.calls.push_back(EventCall{rig.object, "GameObject", "SetActive", false});
        } else {
            // The rig's counter was added first. It is removed and a new one added last, so that
            // counting happens after the object was deactivated or destroyed.
            b.onClick.RemoveAllListeners();
            b.onClick.AddListener([&rig, action] {
                if (action == Action::Destroy)
                    rig.engine.Destroy(rig.object);
                else
                    rig.object->SetActive(false);
            });
            b.onClick.AddListener([&rig] { ++rig.clicks; });
        }
        b.Click();
        EXPECT_EQ(rig.clicks, 1) << "the rest of the click still runs";
        // Lets a pending destroy take effect. In the two other cases the button still exists and
        // refuses the click because its object is inactive.
        rig.engine.Step(0.1f);
        if (Button* still = ref.Get()) still->Click();
        EXPECT_EQ(rig.clicks, 1) << "no second click once it is inactive or gone";
        EXPECT_EQ(ref.Get() == nullptr, action == Action::Destroy);
    }
}

TEST(Button, AFailingListenerIsLoggedAndTheCallerCarriesOn) {
    Log::Reset();
    ButtonRig rig;
    rig.button->onClick.AddListener([] {
        // An empty Ref is dereferenced on purpose to make the listener fail. Click() must contain
        // the failure and log the event, the component type and the object's path.
        Ref<Text> never;
        never->SetText("x");
    });
    rig.button->Click();  // must not throw
    EXPECT_EQ(rig.clicks, 1);
    EXPECT_TRUE(Log::Contains("onClick of Button on 'Canvas/Panel/Ok' failed"));
}

TEST(Button, ATakenTapBecomesTheCurrentSelectionUntilAnotherOrItsObjectGoes) {
    ButtonRig rig;
    GameObject* other = rig.engine.CreateObject("Other", rig.panel);
    auto* second = other->AddComponent<Button>();
    GameObject* seenInHandler = nullptr;
    // The selection is set before the listeners run, so a shared handler can ask which button it
    // was called for.
    rig.button->onClick.AddListener(
        [&] { seenInHandler = Selectable::CurrentSelectedGameObject(rig.engine); });
    EXPECT_EQ(Selectable::CurrentSelectedGameObject(rig.engine), nullptr);
    rig.button->Click();
    EXPECT_EQ(seenInHandler, rig.object) << "handlers see the button they run for";
    second->SetInteractable(false);
    second->Click();
    EXPECT_EQ(Selectable::CurrentSelectedGameObject(rig.engine), rig.object)
        << "a refused tap selects nothing";
    second->SetInteractable(true);
    second->Click();
    EXPECT_EQ(Selectable::CurrentSelectedGameObject(rig.engine), other);
    rig.engine.Destroy(other);
    // Once the selected object is gone the selection is null; it does not fall back to the button
    // selected before.
    rig.engine.Step(0.02f);
    EXPECT_EQ(Selectable::CurrentSelectedGameObject(rig.engine), nullptr);
}

}  // namespace
}  // namespace hr
