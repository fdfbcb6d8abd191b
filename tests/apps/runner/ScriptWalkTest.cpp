// The script's `walk to PATH` on the joystick walk fixture: a 20 m floor with the teacher at its centre.
#include <gtest/gtest.h>

#include <functional>

#include "apps/runner/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/player/PlayerMove.h"

namespace {

// The constructor does the whole run: it starts the fixture scene, applies `prepare`, parses and
// runs the script. A failing stage returns early, leaving `ok` false and that stage's message in
// `error`, so tests need only look at these two fields.
struct Walk {
    hr::Engine engine;
    // Holds a reference to `engine`, so it must be declared after it: built later, destroyed
    // first.
    hr::ScriptRunner runner{engine};
    bool ok = false;
    std::string error;

    // Runs `text` on the fixture; `prepare` changes the scene before the first command.
    explicit Walk(const std::string& text, const std::function<void(hr::Engine&)>& prepare = {}) {
        hr::RunOptions options;
        options.content = std::string(HOMEROOM_SOURCE_DIR) + "/tests/fixtures/player";
        options.scene = "Walk";
        options.dt = 0.02f;
        if (!runner.Start(std::move(options), error)) return;
        // Must follow Start, because `prepare` looks up objects of the loaded scene.
        if (prepare) prepare(engine);
        hr::Script script;
        if (!hr::Script::Parse(text, "walk.script", ".", script, error)) return;
        ok = runner.Run(script);
        error = runner.Error();
    }
    glm::vec3 Teacher() const { return engine.Find("Teacher")->GetTransform().Position(); }
};

TEST(ScriptWalkTest, SteersThePlayerToTheObjectAndLetsGo) {
    Walk walk("frames 2\nwalk to Side\nframes 2\nexpect log contains \"Teacher entered Side\"");
    ASSERT_TRUE(walk.ok) << walk.error;
    // Arrival is approximate: each axis may be off by 0.4, so x from 4.6 to 5.4 passes.
    EXPECT_NEAR(walk.Teacher().x, 5.0f, 0.4f);
    EXPECT_NEAR(walk.Teacher().z, 5.0f, 0.4f);
    EXPECT_EQ(hr::Input::GetAxis("Horizontal"), 0.0f) << "the joystick is back at rest";
    EXPECT_EQ(hr::Input::GetAxis("Vertical"), 0.0f);
}

TEST(ScriptWalkTest, NamesTheObjectWhenItCannotGetThere) {
    struct Case {
        const char* script;
        const char* error;
        bool frozen = false;  // the player's movement is switched off
    };
    for (const Case& c :
         {Case{"walk to Nowhere", "walk.script:1: there is no object 'Nowhere' to walk to"},
          Case{"walk Side", "walk.script:1: usage: walk to PATH"},
          Case{"walk to Far", "walk.script:1: no navigation path from the player to 'Far'"},
          Case{"walk to Goal", "walk.script:1: the player did not arrive at 'Goal' within", true}}) {
        SCOPED_TRACE(c.script);
        Walk walk(c.script, [&](hr::Engine& engine) {
            // The path to Goal still exists, but the teacher cannot follow it, so the walk runs
            // out of time instead of failing at path finding.
            if (c.frozen) engine.Find("Teacher")->GetComponent<game::PlayerMove>()->SetEnabled(false);
        });
        EXPECT_FALSE(walk.ok);
        // A substring match lets the last case stop at "within" without fixing the limit that
        // follows.
        EXPECT_NE(walk.error.find(c.error), std::string::npos) << walk.error;
    }
}

}  // namespace
