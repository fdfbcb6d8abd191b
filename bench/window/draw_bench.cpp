// draw_bench: how fast the window's renderer draws a full level at a phone's 1280 x 720, under whatever
// OpenGL the display offers (Mesa's software GL under Xvfb on CI-like machines). Prints a line a level:
//   draw_bench: classroom, 1280x720, 412 shapes, 38 ui quads, 160 draw calls: 212.4 frames/s (4.71 ms)
// Two levels: a classroom built in code (floor and walls, rows of desks and chairs, pupils, the teacher,
// a car, trigger volumes and the HUD), and a level of the shipped gameplay scene as the player sees it
// after the instruction's OK. Usage: draw_bench [--seconds=S] [--width=W --height=H] [--mode=M --level=N].
#define SDL_MAIN_HANDLED
#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "apps/runner/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraScreen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"

namespace {

// Fills an engine from code alone, so this measurement needs no shipped content. It adds 64 desks,
// 64 chairs and 32 pupils, then takes one step at the end. That is the only step the classroom
// gets, because Measure draws without stepping.
void BuildLevel(hr::Engine& engine) {
    using namespace hr;
    GameObject* cam = engine.CreateObject("Main Camera");
    cam->GetTransform().SetPosition({0, 6, -14});
    cam->GetTransform().LookAt({0, 0, 4});
    cam->AddComponent<Camera>();
    GameObject* floor = engine.CreateObject("Floor");
    floor->AddComponent<MeshRenderer>()->primitive = PrimitiveType::Plane;
    floor->GetTransform().SetLocalScale({6, 1, 6});
    for (int i = 0; i < 4; ++i) {
        GameObject* wall = engine.CreateObject("Wall");
        // Walls 0 and 1 stand at x = -30 and 30, walls 2 and 3 at z = -30 and 30. The y of 1.5 is
        // half the wall height of 3, so a box centred on its object rests on y = 0.
        wall->GetTransform().SetPosition(
            {i < 2 ? (i ? 30.0f : -30.0f) : 0.0f, 1.5f, i >= 2 ? (i == 3 ? 30.0f : -30.0f) : 0.0f});
        // The first two walls are thin in x and 60 long in z, the other two the reverse, so the
        // four close a square around the floor.
        wall->AddComponent<BoxCollider>()->size = i < 2 ? glm::vec3(0.3f, 3, 60) : glm::vec3(60, 3, 0.3f);
    }
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            // The columns run from x = -10.5 to 10.5, centred on the camera's x of 0, and the rows
            // from z = 2 to 19.5. For example, row 2, col 3 gives (-1.5, 0, 7).
            glm::vec3 at{-10.5f + 3.0f * float(col), 0, 2.0f + 2.5f * float(row)};
            GameObject* desk = engine.CreateObject("Desk");
            desk->GetTransform().SetPosition(at + glm::vec3(0, 0.4f, 0));
            desk->AddComponent<BoxCollider>()->size = {1.4f, 0.8f, 0.7f};
            GameObject* chair = engine.CreateObject("Chair");
            chair->GetTransform().SetPosition(at + glm::vec3(0, 0.25f, -0.8f));
            chair->AddComponent<MeshRenderer>()->size = {0.5f, 0.5f, 0.5f};
            // A chequerboard: row 0 seats pupils in columns 0, 2, 4 and 6, row 1 in 1, 3, 5 and 7,
            // which fills half of the 64 places.
            if ((row + col) % 2 == 0) {
                GameObject* pupil = engine.CreateObject("Pupil");
                pupil->GetTransform().SetPosition(at + glm::vec3(0, 0, -1.2f));
                // The centre is raised by 1 because the pupil's own position is at floor height, y
                // = 0. The teacher below is set up the same way.
                pupil->AddComponent<CharacterController>()->center = {0, 1, 0};
            }
        }
    GameObject* teacher = engine.CreateObject("Teacher");
    teacher->AddComponent<CharacterController>()->center = {0, 1, 0};
    GameObject* car = engine.CreateObject("Car");
    car->GetTransform().SetPosition({-20, 0, -5});
    car->AddComponent<VehicleController>();
    for (int i = 0; i < 6; ++i) {
        GameObject* zone = engine.CreateObject("Checkpoint");
        zone->GetTransform().SetPosition({-15.0f + 6.0f * float(i), 1, -4});
        zone->AddComponent<BoxCollider>()->isTrigger = true;
    }
    GameObject* canvas = engine.CreateObject("Hud");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 12; ++i) {
        GameObject* button = engine.CreateObject("Button", canvas);
        RectTransform* rt = button->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {1.0f, 1.0f};
        rt->pivot = {1, 1};
        // Six buttons to a row, laid out from the (1, 1) corner by negative offsets. Button 7 has
        // i % 6 = 1 and i / 6 = 1, so it sits at (-180, -180). The pitch of 150 against a size of
        // 130 leaves gaps of 20.
        rt->anchoredPosition = {-30.0f - 150.0f * float(i % 6), -30.0f - 150.0f * float(i / 6)};
        rt->sizeDelta = {130, 130};
        button->AddComponent<Image>();
        button->AddComponent<Button>();
        engine.CreateObject("Label", button)->AddComponent<Text>()->text = "Button " + std::to_string(i);
    }
    engine.Step(1.0f / 60.0f);
}

// The shipped gameplay scene at a level, run to just after the instruction's OK: false with `error`.
bool StartShippedLevel(hr::ScriptRunner& runner, int mode, int level, std::string& error) {
    hr::RunOptions options;
    options.content = hr::DefaultContentDir();
    options.scene = "MainScene";
    options.dt = 0.05f;
    // The scene gets its mode and level through the store, so both keys must be set before the
    // store is moved into the options and the runner starts.
    auto store = std::make_unique<hr::MemoryStore>();
    store->SetInt("SelectedMode", mode);
    store->SetInt("SelectedLevel", level);
    options.store = std::move(store);
    // A failed start is the only case that returns false; the wait for the OK button below does
    // not change the result.
    if (!runner.Start(std::move(options), error)) return false;
    runner.RunSeconds(4.5);
    // A level that opens with a tutorial or a cutscene gets to its instruction later: the tutorial's
    // OK buttons are tapped on the way, for at most 40 s.
    hr::Engine& engine = runner.GetEngine();
    for (int step = 0; step < 80; ++step) {
        // The instruction's own button is tried first in each round, because clicking it is what
        // ends the wait. It may be absent or not yet clickable, and then the search below runs
        // instead.
        hr::GameObject* ok = engine.Find("PopupCanvas/Instruction/OkButton");
        if (auto* button = ok ? ok->GetComponent<hr::Button>() : nullptr; button && button->CanClick()) {
            button->Click();
            break;
        }
        for (hr::Button* other : engine.FindObjectsOfType<hr::Button>())
            if (other->GetGameObject().Name() == "OkButton" && other->CanClick()) {
                other->Click();
                // Leaves only the search over buttons, so at most one button is tapped per round
                // and the scene runs another half second before the next look.
                break;
            }
        runner.RunSeconds(0.5);
    }
    runner.RunSeconds(1.0);
    return true;
}

// Draws `engine` for `seconds` and prints the rate.
void Measure(const char* name, hr::GlRenderer& renderer, hr::Engine& engine, int width, int height,
             double seconds) {
    hr::CameraScreen::Of(engine).SetSize(width, height);
    const glm::ivec4 viewport{0, 0, width, height};
    renderer.Draw(engine, viewport);  // warm-up: placeholders and buffers
    // Waits for the warm-up's drawing to finish, so none of it is counted after the clock starts.
    glFinish();
    int frames = 0;
    auto start = std::chrono::steady_clock::now();
    double elapsed = 0.0;
    // The time is checked after each whole frame, so a positive `seconds` gives at least one frame
    // and the last may run past the limit. The scene is not stepped here, which leaves drawing as
    // the only work timed.
    while (elapsed < seconds) {
        renderer.Draw(engine, viewport);
        glFinish();  // the software rasteriser's time counts too
        ++frames;
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // The counts are printed as the renderer holds them after the last frame; only the time is
    // averaged. 600 frames in 3 s print as 200.0 frames/s and 5.00 ms.
    const hr::FrameStats& s = renderer.Stats();
    std::printf(
        "draw_bench: %s, %dx%d, %d shapes, %d ui quads, %d draw calls: %.1f frames/s (%.2f ms a frame)\n",
        name, width, height, s.shapes, s.quads, s.drawCalls, frames / elapsed, 1000.0 * elapsed / frames);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 3.0;
    int width = 1280, height = 720, mode = 1, level = 5;
    for (int i = 1; i < argc; ++i) {
        // The number passed to strncmp is the length of the prefix, and the value starts right
        // after it. Unknown arguments are ignored, and a repeated one takes its last value.
        if (std::strncmp(argv[i], "--mode=", 7) == 0) mode = std::atoi(argv[i] + 7);
        if (std::strncmp(argv[i], "--level=", 8) == 0) level = std::atoi(argv[i] + 8);
        if (std::strncmp(argv[i], "--seconds=", 10) == 0) seconds = std::atof(argv[i] + 10);
        if (std::strncmp(argv[i], "--width=", 8) == 0) width = std::atoi(argv[i] + 8);
        if (std::strncmp(argv[i], "--height=", 9) == 0) height = std::atoi(argv[i] + 9);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("draw_bench: skipped, no display (%s)\n", SDL_GetError());
        // A machine without a display exits with 0, so the run counts as skipped rather than
        // failed. The same holds below when no context can be made.
        return 0;
    }
    // SDL applies these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window =
        SDL_CreateWindow("draw_bench", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!gl) {
        std::printf("draw_bench: skipped, no OpenGL 3.3 (%s)\n", SDL_GetError());
        return 0;
    }
    // Turns off waiting for the display's refresh, which could otherwise cap the rate.
    SDL_GL_SetSwapInterval(0);
    int code = 0;
    {
        // The enclosing block destroys the renderer and the engines before SDL_GL_DeleteContext,
        // so their destructors run while the context still exists.
        hr::GlRenderer renderer;
        std::string error;
        if (!renderer.Init(error)) {
            std::printf("draw_bench: the renderer cannot start: %s\n", error.c_str());
            return 1;
        }
        {
            // This engine lives in its own block and is gone before the one for the shipped scene
            // is created. The renderer is shared by both.
            hr::Engine engine;
            BuildLevel(engine);
            Measure("classroom", renderer, engine, width, height, seconds);
        }
        hr::Engine engine;
        // Declared after the engine it is given, so it is destroyed first.
        hr::ScriptRunner runner(engine);
        if (!StartShippedLevel(runner, mode, level, error)) {
            std::printf("draw_bench: the gameplay scene cannot start: %s\n", error.c_str());
            // Only the exit code records the failure: the classroom's line is already printed, and
            // the clean-up below still runs.
            code = 1;
        } else {
            std::string name = "MainScene mode " + std::to_string(mode) + " level " + std::to_string(level);
            Measure(name.c_str(), renderer, engine, width, height, seconds);
        }
    }
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}
