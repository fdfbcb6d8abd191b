// frame_bench: one gameplay-like frame, built in code so the same workload can be rebuilt on another
// engine and compared side by side. The scene (sizes from the command line):
//   L inactive level roots of P plain children; a 100 m floor with 25 furniture blocks and the navigation
//   mesh built from them; T trigger volumes counting entries of the player and the AI characters (half
//   on the player's loop, half on the AI loops); A AI characters on 4-waypoint loops around the furniture
//   (NavMeshAgent, kinematic Rigidbody + CapsuleCollider, Animator driven every frame); the player
//   (PlayerMove, PlayerInputControllerC, PlayerAnimationC on a CharacterController) walking a square under
//   scripted joystick axes; U UI texts rewritten every frame; K coin timers as coroutines.
// N frames run at a fixed 1/60 s. One line goes to stdout; peak memory is read from outside.
//
//   frame_bench [--L=32] [--P=100] [--T=30] [--A=20] [--U=50] [--K=10] [--N=10000] [--ai=rb|cc]
//               [--cell-size=M] [--cell-height=M] [--tile-size=CELLS] [--nav-cache=DIR] [--verbose=1]
//   frame_bench --level=home/16 [--N=1200] [--nav-cache=DIR] [--verbose=1]
// --level plays a level of the shipped gameplay scene instead: loaded from the content folder, past its
// instruction, with the family walking their AI chains through the level's doors while the teacher
// walks up and down the hall; trigger_entries then counts the entries into the doors' volumes.
// --ai=cc puts the AI on a CharacterController pulled down by gravity every frame instead of a kinematic
// Rigidbody (the agent keeps it on the mesh either way); the --cell-* and --tile-size options override
// the navigation mesh's voxel settings; --nav-cache names the folder of the baked mesh (default
// $TMPDIR/homeroom-frame-bench; empty builds it every run); --verbose=1 adds details on stderr.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptInputDriver.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/Content.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/data/SavedData.h"
#include "game/level/GameManager.h"
#include "game/player/PlayerAnimationC.h"
#include "game/player/PlayerInputControllerC.h"
#include "game/player/PlayerMove.h"
#include "game/tasks/DoorTrigger.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Params {
    int L = 32;     // inactive level subtrees
    int P = 100;    // plain objects in each
    int T = 30;     // trigger volumes
    int A = 20;     // AI characters
    int U = 50;     // UI texts
    int K = 10;     // coin timers
    int N = 10000;  // frames
    bool nSet = false;
    std::string level;  // "home/16": a level of the shipped gameplay scene instead of the built workload
    bool aiController = false;
    bool verbose = false;
    float cellSize = 0.0f;  // navigation mesh voxels (metres); 0 keeps the engine's setting
    float cellHeight = 0.0f;
    int tileSize = 0;
    // Where the baked navigation mesh is kept, as a game keeps the mesh it shipped baked; empty: none.
    std::string navCache = (std::filesystem::temp_directory_path() / "homeroom-frame-bench").string();
};

// --- the scene's layout (metres) ---------------------------------------------------------------------
constexpr float kFloorSize = 100.0f;
constexpr float kFurnitureSpacing = 20.0f;              // a 5 x 5 grid at -40, -20, 0, 20, 40
constexpr glm::vec3 kFurnitureSize{2.0f, 1.0f, 2.0f};   // table-sized, too high to step onto
constexpr float kLoopHalf = 3.5f;                       // AI loops: squares of 7 m around a block
constexpr float kPlayerLo = -10.0f, kPlayerHi = 14.0f;  // the player's square (encloses the middle block)
constexpr int kFramesPerSide = 240;                     // 4 s per side at 6 m/s: 24 m
constexpr glm::vec3 kTriggerSize{1.5f, 2.0f, 1.5f};
constexpr float kStoppingDistance = 0.5f;
constexpr float kWaypointSlack = 0.2f;  // "a little" beyond the stopping distance
constexpr double kTimerPeriod = 1.0;    // seconds of game time
constexpr int kTimerReward = 10;        // coins per firing
constexpr float kGravity = 9.81f;       // m/s², for AI on character controllers
constexpr float kGroundPush = 0.5f;     // m/s

long gTriggerEntries = 0;
long gPlayerEntries = 0;
long gTimerFires = 0;

// Counts the player and AI characters entering its volume.
class TriggerCounter : public hr::Component {
public:
    long entries = 0;  // into this volume

    void OnTriggerEnter(hr::Collider& other) override {
        const hr::GameObject& o = other.GetGameObject();
        const bool player = o.CompareTag("Player");
        if (!player && !o.CompareTag("AI_Bot")) return;
        ++entries;
        ++gTriggerEntries;
        if (player) ++gPlayerEntries;
    }
};

// Walks the agent round its four waypoints: the next one once the path left is within reach.
class AiPatrol : public hr::Component {
public:
    std::array<glm::vec3, 4> waypoints{};
    int next = 0;
    long legs = 0;  // destinations set so far

    void Start() override { agent_ = GetComponent<hr::NavMeshAgent>(); }
    void Update() override {
        if (agent_->PathPending() || agent_->RemainingDistance() >= agent_->stoppingDistance + kWaypointSlack)
            return;
        agent_->SetDestination(waypoints[next]);
        next = (next + 1) % 4;
        ++legs;
    }

private:
    hr::Ref<hr::NavMeshAgent> agent_;
};

// What an AI character's animation script does every frame: two bools flipped and a blend float.
class AiAnimationDriver : public hr::Component {
public:
    void Start() override {
        animator_ = GetComponent<hr::Animator>();
        agent_ = GetComponent<hr::NavMeshAgent>();
    }
    void Update() override {
        flip_ = !flip_;
        animator_->SetBool("walk", flip_);
        animator_->SetBool("back", !flip_);
        animator_->SetFloat("walkBlend", glm::length(agent_->Velocity()) / agent_->speed);
    }

private:
    hr::Ref<hr::Animator> animator_;
    hr::Ref<hr::NavMeshAgent> agent_;
    bool flip_ = false;
};

// Gravity for an AI on a character controller (--ai=cc): falling speed grows in the air; on the ground a
// small downward push (0.5 m/s) keeps it pressed to the floor, as character scripts usually do.
class AiGravity : public hr::Component {
public:
    void Start() override { controller_ = GetComponent<hr::CharacterController>(); }
    void Update() override {
        float dt = GetEngine().time.deltaTime;
        fall_ = controller_->IsGrounded() ? 0.0f : fall_ + kGravity * dt;
        controller_->Move(glm::vec3(0.0f, -(fall_ + kGroundPush) * dt, 0.0f));
    }

private:
    hr::Ref<hr::CharacterController> controller_;
    float fall_ = 0.0f;
};

// A HUD number that changes every frame.
class CounterText : public hr::Component {
public:
    void Start() override { text_ = GetComponent<hr::Text>(); }
    void Update() override { text_->SetText(fmt::format("{}", ++count_)); }

private:
    hr::Ref<hr::Text> text_;
    int count_ = 0;
};

// A countdown that pays coins when it runs out, then starts again.
class CoinTimer : public hr::Component {
public:
    void Start() override { StartCoroutine(Run(), "CoinTimer"); }

private:
    hr::Task Run() {
        for (;;) {
            co_await hr::WaitSeconds(kTimerPeriod);
            game::SavedData::AddCoins(kTimerReward);
            ++gTimerFires;
        }
    }
};

bool ParseArgs(int argc, char** argv, Params& p) {
    std::map<std::string_view, int*> ints{{"--L", &p.L}, {"--P", &p.P}, {"--T", &p.T}, {"--A", &p.A},
                                          {"--U", &p.U}, {"--K", &p.K}, {"--N", &p.N}};
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto eq = arg.find('=');
        std::string_view key = arg.substr(0, eq);
        std::string value(eq == std::string_view::npos ? std::string_view{} : arg.substr(eq + 1));
        char* end = nullptr;
        long n = std::strtol(value.c_str(), &end, 10);
        bool number = !value.empty() && *end == '\0' && n >= 0 && n <= 10'000'000;
        if (auto it = ints.find(key); it != ints.end() && number) {
            *it->second = static_cast<int>(n);
            p.nSet |= key == "--N";
        } else if (key == "--level" && (value.starts_with("home/") || value.starts_with("school/"))) {
            p.level = value;
        } else if (key == "--ai" && (value == "rb" || value == "cc")) {
            p.aiController = value == "cc";
        } else if ((key == "--cell-size" || key == "--cell-height") && !value.empty()) {
            float f = std::strtof(value.c_str(), &end);
            if (*end != '\0' || !(f > 0.0f)) {
                std::fprintf(stderr, "frame_bench: bad argument '%s'\n", argv[i]);
                return false;
            }
            (key == "--cell-size" ? p.cellSize : p.cellHeight) = f;
        } else if (key == "--nav-cache" && eq != std::string_view::npos) {
            p.navCache = value;
        } else if (key == "--tile-size" && number) {
            p.tileSize = static_cast<int>(n);
        } else if (key == "--verbose" && number) {
            p.verbose = n != 0;
        } else {
            std::fprintf(stderr, "frame_bench: bad argument '%s'\n", argv[i]);
            return false;
        }
    }
    if (p.N < 1) {
        std::fprintf(stderr, "frame_bench: --N must be at least 1\n");
        return false;
    }
    return true;
}

// A point `s` metres along the player's square, starting at its first corner.
glm::vec3 OnPlayerLoop(float s) {
    const float side = kPlayerHi - kPlayerLo;
    s = std::fmod(s, 4.0f * side);
    int edge = static_cast<int>(s / side);
    float t = s - edge * side;
    switch (edge) {
        case 0:
            return {kPlayerLo, 0.0f, kPlayerLo + t};  // +z
        case 1:
            return {kPlayerLo + t, 0.0f, kPlayerHi};  // +x
        case 2:
            return {kPlayerHi, 0.0f, kPlayerHi - t};  // -z
        default:
            return {kPlayerHi - t, 0.0f, kPlayerLo};  // -x
    }
}

// Centres of the furniture blocks AI loops go round: every block but the middle one, which sits inside
// the player's square.
std::vector<glm::vec3> LoopCentres() {
    std::vector<glm::vec3> out;
    for (int iz = -2; iz <= 2; ++iz)
        for (int ix = -2; ix <= 2; ++ix)
            if (ix != 0 || iz != 0) out.push_back({ix * kFurnitureSpacing, 0.0f, iz * kFurnitureSpacing});
    return out;
}

std::array<glm::vec3, 4> LoopCorners(glm::vec3 c) {
    return {
        glm::vec3(c.x - kLoopHalf, 0.0f, c.z - kLoopHalf), glm::vec3(c.x - kLoopHalf, 0.0f, c.z + kLoopHalf),
        glm::vec3(c.x + kLoopHalf, 0.0f, c.z + kLoopHalf), glm::vec3(c.x + kLoopHalf, 0.0f, c.z - kLoopHalf)};
}

hr::GameObject* AddBox(hr::Engine& engine, std::string name, hr::GameObject* parent, glm::vec3 position,
                       glm::vec3 size, bool trigger) {
    hr::GameObject* o = engine.CreateObject(std::move(name), parent);
    o->GetTransform().SetLocalPosition(position);
    auto* box = o->AddComponent<hr::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return o;
}

struct Scene {
    hr::ScriptInputDriver* input = nullptr;
    hr::GameObject* player = nullptr;
};

Scene BuildScene(hr::Engine& engine, const Params& p) {
    Scene scene;
    scene.input = &hr::InputSystem::Of(engine).AddDriver<hr::ScriptInputDriver>();

    // Levels that are not being played: loaded, inactive, costing nothing per frame.
    for (int l = 0; l < p.L; ++l) {
        hr::GameObject* root = engine.CreateObject(fmt::format("Level{}", l));
        root->SetActive(false);
        for (int i = 0; i < p.P; ++i)
            engine.CreateObject(fmt::format("Item{}", i), root);
    }

    // The active level, built dormant and entered at once, as a scene load does.
    hr::GameObject* level = engine.CreateObject("ActiveLevel", nullptr, true);
    AddBox(engine, "Floor", level, {0.0f, -0.5f, 0.0f}, {kFloorSize, 1.0f, kFloorSize}, false);
    for (int iz = -2; iz <= 2; ++iz)
        for (int ix = -2; ix <= 2; ++ix)
            AddBox(engine, fmt::format("Furniture{}_{}", ix + 2, iz + 2), level,
                   {ix * kFurnitureSpacing, kFurnitureSize.y * 0.5f, iz * kFurnitureSpacing}, kFurnitureSize,
                   false);

    const std::vector<glm::vec3> loops = LoopCentres();
    const int loopCount = static_cast<int>(loops.size());
    const int walkedLoops = std::clamp(p.A, 1, loopCount);

    // Trigger volumes: the first half spread evenly over the player's square, the rest at the middle of
    // the sides of the AI loops that are walked.
    const int playerTriggers = (p.T + 1) / 2;
    const float perimeter = 4.0f * (kPlayerHi - kPlayerLo);
    for (int i = 0; i < p.T; ++i) {
        glm::vec3 at;
        if (i < playerTriggers) {
            at = OnPlayerLoop((i + 0.5f) * perimeter / playerTriggers);
        } else {
            int j = i - playerTriggers;
            auto corners = LoopCorners(loops[j % walkedLoops]);
            int side = (j / walkedLoops) % 4;
            at = 0.5f * (corners[side] + corners[(side + 1) % 4]);
        }
        at.y = kTriggerSize.y * 0.5f;
        hr::GameObject* o = AddBox(engine, fmt::format("Trigger{}", i), level, at, kTriggerSize, true);
        o->AddComponent<TriggerCounter>();
    }

    // AI characters: one per loop, then a second wave starting on the opposite corners.
    for (int i = 0; i < p.A; ++i) {
        auto corners = LoopCorners(loops[i % loopCount]);
        int start = ((i / loopCount) * 2) % 4;
        hr::GameObject* ai = engine.CreateObject(fmt::format("AI{}", i), level);
        ai->SetTag("AI_Bot");
        ai->GetTransform().SetLocalPosition(corners[start]);
        if (p.aiController) {
            auto* cc = ai->AddComponent<hr::CharacterController>();
            cc->center = {0.0f, 1.0f, 0.0f};
            ai->AddComponent<AiGravity>();
        } else {
            auto* capsule = ai->AddComponent<hr::CapsuleCollider>();
            capsule->center = {0.0f, 1.0f, 0.0f};
            auto* rb = ai->AddComponent<hr::Rigidbody>();
            rb->isKinematic = true;
            rb->useGravity = false;
        }
        auto* agent = ai->AddComponent<hr::NavMeshAgent>();
        agent->stoppingDistance = kStoppingDistance;
        ai->AddComponent<hr::Animator>()->defaultState = "Idle";
        auto* patrol = ai->AddComponent<AiPatrol>();
        patrol->waypoints = corners;
        patrol->next = (start + 1) % 4;
        ai->AddComponent<AiAnimationDriver>();
    }

    // The player, on the game's own movement components.
    hr::GameObject* player = engine.CreateObject("Player", level);
    player->SetTag("Player");
    player->GetTransform().SetLocalPosition(OnPlayerLoop(0.0f) + glm::vec3(0.0f, 0.05f, 0.0f));
    auto* cc = player->AddComponent<hr::CharacterController>();
    cc->center = {0.0f, 1.0f, 0.0f};
    player->AddComponent<hr::Animator>()->defaultState = "Idle";
    player->AddComponent<game::PlayerMove>();
    player->AddComponent<game::PlayerInputControllerC>();
    player->AddComponent<game::PlayerAnimationC>()->b_Animator = true;
    scene.player = player;

    // The HUD and the timers.
    hr::GameObject* canvas = engine.CreateObject("Canvas", level);
    for (int i = 0; i < p.U; ++i) {
        hr::GameObject* o = engine.CreateObject(fmt::format("Counter{}", i), canvas);
        o->AddComponent<hr::Text>();
        o->AddComponent<CounterText>();
    }
    hr::GameObject* timers = engine.CreateObject("Timers", level);
    for (int i = 0; i < p.K; ++i)
        engine.CreateObject(fmt::format("Timer{}", i), timers)->AddComponent<CoinTimer>();

    engine.Enter(*level);
    return scene;
}

// The joystick for frame `frame`: forward, right, back, left, one side of the square each.
void DriveJoystick(hr::ScriptInputDriver& input, int frame) {
    if (frame % kFramesPerSide != 0) return;
    static constexpr float kAxes[4][2] = {{0.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {-1.0f, 0.0f}};
    const int side = (frame / kFramesPerSide) % 4;
    input.SetAxis("Horizontal", kAxes[side][0]);
    input.SetAxis("Vertical", kAxes[side][1]);
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// N frames of 1/60 s, each timed (ms); `drive(f)` runs before frame f.
template <class Drive>
std::vector<double> TimeFrames(hr::Engine& engine, int n, Drive drive) {
    std::vector<double> frames(static_cast<std::size_t>(n));
    for (int f = 0; f < n; ++f) {
        drive(f);
        const auto t0 = Clock::now();
        engine.Step(1.0f / 60.0f);
        frames[f] = Ms(Clock::now() - t0);
    }
    return frames;
}

// Prints the run's one line; returns the frame times sorted, for the percentiles of --verbose.
std::vector<double> PrintLine(const std::vector<double>& frames, double loadMs) {
    const std::size_t n = frames.size();
    const double mean = std::accumulate(frames.begin(), frames.end(), 0.0) / static_cast<double>(n);
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    const double median = n % 2 ? sorted[n / 2] : 0.5 * (sorted[n / 2 - 1] + sorted[n / 2]);
    std::printf(
        "homeroom frame_ms_median=%.4f frame_ms_mean=%.4f load_ms=%.3f trigger_entries=%ld timer_fires=%ld\n",
        median, mean, loadMs, gTriggerEntries, gTimerFires);
    return sorted;
}

std::size_t LoggedProblems() {
    std::size_t problems = 0;
    for (const auto& e : hr::Log::Entries())
        if (e.level != hr::LogLevel::Info) ++problems;
    return problems;
}

// The frame of a shipped level: MainScene from the content folder with `p.level` selected, run to its
// frozen instruction and past OK, so the family's chains start; then N timed frames.
int RunLevel(Params& p) {
    const std::size_t slash = p.level.find('/');
    const int mode = p.level.starts_with("home/") ? 0 : 1;
    char* end = nullptr;
    const long index = std::strtol(p.level.c_str() + slash + 1, &end, 10);
    if (*end != '\0' || index < 0) {
        std::fprintf(stderr, "frame_bench: bad level '%s'\n", p.level.c_str());
        return 2;
    }
    if (!p.nSet) p.N = 1200;  // the chains play out in about 20 s

    hr::Log::SetEcho(false);
    hr::Engine engine;
    engine.SetStore(std::make_unique<hr::MemoryStore>());
    hr::ScriptInputDriver& input = hr::InputSystem::Of(engine).AddDriver<hr::ScriptInputDriver>();
    hr::PhysicsWorld::Of(engine);
    hr::NavMeshWorld::Of(engine).settings.cacheDir = p.navCache;
    std::vector<hr::LoadIssue> issues;
    auto content = hr::Content::Open(HOMEROOM_SOURCE_DIR "/content", issues);
    if (!content) {  // a broken content folder is reported, not installed
        std::fprintf(stderr, "frame_bench: %s", hr::FormatIssues(issues).c_str());
        return 1;
    }
    hr::Content::Install(engine, std::move(content), issues);
    game::GameData::ResetCache();
    game::SavedData::SetSelectedModeIndex(mode);
    game::SavedData::SetSelectedLevelIndex(static_cast<int>(index));

    const auto loadStart = Clock::now();
    std::string error;
    if (!engine.LoadSceneNow("MainScene", error)) {
        std::fprintf(stderr, "frame_bench: %s\n", error.c_str());
        return 1;
    }
    const double loadMs = Ms(Clock::now() - loadStart);
    for (int i = 0; i < 1200 && engine.time.timeScale != 0.0f; ++i)
        engine.Step(1.0f / 60.0f);  // to the instruction, frozen until OK
    game::GameManager* gm = game::GameManager::Instance().Get();
    if (!gm || engine.time.timeScale != 0.0f) {
        std::fprintf(stderr, "frame_bench: level %s did not reach its instruction\n", p.level.c_str());
        return 1;
    }
    gm->StartOk();
    for (game::DoorTrigger* door : engine.FindObjectsOfType<game::DoorTrigger>())
        door->GetGameObject().AddComponent<TriggerCounter>();

    input.SetAxis("Vertical", 1.0f);
    const std::vector<double> frames = TimeFrames(engine, p.N, [&](int f) {
        // Up and down the hall: a second each way.
        if (f > 0 && f % 60 == 0) input.SetAxis("Vertical", (f / 60) % 2 ? -1.0f : 1.0f);
    });
    const std::vector<double> sorted = PrintLine(frames, loadMs);
    if (p.verbose) {
        const std::size_t warnings = LoggedProblems();
        std::fprintf(
            stderr, "level=%s objects=%zu agents=%zu p90=%.4f p99=%.4f max=%.4f log_warnings_errors=%zu\n",
            p.level.c_str(), engine.ObjectCount(), engine.FindObjectsOfType<hr::NavMeshAgent>().size(),
            sorted[static_cast<std::size_t>(p.N * 0.9)], sorted[static_cast<std::size_t>(p.N * 0.99)],
            sorted.back(), warnings);
        for (const auto& e : hr::Log::Entries())
            if (e.level != hr::LogLevel::Info) std::fprintf(stderr, "  log: %s\n", e.text.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Params p;
    if (!ParseArgs(argc, argv, p)) return 2;
    if (!p.level.empty()) return RunLevel(p);

    // The engine and its services start before the level loads, as they would in the game.
    const auto engineStart = Clock::now();
    hr::Engine engine;
    engine.SetStore(std::make_unique<hr::MemoryStore>());
    engine.time.fixedDeltaTime = 1.0f / 60.0f;
    hr::InputSystem::Of(engine);
    hr::PhysicsWorld::Of(engine);
    hr::NavMeshWorld::Of(engine);

    const auto loadStart = Clock::now();
    Scene scene = BuildScene(engine, p);
    const auto navStart = Clock::now();
    hr::NavMeshWorld& nav = hr::NavMeshWorld::Of(engine);
    if (p.cellSize > 0.0f) nav.settings.cellSize = p.cellSize;
    if (p.cellHeight > 0.0f) nav.settings.cellHeight = p.cellHeight;
    if (p.tileSize > 0) nav.settings.tileSize = p.tileSize;
    nav.settings.cacheDir = p.navCache;
    nav.Build();
    const auto loadEnd = Clock::now();
    const double loadMs = Ms(loadEnd - loadStart);

    const std::vector<double> frames =
        TimeFrames(engine, p.N, [&](int f) { DriveJoystick(*scene.input, f); });
    const std::vector<double> sorted = PrintLine(frames, loadMs);

    if (p.verbose) {
        const glm::vec3 at = scene.player->GetTransform().Position();
        const std::size_t warnings = LoggedProblems();
        std::fprintf(stderr,
                     "engine_ms=%.3f objects_ms=%.3f navmesh_ms=%.3f player_entries=%ld objects=%zu "
                     "colliders=%zu navmesh "
                     "baked=%d tiles=%d polygons=%d coins=%d player=(%.3f, %.3f, %.3f) "
                     "p90=%.4f p99=%.4f max=%.4f log_warnings_errors=%zu\n",
                     Ms(loadStart - engineStart), Ms(navStart - loadStart), Ms(loadEnd - navStart),
                     gPlayerEntries, engine.ObjectCount(), hr::PhysicsWorld::Of(engine).ColliderCount(),
                     nav.LastBuildFromCache() ? 1 : 0, nav.TileCount(), nav.PolygonCount(),
                     game::SavedData::TotalCoins(), at.x, at.y, at.z,
                     sorted[static_cast<std::size_t>(p.N * 0.9)],
                     sorted[static_cast<std::size_t>(p.N * 0.99)], sorted.back(), warnings);
        std::fprintf(stderr, "legs walked per AI:");
        for (const AiPatrol* a : engine.FindObjectsOfType<AiPatrol>())
            std::fprintf(stderr, " %ld", a->legs);
        std::fprintf(stderr, "\nentries per trigger:");
        for (const TriggerCounter* t : engine.FindObjectsOfType<TriggerCounter>())
            std::fprintf(stderr, " %ld", t->entries);
        std::fprintf(stderr, "\n");
        for (const auto& e : hr::Log::Entries())
            if (e.level != hr::LogLevel::Info) std::fprintf(stderr, "  log: %s\n", e.text.c_str());
    }
    return 0;
}
