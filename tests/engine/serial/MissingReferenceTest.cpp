/*
 * Steps an engine holding components that follow an unset object reference, and checks the words
 * of the fault that reaches the log. The registrations supply the component and field names that
 * the expected texts quote. The fixture clears the log and owns the engine, and the tests fetch
 * the one expected fault through OnlyFault. The components reach the unset reference by different
 * routes: a registered field or list element, a field of another component, and a plain local
 * variable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"

namespace {

// A holder of references, and components that follow them: its own field, an element of a list, and
// a field of another component reached through a lookup.
struct RefHolder : hr::Component {
    hr::Ref<hr::GameObject> target;
    std::vector<hr::Ref<hr::GameObject>> waypoints;
    // Picks the reference that Update follows. With a value other than 0 or 1 Update does nothing,
    // which the second test uses to keep the holder quiet.
    int which = 0;
    void Update() override {
        if (which == 0) target->SetActive(false);
        if (which == 1) waypoints[1]->SetActive(false);
    }
};
struct RefFollower : hr::Component {
    void Update() override { GetEngine().FindObjectOfType<RefHolder>()->target->SetActive(false); }
};
struct LocalRef : hr::Component {
    void Update() override {
        // Lives on the stack and belongs to no registered field, so the report has only its type
        // to go by.
        hr::Ref<hr::GameObject> none;
        none->SetActive(false);
    }
};

const hr::TypeRegistration<RefHolder> kHolder("MissingRefHolder", [](auto& t) {
    t.Field("target", &RefHolder::target);
    t.Field("waypoints", &RefHolder::waypoints);
    t.Field("which", &RefHolder::which);
});
const hr::TypeRegistration<RefFollower> kFollower("MissingRefFollower", [](auto&) {});
const hr::TypeRegistration<LocalRef> kLocal("MissingRefLocal", [](auto&) {});

class MissingReferenceTest : public testing::Test {
protected:
    void SetUp() override { hr::Log::Reset(); }
    std::string OnlyFault() {
        // Does not stop on a wrong count, so the next line still has to guard against an empty
        // list.
        EXPECT_EQ(hr::Log::Faults().size(), 1u);
        return hr::Log::Faults().empty() ? std::string() : hr::Log::Faults()[0].text;
    }
    hr::Engine engine;
};

TEST_F(MissingReferenceTest, TheReportNamesTheObjectTheComponentTheFieldAndTheReadableType) {
    struct Case {
        int which;
        const char* text;
    };
    const Case cases[] = {
        {0,
         "Update of MissingRefHolder on 'Level/Holder' failed: its GameObject reference 'target' is missing "
         "(never set, or destroyed)"},
        {1, "failed: its GameObject reference 'waypoints[1]' is missing"},
    };
    for (const Case& c : cases) {
        hr::Log::Reset();
        hr::GameObject* level = engine.CreateObject("Level");
        auto* holder = engine.CreateObject("Holder", level)->AddComponent<RefHolder>();
        holder->which = c.which;
        // Elements 0 and 2 are set and 1 is left unset, so the index in 'waypoints[1]' must come
        // from the element that was followed.
        holder->waypoints.resize(3);
        holder->waypoints[0] = level;
        holder->waypoints[2] = level;
        for (int i = 0; i < 3; ++i)
            engine.Step(0.1f);
        std::string text = OnlyFault();
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        EXPECT_EQ(text.find("N2hr"), std::string::npos) << "no mangled names";
        // Three steps fail in the same way and give one entry with a count of 3, not three
        // entries.
        EXPECT_EQ(hr::Log::Faults()[0].count, 3u);
        engine.Destroy(level);
        engine.Step(0.1f);
    }
}

TEST_F(MissingReferenceTest, AReferenceOfAnotherComponentIsNamedWithItsHolder) {
    auto* holder = engine.CreateObject("Manager")->AddComponent<RefHolder>();
    // Without this the holder's own Update would follow its unset target too, and OnlyFault would
    // see a second fault.
    holder->which = -1;
    engine.CreateObject("Follower")->AddComponent<RefFollower>();
    engine.Step(0.1f);
    EXPECT_NE(OnlyFault().find(
                  "Update of MissingRefFollower on 'Follower' failed: the GameObject reference 'target' of "
                  "MissingRefHolder on 'Manager' is missing"),
              std::string::npos)
        << OnlyFault();
}

TEST_F(MissingReferenceTest, AReferenceOutsideAnyFieldNamesItsTypeAlone) {
    engine.CreateObject("Local")->AddComponent<LocalRef>();
    engine.Step(0.1f);
    EXPECT_NE(
        OnlyFault().find("Update of MissingRefLocal on 'Local' failed: a GameObject reference is missing "
                         "(never set, or destroyed)"),
        std::string::npos)
        << OnlyFault();
}

}  // namespace
