// Navigation geometry from the scene's box colliders, and Recast's tile loop that builds the mesh from it.
#include "engine/nav/NavMeshBuild.h"

#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"

namespace hr::detail {

namespace {

// Recast's intermediate results, freed when a tile is done.
struct RecastDeleter {
    // Each Recast type has its own free function, which also releases the arrays inside it, so
    // plain delete would not do. Overloading lets one deleter serve them all.
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
// Ownership through this alias is what lets the tile loop leave a tile with continue at any stage
// without leaking the earlier results.
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

}  // namespace

// Whether a box is scenery: not moved by physics or an agent, not left out by a modifier.
bool IsScenery(const BoxCollider& box) {
    if (box.isTrigger || !box.IsActiveAndEnabled()) return false;
    // The walk goes from the box's own object up to the root, because a body or agent on a parent
    // carries the boxes below it.
    for (const GameObject* o = &box.GetGameObject(); o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            // A modifier with ignoreFromBuild off only lets the walk continue, so it cannot bring
            // back a box that a modifier higher up leaves out.
            if (auto* m = dynamic_cast<const NavMeshModifier*>(c.get());
                m && m->Enabled() && m->ignoreFromBuild)
                return false;
            // Disabled movers are passed over, so a box under a disabled Rigidbody still counts as
            // scenery.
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
    const Transform& tr = box.GetTransform();
    // The absolute value keeps a negative size from turning the faces inside out.
    glm::vec3 half = glm::abs(box.size) * 0.5f;
    glm::vec3 scale = tr.LossyScale();
    // An odd number of negative scale axes mirrors the box and reverses its winding: (-1, 1, 1)
    // does, while (-1, -1, 1) is only a half turn and does not.
    bool mirrored = scale.x * scale.y * scale.z < 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {1.0f, -1.0f}) {
            glm::vec3 n(0.0f), u(0.0f), v(0.0f);
            // The face centre offset is n, and u and v span the face on the next two axes in
            // cyclic order, so that u cross v points along +axis. For axis 1, u lies on z and v on
            // x.
            n[axis] = side * half[axis];
            u[(axis + 1) % 3] = half[(axis + 1) % 3];
            v[(axis + 2) % 3] = half[(axis + 2) % 3];
            if (side < 0.0f) std::swap(u, v);  // keep the winding counter-clockwise seen from outside
            glm::vec3 corners[4] = {n - u - v, n + u - v, n + u + v, n - u + v};
            // Taken before the four corners go in, since the triangle indices count from it. Faces
            // share no vertices, so a box adds 24 vertices and 36 indices.
            int base = static_cast<int>(g.verts.size() / 3);
            for (glm::vec3 c : corners) {
                glm::vec3 w = tr.TransformPoint(box.center + c);
                g.verts.insert(g.verts.end(), {w.x, w.y, w.z});
            }
            int order[6] = {0, 1, 2, 0, 2, 3};
            // Swapping the last two indices of both triangles, to 0 2 1 and 0 3 2, undoes the
            // mirroring. Recast judges slope by the triangle normal, so a reversed top would not
            // be walkable.
            if (mirrored) order[1] = 2, order[2] = 1, order[4] = 3, order[5] = 2;
            for (int k : order)
                g.tris.push_back(base + k);
        }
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
    // False switches off Recast's logging and timers, so a stage that fails here does so silently.
    rcContext ctx(false);
    std::vector<int> tileTris;
    std::vector<unsigned char> areas;
    for (int tz = 0; tz < tilesZ; ++tz) {
        for (int tx = 0; tx < tilesX; ++tx) {
            rcConfig tc = cfg;
            // The bounds reach borderSize cells past the tile on each side, so walls just outside
            // still shape its edge. With 0.15 m cells, 64-cell tiles and a border of 7, tile 1
            // covers 8.55 to 20.25 m from lo.x, which is the 78 cells of tc.width.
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
                // Compares bounding rectangles on the ground plane only; a triangle that merely
                // touches the padded bounds is kept.
                if (maxX < tc.bmin[0] || minX > tc.bmax[0] || maxZ < tc.bmin[2] || minZ > tc.bmax[2])
                    continue;
                tileTris.insert(tileTris.end(), {g.tris[3 * t], g.tris[3 * t + 1], g.tris[3 * t + 2]});
            }
            const int nt = static_cast<int>(tileTris.size() / 3);
            if (nt == 0) continue;
            // Cleared for each tile because marking only writes the walkable triangles, and the
            // buffer still holds the previous tile's values.
            areas.assign(nt, 0);

            RecastPtr<rcHeightfield> hf(rcAllocHeightfield());
            if (!hf || !rcCreateHeightfield(&ctx, *hf, tc.width, tc.height, tc.bmin, tc.bmax, tc.cs, tc.ch))
                continue;
            rcMarkWalkableTriangles(&ctx, tc.walkableSlopeAngle, g.verts.data(), vertCount, tileTris.data(),
                                    nt, areas.data());
            if (!rcRasterizeTriangles(&ctx, g.verts.data(), vertCount, tileTris.data(), areas.data(), nt, *hf,
                                      tc.walkableClimb))
                continue;
            // This filter can make low obstacles walkable again, so it has to run before the ledge
            // filter, whose result it would otherwise undo.
            rcFilterLowHangingWalkableObstacles(&ctx, tc.walkableClimb, *hf);
            rcFilterLedgeSpans(&ctx, tc.walkableHeight, tc.walkableClimb, *hf);
            rcFilterWalkableLowHeightSpans(&ctx, tc.walkableHeight, *hf);

            RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
            if (!chf || !rcBuildCompactHeightfield(&ctx, tc.walkableHeight, tc.walkableClimb, *hf, *chf))
                continue;
            hf.reset();
            // Shrinks the ground by the agent radius before regions are formed, so later paths can
            // treat the agent as a point.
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
            // The default Detour filter accepts only polygons with a flag set, so a polygon left
            // at 0 would never be found by a query.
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
            // These three are in metres, unlike the cell counts of the same names in the Recast
            // configuration.
            p.walkableHeight = s.agentHeight;
            p.walkableRadius = s.agentRadius;
            p.walkableClimb = s.agentMaxClimb;
            p.tileX = tx;
            // Detour's tile y is the grid's z.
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
            // Copied before addTile and taken back if that fails, so the bake holds exactly the
            // tiles the mesh accepted.
            if (created) created->emplace_back(data, data + size);
            // With DT_TILE_FREE_DATA the mesh owns the data once the call succeeds; after a
            // failure it is still ours to free.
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

}  // namespace hr::detail
