#include "engine/nav/NavMeshWorld.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"

namespace hr {

static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "agents keep polygon references as 32-bit values");

namespace {

constexpr int kMaxQueryNodes = 4096;
constexpr int kMaxCorners = 64;
constexpr float kSearchExtents[3] = {2.0f, 3.0f, 2.0f};  // how far from the mesh a point may lie (metres)

struct NavMeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

// Recast's intermediate results, freed when a tile is done.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

struct Geometry {
    std::vector<float> verts;  // x, y, z
    std::vector<int> tris;     // three vertex indices each
    glm::vec3 lo{0.0f}, hi{0.0f};
};

// Whether a box is scenery: not moved by physics or an agent, not left out by a modifier.
bool IsScenery(const BoxCollider& box) {
    if (box.isTrigger || !box.IsActiveAndEnabled()) return false;
    for (const GameObject* o = &box.gameObject(); o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (auto* m = dynamic_cast<const NavMeshModifier*>(c.get());
                m && m->Enabled() && m->ignoreFromBuild)
                return false;
            if (!c->IsActiveAndEnabled()) continue;
            if (dynamic_cast<const Rigidbody*>(c.get()) ||
                dynamic_cast<const CharacterController*>(c.get()) ||
                dynamic_cast<const NavMeshAgent*>(c.get()))
                return false;
        }
    }
    return true;
}

// The twelve outward-facing triangles of a box collider, in world space.
void AddBox(const BoxCollider& box, Geometry& g) {
    const Transform& tr = box.transform();
    glm::vec3 half = glm::abs(box.size) * 0.5f;
    glm::vec3 scale = tr.LossyScale();
    bool mirrored = scale.x * scale.y * scale.z < 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {1.0f, -1.0f}) {
            glm::vec3 n(0.0f), u(0.0f), v(0.0f);
            n[axis] = side * half[axis];
            u[(axis + 1) % 3] = half[(axis + 1) % 3];
            v[(axis + 2) % 3] = half[(axis + 2) % 3];
            if (side < 0.0f) std::swap(u, v);  // keep the winding counter-clockwise seen from outside
            glm::vec3 corners[4] = {n - u - v, n + u - v, n + u + v, n - u + v};
            int base = static_cast<int>(g.verts.size() / 3);
            for (glm::vec3 c : corners) {
                glm::vec3 w = tr.TransformPoint(box.center + c);
                g.verts.insert(g.verts.end(), {w.x, w.y, w.z});
            }
            int order[6] = {0, 1, 2, 0, 2, 3};
            if (mirrored) order[1] = 2, order[2] = 1, order[4] = 3, order[5] = 2;
            for (int k : order)
                g.tris.push_back(base + k);
        }
    }
}

// --- the bake cache ----------------------------------------------------------------------------------
// A file holds a header, then each tile as its byte size and Detour's tile data. Raise kBakeVersion
// whenever the build itself changes, so files baked by an older build are not taken for current ones.
constexpr char kBakeMagic[8] = {'H', 'R', 'N', 'A', 'V', 'B', 'K', '\0'};
constexpr std::uint32_t kBakeVersion = 1;

struct BakeHeader {
    char magic[8];
    std::uint32_t version;
    std::uint32_t tileCount;
    std::uint64_t hash;         // of the build's inputs; also the file name
    std::uint64_t payloadSize;  // bytes after the header
    std::uint64_t payloadHash;  // of those bytes, so damage anywhere is caught before Detour reads them
};

// 64-bit FNV-1a.
struct Fnv1a {
    std::uint64_t value = 14695981039346656037ull;
    void Add(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            value = (value ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void AddValue(const T& v) {
        Add(&v, sizeof v);
    }
};

std::uint64_t HashInputs(const Geometry& g, const NavMeshBuildSettings& s) {
    Fnv1a h;
    h.AddValue(kBakeVersion);
    h.AddValue(DT_NAVMESH_VERSION);
    for (float f : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight})
        h.AddValue(f);
    h.AddValue(s.tileSize);
    h.AddValue(g.verts.size());
    h.Add(g.verts.data(), g.verts.size() * sizeof(float));
    h.AddValue(g.tris.size());
    h.Add(g.tris.data(), g.tris.size() * sizeof(int));
    return h.value;
}

std::filesystem::path BakeFile(const std::filesystem::path& dir, std::uint64_t hash) {
    return dir / fmt::format("{:016x}.navbake", hash);
}

// The byte size Detour's header promises for a tile, or -1 when its counts are impossible.
long long ExpectedTileSize(const dtMeshHeader& h) {
    const long long counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                                h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    for (long long c : counts)
        if (c < 0 || c > (1 << 24)) return -1;
    auto align4 = [](long long x) { return (x + 3) & ~3ll; };
    return align4(sizeof(dtMeshHeader)) + align4(12ll * h.vertCount) + align4(sizeof(dtPoly) * h.polyCount) +
           align4(sizeof(dtLink) * h.maxLinkCount) + align4(sizeof(dtPolyDetail) * h.detailMeshCount) +
           align4(12ll * h.detailVertCount) + align4(4ll * h.detailTriCount) +
           align4(sizeof(dtBVNode) * h.bvNodeCount) + align4(sizeof(dtOffMeshConnection) * h.offMeshConCount);
}

// Adds the baked tiles of `file` to an empty `mesh`, counting their polygons. Missing file: false,
// quietly; any other failure: false with a warning naming the file (the mesh may then hold some tiles).
bool LoadBake(const std::filesystem::path& file, std::uint64_t hash, int tilesX, int tilesZ, dtNavMesh& mesh,
              int& tiles, int& polygons) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto reject = [&](std::string_view why) {
        Log::Warningf("navigation mesh: ignoring baked file {} ({}); building again", file.string(), why);
        return false;
    };
    if (!in.good() && !in.eof()) return reject("unreadable");
    BakeHeader head{};
    if (bytes.size() < sizeof head) return reject("too short");
    std::memcpy(&head, bytes.data(), sizeof head);
    if (std::memcmp(head.magic, kBakeMagic, sizeof kBakeMagic) != 0) return reject("not a baked mesh");
    if (head.version != kBakeVersion) return reject("another format version");
    if (head.hash != hash) return reject("baked from other geometry or settings");
    if (head.payloadSize != bytes.size() - sizeof head) return reject("wrong size");
    Fnv1a check;
    check.Add(bytes.data() + sizeof head, bytes.size() - sizeof head);
    if (check.value != head.payloadHash) return reject("damaged contents");

    std::size_t at = sizeof head;
    for (std::uint32_t i = 0; i < head.tileCount; ++i) {
        std::uint32_t size = 0;
        if (bytes.size() - at < sizeof size) return reject("tile list cut short");
        std::memcpy(&size, bytes.data() + at, sizeof size);
        at += sizeof size;
        if (size < sizeof(dtMeshHeader) || bytes.size() - at < size) return reject("tile list cut short");
        dtMeshHeader th{};
        std::memcpy(&th, bytes.data() + at, sizeof th);
        if (ExpectedTileSize(th) != static_cast<long long>(size) || th.x < 0 || th.x >= tilesX || th.y < 0 ||
            th.y >= tilesZ)
            return reject(fmt::format("tile {} is malformed", i));
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(size), DT_ALLOC_PERM));
        if (!data) return reject("out of memory");
        std::memcpy(data, bytes.data() + at, size);
        at += size;
        if (dtStatusFailed(mesh.addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            return reject(fmt::format("Detour refused tile {}", i));
        }
        ++tiles;
        polygons += th.polyCount;
    }
    if (at != bytes.size()) return reject("trailing bytes");
    if (polygons == 0) return reject("no polygons");
    return true;
}

// Writes the tiles to a temporary file in the folder and renames it over `file`, so a crash part-way
// leaves either the old file or none, never a damaged one. Failures are logged; the mesh stays usable.
// `tiles` are the tiles as Detour created them: once added to a mesh, their data also holds the links
// Detour writes into it.
void SaveBake(const std::filesystem::path& file, std::uint64_t hash,
              const std::vector<std::vector<unsigned char>>& tiles) {
    std::vector<unsigned char> payload;
    for (const auto& t : tiles) {
        auto size = static_cast<std::uint32_t>(t.size());
        const auto* p = reinterpret_cast<const unsigned char*>(&size);
        payload.insert(payload.end(), p, p + sizeof size);
        payload.insert(payload.end(), t.begin(), t.end());
    }
    BakeHeader head{};
    std::memcpy(head.magic, kBakeMagic, sizeof kBakeMagic);
    head.version = kBakeVersion;
    head.tileCount = static_cast<std::uint32_t>(tiles.size());
    head.hash = hash;
    head.payloadSize = payload.size();
    Fnv1a check;
    check.Add(payload.data(), payload.size());
    head.payloadHash = check.value;

    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temp = file;
    temp += fmt::format(".{}.tmp", static_cast<long>(::getpid()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&head), sizeof head);
        out.write(reinterpret_cast<const char*>(payload.data()),
                  static_cast<std::streamsize>(payload.size()));
        out.close();
        if (!out) {
            Log::Warningf("navigation mesh: could not write baked file {}", temp.string());
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        Log::Warningf("navigation mesh: could not store baked file {}: {}", file.string(), ec.message());
        std::filesystem::remove(temp, ec);
    }
}

// Runs Recast over each tile of the grid that has geometry and adds the tiles to `mesh`, counting them
// and their polygons; a tile that fails to build is left out. With `created`, each added tile is also
// copied there as created, for the bake.
void BuildTiles(const Geometry& g, const rcConfig& cfg, const NavMeshBuildSettings& s, glm::vec3 lo,
                glm::vec3 hi, int tilesX, int tilesZ, dtNavMesh& mesh, int& tiles, int& polygons,
                std::vector<std::vector<unsigned char>>* created) {
    const int vertCount = static_cast<int>(g.verts.size() / 3);
    const int triCount = static_cast<int>(g.tris.size() / 3);
    const float tileWorld = cfg.tileSize * cfg.cs;
    rcContext ctx(false);
    std::vector<int> tileTris;
    std::vector<unsigned char> areas;
    for (int tz = 0; tz < tilesZ; ++tz) {
        for (int tx = 0; tx < tilesX; ++tx) {
            rcConfig tc = cfg;
            tc.bmin[0] = lo.x + tx * tileWorld - cfg.borderSize * cfg.cs;
            tc.bmin[1] = lo.y;
            tc.bmin[2] = lo.z + tz * tileWorld - cfg.borderSize * cfg.cs;
            tc.bmax[0] = lo.x + (tx + 1) * tileWorld + cfg.borderSize * cfg.cs;
            tc.bmax[1] = hi.y;
            tc.bmax[2] = lo.z + (tz + 1) * tileWorld + cfg.borderSize * cfg.cs;

            tileTris.clear();
            for (int t = 0; t < triCount; ++t) {
                float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
                for (int k = 0; k < 3; ++k) {
                    const float* v = &g.verts[3 * g.tris[3 * t + k]];
                    minX = std::min(minX, v[0]), maxX = std::max(maxX, v[0]);
                    minZ = std::min(minZ, v[2]), maxZ = std::max(maxZ, v[2]);
                }
                if (maxX < tc.bmin[0] || minX > tc.bmax[0] || maxZ < tc.bmin[2] || minZ > tc.bmax[2])
                    continue;
                tileTris.insert(tileTris.end(), {g.tris[3 * t], g.tris[3 * t + 1], g.tris[3 * t + 2]});
            }
            const int nt = static_cast<int>(tileTris.size() / 3);
            if (nt == 0) continue;
            areas.assign(nt, 0);

            RecastPtr<rcHeightfield> hf(rcAllocHeightfield());
            if (!hf || !rcCreateHeightfield(&ctx, *hf, tc.width, tc.height, tc.bmin, tc.bmax, tc.cs, tc.ch))
                continue;
            rcMarkWalkableTriangles(&ctx, tc.walkableSlopeAngle, g.verts.data(), vertCount, tileTris.data(),
                                    nt, areas.data());
            if (!rcRasterizeTriangles(&ctx, g.verts.data(), vertCount, tileTris.data(), areas.data(), nt, *hf,
                                      tc.walkableClimb))
                continue;
            rcFilterLowHangingWalkableObstacles(&ctx, tc.walkableClimb, *hf);
            rcFilterLedgeSpans(&ctx, tc.walkableHeight, tc.walkableClimb, *hf);
            rcFilterWalkableLowHeightSpans(&ctx, tc.walkableHeight, *hf);

            RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
            if (!chf || !rcBuildCompactHeightfield(&ctx, tc.walkableHeight, tc.walkableClimb, *hf, *chf))
                continue;
            hf.reset();
            if (!rcErodeWalkableArea(&ctx, tc.walkableRadius, *chf)) continue;
            if (!rcBuildDistanceField(&ctx, *chf)) continue;
            if (!rcBuildRegions(&ctx, *chf, tc.borderSize, tc.minRegionArea, tc.mergeRegionArea)) continue;

            RecastPtr<rcContourSet> contours(rcAllocContourSet());
            if (!contours ||
                !rcBuildContours(&ctx, *chf, tc.maxSimplificationError, tc.maxEdgeLen, *contours))
                continue;
            if (contours->nconts == 0) continue;
            RecastPtr<rcPolyMesh> poly(rcAllocPolyMesh());
            if (!poly || !rcBuildPolyMesh(&ctx, *contours, tc.maxVertsPerPoly, *poly)) continue;
            RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
            if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, tc.detailSampleDist,
                                                  tc.detailSampleMaxError, *detail))
                continue;
            if (poly->npolys == 0) continue;
            for (int i = 0; i < poly->npolys; ++i)
                poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

            dtNavMeshCreateParams p{};
            p.verts = poly->verts;
            p.vertCount = poly->nverts;
            p.polys = poly->polys;
            p.polyAreas = poly->areas;
            p.polyFlags = poly->flags;
            p.polyCount = poly->npolys;
            p.nvp = poly->nvp;
            p.detailMeshes = detail->meshes;
            p.detailVerts = detail->verts;
            p.detailVertsCount = detail->nverts;
            p.detailTris = detail->tris;
            p.detailTriCount = detail->ntris;
            p.walkableHeight = s.agentHeight;
            p.walkableRadius = s.agentRadius;
            p.walkableClimb = s.agentMaxClimb;
            p.tileX = tx;
            p.tileY = tz;
            p.tileLayer = 0;
            std::copy(poly->bmin, poly->bmin + 3, p.bmin);
            std::copy(poly->bmax, poly->bmax + 3, p.bmax);
            p.cs = tc.cs;
            p.ch = tc.ch;
            p.buildBvTree = true;
            unsigned char* data = nullptr;
            int size = 0;
            if (!dtCreateNavMeshData(&p, &data, &size)) continue;
            if (created) created->emplace_back(data, data + size);
            if (dtStatusFailed(mesh.addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                if (created) created->pop_back();
                continue;
            }
            ++tiles;
            polygons += poly->npolys;
        }
    }
}

}  // namespace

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
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void NavMeshWorld::Unregister(NavMeshAgent& agent) {
    std::erase(agents_, &agent);
}

dtNavMeshQuery* NavMeshWorld::Query() {
    if (!attempted_) Build();
    return mesh_ ? mesh_->query.get() : nullptr;
}

const dtQueryFilter& NavMeshWorld::Filter() const {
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
    for (std::size_t i = 0; i < agents_.size(); ++i)
        agents_[i]->Tick(*this, dt);
}

bool NavMeshWorld::Build() {
    attempted_ = true;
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
    g.lo = g.hi = glm::vec3(g.verts[0], g.verts[1], g.verts[2]);
    for (int i = 0; i < vertCount; ++i) {
        glm::vec3 v(g.verts[3 * i], g.verts[3 * i + 1], g.verts[3 * i + 2]);
        g.lo = glm::min(g.lo, v);
        g.hi = glm::max(g.hi, v);
    }

    const NavMeshBuildSettings& s = settings;
    rcConfig cfg{};
    cfg.cs = std::max(s.cellSize, 0.01f);
    // Heights are stored in 13 bits: a tall scene gets coarser height steps rather than clipped ones.
    cfg.ch = std::max({s.cellHeight, 0.005f, (g.hi.y - g.lo.y + s.agentHeight + 1.0f) / 8000.0f});
    cfg.walkableSlopeAngle = std::clamp(s.agentMaxSlope, 0.0f, 89.0f);
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / cfg.cs)));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = std::clamp(s.tileSize, 16, 1024);
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.height = cfg.tileSize + 2 * cfg.borderSize;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    glm::vec3 lo = g.lo - glm::vec3(0.0f, 0.5f, 0.0f);
    glm::vec3 hi = g.hi + glm::vec3(0.0f, s.agentHeight, 0.0f);
    int gridW = 0, gridH = 0;
    rcCalcGridSize(&lo.x, &hi.x, cfg.cs, &gridW, &gridH);
    const float tileWorld = cfg.tileSize * cfg.cs;
    const int tilesX = (gridW + cfg.tileSize - 1) / cfg.tileSize;
    const int tilesZ = (gridH + cfg.tileSize - 1) / cfg.tileSize;
    unsigned tileBits = 0;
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
    if (cached && !fromCache) SaveBake(bakeFile, hash, created);
    return true;
}

bool NavMeshWorld::SamplePosition(glm::vec3 position, float maxDistance, glm::vec3& onMesh) {
    dtNavMeshQuery* q = Query();
    if (!q || !(maxDistance > 0.0f)) return false;
    float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    glm::vec3 nearest(0.0f);
    if (dtStatusFailed(q->findNearestPoly(&position.x, extents, &mesh_->filter, &ref, &nearest.x)) || !ref)
        return false;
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
    std::vector<dtPolyRef> path(512);
    int count = 0;
    q->findPath(start, end, &a.x, &b.x, &mesh_->filter, path.data(), &count, static_cast<int>(path.size()));
    if (count == 0) return false;
    if (path[count - 1] != end) q->closestPointOnPoly(path[count - 1], &b.x, &b.x, nullptr);
    std::vector<glm::vec3> straight(kMaxCorners);
    int n = 0;
    q->findStraightPath(&a.x, &b.x, path.data(), count, &straight[0].x, nullptr, nullptr, &n, kMaxCorners);
    corners.assign(straight.begin(), straight.begin() + n);
    return n > 0;
}

void NavMeshWorld::Dump(nlohmann::json& out) const {
    out["navmesh"] = {{"built", HasMesh()},
                      {"tiles", TileCount()},
                      {"polygons", PolygonCount()},
                      {"agents", agents_.size()}};
}

}  // namespace hr
