// Screenshots of the desktop window, taken under a virtual display and checked for what a person
// would see. Skipped where the window is not built or no display can be started.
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
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/CameraScreen.h"
#include "engine/serial/Content.h"
#include "engine/ui/UiLayout.h"

extern char** environ;

namespace hr {
namespace {

namespace fs = std::filesystem;

const fs::path kFixture = fs::path(HOMEROOM_SOURCE_DIR) / "tests/apps/window/fixtures/screens";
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
    // The window's screen after a few frames of `scene`; false when the window failed.
    bool Shoot(const std::string& scene, Picture& out) {
        fs::path file =
            fs::temp_directory_path() / ("homeroom-shot-" + std::to_string(getpid()) + "-" + scene + ".png");
        std::string command = "DISPLAY=" + display_.Name() + " LIBGL_ALWAYS_SOFTWARE=1 '" +
                              std::string(HOMEROOM_WINDOW_BINARY) + "' --content '" + kFixture.string() +
                              "' --fresh --scene " + scene + " --frames 3 --dt 0.02 --screenshot '" +
                              file.string() + "' > /dev/null";
        if (std::system(command.c_str()) != 0) return false;
        int channels = 0;
        unsigned char* data = stbi_load(file.c_str(), &out.width, &out.height, &channels, 3);
        fs::remove(file);
        if (!data) return false;
        out.rgb.assign(data,
                       data + static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3);
        stbi_image_free(data);
        return true;
    }

    VirtualDisplay display_;
};

bool Near(glm::ivec3 a, glm::ivec3 b, int tolerance = 10) {
    glm::ivec3 d = glm::abs(a - b);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

TEST_F(ScreenshotTest, TheMenuPopupsButtonIsWhereItsRectSays) {
    Picture shot;
    ASSERT_TRUE(Shoot("Menu", shot));
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
    EXPECT_GT(shot.Colours(), 20u) << "not one colour";

    // Where the layout puts the button on this screen (bottom-left origin; the file's rows run down).
    Engine engine;
    std::vector<LoadIssue> issues;
    auto content = Content::Open(kFixture, issues);
    ASSERT_TRUE(content);
    Content::Install(engine, std::move(content), issues);
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow("Menu", error)) << error;
    auto rect = UiLayout::ScreenRect(*engine.Find("Canvas/Popup/Window/OkButton"), {kWidth, kHeight});
    ASSERT_TRUE(rect);
    const glm::ivec3 green{26, 179, 51};
    auto at = [&](float x, float y) { return shot.At(int(x), kHeight - 1 - int(y)); };
    // Inside, near each corner (clear of the centred label), and just outside each edge.
    EXPECT_TRUE(Near(at(rect->min.x + 6, rect->min.y + 6), green));
    EXPECT_TRUE(Near(at(rect->max.x - 6, rect->max.y - 6), green));
    EXPECT_FALSE(Near(at(rect->min.x - 6, rect->Center().y), green));
    EXPECT_FALSE(Near(at(rect->max.x + 6, rect->Center().y), green));
    EXPECT_FALSE(Near(at(rect->Center().x, rect->min.y - 6), green));
    EXPECT_FALSE(Near(at(rect->Center().x, rect->max.y + 6), green));
}

TEST_F(ScreenshotTest, TheLevelShowsThePlayerInTheMiddleOfTheView) {
    Picture shot;
    ASSERT_TRUE(Shoot("Level", shot));
    EXPECT_GT(shot.Colours(), 20u) << "not one colour";
    // The teacher's red body.
    long count = 0, sumX = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            glm::ivec3 c = shot.At(x, y);
            if (c.r > 120 && c.g < 60 && c.b < 60) ++count, sumX += x;
        }
    ASSERT_GT(count, 500) << "the player is not in view";
    long middle = sumX / count;
    EXPECT_GT(middle, kWidth / 3);
    EXPECT_LT(middle, 2 * kWidth / 3);
}

}  // namespace
}  // namespace hr

#else

TEST(ScreenshotTest, NeedsTheWindow) {
    GTEST_SKIP() << "the desktop window is not part of this build";
}

#endif
