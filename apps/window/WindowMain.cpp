// homeroom-window: the game in a desktop window shaped like a phone. The engine runs in real time (each
// frame steps by the measured frame time, at most 0.1 s) and GlRenderer draws it: the 3D view through
// the rendering camera with the canvases over it, in a landscape 16:9 screen (`--portrait` turns it).
// The mouse is the finger (UiPointer: taps, slider and scroll drags, the joystick) and the keyboard
// feeds the virtual input (KeyboardMouseDriver). F1 shows the debug panels (widget list, top-down
// world view, inspector, log). Set-up is the runner's (ScriptRunner::Start), so a scene starts exactly
// as `homeroom run` starts it, and it takes run's options: `--script FILE` plays a script first (its
// `screenshot FILE` writes the screen), `--seconds S` closes the window after S seconds of the run,
// `--dump FILE` writes the final state. `--screenshot FILE --frames N` writes the screen as a PNG after N
// frames and exits.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_opengl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "apps/runner/CommandLine.h"
#include "apps/runner/ScriptRunner.h"
#include "apps/window/KeyboardMouseDriver.h"
#include "apps/window/Panels.h"
#include "apps/window/SdlKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/render/CameraScreen.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/serial/Dump.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StorePath.h"
#include "engine/ui/UiPointer.h"

namespace {

namespace fs = std::filesystem;
using namespace hr::window;

using hr::kFailed;
using hr::kFaults;
using hr::kUsage;
constexpr float kMaxFrame = 0.1f;  // longest step: a stall (a drag of the window, a breakpoint) is not a leap

struct WindowArgs {
    std::string content, scene, store, date, screenshot, script, dump, log = "game";
    bool fresh = false, portrait = false;
    std::optional<double> dt, seconds;
    std::optional<std::uint64_t> frames;
    std::optional<int> width, height;  // the game screen; the window adds the phone's frame
};

constexpr int kBezel = 24;  // pixels of phone frame around the screen

// The phone's screen inside a `drawable` window: the largest rectangle of the screen's shape that
// leaves the frame around it, centred (x, y from the bottom-left, width, height).
glm::ivec4 ScreenViewport(glm::ivec2 drawable, glm::ivec2 screen) {
    glm::vec2 room = glm::max(glm::vec2(drawable - 2 * kBezel), glm::vec2(1.0f));
    float scale = std::min(room.x / float(screen.x), room.y / float(screen.y));
    glm::ivec2 size = glm::max(glm::ivec2(glm::vec2(screen) * scale), glm::ivec2(1));
    glm::ivec2 at = (drawable - size) / 2;
    return {at.x, at.y, size.x, size.y};
}

// The runner's options from the command line and the script's set-up lines; false (with the message
// printed) when they are wrong.
bool MakeRunOptions(const WindowArgs& args, const hr::Script& script, hr::RunOptions& options, int& code) {
    hr::TakeScriptSetUp(script, args.content, args.scene, options);
    options.log = hr::ParseLogOutput(args.log).value_or(hr::LogOutput::Game);
    if (args.dt) options.dt = static_cast<float>(*args.dt);
    if (!args.script.empty()) options.maxSeconds = args.seconds;
    if (!args.date.empty()) {
        options.date = hr::LocalDate::Parse(args.date);
        if (!options.date) {
            std::cerr << "--date: expected a calendar date YYYY-MM-DD, not '" << args.date << "'\n";
            code = kUsage;
            return false;
        }
    }
    std::string storeName, error;
    if (!hr::OpenRunStore(args.fresh, args.store, options, storeName, error)) {
        std::cerr << error << "\n";
        code = kFailed;
        return false;
    }
    if (!options.storeReport.empty()) std::cerr << options.storeReport << "\n";
    return true;
}

// The screen as the player sees it, as a PNG.
bool Screenshot(hr::GlRenderer& renderer, glm::ivec4 viewport, const std::string& file, std::string& error) {
    return hr::WritePng(file, viewport.z, viewport.w, renderer.ReadPixels(viewport), error);
}

// The mouse as a finger on the game's screen: a point in the screen's pixels from its bottom-left corner.
struct Finger {
    hr::UiPointer pointer;
    bool looking = false;  // pressed where no widget caught it: the drag swipes the view, as on a phone
    glm::ivec4 viewport{0};
    glm::vec2 pixelRatio{1.0f};  // drawable pixels per window point
    int drawableHeight = 0;

    glm::vec2 ToScreen(int x, int y) const {
        glm::vec2 p = glm::vec2(float(x), float(y)) * pixelRatio;
        return {p.x - float(viewport.x), float(drawableHeight) - p.y - float(viewport.y)};
    }
    bool Inside(glm::vec2 p) const { return p.x >= 0 && p.y >= 0 && p.x < viewport.z && p.y < viewport.w; }
    glm::vec2 Size() const { return {float(viewport.z), float(viewport.w)}; }
};

void RouteMouse(const SDL_Event& e, Finger& finger, hr::Engine& engine, KeyboardMouseDriver& driver,
                bool panelsWantMouse) {
    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT && !panelsWantMouse) {
        glm::vec2 p = finger.ToScreen(e.button.x, e.button.y);
        if (finger.Inside(p)) finger.looking = !finger.pointer.Press(engine, finger.Size(), p);
    } else if (e.type == SDL_MOUSEMOTION && finger.pointer.IsDown()) {
        finger.pointer.Move(engine, finger.Size(), finger.ToScreen(e.motion.x, e.motion.y));
        if (finger.looking && (e.motion.state & SDL_BUTTON_LMASK))
            driver.Drag(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
    } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
        finger.pointer.Release(engine, finger.Size(), finger.ToScreen(e.button.x, e.button.y));
        finger.looking = false;
    }
}

// Keyboard and mouse events for the game; the panels get every event through ImGui first.
void Route(const SDL_Event& e, KeyboardMouseDriver& driver, bool typing) {
    switch (e.type) {
        case SDL_KEYDOWN:
            if (e.key.repeat || typing) break;
            if (auto code = EngineKeyCode(e.key.keysym.sym)) driver.KeyDown(*code);
            break;
        case SDL_KEYUP:  // always, so a key never sticks down
            if (auto code = EngineKeyCode(e.key.keysym.sym)) driver.KeyUp(*code);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.state & SDL_BUTTON_RMASK)
                driver.Drag(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) driver.ReleaseAll();
            break;
        default:
            break;
    }
}

void LoadFonts(PanelState& state) {
    ImGuiIO& io = ImGui::GetIO();
    const char* face = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::error_code ec;
    if (!fs::exists(face, ec)) {
        io.Fonts->AddFontDefault();
        return;
    }
    io.Fonts->AddFontFromFileTTF(face, 15.0f);
    state.largeFont = io.Fonts->AddFontFromFileTTF(face, 26.0f);
}

// The window's frames until it is closed, the game quits or --frames have run.
template <class LayOut, class DrawPhone>
int Loop(const WindowArgs& args, SDL_Window* window, hr::GlRenderer& renderer, hr::Engine& engine,
         hr::ScriptRunner& runner, Finger& finger, LayOut& layOut, DrawPhone& drawPhone, bool vsync) {
    auto& driver = hr::InputSystem::Of(engine).AddDriver<KeyboardMouseDriver>();
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the layout is the program's, not a file left in the working folder
    ImGui::StyleColorsDark();
    PanelState state;
    LoadFonts(state);
    ImGui_ImplSDL2_InitForOpenGL(window, SDL_GL_GetCurrentContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");

    int result = 0;
    bool running = !runner.QuitRequested(), debug = false;
    std::uint64_t windowFrames = 0;
    std::string title;
    Uint64 last = SDL_GetPerformanceCounter();
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    while (running) {
        if (args.seconds && engine.time.realtime + 1e-6 >= *args.seconds)
            break;  // the run has lasted --seconds
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
                                       e.window.windowID == SDL_GetWindowID(window)))
                running = false;
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) debug = !debug;
            layOut();
            RouteMouse(e, finger, engine, driver, (debug || state.shareOpen) && io.WantCaptureMouse);
            Route(e, driver, debug && io.WantTextInput);
        }

        Uint64 now = SDL_GetPerformanceCounter();
        float measured = static_cast<float>(static_cast<double>(now - last) / ticks);
        last = now;
        if (measured > 0.0f)
            state.fps = state.fps == 0.0f ? 1.0f / measured : state.fps * 0.95f + 0.05f / measured;
        float dt = args.dt ? static_cast<float>(*args.dt) : std::clamp(measured, 1e-4f, kMaxFrame);
        glm::ivec2 drawable = layOut();
        if (!state.paused || state.stepOnce) {
            engine.Step(state.paused ? 1.0f / 60.0f : dt);
            state.stepOnce = false;
            runner.EchoLog();
        }
        if (runner.QuitRequested()) running = false;
        std::string sceneTitle =
            "Homeroom — " + engine.SceneName() +
            (debug ? ""
                   : "   (WASD: walk · drag or Q/E: look · Shift: run · Space: jump · F1: debug panels)");
        if (sceneTitle != title) SDL_SetWindowTitle(window, (title = sceneTitle).c_str());

        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        if (debug) {
            DrawGamePanel(engine, state);
            DrawWorldPanel(engine, state);
            DrawInspectorPanel(engine, state);
            DrawLogPanel(state);
        }
        DrawSharePanel(engine, state);
        ImGui::Render();

        // Widget operations run between frames, the way a script's `click` does.
        auto actions = std::move(state.actions);
        state.actions.clear();
        for (auto& action : actions)
            action();
        runner.EchoLog();

        drawPhone(drawable);
        glViewport(0, 0, drawable.x, drawable.y);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        ++windowFrames;
        if (args.frames && windowFrames >= *args.frames) {
            if (!args.screenshot.empty()) {
                drawPhone(drawable);  // the screen alone, without the panels
                std::string error;
                if (Screenshot(renderer, finger.viewport, args.screenshot, error)) {
                    std::cout << "screenshot: " << args.screenshot << " (" << finger.viewport.z << "x"
                              << finger.viewport.w << ")\n";
                } else {
                    std::cerr << error << "\n";
                    result = kFailed;
                }
            }
            running = false;
        }
        SDL_GL_SwapWindow(window);
        if (!vsync && !args.frames) {
            // No vertical sync: keep to about 60 frames a second rather than spinning.
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks;
            if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
        }
    }
    std::cout << fmt::format("window: closed after {} frames, {:.3f} s of real time, scene {}\n",
                             engine.time.frameCount, engine.time.realtime, engine.SceneName());
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    return result;
}

int RunWindow(const WindowArgs& args) {
    hr::Script script;
    std::string error;
    if (!args.script.empty() && !hr::Script::Load(args.script, script, error)) {
        std::cerr << error << "\n";
        return kFailed;
    }
    hr::RunOptions options;
    int code = 0;
    if (!MakeRunOptions(args, script, options, code)) return code;
    options.echo = &std::cout;

    const glm::ivec2 screen{args.width.value_or(args.portrait ? 540 : 1280),
                            args.height.value_or(args.portrait ? 960 : 720)};
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        std::cerr << "cannot start SDL: " << SDL_GetError() << "\n";
        return kFailed;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    std::string title = "Homeroom";
    SDL_Window* window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen.x + 2 * kBezel,
        screen.y + 2 * kBezel, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!gl) {
        std::cerr << "cannot open an OpenGL 3.3 window: " << SDL_GetError() << "\n";
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return kFailed;
    }
    SDL_GL_MakeCurrent(window, gl);
    const bool vsync = !args.frames && SDL_GL_SetSwapInterval(1) == 0;
    int result = 0;
    {
        hr::GlRenderer renderer;
        if (!renderer.Init(error)) {
            std::cerr << "cannot draw with this OpenGL: " << error << "\n";
            SDL_GL_DeleteContext(gl);
            SDL_DestroyWindow(window);
            SDL_Quit();
            return kFailed;
        }
        hr::Engine engine;
        hr::Application::Of(engine).SetPlatformName("desktop");
        Finger finger;
        auto layOut = [&] {
            int w = 0, h = 0, pw = 0, ph = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            SDL_GetWindowSize(window, &pw, &ph);
            finger.viewport = ScreenViewport({w, h}, screen);
            finger.drawableHeight = h;
            finger.pixelRatio = {pw > 0 ? float(w) / float(pw) : 1.0f, ph > 0 ? float(h) / float(ph) : 1.0f};
            hr::CameraScreen::Of(engine).SetSize(finger.viewport.z, finger.viewport.w);
            return glm::ivec2(w, h);
        };
        // The phone: a dark body round the screen; the screen drawn by the renderer.
        auto drawPhone = [&](glm::ivec2 drawable) {
            glDisable(GL_SCISSOR_TEST);
            glViewport(0, 0, drawable.x, drawable.y);
            glClearColor(0.06f, 0.06f, 0.07f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glm::ivec4 v = finger.viewport;
            glEnable(GL_SCISSOR_TEST);
            glScissor(v.x - kBezel / 2, v.y - kBezel / 2, v.z + kBezel, v.w + kBezel);
            glClearColor(0.16f, 0.16f, 0.18f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            renderer.Draw(engine, v, finger.pointer.Pressed());
        };
        options.screenshot = [&](const std::filesystem::path& file, std::string& err) {
            drawPhone(layOut());
            if (!Screenshot(renderer, finger.viewport, file.string(), err)) return false;
            std::cout << "screenshot: " << file.string() << " (" << finger.viewport.z << "x"
                      << finger.viewport.w << ")\n";
            return true;
        };
        layOut();
        hr::ScriptRunner runner(engine);
        if (!runner.Start(std::move(options), error, args.script.empty() ? nullptr : &script)) {
            std::cerr << error << (error.empty() || error.back() != '\n' ? "\n" : "");
            result = kFailed;
        } else if (!args.script.empty() && !runner.Run(script)) {
            runner.EchoLog();
            std::cerr << runner.Error() << "\n";
            result = kFailed;
        }
        if (result == 0)
            result = Loop(args, window, renderer, engine, runner, finger, layOut, drawPhone, vsync);
        std::string faults = hr::ScriptRunner::FaultSummary();
        std::cerr << faults;
        if (result == 0 && !faults.empty()) result = kFaults;
        if (!args.dump.empty() && !hr::WriteDump(engine, args.dump, error)) {
            std::cerr << error << "\n";
            result = kFailed;
        }
    }
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    hr::Log::SetEcho(false);  // log lines are printed stamped with their frame, as the runner does
    if (auto cache = hr::DefaultCacheDir(); !cache.empty())
        hr::NavMeshWorld::defaultCacheDir = cache / "navmesh";
    CLI::App app{"homeroom-window: the game in a phone-shaped desktop window; F1 shows the debug panels.",
                 "homeroom-window"};
    WindowArgs args;
    app.add_option("--content", args.content,
                   "Content folder (default: $HOMEROOM_CONTENT, else the repository's)");
    app.add_option("--scene", args.scene, "Scene to start (default: the content's start scene)");
    auto* storeOpt =
        app.add_option("--store", args.store, "Preferences store file (default: the user's store)");
    app.add_flag("--fresh", args.fresh, "Start clean: an empty in-memory store, nothing saved")
        ->excludes(storeOpt);
    app.add_option("--date", args.date, "The device's local date, YYYY-MM-DD (default: today)");
    app.add_option("--dt", args.dt,
                   "Step every frame by this many seconds (0.0001 to 1) instead of the measured time");
    app.add_option("--seconds", args.seconds,
                   "Close after this many seconds of the run's real time; a script is held to it as by run");
    app.add_option("--dump", args.dump, "Write the final state as JSON to this file when the window closes");
    app.add_option("--log", args.log, "Which log lines to print: game (the default), all, errors")
        ->check(CLI::IsMember({"game", "all", "errors"}));
    app.add_option("--frames", args.frames, "Close after this many frames");
    app.add_option("--screenshot", args.screenshot, "With --frames: write the last frame to this PNG file");
    app.add_option("--script", args.script,
                   "Play this script first (its screenshot command writes the screen)");
    app.add_flag("--portrait", args.portrait, "A portrait phone (9:16) instead of a landscape one");
    app.add_option("--width", args.width, "Game screen width in pixels (default 1280, portrait 540)")
        ->check(CLI::Range(160, 8192));
    app.add_option("--height", args.height, "Game screen height in pixels (default 720, portrait 960)")
        ->check(CLI::Range(160, 8192));
    hr::RefuseEmptyValues(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return hr::ParseFailure(app, e, argc, argv);
    }
    std::string error;
    if (args.dt && !hr::CheckDt(*args.dt, error)) {
        std::cerr << "--dt: " << error << "\n";
        return kUsage;
    }
    if (args.seconds && !(*args.seconds >= 0.0 && std::isfinite(*args.seconds))) {
        std::cerr << "--seconds must be 0 or more\n";
        return kUsage;
    }
    if (!args.screenshot.empty() && !args.frames) {
        std::cerr << "--screenshot needs --frames N (the frame to take)\n";
        return kUsage;
    }
    if (args.frames && *args.frames == 0) {
        std::cerr << "--frames must be at least 1\n";
        return kUsage;
    }
    return hr::CheckOutput(RunWindow(args));
}
