// Content as a hostile user writes it: every bad file gives a problem naming the file and the JSON
// pointer, never a crash, a hang or an exception, and nothing bad is accepted silently.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Content.h"
#include "engine/serial/Dump.h"
#include "engine/serial/Registry.h"

namespace {

namespace fs = std::filesystem;

// A component with one field for each kind of value the loader has to check: whole number, float,
// reference to a component, reference to an object, scene name and signal. The tests name it in
// JSON as "HostileHolder".
class HostileHolder : public hr::Component {
public:
    int count = 0;
    float ratio = 0;
    hr::Ref<HostileHolder> other;
    hr::Ref<hr::GameObject> target;
    std::string next;
    hr::Signal<> clicked;

    // Adding rather than assigning lets a test see which component was called and how often: 20
    // becomes 25 after one call with 5 and 30 after two.
    void Add(int n) { count += n; }
};

// This runs during static initialisation, before any test, so the type is known by the time
// content is loaded. The strings are the keys used in the JSON and must match the text of the
// cases below.
const hr::TypeRegistration<HostileHolder> kHostileHolder("HostileHolder", [](auto& t) {
    t.Field("count", &HostileHolder::count);
    t.Field("ratio", &HostileHolder::ratio);
    t.Field("other", &HostileHolder::other);
    t.Field("target", &HostileHolder::target);
    // Marking the field as a scene name is what turns a plain string such as "Nowhere" into the
    // problem "there is no scene 'Nowhere'".
    t.Field("next", &HostileHolder::next).NamesScene();
    t.Field("clicked", &HostileHolder::clicked);
    t.Operation("Add", &HostileHolder::Add);
});

// A scratch content folder: a project naming scene "S", and whatever files a case writes.
class HostileContentTest : public testing::Test {
protected:
    void SetUp() override {
        hr::Log::Reset();
        std::string pattern = (fs::temp_directory_path() / "homeroom-hostile-XXXXXX").string();
        // mkdtemp replaces the six X in the buffer it is given, so it needs a writable string, and
        // the path may be read only after the call succeeds.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    // remove_all deletes symbolic links without following them, so the links made by these tests,
    // even the one to /dev/zero, are removed and their targets left alone.
    void TearDown() override { fs::remove_all(dir); }

    void Write(const std::string& file, const std::string& text) {
        fs::create_directories((dir / file).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before Problems reads it. Binary mode keeps the text byte for byte.
        std::ofstream(dir / file, std::ios::binary) << text;
    }
    // The usual project with one scene of the given objects.
    void Scene(const std::string& objects) {
        // Both files are overwritten on each call, so a test can call this repeatedly. The objects
        // are pasted in as raw text and may be nested too deeply or wrong in kind.
        Write("project.json", R"({"startScene": "S"})");
        Write("scenes/S.json", R"({"objects": )" + objects + "}");
    }
    // What `homeroom validate` would print as problems (open, assets and validation).
    std::string Problems(std::string* notes = nullptr) {
        // Each call has its own engine and reads the folder afresh. When Open gives no content,
        // its issues are the whole report and notes is left untouched. Otherwise the issues of
        // Open, Install and Validate are joined in that order, while warnings go to notes alone.
        // An empty string means no problems.
        hr::Engine engine;
        std::vector<hr::LoadIssue> issues, warnings;
        auto content = hr::Content::Open(dir, issues);
        if (!content) return hr::FormatIssues(issues);
        hr::Content& installed = hr::Content::Install(engine, std::move(content), issues);
        auto found = installed.Validate(engine, &warnings);
        issues.insert(issues.end(), found.begin(), found.end());
        if (notes) *notes = hr::FormatIssues(warnings);
        // Validation may have to build objects to check them, so the engine is tested for
        // leftovers after every full pass.
        EXPECT_EQ(engine.ObjectCount(), 0u) << "validation leaves nothing behind";
        return hr::FormatIssues(issues);
    }

    fs::path dir;
};

// A holder object with `fields`, id "a".
std::string Holder(const std::string& fields, const std::string& id = "a") {
    // The fields are pasted in unquoted, so a case can pass any JSON value, and the closing text
    // ends the component, its list and the object. A different id is needed when a scene holds
    // several of these.
    return R"({"id": ")" + id + R"(", "components": [{"type": "HostileHolder", "fields": )" + fields + "}]}";
}

// The expected text is searched for inside the whole report, so it can be just the telling part of
// a line, and other problems may stand beside it.
struct Case {
    const char* name;
    std::map<std::string, std::string> files;  // beside the project and scenes/S.json
    std::string objects;                       // scenes/S.json's objects
    std::string expected;                      // a line of the report
};

// Values of the wrong kind or range, anywhere a file is read: each one is a problem at its pointer.
TEST_F(HostileContentTest, EveryValueOfTheWrongKindIsReportedWithFileAndPointer) {
    // Placing the prefab makes the scene use the file, so a bad prefab is also reported at the
    // place that asks for it.
    const std::string placeP = R"([{"id": "p", "prefab": "P"}])";
    // The number cases sit just past a limit. 4294967296 is 2^32 and would wrap to 0 in 32 bits;
    // 18446744073709551615 is 2^64 - 1 and would wrap to -1. 1e39 fits a double but exceeds the
    // largest float, about 3.4e38, so it is caught at its field. 1e400 exceeds even a double,
    // about 1.8e308, so parsing itself stops and the problem is reported at the root of the file
    // instead.
    const Case cases[] = {
        {"prefab is a list",
         {{"prefabs/P.json", "[1]"}},
         placeP,
         "scenes/S.json: /objects/0/prefab: prefab 'P' cannot be used: prefabs/P.json: /: a prefab file "
         "holds one object"},
        {"prefab is a number", {{"prefabs/P.json", "5"}}, placeP, "prefab 'P' cannot be used"},
        {"prefab is a string", {{"prefabs/P.json", "\"x\""}}, placeP, "prefab 'P' cannot be used"},
        {"prefab is true", {{"prefabs/P.json", "true"}}, placeP, "prefab 'P' cannot be used"},
        {"prefab is null", {{"prefabs/P.json", "null"}}, placeP, "prefab 'P' cannot be used"},
        {"prefab is empty", {{"prefabs/P.json", "{}"}}, placeP, "prefab 'P' cannot be used"},
        {"prefab is not JSON",
         {{"prefabs/P.json", "{"}},
         placeP,
         "/objects/0/prefab: prefab 'P' cannot be used: prefabs/P.json: /: parse error"},
        {"sprite texture",
         {{"assets/a.json", R"({"sprites": [{"name": "s", "texture": 5}]})"}},
         "[]",
         "assets/a.json: /sprites/0/texture: expected the name of a texture"},
        {"sprite twice",
         {{"assets/a.json", R"({"sprites": [{"name": "s"}]})"},
          {"assets/b.json", R"({"sprites": [{"name": "x"}, {"name": "s"}]})"}},
         "[]",
         "assets/b.json: /sprites/1/name: the name 's' is already taken in sprites (at assets/a.json "
         "/sprites/0)"},
        {"material colour",
         {{"assets/a.json", R"({"materials": [{"name": "m", "properties": {"_Color": [1, "x", 1]}}]})"}},
         "[]",
         "assets/a.json: /materials/0/properties/_Color: expected a texture name, a number or a colour"},
        {"call component",
         {},
         "[" + Holder(R"({"clicked": [{"target": "a", "operation": "Add", "component": 5}]})") + "]",
         "/objects/0/components/0/fields/clicked/0/component: expected the name of a component type"},
        {"call dynamic",
         {},
         "[" +
             Holder(
                 R"({"clicked": [{"target": "a", "component": "HostileHolder", "operation": "Add", "dynamic": "yes"}]})") +
             "]",
         "/objects/0/components/0/fields/clicked/0/dynamic: expected true or false"},
        {"call argument",
         {},
         "[" +
             Holder(
                 R"({"clicked": [{"target": "a", "component": "HostileHolder", "operation": "Add", "argument": 4294967296}]})") +
             "]",
         "/clicked/0/argument: expected an integer argument"},
        {"live with strings",
         {},
         "[" + Holder(R"({"target": {"live": ["a", "b"]}})") + "]",
         "/objects/0/components/0/fields/target/live: unknown key 'live' of a reference"},
        {"live with numbers",
         {},
         "[" + Holder(R"({"target": {"live": [1, 1]}})") + "]",
         "/fields/target/live: unknown key 'live' of a reference"},
        {"integer wraps",
         {},
         "[" + Holder(R"({"count": 18446744073709551615})") + "]",
         "/objects/0/components/0/fields/count: integer out of the 32-bit range"},
        {"float overflows",
         {},
         "[" + Holder(R"({"ratio": 1e39})") + "]",
         "/objects/0/components/0/fields/ratio: number out of range"},
        {"double overflows",
         {},
         "[" + Holder(R"({"ratio": 1e400})") + "]",
         "scenes/S.json: /: number overflow parsing '1e400'"},
        {"position overflows",
         {},
         R"([{"id": "a", "transform": {"position": [0, 1e39, 0]}}])",
         "/objects/0/transform/position/1: number out of range"},
        {"override type and fields",
         {{"prefabs/P.json",
           R"({"id": "root", "components": [{"type": 5}, {"type": "HostileHolder", "fields": 3}]})"}},
         R"([{"id": "p", "prefab": "P", "overrides": {"root": {"components": {"HostileHolder": {"count": 1}}}}}])",
         "scenes/S.json: /objects/0/overrides/root/components/HostileHolder: the prefab's HostileHolder has "
         "no "
         "object of fields to change"},
        {"override target",
         {{"prefabs/P.json", R"({"id": "root"})"}},
         R"([{"id": "p", "prefab": "P", "overrides": {"ghost": {"active": false}}}])",
         "scenes/S.json: /objects/0/overrides/ghost: the prefab has no object with id 'ghost'"},
        {"pointer into a prefab",
         {{"prefabs/P.json", R"({"id": "root", "components": [{"type": "Nope"}]})"}},
         placeP,
         "prefabs/P.json (placed at scenes/S.json /objects/0): /components/0/type: unknown component type "
         "'Nope'"},
        {"reference in a prefab",
         {{"prefabs/P.json", Holder(R"({"other": "ghost"})", "root")}},
         placeP,
         "prefabs/P.json (placed at scenes/S.json /objects/0): /components/0/fields/other: there is no "
         "object with "
         "id 'ghost'"},
        {"prefab on its own",
         {{"prefabs/P.json", Holder(R"({"other": "ghost"})", "root")}},
         "[]",
         "prefabs/P.json: /components/0/fields/other: there is no object with id 'ghost'"},
        {"scene name",
         {},
         "[" + Holder(R"({"next": "Nowhere"})") + "]",
         "scenes/S.json: /objects/0/components/0/fields/next: there is no scene 'Nowhere'"},
    };
    for (const Case& c : cases) {
        // The folder is emptied for each case; otherwise a prefab or asset file from an earlier
        // case would still be there and add its own problems.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Scene(c.objects);
        for (const auto& [file, text] : c.files)
            Write(file, text);
        std::string report = Problems();
        EXPECT_NE(report.find(c.expected), std::string::npos) << c.name << ":\n" << report;
        // Problems inside a prefab carry the prefab's own file and a pointer into it, with the
        // placement named beside them. A pointer such as /objects/0/prefab/components would lead
        // nowhere, since the value there is a string.
        EXPECT_EQ(report.find("/prefab/"), std::string::npos)
            << c.name << ": no pointer runs through the prefab name\n"
            << report;
    }
}

// Nesting that would overflow the stack, and a prefab placing itself twice, which would grow as 2^16.
TEST_F(HostileContentTest, DeepNestingAndSelfPlacingPrefabsStopWithOneClearProblem) {
    std::string children = R"({"id": "x"})";
    for (int i = 0; i < 10000; ++i)
        children = R"({"id": "x)" + std::to_string(i) + R"(", "children": [)" + children + "]}";
    Scene("[" + children + "]");
    EXPECT_NE(Problems().find("scenes/S.json: /: lists and objects nest more than 128 deep (at line 1)"),
              std::string::npos);

    // The same limit reached inside a field value. The brackets are balanced, so depth is the one
    // thing wrong with the text.
    Scene("[" + Holder(R"({"count": )" + std::string(100000, '[') + std::string(100000, ']') + "}") + "]");
    EXPECT_NE(Problems().find("scenes/S.json: /: lists and objects nest more than 128 deep"),
              std::string::npos);

    // P places itself directly and also through Q, giving two different loops. Each has to be
    // reported with its own chain, P -> P and P -> Q -> P.
    Scene(R"([{"id": "p", "prefab": "P"}])");
    Write("prefabs/P.json",
          R"({"id": "root", "children": [{"id": "a", "prefab": "P"}, {"id": "b", "prefab": "Q"}]})");
    Write("prefabs/Q.json", R"({"id": "root", "children": [{"id": "c", "prefab": "P"}]})");
    std::string report = Problems();
    EXPECT_NE(report.find("prefab 'P' contains itself (P -> P)"), std::string::npos) << report;
    EXPECT_NE(report.find("prefab 'P' contains itself (P -> Q -> P)"), std::string::npos) << report;
    // The bound is loose enough for the same loops to be reported from both the scene and the
    // prefab files, yet far below what repeated expansion would print.
    EXPECT_LT(std::count(report.begin(), report.end(), '\n'), 12) << "one problem per placement, not 2^16\n"
                                                                  << report;
}

// Entries of the folder that are not readable files, and folders that are not content at all.
TEST_F(HostileContentTest, EntriesThatAreNotFilesAndFoldersThatAreNotContentAreNamed) {
    Scene("[]");
    fs::remove(dir / "project.json");
    // Opening a pipe for reading normally waits until someone writes to it, so the loader has to
    // look at the kind of entry before opening it, or this test would hang.
    ASSERT_EQ(mkfifo((dir / "project.json").c_str(), 0600), 0);
    fs::create_directory(dir / "scenes/Folder.json");
    fs::create_symlink(dir / "nothing", dir / "scenes/Dangling.json");
    // The link points at itself, so following it never reaches a file.
    fs::create_symlink(dir / "scenes/Loop.json", dir / "scenes/Loop.json");
    fs::create_directories(dir / "prefabs");
    // Reading /dev/zero never comes to an end, so this entry too has to be turned down by its kind
    // and not by its content. The prefabs folder is made by hand because Scene does not create it.
    fs::create_symlink("/dev/zero", dir / "prefabs/Zero.json");
    // One report must name all the bad entries, so the first one found may not stop the search.
    std::string report = Problems();
    for (const char* line :
         {"project.json: /: is a pipe, not a file", "scenes/Folder.json: /: is a folder, not a file",
          "scenes/Dangling.json: /: is a link to nothing", "scenes/Loop.json: /: is a link that loops",
          "prefabs/Zero.json: /: is a device, not a file"})
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;

    fs::remove_all(dir);
    fs::create_directories(dir);
    EXPECT_NE(Problems().find("project.json: /: is missing"), std::string::npos) << "an empty folder";
    // The folder now has an empty scenes folder but still no project.json. The missing scene has
    // to be reported all the same.
    Write("notes.txt", "not content");
    fs::create_directories(dir / "scenes");
    EXPECT_NE(Problems().find("scenes: /: there is no scene in the content folder"), std::string::npos);
}

TEST_F(HostileContentTest, AnUnreachableSceneIsOnlyAWarning) {
    // S is the start scene and holds no objects, so nothing in it can name another scene and
    // Orphan cannot be reached from it.
    Scene("[]");
    Write("scenes/Orphan.json", R"({"objects": []})");
    std::string notes;
    // An empty problem list is the point here: the unreachable scene must show up in the notes and
    // nowhere else.
    EXPECT_EQ(Problems(&notes), "");
    EXPECT_NE(notes.find("scenes/Orphan.json: /: scene 'Orphan' is unreachable"), std::string::npos) << notes;
}

// A component reference says which of several components of its type it means; loading, copies and
// dumps keep that, and a reference that could mean either is refused.
TEST_F(HostileContentTest, ReferencesNameTheComponentTheyMeanAmongSeveralOfItsType) {
    // The counts 10 and 20 tell the two components apart, at index 0 and index 1.
    const std::string two = R"({"id": "two", "components": [
        {"type": "HostileHolder", "fields": {"count": 10}}, {"type": "HostileHolder", "fields": {"count": 20}}]})";
    // The plain id "two" could mean either component and is refused. Index 2 is one past the end,
    // since two components have indexes 0 and 1.
    Scene("[" + two + ", " + Holder(R"({"other": "two"})", "plain") + ", " +
          Holder(R"({"other": {"object": "two", "index": 2}})", "far") + "]");
    std::string report = Problems();
    EXPECT_NE(
        report.find("/objects/1/components/0/fields/other: object 'two' has 2 HostileHolder components: say "
                    "which with {\"object\": id, \"index\": i}"),
        std::string::npos)
        << report;
    EXPECT_NE(report.find("/objects/2/components/0/fields/other: object 'two' has only 2 HostileHolder "
                          "components, not one at index 2"),
              std::string::npos)
        << report;

    // The first component of box points outside, at the second one of "two". The second points
    // inside, at the second one of its child "inner", and its signal adds 5 to the second one of
    // "two". Copying box later has to treat the inside and outside references differently.
    const std::string inner = R"({"id": "box", "components": [
        {"type": "HostileHolder", "fields": {"other": {"object": "two", "index": 1}}},
        {"type": "HostileHolder", "fields": {"other": {"object": "inner", "index": 1},
         "clicked": [{"target": "two", "component": "HostileHolder", "index": 1, "operation": "Add", "argument": 5}]}}],
      "children": [{"id": "inner", "components": [{"type": "HostileHolder", "fields": {"count": 1}},
                                                {"type": "HostileHolder", "fields": {"count": 2}}]}]})";
    Scene("[" + two + ", " + inner + "]");
    // This has to stop the test on failure: the code below hands Open's result to Install without
    // checking it and follows the references the scene sets up.
    ASSERT_EQ(Problems(), "");

    hr::Engine engine;
    std::vector<hr::LoadIssue> issues;
    hr::Content::Install(engine, hr::Content::Open(dir, issues), issues);
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow("S", error)) << error;
    auto twos = engine.Find("two")->GetComponents<HostileHolder>();
    auto boxes = engine.Find("box")->GetComponents<HostileHolder>();
    EXPECT_EQ(boxes[0]->other.Get(), twos[1]);
    // The count of 2 belongs to inner's second component; its first has 1, so dropping the index
    // would show here.
    EXPECT_EQ(boxes[1]->other->count, 2);
    // The call takes the second component from 20 to 25 and must leave the first at 10.
    boxes[1]->clicked.Invoke();
    EXPECT_EQ(twos[0]->count, 10);
    EXPECT_EQ(twos[1]->count, 25) << "the call goes to the component it names";

    // Only box and its children are copied. "two" lies outside, so original and copy go on sharing
    // it.
    hr::GameObject* copy = hr::Instantiate(*engine.Find("box"));
    ASSERT_NE(copy, nullptr);
    auto copies = copy->GetComponents<HostileHolder>();
    EXPECT_EQ(copies[0]->other.Get(), twos[1]) << "a reference outside the copy keeps its component";
    EXPECT_EQ(copies[1]->other.Get(), copy->Find("inner")->GetComponents<HostileHolder>()[1])
        << "a reference inside the copy points at the copy's own second component";
    // The copied signal still calls the shared component outside the copy, which goes from 25 to
    // 30.
    copies[1]->clicked.Invoke();
    EXPECT_EQ(twos[1]->count, 30);

    // The scene text named the target by its id "inner", while the dump gives the path from the
    // root, "box/inner". The index of 1 has to survive in both the reference and the signal's
    // call.
    nlohmann::json dumped = hr::DumpObject(*engine.Find("box"));
    EXPECT_EQ(dumped["components"][1]["fields"]["other"],
              nlohmann::json({{"object", "box/inner"}, {"index", 1}}));
    EXPECT_EQ(dumped["components"][1]["fields"]["clicked"][0]["index"], 1);
}

}  // namespace
