/*
 * Builds the scene's navigation mesh, answers position and path queries on it, and ticks the
 * agents each frame. Build gathers scenery boxes, derives the Recast and Detour settings, then
 * loads baked tiles or runs the tile loop, and installs the result only when mesh and query are
 * both ready. Queries go through Query, which starts the first build if none was tried. A failed
 * build leaves no mesh, and it is not repeated until Build is called again or another scene loads.
 */
#include "engine/nav/NavMeshWorld.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuild.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"

namespace hr {

// Detour can be configured with 64-bit references, which would be cut short in the agents. The
// split of tile and polygon bits in Build also counts on 32.
static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "agents keep polygon references as 32-bit values");

namespace {

// Limits how far a search can spread; when the nodes run out, Detour returns a partial path.
constexpr int kMaxQueryNodes = 4096;
constexpr int kMaxCorners = 64;
constexpr float kSearchExtents[3] = {2.0f, 3.0f, 2.0f};  // how far from the mesh a point may lie (metres)

struct NavMeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

}  // namespace

using namespace detail;

// The query points into the mesh, so it is declared after it and therefore destroyed first.
struct NavMeshWorld::Mesh {
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, NavMeshDeleter> query;
    dtQueryFilter filter;
    int tiles = 0;
    int polygons = 0;
};

NavMeshWorld& NavMeshWorld::Of(Engine& engine) {
    if (NavMeshWorld* world = engine.Module<NavMeshWorld>()) return *world;
    return engine.AddModule<NavMeshWorld>(engine);
}

NavMeshWorld::NavMeshWorld(Engine& engine) : engine_(engine) {
    settings.cacheDir = defaultCacheDir;
}

// Defined here because Mesh is incomplete in the header, where unique_ptr could not delete it.
NavMeshWorld::~NavMeshWorld() = default;

bool NavMeshWorld::HasMesh() const {
    return mesh_ != nullptr;
}
int NavMeshWorld::TileCount() const {
    return mesh_ ? mesh_->tiles : 0;
}
int NavMeshWorld::PolygonCount() const {
    return mesh_ ? mesh_->polygons : 0;
}

void NavMeshWorld::Register(NavMeshAgent& agent) {
    // A second entry would tick the agent twice in a frame.
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void NavMeshWorld::Unregister(NavMeshAgent& agent) {
    std::erase(agents_, &agent);
}

dtNavMeshQuery* NavMeshWorld::Query() {
    // Tests attempted_ rather than mesh_, so a scene without walkable ground is not rebuilt on
    // every query.
    if (!attempted_) Build();
    return mesh_ ? mesh_->query.get() : nullptr;
}

const dtQueryFilter& NavMeshWorld::Filter() const {
    // Gives callers a valid reference even when there is no mesh.
    static const dtQueryFilter kAll;
    return mesh_ ? mesh_->filter : kAll;
}

void NavMeshWorld::SceneLoaded(Engine&) {
    Build();
}

void NavMeshWorld::BeginFrame(Engine& engine) {
    if (agents_.empty()) return;
    if (!attempted_) Build();
    float dt = engine.time.deltaTime;
    // Indexing with a fresh size() still works if a Tick registers an agent, where push_back could
    // invalidate iterators.
    for (std::size_t i = 0; i < agents_.size(); ++i)
        agents_[i]->Tick(*this, dt);
}

bool NavMeshWorld::Build() {
    attempted_ = true;
    // Raised before anything can fail, because polygon references from the old mesh are void even
    // if no new one follows.
    ++version_;
    mesh_.reset();
    lastFromCache_ = false;

    Geometry g;
    for (BoxCollider* box : engine_.FindObjectsOfType<BoxCollider>())
        if (IsScenery(*box)) AddBox(*box, g);
    if (g.tris.empty()) {
        Log::Warning("navigation mesh: the scene has no static box colliders to walk on");
        return false;
    }
    const int vertCount = static_cast<int>(g.verts.size() / 3);
    // Starts from a real vertex; the zero defaults would stretch the bounds to the origin.
    g.lo = g.hi = glm::vec3(g.verts[0], g.verts[1], g.verts[2]);
    for (int i = 0; i < vertCount; ++i) {
        glm::vec3 v(g.verts[3 * i], g.verts[3 * i + 1], g.verts[3 * i + 2]);
        g.lo = glm::min(g.lo, v);
        g.hi = glm::max(g.hi, v);
    }

    const NavMeshBuildSettings& s = settings;
    rcConfig cfg{};
    // The lower limit keeps the divisions by cs below away from zero.
    cfg.cs = std::max(s.cellSize, 0.01f);
    // Heights are stored in 13 bits: a tall scene gets coarser height steps rather than clipped ones.
    cfg.ch = std::max({s.cellHeight, 0.005f, (g.hi.y - g.lo.y + s.agentHeight + 1.0f) / 8000.0f});
    cfg.walkableSlopeAngle = std::clamp(s.agentMaxSlope, 0.0f, 89.0f);
    // Headroom and radius round up and climb rounds down, so rounding never favours the agent. A
    // 0.5 m radius in 0.15 m cells becomes 4 cells, or 0.6 m.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / cfg.cs)));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are in cells: at 0.15 m, 64 cells are 1.44 square metres and 400 are 9.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = std::clamp(s.tileSize, 16, 1024);
    // The border must exceed the erosion radius, or tile edges would be eroded as if they were
    // walls. A radius of 4 gives a border of 7 and a width of 64 + 14 = 78.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.height = cfg.tileSize + 2 * cfg.borderSize;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    // The half metre below and the agent height above fit in the allowance made when cfg.ch was
    // chosen.
    glm::vec3 lo = g.lo - glm::vec3(0.0f, 0.5f, 0.0f);
    glm::vec3 hi = g.hi + glm::vec3(0.0f, s.agentHeight, 0.0f);
    int gridW = 0, gridH = 0;
    rcCalcGridSize(&lo.x, &hi.x, cfg.cs, &gridW, &gridH);
    const float tileWorld = cfg.tileSize * cfg.cs;
    // Rounds up so a partly filled tile counts: 130 cells in tiles of 64 make 3.
    const int tilesX = (gridW + cfg.tileSize - 1) / cfg.tileSize;
    const int tilesZ = (gridH + cfg.tileSize - 1) / cfg.tileSize;
    unsigned tileBits = 0;
    // Finds the smallest power of two that holds the grid: 100 tiles need 7 bits, for 128 slots.
    while ((1u << tileBits) < static_cast<unsigned>(tilesX * tilesZ))
        ++tileBits;
    if (tileBits > 14) {
        Log::Errorf("navigation mesh: the scene spans {:.0f} x {:.0f} m, too large for cells of {} m",
                    hi.x - lo.x, hi.z - lo.z, cfg.cs);
        return false;
    }

    dtNavMeshParams params{};
    params.orig[0] = lo.x, params.orig[1] = lo.y, params.orig[2] = lo.z;
    params.tileWidth = params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    // Detour wants at least 10 of the 32 reference bits for its salt, which leaves 22 for tile and
    // polygon. With 7 tile bits, 15 remain, or 32768 polygons per tile; at the limit of 14 it is
    // 256.
    params.maxPolys = 1 << std::min(22u - tileBits, 16u);
    auto newMesh = [&params]() -> std::unique_ptr<Mesh> {
        auto mesh = std::make_unique<Mesh>();
        mesh->mesh.reset(dtAllocNavMesh());
        if (!mesh->mesh || dtStatusFailed(mesh->mesh->init(&params))) {
            Log::Error("navigation mesh: Detour could not set up the mesh");
            return nullptr;
        }
        return mesh;
    };
    auto mesh = newMesh();
    if (!mesh) return false;

    const bool cached = !s.cacheDir.empty();
    const std::uint64_t hash = cached ? HashInputs(g, s) : 0;
    const std::filesystem::path bakeFile = cached ? BakeFile(s.cacheDir, hash) : std::filesystem::path();
    const bool fromCache =
        cached && LoadBake(bakeFile, hash, tilesX, tilesZ, *mesh->mesh, mesh->tiles, mesh->polygons);
    std::vector<std::vector<unsigned char>> created;
    if (!fromCache) {
        // Detour refuses a tile where one already lies, so building must start from an empty mesh.
        if (mesh->tiles > 0 && !(mesh = newMesh())) return false;  // drop what a damaged file left
        mesh->tiles = mesh->polygons = 0;
        BuildTiles(g, cfg, s, lo, hi, tilesX, tilesZ, *mesh->mesh, mesh->tiles, mesh->polygons,
                   cached ? &created : nullptr);
        if (mesh->polygons == 0) {
            Log::Warning("navigation mesh: no walkable ground wide enough for the agent radius");
            return false;
        }
    }
    mesh->query.reset(dtAllocNavMeshQuery());
    if (!mesh->query || dtStatusFailed(mesh->query->init(mesh->mesh.get(), kMaxQueryNodes))) {
        Log::Error("navigation mesh: Detour could not set up its query");
        return false;
    }
    mesh_ = std::move(mesh);
    lastFromCache_ = fromCache;
    // Comes last, so only a mesh that passed the checks above is baked, and a failed write does
    // not cost the scene its mesh.
    if (cached && !fromCache) SaveBake(bakeFile, hash, created);
    return true;
}

bool NavMeshWorld::SamplePosition(glm::vec3 position, float maxDistance, glm::vec3& onMesh) {
    dtNavMeshQuery* q = Query();
    // Written as a negated comparison so that NaN is refused along with zero and negative
    // distances.
    if (!q || !(maxDistance > 0.0f)) return false;
    float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    glm::vec3 nearest(0.0f);
    if (dtStatusFailed(q->findNearestPoly(&position.x, extents, &mesh_->filter, &ref, &nearest.x)) || !ref)
        return false;
    // The search covers a cube, whose corners lie farther away than maxDistance. With a limit of
    // 2, a point offset by 1.5 on both x and z is 2.12 away and is refused.
    if (glm::distance(nearest, position) > maxDistance) return false;
    onMesh = nearest;
    return true;
}

bool NavMeshWorld::CalculatePath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& corners) {
    corners.clear();
    dtNavMeshQuery* q = Query();
    if (!q) return false;
    dtPolyRef start = 0, end = 0;
    glm::vec3 a(0.0f), b(0.0f);
    q->findNearestPoly(&from.x, kSearchExtents, &mesh_->filter, &start, &a.x);
    q->findNearestPoly(&to.x, kSearchExtents, &mesh_->filter, &end, &b.x);
    if (!start || !end) return false;
    // Holds at most 512 polygons; a longer route is cut off at its far end.
    std::vector<dtPolyRef> path(512);
    int count = 0;
    q->findPath(start, end, &a.x, &b.x, &mesh_->filter, path.data(), &count, static_cast<int>(path.size()));
    if (count == 0) return false;
    // The path stopped short of the goal, so the end point moves onto the last polygon reached;
    // the corners would otherwise aim at a place the path does not contain.
    if (path[count - 1] != end) q->closestPointOnPoly(path[count - 1], &b.x, &b.x, nullptr);
    std::vector<glm::vec3> straight(kMaxCorners);
    int n = 0;
    // Pulls the polygon corridor into straight legs, start and end included; beyond kMaxCorners
    // the remaining corners are dropped.
    q->findStraightPath(&a.x, &b.x, path.data(), count, &straight[0].x, nullptr, nullptr, &n, kMaxCorners);
    corners.assign(straight.begin(), straight.begin() + n);
    return n > 0;
}

// Reads only the stored state and does not go through Query, so dumping never sets off a build;
// without a mesh the counts are zero.
void NavMeshWorld::Dump(nlohmann::json& out) const {
    out["navmesh"] = {{"built", HasMesh()},
                      {"tiles", TileCount()},
                      {"polygons", PolygonCount()},
                      {"agents", agents_.size()}};
}

}  // namespace hr
