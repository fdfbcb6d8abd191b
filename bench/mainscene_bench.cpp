// mainscene_bench: loading the gameplay scene "MainScene" with every level from the shipped content,
// its navigation mesh baked (the first build stores its tiles in the cache folder, later loads read
// them), and the frame of an active level: level 0 after OK, the teacher walking under the joystick.
//
//   mainscene_bench [--benchmark_...] [--nav-cache=DIR]   (default $TMPDIR/homeroom-mainscene-bench)
// Goal: a load under 50 ms.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptInputDriver.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/serial/Content.h"
#include "engine/store/MemoryStore.h"
#include "game/data/GameData.h"
#include "game/level/GameManager.h"

namespace {

std::filesystem::path g_cache = std::filesystem::temp_directory_path() / "homeroom-mainscene-bench";

// An engine with the shipped content installed and an in-memory store, as a run has it before a load.
struct Run {
    hr::Engine engine;
    Run() {
        hr::Log::SetEcho(false);
        engine.SetStore(std::make_unique<hr::MemoryStore>());
        hr::NavMeshWorld::Of(engine).settings.cacheDir = g_cache;
        std::vector<hr::LoadIssue> issues;
        hr::Content::Install(engine, hr::Content::Open(HOMEROOM_SOURCE_DIR "/content", issues), issues);
        game::GameData::ResetCache();
    }
    void Load() {
        std::string error;
        if (!engine.LoadSceneNow("MainScene", error)) std::fprintf(stderr, "%s\n", error.c_str());
    }
};

void BM_LoadMainScene(benchmark::State& state) {
    {
        Run warm;
        warm.Load();
    }  // bakes the navigation mesh once
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<Run>();
        state.ResumeTiming();
        run->Load();
        benchmark::DoNotOptimize(hr::NavMeshWorld::Of(run->engine).PolygonCount());
        state.counters["objects"] = static_cast<double>(run->engine.ObjectCount());
        state.counters["polygons"] = hr::NavMeshWorld::Of(run->engine).PolygonCount();
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadMainScene)->Unit(benchmark::kMillisecond);

void BM_ActiveLevelFrame(benchmark::State& state) {
    Run run;
    run.Load();
    hr::ScriptInputDriver& input = hr::InputSystem::Of(run.engine).AddDriver<hr::ScriptInputDriver>();
    for (int i = 0; i < 80; ++i)
        run.engine.Step(1.0f / 60.0f);  // to the frozen instruction
    game::GameManager::Instance()->StartOk();
    input.SetAxis("Vertical", 1.0f);
    int frame = 0;
    for (auto _ : state) {
        // Walk up and down the hall: a second each way.
        if (++frame % 60 == 0) input.SetAxis("Vertical", (frame / 60) % 2 ? -1.0f : 1.0f);
        run.engine.Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_ActiveLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--nav-cache=", 12) == 0) g_cache = argv[i] + 12;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
