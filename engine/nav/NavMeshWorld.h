// The navigation mesh (Recast/Detour) and the agents that walk it.
//
// The mesh is built when a scene has loaded, on Build(), or on first use when neither happened, from
// the scene's walkable geometry: every enabled, solid BoxCollider on an active object that no
// Rigidbody, CharacterController or NavMeshAgent moves and no NavMeshModifier with `ignoreFromBuild`
// leaves out. Box tops no steeper than `agentMaxSlope` are walkable ground, boxes are obstacles, and the
// walkable area keeps `agentRadius` from walls. The mesh stays as built until the next Build.
// Agents move in BeginFrame (before the physics step, so trigger volumes see them in the same frame),
// by the frame's game time, in the order they were enabled.
// With a cache folder, finished tiles are baked to a file named after a hash of everything the build
// reads (geometry and settings) and loaded from it on later builds; damaged files are reported and rebuilt.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Engine.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace hr {

class NavMeshAgent;

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;     // metres kept from walls
    float agentHeight = 2.0f;     // metres of headroom needed
    float agentMaxClimb = 0.4f;   // highest ledge walked up or down (metres)
    float agentMaxSlope = 45.0f;  // steepest walkable ground (degrees)
    float cellSize = 0.15f;       // horizontal voxel size (metres)
    float cellHeight = 0.02f;     // vertical voxel size (metres): how closely heights follow the boxes
    int tileSize = 64;            // tile width in cells
    // Where baked tiles are kept; empty builds every time. Starts as NavMeshWorld::defaultCacheDir.
    std::filesystem::path cacheDir;
};

class NavMeshWorld final : public EngineModule {
public:
    // The engine's navigation mesh, created on first use.
    static NavMeshWorld& Of(Engine& engine);

    explicit NavMeshWorld(Engine& engine);
    ~NavMeshWorld() override;

    NavMeshBuildSettings settings;

    // Rebuilds the mesh from the scene now; false (and logged) when nothing walkable was found.
    bool Build();
    bool HasMesh() const;
    int TileCount() const;
    int PolygonCount() const;
    // Changes with every build, so agents know to find their place again.
    std::uint32_t Version() const { return version_; }
    // Whether the last successful Build loaded baked tiles rather than building them.
    bool LastBuildFromCache() const { return lastFromCache_; }
    // The cache folder new worlds start with (empty: none); the app sets it once at start-up.
    static inline std::filesystem::path defaultCacheDir;

    // The nearest point on the mesh within maxDistance (metres) of `position`.
    bool SamplePosition(glm::vec3 position, float maxDistance, glm::vec3& onMesh);
    // The corners of the path between two points (both taken to the nearest mesh point); false when
    // either is off the mesh. A destination that cannot be reached gives the path to its nearest point.
    bool CalculatePath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& corners);

    ModuleRank Rank() const override { return ModuleRank::Navigation; }
    void BeginFrame(Engine& engine) override;
    void SceneLoaded(Engine& engine) override;
    void Dump(nlohmann::json& out) const override;

private:
    friend class NavMeshAgent;
    struct Mesh;

    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    // The query of a built mesh (building it first if that was never tried), or null.
    dtNavMeshQuery* Query();
    const dtQueryFilter& Filter() const;

    Engine& engine_;
    std::unique_ptr<Mesh> mesh_;
    bool attempted_ = false;
    bool lastFromCache_ = false;
    std::uint32_t version_ = 0;
    std::vector<NavMeshAgent*> agents_;  // enabled agents; each leaves in its OnDisable
};

}  // namespace hr
