#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/core/TestComponents.h"

using hrtest::Recorder;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

namespace {

constexpr float kDt = 0.1f;

class LifecycleTest : public testing::Test {
protected:
    void SetUp() override { hr::Log::Reset(); }
    std::vector<std::string> journal;  // outlives the engine, whose teardown still writes to it
    hr::Engine engine;
};

TEST_F(LifecycleTest, ObjectsAwakeAndEnableBeforeAnyStartThenUpdateEachFrame) {
    hr::GameObject* a = engine.CreateObject("A", nullptr, /*dormant=*/true);
    hr::GameObject* b = engine.CreateObject("B", nullptr, /*dormant=*/true);
    a->AddComponent<Recorder>(&journal, "a");
    b->AddComponent<Recorder>(&journal, "b");
    engine.Enter(*a);
    engine.Enter(*b);
    engine.Step(kDt);
    engine.Step(kDt);
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start",
                                     "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.Update",
                                     "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

TEST_F(LifecycleTest, ActivatedDuringAFrameWakesAtOnceAndStartsNextFrame) {
    hr::GameObject* later = engine.CreateObject("Later");
    later->SetActive(false);
    later->AddComponent<Recorder>(&journal, "later");
    EXPECT_TRUE(journal.empty()) << "an inactive object does not wake";

    hr::GameObject* trigger = engine.CreateObject("Trigger");
    auto* t = trigger->AddComponent<Recorder>(&journal, "t");
    t->onUpdate = [&] { later->SetActive(true); };
    engine.Step(kDt);
    t->onUpdate = nullptr;
    engine.Step(kDt);
    EXPECT_THAT(journal, ElementsAre("t.Awake", "t.OnEnable", "t.Start", "t.Update", "later.Awake",
                                     "later.OnEnable", "t.LateUpdate", "later.Start", "t.Update",
                                     "later.Update", "t.LateUpdate", "later.LateUpdate"));
}

TEST_F(LifecycleTest, DisabledComponentWakesButDoesNotEnableOrStart) {
    hr::GameObject* o = engine.CreateObject("O", nullptr, true);
    auto* r = o->AddComponent<Recorder>(&journal, "r");
    r->SetEnabled(false);
    engine.Enter(*o);
    engine.Step(kDt);
    EXPECT_THAT(journal, ElementsAre("r.Awake"));
    r->SetEnabled(true);
    engine.Step(kDt);
    EXPECT_THAT(journal, ElementsAre("r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivatingEnablesAgainWithoutSecondAwake) {
    hr::GameObject* parent = engine.CreateObject("P");
    hr::GameObject* child = engine.CreateObject("C", parent);
    child->AddComponent<Recorder>(&journal, "c");
    engine.Step(kDt);
    journal.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    engine.Step(kDt);
    parent->SetActive(true);
    engine.Step(kDt);
    EXPECT_THAT(journal, ElementsAre("c.OnDisable", "c.OnEnable", "c.Update", "c.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesThenReadMissing) {
    hr::GameObject* victim = engine.CreateObject("Victim");
    auto* v = victim->AddComponent<Recorder>(&journal, "v");
    hr::GameObject* killer = engine.CreateObject("Killer");
    auto* k = killer->AddComponent<Recorder>(&journal, "k");
    hr::Ref<hr::GameObject> victimRef(victim);
    hr::Ref<Recorder> componentRef(v);
    bool stillThereAfterDestroy = false;
    k->onUpdate = [&] {
        engine.Destroy(victim);
        stillThereAfterDestroy = victimRef.Get() != nullptr;
    };
    engine.Step(kDt);
    EXPECT_TRUE(stillThereAfterDestroy) << "the rest of the frame still sees the object";
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(engine.Find("Victim"), nullptr);
    EXPECT_THAT(journal, ElementsAre("v.Awake", "v.OnEnable", "k.Awake", "k.OnEnable", "v.Start", "k.Start",
                                     "v.Update", "k.Update", "v.LateUpdate", "k.LateUpdate", "v.OnDisable",
                                     "v.OnDestroy"));
}

TEST_F(LifecycleTest, DestroyDuringUpdateNeitherSkipsNorRepeatsAnotherUpdate) {
    std::vector<Recorder*> rs;
    for (int i = 0; i < 4; ++i)
        rs.push_back(engine.CreateObject("R" + std::to_string(i))
                         ->AddComponent<Recorder>(&journal, std::to_string(i)));
    engine.Step(kDt);
    journal.clear();
    // 1 disables 0 (already updated) and 2 (not yet): 2 must be skipped, 3 updated exactly once.
    rs[1]->onUpdate = [&] {
        rs[0]->SetEnabled(false);
        rs[2]->SetEnabled(false);
        rs[0]->SetEnabled(true);
    };
    engine.Step(kDt);
    std::vector<std::string> updates;
    for (auto& j : journal)
        if (j.ends_with(".Update")) updates.push_back(j);
    EXPECT_THAT(updates, ElementsAre("0.Update", "1.Update", "3.Update"));
}

TEST_F(LifecycleTest, ToggledTwiceDuringUpdateItIsVisitedOncePerFrameAndLeavesCleanly) {
    Recorder* a = engine.CreateObject("A")->AddComponent<Recorder>(&journal, "a");
    Recorder* b = engine.CreateObject("B")->AddComponent<Recorder>(&journal, "b");
    engine.Step(kDt);
    // b takes a off and on twice while the update list is being walked: a is queued to join again
    // after the first toggle, and the second must not queue it twice.
    b->onUpdate = [&] {
        b->onUpdate = nullptr;
        for (int i = 0; i < 2; ++i) {
            a->GetGameObject().SetActive(false);
            a->GetGameObject().SetActive(true);
        }
    };
    engine.Step(kDt);
    journal.clear();
    engine.Step(kDt);
    EXPECT_THAT(journal, UnorderedElementsAre("a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
    engine.Destroy(&a->GetGameObject());
    engine.Step(kDt);  // under the sanitizers a stale entry would be read here or at teardown
}

TEST_F(LifecycleTest, MissingReferenceIsLoggedAndTheFrameGoesOn) {
    struct Broken : hr::Component {
        hr::Ref<hr::GameObject> target;
        void Update() override { target->SetActive(false); }
    };
    engine.CreateObject("Broken")->AddComponent<Broken>();
    auto* after = engine.CreateObject("After")->AddComponent<Recorder>(&journal, "after");
    (void)after;
    engine.Step(kDt);
    EXPECT_TRUE(hr::Log::Contains("Update of")) << "the failure names the hook";
    EXPECT_TRUE(hr::Log::Contains("'Broken'")) << "and the object";
    EXPECT_NE(std::find(journal.begin(), journal.end(), "after.Update"), journal.end());
}

TEST_F(LifecycleTest, LookupsFindComponentsOnParentsChildrenAndByTag) {
    struct Marker : hr::Component {};
    hr::GameObject* root = engine.CreateObject("Root");
    hr::GameObject* mid = engine.CreateObject("Mid", root);
    hr::GameObject* leaf = engine.CreateObject("Leaf", mid);
    engine.CreateObject("Leaf", mid)->SetTag("Player");
    auto* m = mid->AddComponent<Marker>();
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), m);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), m);
    EXPECT_EQ(engine.FindObjectOfType<Marker>(), m);
    EXPECT_EQ(engine.Find("Root/Mid/Leaf[1]")->Tag(), "Player");
    EXPECT_EQ(engine.FindWithTag("Player"), engine.Find("Root/Mid/Leaf[1]"));
    mid->SetActive(false);
    EXPECT_EQ(engine.FindObjectOfType<Marker>(), nullptr) << "inactive objects are not found by default";
    EXPECT_EQ(engine.FindObjectOfType<Marker>(true), m);
    EXPECT_EQ(engine.FindWithTag("Player"), nullptr);
}

TEST_F(LifecycleTest, TransformsComposeThroughParents) {
    hr::GameObject* parent = engine.CreateObject("P");
    hr::GameObject* child = engine.CreateObject("C", parent);
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    child->GetTransform().SetLocalPosition({0, 0, 1});  // one metre in front of the parent
    glm::vec3 p = child->GetTransform().Position();
    EXPECT_NEAR(p.x, 11.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    EXPECT_NEAR(child->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    child->SetParent(nullptr);
    EXPECT_NEAR(child->GetTransform().Position().x, 11.0f, 1e-5f) << "world pose kept on re-parenting";
}

}  // namespace
