// Screenshots of the desktop window playing the shipped game, taken under a virtual display and checked
// for what a person would see. Skipped where the window is not built or no display can be started.
#include <gtest/gtest.h>

#ifdef HOMEROOM_WINDOW_BINARY

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "apps/runner/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/render/view/WorldPicture.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLayout.h"
#include "game/data/GameData.h"

extern char** environ;

namespace hr {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(HOMEROOM_SOURCE_DIR) / "content";
constexpr const char* kDate = "2027-01-01";
constexpr int kWidth = 1280, kHeight = 720;

// A private X display: Xvfb started on a free display number, stopped at the end.
class VirtualDisplay {
public:
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd",   fd,          "-screen",
                                         "0",    "1600x1000x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            pid_ = 0;
            close(fds[0]);
            return false;
        }
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;  // Xvfb writes it once it is ready
        close(fds[0]);
        if (number.empty()) return false;
        display_ = ":" + number;
        return true;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Name() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    glm::ivec3 At(int x, int y) const {  // x, y from the top-left, as the file stores rows
        std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    std::size_t Colours() const {
        std::set<int> seen;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
            seen.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
        return seen.size();
    }
};

class ScreenshotTest : public testing::Test {
protected:
    void SetUp() override {
        if (!display_.Start()) GTEST_SKIP() << "no virtual display (Xvfb) can be started here";
    }
    // Plays `steps` in the window on the shipped content from a fresh store, then writes the screen;
    // false when the window failed. The same steps, run headless, give the state the picture shows.
    bool Shoot(const std::string& name, const std::string& steps, Picture& out) {
        const std::string stem =
            (fs::temp_directory_path() / ("homeroom-shot-" + std::to_string(getpid()) + "-" + name)).string();
        const std::string script = stem + ".script", file = stem + ".png";
        { std::ofstream(script) << steps << "screenshot " << file << "\n"; }
        std::string command = "DISPLAY=" + display_.Name() + " LIBGL_ALWAYS_SOFTWARE=1 '" +
                              std::string(HOMEROOM_WINDOW_BINARY) + "' --content '" + kContent.string() +
                              "' --fresh --date " + kDate + " --script '" + script +
                              "' --frames 1 > /dev/null";
        int status = std::system(command.c_str());
        fs::remove(script);
        if (status != 0) return false;
        int channels = 0;
        unsigned char* data = stbi_load(file.c_str(), &out.width, &out.height, &channels, 3);
        fs::remove(file);
        if (!data) return false;
        out.rgb.assign(data,
                       data + static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3);
        stbi_image_free(data);
        return true;
    }
    // The same steps headless, up to the moment of the screenshot.
    void Replay(const std::string& steps) {
        std::string error;
        Script script;
        ASSERT_TRUE(Script::Parse(steps, "steps", kContent, script, error)) << error;
        game::GameData::ResetCache();
        RunOptions options;
        options.content = kContent;
        options.scene = script.scene;
        options.dt = script.dt.value_or(options.dt);
        options.store = std::make_unique<MemoryStore>();
        options.date = LocalDate::Parse(kDate);
        ASSERT_TRUE(runner_.Start(std::move(options), error)) << error;
        ASSERT_TRUE(runner_.Run(script)) << runner_.Error();
    }

    VirtualDisplay display_;
    Engine engine_;
    ScriptRunner runner_{engine_};
};

bool Near(glm::ivec3 a, glm::ivec3 b, int tolerance = 14) {
    glm::ivec3 d = glm::abs(a - b);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

TEST_F(ScreenshotTest, TheMainMenusPopupButtonIsWhereItsRectSays) {
    const std::string steps = "# scene: MainMenu\n# dt: 0.05\nwait 4\n";
    Picture shot;
    ASSERT_TRUE(Shoot("menu", steps, shot));
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
    EXPECT_GT(shot.Colours(), 20u) << "not one colour";

    Replay(steps);
    GameObject* close = engine_.Find("UnlockCanvas/UnlockEverything/CloseButton");
    ASSERT_TRUE(close && close->ActiveInHierarchy()) << "the unlock offer is up on a first start";
    auto rect = UiLayout::ScreenRect(*close, {kWidth, kHeight});
    ASSERT_TRUE(rect);
    // The button's face: the placeholder of its sprite, lighter than the sprite's own colour and
    // darkening slightly towards the bottom; sampled at mid-height, clear of its label and name.
    const Image* face = close->GetComponent<Image>();
    ASSERT_TRUE(face && face->sprite);
    const glm::vec3 base = glm::mix(glm::vec3(ColorFromName(face->sprite->name)), glm::vec3(1.0f), 0.45f);
    const glm::ivec3 expected(base * 0.93f * glm::vec3(face->color) * 255.0f + 0.5f);
    auto at = [&](float x, float y) { return shot.At(int(x), kHeight - 1 - int(y)); };
    const float mid = rect->Center().y, inset = rect->Size().x * 0.06f;
    EXPECT_TRUE(Near(at(rect->min.x + inset, mid), expected));
    EXPECT_TRUE(Near(at(rect->max.x - inset, mid), expected));
    EXPECT_FALSE(Near(at(rect->min.x - 6, mid), expected));
    EXPECT_FALSE(Near(at(rect->max.x + 6, mid), expected));
    EXPECT_FALSE(Near(at(rect->Center().x, rect->min.y - 6), expected));
    EXPECT_FALSE(Near(at(rect->Center().x, rect->max.y + 6), expected));
}

// The pixels of the teacher's pink dress ("Home": red well above green, blue just above green), in
// any light: how many, and their mean x.
struct Dress {
    long count = 0, sumX = 0;
    long Middle() const { return count > 0 ? sumX / count : -1; }
};
Dress DressIn(const Picture& shot) {
    Dress dress;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            glm::ivec3 c = shot.At(x, y);
            if (c.r > 70 && c.r * 2 > c.g * 3 && c.r < c.g * 2.2 && c.b * 20 > c.g * 21 && c.r * 4 > c.b * 5)
                ++dress.count, dress.sumX += x;
        }
    return dress;
}

// Level 0 from its start through the tutorial's three steps to the instruction's OK.
const std::string kToLevel0 =
    "# scene: MainScene\n# dt: 0.05\nwait 4\nclick Levels/Home00/Tutorial/OkButton\nwait 3.6\n"
    "click Levels/Home00/Tutorial/OkButton\nwait 3.6\nclick Levels/Home00/Tutorial/OkButton\n"
    "wait 4\nclick PopupCanvas/Instruction/OkButton\n";

TEST_F(ScreenshotTest, ALevelShowsTheTeacherInTheMiddleOfTheView) {
    Picture shot;
    ASSERT_TRUE(Shoot("level", kToLevel0 + "wait 1\n", shot));
    EXPECT_GT(shot.Colours(), 20u) << "not one colour";
    Dress dress = DressIn(shot);
    ASSERT_GT(dress.count, 2000) << "the teacher is not in view";
    EXPECT_GT(dress.Middle(), kWidth / 3);
    EXPECT_LT(dress.Middle(), 2 * kWidth / 3);
}

// The success tour backs away from the teacher through the kitchen's walls: she stays in sight.
TEST_F(ScreenshotTest, TheSuccessTourKeepsTheTeacherInSightThroughWalls) {
    Picture shot;
    ASSERT_TRUE(Shoot("tour",
                      kToLevel0 + "wait 11\nwalk to Levels/Home00/Hall\nwalk to Levels/Home00/KitchenDoor\n"
                                  "walk to Levels/Home00/Finish\nwait 2.5\n",
                      shot));
    EXPECT_GT(DressIn(shot).count, 2000) << "the teacher is hidden";
}

}  // namespace
}  // namespace hr

#else

TEST(ScreenshotTest, NeedsTheWindow) {
    GTEST_SKIP() << "the desktop window is not part of this build";
}

#endif
