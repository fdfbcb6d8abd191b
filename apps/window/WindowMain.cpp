// homeroom-window: the game in a desktop window. The engine runs in real time (each frame steps by the
// measured frame time, at most 0.1 s) and Dear ImGui panels show it: the canvases as widgets to play the
// front end with the mouse, a top-down world view, an inspector and the log. The keyboard and mouse feed
// the virtual input (KeyboardMouseDriver). Set-up is the runner's (ScriptRunner::Start), so a scene
// starts exactly as `homeroom run` starts it. `--screenshot FILE --frames N` writes the window as a PNG
// after N frames and exits, for checking the window without a person.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_opengl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb_image_write.h>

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

#include "apps/runner/Script.h"
#include "apps/window/KeyboardMouseDriver.h"
#include "apps/window/Panels.h"
#include "apps/window/SdlKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StorePath.h"

namespace {

namespace fs = std::filesystem;
using namespace hr::window;

constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr float kMaxFrame = 0.1f;  // longest step: a stall (a drag of the window, a breakpoint) is not a leap

struct WindowArgs {
    std::string content, scene, store, date, screenshot;
    bool fresh = false;
    std::optional<double> dt;
    std::optional<std::uint64_t> frames;
    int width = 1280, height = 800;
};

// The runner's options from the command line; false (with the message printed) when they are wrong.
bool MakeRunOptions(const WindowArgs& args, hr::RunOptions& options, int& code) {
    options.content = args.content.empty() ? hr::DefaultContentDir() : fs::path(args.content);
    options.scene = args.scene;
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

// The framebuffer as a PNG (rows turned the right way up); false when it cannot be written.
bool WriteScreenshot(const std::string& file, int width, int height) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(y * row));
    for (std::size_t i = 3; i < flipped.size(); i += 4)
        flipped[i] = 255;  // the window is opaque
    std::error_code ec;
    fs::path parent = fs::path(file).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    return stbi_write_png(file.c_str(), width, height, 4, flipped.data(), static_cast<int>(row)) != 0;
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

int RunWindow(const WindowArgs& args) {
    hr::RunOptions options;
    int code = 0;
    if (!MakeRunOptions(args, options, code)) return code;
    options.echo = &std::cout;
    if (args.dt) options.dt = static_cast<float>(*args.dt);

    hr::Engine engine;
    hr::Application::Of(engine).SetPlatformName("desktop");
    hr::ScriptRunner runner(engine);
    std::string error;
    if (!runner.Start(std::move(options), error)) {
        std::cerr << error << (error.empty() || error.back() != '\n' ? "\n" : "");
        return kFailed;
    }
    auto& driver = hr::InputSystem::Of(engine).AddDriver<KeyboardMouseDriver>();

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        std::cerr << "cannot start SDL: " << SDL_GetError() << "\n";
        return kFailed;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    std::string title = "Homeroom — " + engine.SceneName();
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, args.width,
                         args.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!gl) {
        std::cerr << "cannot open an OpenGL 3 window: " << SDL_GetError() << "\n";
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return kFailed;
    }
    SDL_GL_MakeCurrent(window, gl);
    const bool vsync = SDL_GL_SetSwapInterval(1) == 0;

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the layout is the program's, not a file left in the working folder
    ImGui::StyleColorsDark();
    PanelState state;
    LoadFonts(state);
    ImGui_ImplSDL2_InitForOpenGL(window, gl);
    ImGui_ImplOpenGL3_Init("#version 130");

    int result = 0;
    bool running = true;
    std::uint64_t windowFrames = 0;
    Uint64 last = SDL_GetPerformanceCounter();
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
                                       e.window.windowID == SDL_GetWindowID(window)))
                running = false;
            Route(e, driver, io.WantTextInput);
        }

        Uint64 now = SDL_GetPerformanceCounter();
        float measured = static_cast<float>(static_cast<double>(now - last) / ticks);
        last = now;
        if (measured > 0.0f)
            state.fps = state.fps == 0.0f ? 1.0f / measured : state.fps * 0.95f + 0.05f / measured;
        float dt = args.dt ? static_cast<float>(*args.dt) : std::clamp(measured, 1e-4f, kMaxFrame);
        if (!state.paused || state.stepOnce) {
            engine.Step(state.paused ? 1.0f / 60.0f : dt);
            state.stepOnce = false;
            runner.EchoLog();
        }
        if (runner.QuitRequested()) running = false;
        std::string sceneTitle = "Homeroom — " + engine.SceneName();
        if (sceneTitle != title) SDL_SetWindowTitle(window, (title = sceneTitle).c_str());

        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        DrawGamePanel(engine, state);
        DrawWorldPanel(engine, state);
        DrawInspectorPanel(engine, state);
        DrawLogPanel(state);
        ImGui::Render();

        // Widget operations run between frames, the way a script's `click` does.
        auto actions = std::move(state.actions);
        state.actions.clear();
        for (auto& action : actions)
            action();
        runner.EchoLog();

        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(window, &width, &height);
        glViewport(0, 0, width, height);
        glClearColor(0.08f, 0.08f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        ++windowFrames;
        if (args.frames && windowFrames >= *args.frames) {
            if (!args.screenshot.empty()) {
                if (WriteScreenshot(args.screenshot, width, height)) {
                    std::cout << "screenshot: " << args.screenshot << " (" << width << "x" << height << ")\n";
                } else {
                    std::cerr << "cannot write the screenshot " << args.screenshot << "\n";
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
    CLI::App app{"homeroom-window: the game in a desktop window, with a world view, inspector and log."};
    WindowArgs args;
    app.add_option("--content", args.content,
                   "Content folder (default: $HOMEROOM_CONTENT, else the repository's)");
    app.add_option("--scene", args.scene, "Scene to start (default: the content's start scene)");
    auto* storeOpt =
        app.add_option("--store", args.store, "Preferences store file (default: the user's store)");
    app.add_flag("--fresh", args.fresh, "Use an empty in-memory store")->excludes(storeOpt);
    app.add_option("--date", args.date, "The device's local date, YYYY-MM-DD (default: today)");
    app.add_option("--dt", args.dt, "Step every frame by this many seconds instead of the measured time")
        ->check(CLI::Range(1e-4, 1.0));
    app.add_option("--frames", args.frames, "Close after this many frames");
    app.add_option("--screenshot", args.screenshot, "With --frames: write the last frame to this PNG file");
    app.add_option("--width", args.width, "Window width in pixels")->check(CLI::Range(320, 8192));
    app.add_option("--height", args.height, "Window height in pixels")->check(CLI::Range(240, 8192));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (!args.screenshot.empty() && !args.frames) {
        std::cerr << "--screenshot needs --frames N (the frame to take)\n";
        return kUsage;
    }
    if (args.frames && *args.frames == 0) {
        std::cerr << "--frames must be at least 1\n";
        return kUsage;
    }
    return RunWindow(args);
}
