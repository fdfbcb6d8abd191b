/*
 * Checks the order in which the engine calls components, modules, routines and posted work, and
 * what activation, destruction and scene switches do to that order. Most tests add recorders that
 * push "name.Hook" into a shared journal, step the engine and compare the journal with the
 * expected sequence. Waking and enabling happen at once, Start waits for the beginning of a frame,
 * and destroys and scene switches wait for its end. The later tests cover teardown, changes made
 * while the update list is being walked, missing references, lookups and transforms.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/core/TestComponents.h"

using hrtest::FixedRecorder;
using hrtest::FunctionScenes;
using hrtest::JournalModule;
using hrtest::Recorder;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

namespace {

constexpr float kDt = 0.1f;

// Holds an engine and the journal its components write to. The log is shared by the whole process,
// so it is cleared before each test.
class LifecycleTest : public testing::Test {
protected:
    void SetUp() override { hr::Log::Reset(); }
    // Installs the scene source on first use, so that tests without scene switches run without
    // one. The plain pointer is taken before ownership moves to the engine, and is good for as
    // long as the engine keeps that source.
    FunctionScenes& Scenes() {
        if (!scenes_) {
            auto source = std::make_unique<FunctionScenes>();
            scenes_ = source.get();
            engine.SetSceneSource(std::move(source));
        }
        return *scenes_;
    }
    std::vector<std::string> journal;  // outlives the engine, whose teardown still writes to it
    hr::Engine engine;

private:
    FunctionScenes* scenes_ = nullptr;
};

// Suspends twice, to mark two points of a frame: the routine phase after Update, and the end of
// the frame after LateUpdate. The journal comes as a pointer, which is copied into the coroutine
// and must stay valid until it finishes.
hr::Task NextFrameThenEndOfFrame(std::vector<std::string>* journal) {
    co_await hr::NextFrame();
    journal->push_back("routine.NextFrame");
    co_await hr::EndOfFrame();
    journal->push_back("routine.EndOfFrame");
}

// Goes on in the first routine phase that finds the gate open. The condition is asked again later,
// so the bool behind the pointer has to outlive the wait.
hr::Task Gated(std::vector<std::string>* journal, const bool* gate) {
    co_await hr::WaitUntil([gate] { return *gate; });
    journal->push_back("routine.WaitUntil");
}

// Every phase of one frame, given work of each kind before it begins: posted work that activates an
// object, two fixed steps, routines, a delayed call, a destroy and a scene switch requested in Update.
TEST_F(LifecycleTest, OneFrameRunsEveryPhaseInTheWrittenOrder) {
    // Half the frame's delta, so that a frame owes two fixed steps.
    engine.time.fixedDeltaTime = kDt / 2;
    auto& module = engine.AddModule<JournalModule<>>(&journal, "module", hr::ModuleRank::Physics);
    Scenes().scenes["Next"] = [&](hr::Engine& e) {
        e.CreateObject("Fresh", nullptr, true)->AddComponent<Recorder>(&journal, "fresh");
    };
    hr::GameObject* keeper = engine.CreateObject("Keeper");
    auto* old = keeper->AddComponent<FixedRecorder>(&journal, "old");
    engine.DontDestroyOnLoad(keeper);
    hr::GameObject* victim = engine.CreateObject("Victim");
    victim->AddComponent<Recorder>(&journal, "victim");
    engine.DontDestroyOnLoad(victim);  // so only the deferred destroy, not the switch, takes it
    hr::GameObject* posted = engine.CreateObject("Posted");
    // Deactivated before it gets its component, so that Awake waits for the posted work.
    posted->SetActive(false);
    posted->AddComponent<FixedRecorder>(&journal, "posted");
    // A frame to get the Start calls of "old" and "victim" out of the way; the journal is cleared
    // before the measured one.
    engine.Step(kDt);

    bool gate = false;
    old->StartCoroutine(NextFrameThenEndOfFrame(&journal));
    old->StartCoroutine(Gated(&journal, &gate));
    old->Invoke(
        [&] {
            journal.push_back("delayed");
            gate = true;  // after this frame's routine phase: the gated routine goes on next frame
        },
        0.0);
    engine.Post([&] {
        journal.push_back("posted work");
        posted->SetActive(true);
    });
    // Both requests are made in the middle of Update and must wait: the victim still gets its
    // LateUpdate, and the scene changes after the end-of-frame routines.
    old->onUpdate = [&] {
        engine.Destroy(victim);
        engine.LoadScene("Next");
    };
    journal.clear();
    module.stepped = 0.0;
    engine.Step(kDt);
    // Taken off again, or the next frame would ask for the destroy and the scene switch a second
    // time.
    old->onUpdate = nullptr;
    // Posted work runs before the Start calls, so "posted" wakes, starts and updates in this same
    // frame. At the end the deferred destroy takes "victim" first. The switch then takes "posted",
    // which was not kept, and wakes "fresh", whose Start is left for the next frame.
    EXPECT_THAT(journal,
                ElementsAre("module.BeginFrame", "posted work", "posted.Awake", "posted.OnEnable",
                            "posted.Start", "old.FixedUpdate", "posted.FixedUpdate", "module.FixedStep",
                            "old.FixedUpdate", "posted.FixedUpdate", "module.FixedStep", "old.Update",
                            "victim.Update", "posted.Update", "routine.NextFrame", "delayed",
                            "old.LateUpdate", "victim.LateUpdate", "posted.LateUpdate", "module.LateFrame",
                            "routine.EndOfFrame", "victim.OnDisable", "victim.OnDestroy", "posted.OnDisable",
                            "posted.OnDestroy", "fresh.Awake", "fresh.OnEnable", "module.SceneLoaded"));
    EXPECT_DOUBLE_EQ(module.stepped, engine.time.fixedDeltaTime * 2.0);

    journal.clear();
    engine.Step(kDt);
    // "fresh" starts before the fixed steps. The gate was opened by the delayed call, after the
    // last routine phase, so the waiting routine goes on only now.
    EXPECT_THAT(journal,
                ElementsAre("module.BeginFrame", "fresh.Start", "old.FixedUpdate", "module.FixedStep",
                            "old.FixedUpdate", "module.FixedStep", "old.Update", "fresh.Update",
                            "routine.WaitUntil", "old.LateUpdate", "fresh.LateUpdate", "module.LateFrame"));
}

// Modules step in the order of their rank, whatever order they were first used in; one first used
// while the modules are being stepped joins in its place without repeating the others.
TEST_F(LifecycleTest, ModulesStepInRankOrderWhateverOrderTheyWereAdded) {
    // The template number gives each of these modules a type of its own.
    auto& tweens = engine.AddModule<JournalModule<1>>(&journal, "tweens", hr::ModuleRank::Tweens);
    engine.AddModule<JournalModule<2>>(&journal, "input", hr::ModuleRank::Input);
    // Adds one module that ranks before the one being stepped and one that ranks after it.
    tweens.onBeginFrame = [&] {
        tweens.onBeginFrame = nullptr;
        engine.AddModule<JournalModule<3>>(&journal, "ads", hr::ModuleRank::Ads);
        engine.AddModule<JournalModule<4>>(&journal, "agents", hr::ModuleRank::Navigation);
    };
    engine.Step(kDt);
    std::vector<std::string> begins;
    for (const std::string& j : journal)
        if (j.ends_with(".BeginFrame")) begins.push_back(j);
    // "agents" comes after "tweens", so it still gets its turn in this frame. The place of "ads"
    // has already passed, so it first begins in the next one.
    EXPECT_THAT(begins, ElementsAre("input.BeginFrame", "tweens.BeginFrame", "agents.BeginFrame"));
    journal.clear();
    engine.Step(kDt);
    // The four BeginFrame calls come before any other hook, so the first four entries are enough
    // to show the order.
    EXPECT_THAT(std::vector<std::string>(journal.begin(), journal.begin() + 4),
                ElementsAre("input.BeginFrame", "ads.BeginFrame", "tweens.BeginFrame", "agents.BeginFrame"));
}

TEST_F(LifecycleTest, EveryFixedStepAFrameOwesRunsSoPhysicsTimeKeepsUpWithGameTime) {
    auto& physics = engine.AddModule<JournalModule<>>(&journal, "physics", hr::ModuleRank::Physics);
    engine.CreateObject("F")->AddComponent<FixedRecorder>(&journal, "f");
    // Four long frames of 0.5 s make 2 s of game time, with several fixed steps owed in each.
    for (int i = 0; i < 4; ++i)
        engine.Step(0.5f);
    // Less than one fixed step may be left over for a later frame, hence the tolerance.
    EXPECT_NEAR(physics.stepped, engine.time.time, engine.time.fixedDeltaTime);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "f.FixedUpdate"),
              std::count(journal.begin(), journal.end(), "physics.FixedStep"));
}

// The first of a kind survives scene changes; a later one destroys its own object in Awake.
class Single : public FixedRecorder {
public:
    using FixedRecorder::FixedRecorder;
    // Static, so it outlives the engine of the test that set it and has to be reset at that test's
    // end.
    static inline hr::Ref<Single> instance;
    void Awake() override {
        // Journals the Awake first, so that the loser's is recorded too.
        FixedRecorder::Awake();
        if (instance && instance != this) {
            // The destroy is deferred, so the loser still gets OnEnable before it goes, and the
            // return keeps it from replacing the instance.
            GetEngine().Destroy(&GetGameObject());
            return;
        }
        instance = this;
        GetEngine().DontDestroyOnLoad(&GetGameObject());
    }
};

TEST_F(LifecycleTest, ALoserDestroyedInAwakeGoesAtTheEndOfTheLoadNeverStartingOrUpdating) {
    engine.time.fixedDeltaTime = kDt;
    // Counts the builds of the scene: the first manager is called "first", later ones "copy".
    int built = 0;
    Scenes().scenes["Menu"] = [&](hr::Engine& e) {
        e.CreateObject("Manager", nullptr, true)
            ->AddComponent<Single>(&journal, built++ == 0 ? "first" : "copy");
    };
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow("Menu", error)) << error;
    engine.Step(kDt);
    journal.clear();
    engine.LoadScene("Menu");
    engine.Step(kDt);
    // Checks only the tail of the journal, since "first" had its usual frame before the switch.
    // That the copy's OnDestroy is already there shows that its destroy did not wait for another
    // frame.
    EXPECT_THAT(std::vector<std::string>(journal.end() - 4, journal.end()),
                ElementsAre("copy.Awake", "copy.OnEnable", "copy.OnDisable", "copy.OnDestroy"))
        << "the switch's own destroys run in its frame";
    journal.clear();
    engine.Step(kDt);
    EXPECT_THAT(journal, ElementsAre("first.FixedUpdate", "first.Update", "first.LateUpdate"));

    // Between frames, as the runner loads its first scene.
    journal.clear();
    ASSERT_TRUE(engine.LoadSceneNow("Menu", error)) << error;
    engine.Step(kDt);
    // The copy is gone before the first FixedUpdate, so a load between frames leaves it no part of
    // the next frame either.
    EXPECT_THAT(journal, ElementsAre("copy.Awake", "copy.OnEnable", "copy.OnDisable", "copy.OnDestroy",
                                     "first.FixedUpdate", "first.Update", "first.LateUpdate"));
    Single::instance.Reset();
}

TEST_F(LifecycleTest, DestroyedBeforeItsFirstFrameItNeverStartsOrUpdates) {
    // Three ways to lose a component before its first frame, which must leave the same journal.
    struct Case {
        const char* name;
        std::function<void(hr::GameObject& parent, hr::GameObject& child, hr::Component& c)> destroy;
    } cases[] = {
        {"its object",
         [&](hr::GameObject&, hr::GameObject& child, hr::Component&) { engine.Destroy(&child); }},
        {"its parent",
         [&](hr::GameObject& parent, hr::GameObject&, hr::Component&) { engine.Destroy(&parent); }},
        {"itself", [&](hr::GameObject&, hr::GameObject&, hr::Component& c) { engine.Destroy(&c); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        hr::GameObject* parent = engine.CreateObject("Parent");
        hr::GameObject* child = engine.CreateObject("Child", parent);
        auto* r = child->AddComponent<FixedRecorder>(&journal, "r");
        c.destroy(*parent, *child, *r);
        engine.Step(kDt);
        EXPECT_THAT(journal, ElementsAre("r.Awake", "r.OnEnable", "r.OnDisable", "r.OnDestroy"));
        // Two of the cases leave the parent behind; it is removed at once so that the next case
        // starts with an empty scene.
        if (hr::GameObject* left = engine.Find("Parent")) engine.DestroyImmediate(left);
    }
}

TEST_F(LifecycleTest, OnlyComponentsThatWokeAreToldOfTheirDestruction) {
    hr::GameObject* dormant = engine.CreateObject("Dormant");
    // Deactivated before the component is added, so that one does not wake and gets no OnDestroy
    // either.
    dormant->SetActive(false);
    dormant->AddComponent<Recorder>(&journal, "asleep");
    // Created dormant, so the component can be disabled before it wakes. It then gets Awake
    // without OnEnable, and so OnDestroy without OnDisable.
    hr::GameObject* awake = engine.CreateObject("Awake", nullptr, true);
    awake->AddComponent<Recorder>(&journal, "off")->SetEnabled(false);
    engine.Enter(*awake);
    engine.Destroy(dormant);
    engine.Destroy(awake);
    engine.Step(kDt);
    EXPECT_THAT(journal, ElementsAre("off.Awake", "off.OnDestroy"));
}

TEST_F(LifecycleTest, ObjectsAwakeAndEnableBeforeAnyStartThenUpdateEachFrame) {
    hr::GameObject* a = engine.CreateObject("A", nullptr, /*dormant=*/true);
    hr::GameObject* b = engine.CreateObject("B", nullptr, /*dormant=*/true);
    a->AddComponent<Recorder>(&journal, "a");
    b->AddComponent<Recorder>(&journal, "b");
    engine.Enter(*a);
    engine.Enter(*b);
    engine.Step(kDt);
    engine.Step(kDt);
    // Both objects are awake and enabled before the first Start, and each phase goes through both
    // before the next one begins. The second frame has no Start.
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
    // Activates the other object from inside an Update, after this frame's Start calls have run.
    t->onUpdate = [&] { later->SetActive(true); };
    engine.Step(kDt);
    t->onUpdate = nullptr;
    engine.Step(kDt);
    // Awake and OnEnable of "later" fall between the Update and LateUpdate of "t". It gets neither
    // of those two hooks itself until it has started, at the beginning of the second frame.
    EXPECT_THAT(journal, ElementsAre("t.Awake", "t.OnEnable", "t.Start", "t.Update", "later.Awake",
                                     "later.OnEnable", "t.LateUpdate", "later.Start", "t.Update",
                                     "later.Update", "t.LateUpdate", "later.LateUpdate"));
}

TEST_F(LifecycleTest, DisabledComponentWakesButDoesNotEnableOrStart) {
    hr::GameObject* o = engine.CreateObject("O", nullptr, true);
    auto* r = o->AddComponent<Recorder>(&journal, "r");
    // Disabled while dormant, so that waking finds it off; on an object already awake it would
    // have been enabled first.
    r->SetEnabled(false);
    engine.Enter(*o);
    engine.Step(kDt);
    EXPECT_THAT(journal, ElementsAre("r.Awake"));
    r->SetEnabled(true);
    engine.Step(kDt);
    // Enabling it later adds OnEnable and the Start it had missed, but no second Awake.
    EXPECT_THAT(journal, ElementsAre("r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivatingEnablesAgainWithoutSecondAwake) {
    hr::GameObject* parent = engine.CreateObject("P");
    hr::GameObject* child = engine.CreateObject("C", parent);
    child->AddComponent<Recorder>(&journal, "c");
    engine.Step(kDt);
    journal.clear();
    parent->SetActive(false);
    // The child keeps its own active flag and is off only through its parent, which is why
    // activating the parent is enough to bring it back.
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    engine.Step(kDt);
    parent->SetActive(true);
    engine.Step(kDt);
    // The frame in between adds nothing, and neither Awake nor Start is repeated after the second
    // OnEnable.
    EXPECT_THAT(journal, ElementsAre("c.OnDisable", "c.OnEnable", "c.Update", "c.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesThenReadMissing) {
    hr::GameObject* victim = engine.CreateObject("Victim");
    auto* v = victim->AddComponent<Recorder>(&journal, "v");
    hr::GameObject* killer = engine.CreateObject("Killer");
    auto* k = killer->AddComponent<Recorder>(&journal, "k");
    // Handles to the object and to its component, taken while both are alive. They read as missing
    // after the frame, when the plain pointers may no longer be used.
    hr::Ref<hr::GameObject> victimRef(victim);
    hr::Ref<Recorder> componentRef(v);
    bool stillThereAfterDestroy = false;
    // Runs after the victim's own Update, so the victim's LateUpdate is what shows that it lives
    // on until the end of the frame.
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

// While a subtree is torn down, its hooks try to hand the dying components new work: a routine and a
// delayed call on the parent's component, and a sibling enabled again after its OnDestroy.
class Owner : public hr::Component {
public:
    // Does not end by itself, so if it were wrongly started on a dying owner it would still be
    // counted as running afterwards.
    hr::Task Frames() {
        for (;;) {
            co_await hr::NextFrame();
            ++steps;
        }
    }
    int steps = 0;
};

// What the meddler managed to do. It is kept outside the engine because it is read after the
// engine is gone.
struct Meddling {
    bool routineStarted = false;
    bool callQueued = false;
    std::vector<std::string> journal;
};

// Runs its attempts from OnDisable, the hook that is called in the middle of the teardown, while
// its parent is being destroyed too.
class Meddler : public hr::Component {
public:
    explicit Meddler(Meddling* out) : out_(out) {}
    void OnDisable() override {
        Owner* owner = GetGameObject().Parent()->GetComponent<Owner>();
        // A start that is refused converts to false.
        out_->routineStarted = static_cast<bool>(owner->StartCoroutine(owner->Frames()));
        // Invoke returns 0 when the call is not accepted.
        out_->callQueued = owner->Invoke([] {}, 0.0) != 0;
        Recorder* sibling = GetGameObject().GetComponent<Recorder>();
        // Off and on again, because enabling a component that is already enabled might change
        // nothing. An OnEnable in the journal would show that the dead sibling had come back.
        sibling->SetEnabled(false);
        sibling->SetEnabled(true);
    }

private:
    Meddling* out_;
};

TEST(TeardownTest, ADyingSubtreeTakesNoNewWorkWhateverTearsItDown) {
    enum class Way { Destroy, SceneSwitch, Shutdown };
    for (Way way : {Way::Destroy, Way::SceneSwitch, Way::Shutdown}) {
        SCOPED_TRACE(static_cast<int>(way));
        hr::Log::Reset();
        // Declared outside the block below, so that it outlives the engine whose teardown writes
        // into it.
        Meddling out;
        {
            hr::Engine engine;
            auto source = std::make_unique<FunctionScenes>();
            source->scenes["Empty"] = [](hr::Engine&) {};
            engine.SetSceneSource(std::move(source));
            hr::GameObject* root = engine.CreateObject("Root");
            root->AddComponent<Owner>();
            hr::GameObject* child = engine.CreateObject("Child", root);
            // Added before the meddler, so it is torn down first and has had its OnDestroy when
            // the meddler reaches for it.
            child->AddComponent<Recorder>(&out.journal, "sibling");
            child->AddComponent<Meddler>(&out);
            engine.CreateObject("Other")->AddComponent<Owner>();  // torn down after Root
            engine.Step(kDt);
            out.journal.clear();

            if (way == Way::Destroy) {
                engine.Destroy(root);
                engine.Step(kDt);
            } else if (way == Way::SceneSwitch) {
                engine.LoadScene("Empty");
                engine.Step(kDt);
            }
            // On shutdown there is no frame left to run: the teardown is the engine's destructor
            // at the end of this block.
            if (way != Way::Shutdown) {
                engine.Step(kDt);  // a routine left on a freed owner would resume here
                EXPECT_EQ(engine.RoutineCount(), 0u);
            }
        }
        EXPECT_FALSE(out.routineStarted);
        EXPECT_FALSE(out.callQueued);
        // The frame that carries out a destroy or a switch still updates the sibling first. Those
        // entries are dropped, so that the three ways compare equal.
        std::erase_if(out.journal, [](const std::string& j) { return j.ends_with("Update"); });
        EXPECT_THAT(out.journal, ElementsAre("sibling.OnDisable", "sibling.OnDestroy"))
            << "nothing after its OnDestroy";
        // The refusals are logged, and the log can still be read after the engine is gone.
        EXPECT_TRUE(hr::Log::Contains("being destroyed"));
    }
}

TEST_F(LifecycleTest, DestroyDuringUpdateNeitherSkipsNorRepeatsAnotherUpdate) {
    // The components leave the update list by being disabled here, not by being destroyed.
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
        // Component 0 had its turn before it was switched off, so joining again must not give it a
        // second Update in this frame.
        rs[0]->SetEnabled(true);
    };
    engine.Step(kDt);
    std::vector<std::string> updates;
    for (auto& j : journal)
        if (j.ends_with(".Update")) updates.push_back(j);
    EXPECT_THAT(updates, ElementsAre("0.Update", "1.Update", "3.Update"));
}

TEST_F(LifecycleTest, ToggledTwiceDuringUpdateItIsVisitedOncePerFrameAndLeavesCleanly) {
    // Created before "b", so "a" has had its Update when "b" starts toggling it.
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
    // Unordered, because joining again may put "a" behind "b"; what matters is that each hook runs
    // once.
    EXPECT_THAT(journal, UnorderedElementsAre("a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
    // Destroying "a" must take it out of the lists completely; an entry left from the toggling
    // would point at a freed component.
    engine.Destroy(&a->GetGameObject());
    engine.Step(kDt);  // under the sanitizers a stale entry would be read here or at teardown
}

TEST_F(LifecycleTest, MissingReferenceIsLoggedAndTheFrameGoesOn) {
    // The target is left empty, so using it through -> fails inside Update.
    struct Broken : hr::Component {
        hr::Ref<hr::GameObject> target;
        void Update() override { target->SetActive(false); }
    };
    engine.CreateObject("Broken")->AddComponent<Broken>();
    // Created second, so its Update comes after the failing one and shows that the engine carried
    // on with the rest of the list.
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
    // A second child of the same name; the path has to say [1] to mean this one, as indices count
    // from 0.
    engine.CreateObject("Leaf", mid)->SetTag("Player");
    auto* m = mid->AddComponent<Marker>();
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), m);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), m);
    EXPECT_EQ(engine.FindObjectOfType<Marker>(), m);
    EXPECT_EQ(engine.Find("Root/Mid/Leaf[1]")->Tag(), "Player");
    EXPECT_EQ(engine.FindWithTag("Player"), engine.Find("Root/Mid/Leaf[1]"));
    // The tagged leaf is still active itself, but it goes inactive with its parent, so the tag
    // lookup no longer finds it either.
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
    // Turned by 90 degrees about y, the parent's forward axis (0, 0, 1) points along world x, so
    // the child lands at 10 + 1 = 11 on x and 0 on z.
    child->GetTransform().SetLocalPosition({0, 0, 1});  // one metre in front of the parent
    glm::vec3 p = child->GetTransform().Position();
    EXPECT_NEAR(p.x, 11.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    EXPECT_NEAR(child->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    child->SetParent(nullptr);
    EXPECT_NEAR(child->GetTransform().Position().x, 11.0f, 1e-5f) << "world pose kept on re-parenting";
}

TEST_F(LifecycleTest, ReparentingKeepsTheWorldScaleUnderMirroringParents) {
    // Each has at least one negative axis. Under x = -2 the child's local x has to become 1 / -2 =
    // -0.5 to give 1 again; a lost sign would show as -1.
    const glm::vec3 cases[] = {{-2, 1, 1}, {2, -0.5f, 1}, {-1, -1, -4}};
    for (glm::vec3 parentScale : cases) {
        SCOPED_TRACE(testing::Message() << parentScale.x << " " << parentScale.y << " " << parentScale.z);
        hr::GameObject* parent = engine.CreateObject("P");
        parent->GetTransform().SetLocalScale(parentScale);
        hr::GameObject* child = engine.CreateObject("C");
        child->GetTransform().SetLocalScale({1, 2, 3});
        child->SetParent(parent);
        glm::vec3 world = child->GetTransform().LossyScale();
        EXPECT_NEAR(world.x, 1.0f, 1e-5f);
        EXPECT_NEAR(world.y, 2.0f, 1e-5f);
        EXPECT_NEAR(world.z, 3.0f, 1e-5f);
        child->SetParent(nullptr);
        EXPECT_NEAR(child->GetTransform().LocalScale().x, 1.0f, 1e-5f) << "and back out again";
        engine.DestroyImmediate(parent);
        // Detached by now, so destroying the parent does not take it along.
        engine.DestroyImmediate(child);
    }
}

TEST_F(LifecycleTest, KeepingAChildAcrossScenesKeepsItsRootAndSaysSo) {
    hr::GameObject* root = engine.CreateObject("Root");
    hr::GameObject* child = engine.CreateObject("Child", root);
    // Only roots can be kept, so the call on a child marks its root. The log names both, the child
    // by its full path.
    engine.DontDestroyOnLoad(child);
    EXPECT_TRUE(root->Persistent());
    EXPECT_TRUE(hr::Log::Contains("'Root/Child'"));
    EXPECT_TRUE(hr::Log::Contains("'Root'"));
}

}  // namespace
