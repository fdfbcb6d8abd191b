/*
 * Loads scenes and prefabs from a fixture folder into a real engine and checks what comes out:
 * field values, references, signals, prefab instances, error texts and scene changes. SetUp opens
 * the content and installs it in the engine, after which Load switches scene at once and Holder
 * finds a component by its object's path. The keeper holds its state in statics, so SetUp has to
 * clear them before each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Content.h"
#include "engine/serial/Registry.h"

namespace {

class TestHolder : public hr::Component {
public:
    // The default matters to the tests: a signal that adds to an untouched holder starts from 3.
    int count = 3;
    std::string label = "none";
    hr::Ref<TestHolder> other;
    const hr::Sprite* sprite = nullptr;
    std::vector<glm::vec3> points;
    hr::Signal<> clicked;

    // Adds instead of assigning, so a call that is lost or made twice shows in count.
    void Add(int n) { count += n; }
};

const hr::TypeRegistration<TestHolder> kHolder("TestHolder", [](auto& t) {
    t.Field("count", &TestHolder::count);
    t.Field("label", &TestHolder::label);
    t.Field("other", &TestHolder::other);
    t.Field("sprite", &TestHolder::sprite);
    t.Field("points", &TestHolder::points);
    t.Field("clicked", &TestHolder::clicked);
    t.Operation("Add", &TestHolder::Add);
});

// A singleton that survives scene changes; the first one created wins.
class TestKeeper : public hr::Component {
public:
    // Outlives each test's engine because it is static, so SetUp resets it before the next keeper
    // wakes.
    static inline hr::Ref<TestKeeper> instance;
    static inline int awakes = 0;
    void Awake() override {
        ++awakes;
        // A later keeper destroys its own object and returns before it can take over instance. It
        // has been counted in awakes by then.
        if (instance && instance.Get() != this) {
            GetEngine().Destroy(&GetGameObject());
            return;
        }
        instance = this;
        GetEngine().DontDestroyOnLoad(&GetGameObject());
    }
};

const hr::TypeRegistration<TestKeeper> kKeeper("TestKeeper", [](auto&) {});

class SceneLoadTest : public testing::Test {
protected:
    void SetUp() override {
        hr::Log::Reset();
        TestKeeper::instance.Reset();
        TestKeeper::awakes = 0;
        auto content = hr::Content::Open(std::string(HOMEROOM_SOURCE_DIR) + "/tests/fixtures/core", issues);
        // Stops here on a failed open, before the empty pointer would be moved into Install.
        ASSERT_TRUE(content);
        hr::Content::Install(engine, std::move(content), issues);
        ASSERT_TRUE(issues.empty()) << hr::FormatIssues(issues);
    }
    void Load(const char* scene) {
        std::string error;
        // An ASSERT leaves only this helper: the failure is recorded, but the calling test goes on
        // with whatever scene it has.
        ASSERT_TRUE(engine.LoadSceneNow(scene, error)) << error;
    }
    TestHolder* Holder(const char* path) {
        // Null comes back both when no object stands at the path and when the object there has no
        // TestHolder.
        hr::GameObject* o = engine.Find(path);
        return o ? o->GetComponent<TestHolder>() : nullptr;
    }

    hr::Engine engine;
    std::vector<hr::LoadIssue> issues;
};

TEST_F(SceneLoadTest, FieldsReferencesAssetsAndDefaultsComeFromTheFile) {
    Load("First");
    TestHolder* a = Holder("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->count, 7);
    EXPECT_EQ(a->label, "none") << "a missing field keeps its default";
    EXPECT_EQ(a->other.Get(), Holder("B"));
    ASSERT_NE(a->sprite, nullptr);
    EXPECT_EQ(a->sprite->name, "Star");
    ASSERT_EQ(a->points.size(), 2u);
    EXPECT_EQ(a->points[1].x, 1.0f);
    EXPECT_EQ(a->GetGameObject().Tag(), "Player");
    // Compared with a tolerance, as a rotation read back as angles need not give exactly 90.
    EXPECT_NEAR(a->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FALSE(engine.Find("A/Child")->ActiveSelf());
}

TEST_F(SceneLoadTest, SceneBoundEventsCallRegisteredOperationsOnTheirTargets) {
    Load("First");
    Holder("A")->clicked.Invoke();
    // The count is 8 here and 13 after the second Invoke, so a call adds 5, the first time to the
    // default of 3.
    EXPECT_EQ(Holder("B")->count, 8);
    EXPECT_FALSE(engine.Find("B")->ActiveSelf());
    int runtime = 0;
    Holder("A")->clicked.AddListener([&] { ++runtime; });
    Holder("A")->clicked.RemoveAllListeners();
    Holder("A")->clicked.Invoke();
    EXPECT_EQ(runtime, 0);
    EXPECT_EQ(Holder("B")->count, 13) << "removing all listeners keeps the scene-bound calls";
}

TEST_F(SceneLoadTest, PrefabInstancesTakeTheirOverridesAndKeepTheirOwnReferences) {
    Load("First");
    // The same child holds 50 in one instance and 1 in the other, so an override must not leak
    // between instances.
    EXPECT_EQ(Holder("Win/Ok")->count, 50);
    EXPECT_EQ(Holder("Fail/Ok")->count, 1);
    EXPECT_FALSE(engine.Find("Fail")->ActiveSelf());
    EXPECT_EQ(Holder("Win")->other.Get(), Holder("Win/Ok")) << "a prefab's ids are scoped to its instance";
    EXPECT_EQ(Holder("Fail")->other.Get(), Holder("Fail/Ok"));
}

TEST_F(SceneLoadTest, PrefabsInSubFoldersReachTheFilesThatPlaceThem) {
    nlohmann::json document;
    EXPECT_TRUE(hr::Content::Of(engine)->PrefabDocument("parts/Panel", document, issues))
        << "named by its path";
    Load("Nested");
    EXPECT_EQ(Holder("Panel")->other.Get(), Holder("B")) << "\"/b\" is the scene's own b";
    EXPECT_EQ(Holder("Panel/Popup")->other.Get(), Holder("Panel/Inner"))
        << "\"../inner\" is the placing prefab's";
    EXPECT_EQ(Holder("Panel/Popup/Ok")->count, 1) << "the nested prefab keeps its own ids";
}

TEST_F(SceneLoadTest, CopiesPointInsideTheCopyAndKeepOutsideReferences) {
    Load("First");
    hr::GameObject* copy = hr::Instantiate(*engine.Find("Win"));
    ASSERT_NE(copy, nullptr);
    auto* holder = copy->GetComponent<TestHolder>();
    EXPECT_EQ(holder->other.Get(), copy->Find("Ok")->GetComponent<TestHolder>());
    EXPECT_EQ(copy->Find("Ok")->GetComponent<TestHolder>()->count, 50);
    hr::GameObject* aCopy = hr::Instantiate(*engine.Find("A"));
    // B lies outside the copied tree, so the copy goes on pointing at the scene's own B. In the
    // case above, the target was copied along and the reference moved to its copy.
    EXPECT_EQ(aCopy->GetComponent<TestHolder>()->other.Get(), Holder("B"));
}

TEST_F(SceneLoadTest, BrokenSceneReportsEveryProblemWithPathAndLoadsNothing) {
    std::string error;
    EXPECT_FALSE(engine.LoadSceneNow("Broken", error));
    // Problems are located by file and by a path into the document whose indexes count from 0:
    // /objects/0/components/1 is the second component of the first object. All of them must come
    // from a single load.
    EXPECT_NE(
        error.find("scenes/Broken.json: /objects/0/components/0/type: unknown component type 'NoSuchType'"),
        std::string::npos)
        << error;
    EXPECT_NE(error.find("/objects/0/components/1/fields/count: expected an integer"), std::string::npos);
    EXPECT_NE(error.find("/objects/0/components/1/fields/nope: unknown field 'nope' of TestHolder"),
              std::string::npos);
    EXPECT_NE(error.find("/objects/0/components/1/fields/other: there is no object with id 'ghost'"),
              std::string::npos);
    EXPECT_NE(error.find("/objects/1/id: the id 'x' is used twice"), std::string::npos);
    EXPECT_EQ(engine.ObjectCount(), 0u) << "nothing of a broken scene is left behind";
}

TEST_F(SceneLoadTest, PersistentSingletonSurvivesSceneChangesAndTheFirstOneWins) {
    Load("First");
    // Taken before the scene change, since instance itself is what a wrong winner would overwrite.
    hr::Ref<TestKeeper> first = TestKeeper::instance;
    engine.Step(0.1f);
    ASSERT_TRUE(engine.LoadScene("Second"));
    EXPECT_NE(engine.Find("A"), nullptr) << "a synchronous load switches at the end of the frame";
    engine.Step(0.1f);
    EXPECT_EQ(engine.SceneName(), "Second");
    EXPECT_EQ(engine.Find("A"), nullptr);
    EXPECT_NE(engine.Find("SecondOnly"), nullptr);
    engine.Step(0.1f);
    EXPECT_EQ(TestKeeper::instance.Get(), first.Get());
    // One Awake belongs to the keeper of the first scene and one to the newcomer, which proves
    // that a second keeper did exist before it went away.
    EXPECT_EQ(TestKeeper::awakes, 2);
    EXPECT_EQ(engine.FindObjectsOfType<TestKeeper>().size(), 1u) << "the newcomer destroyed itself";
}

TEST_F(SceneLoadTest, BackgroundLoadReportsProgressUpToPointNineThenSwitches) {
    Load("First");
    auto load = engine.LoadSceneAsync("Second");
    std::vector<float> seen;
    // The limit of 10 steps turns a load that never finishes into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 10 && !load->isDone; ++i) {
        engine.Step(0.1f);
        seen.push_back(load->progress);
    }
    ASSERT_TRUE(load->isDone);
    EXPECT_EQ(engine.SceneName(), "Second");
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
    // Leaves out the last sample, which is the 1.0 of the finished load. Writing i + 1 < size also
    // holds for an empty list, where size - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < seen.size(); ++i)
        EXPECT_LE(seen[i], 0.9f);
    EXPECT_FLOAT_EQ(seen[seen.size() - 2], 0.9f) << "0.9 is reported while waiting to switch";
    // An unknown scene still gives a handle, with failed set before any step is run.
    EXPECT_TRUE(engine.LoadSceneAsync("Nowhere")->failed);
}

// A game's check: sees every scene that builds, with its roots; here it notes the ones with a "B".
const hr::SceneCheckRegistration kNoteB([](hr::SceneCheckContext& check) {
    // Looks at root objects only, so a B deeper in a scene would not be noted.
    for (hr::GameObject* root : check.roots)
        if (root->Name() == "B") check.warnings.push_back({check.file, "/", "has a B"});
});

TEST_F(SceneLoadTest, ValidatorReportsBrokenAndUnreachableScenes) {
    std::vector<hr::LoadIssue> warnings;
    // Errors come back as the result and softer findings through the pointer. They are formatted
    // apart so that the checks can tell in which of the two a text landed.
    auto report = hr::Content::Of(engine)->Validate(engine, &warnings);
    std::string text = hr::FormatIssues(report);
    std::string notes = hr::FormatIssues(warnings);
    EXPECT_NE(notes.find("scenes/First.json: /: has a B"), std::string::npos) << notes;
    EXPECT_NE(notes.find("scenes/Nested.json: /: has a B"), std::string::npos) << notes;
    EXPECT_EQ(notes.find("scenes/Broken.json: /: has a B"), std::string::npos)
        << "a scene that does not build is not checked";
    EXPECT_EQ(text.find("prefabs/parts/Panel.json"), std::string::npos)
        << "a prefab on its own leaves references to its placing file unchecked: " << text;
    EXPECT_EQ(engine.ObjectCount(), 0u) << "the validator leaves no scene behind";
    EXPECT_NE(text.find("unknown component type 'NoSuchType'"), std::string::npos) << text;
    EXPECT_NE(notes.find("scenes/Second.json: /: scene 'Second' is unreachable"), std::string::npos) << notes;
    EXPECT_EQ(text.find("unreachable"), std::string::npos) << "an unreachable scene is only a warning";
    EXPECT_EQ(notes.find("scene 'First' is unreachable"), std::string::npos);
}

}  // namespace
