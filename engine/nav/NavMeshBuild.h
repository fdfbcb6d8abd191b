// What the navigation world's sources share and nobody else includes: the scene geometry a mesh is
// built from, Recast's tile loop, and the bake cache that keeps built tiles between runs.
#pragma once

#include <DetourNavMesh.h>
#include <Recast.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/BoxCollider.h"

namespace hr::detail {

struct Geometry {
    std::vector<float> verts;  // x, y, z
    std::vector<int> tris;     // three vertex indices each
    glm::vec3 lo{0.0f}, hi{0.0f};
};

// Whether a box is scenery: not moved by physics or an agent, not left out by a modifier.
bool IsScenery(const BoxCollider& box);
// The twelve outward-facing triangles of a box collider, in world space.
void AddBox(const BoxCollider& box, Geometry& g);

// Runs Recast over each tile of the grid that has geometry and adds the tiles to `mesh`, counting them
// and their polygons; a tile that fails to build is left out. With `created`, each added tile is also
// copied there as created, for the bake.
void BuildTiles(const Geometry& g, const rcConfig& cfg, const NavMeshBuildSettings& s, glm::vec3 lo,
                glm::vec3 hi, int tilesX, int tilesZ, dtNavMesh& mesh, int& tiles, int& polygons,
                std::vector<std::vector<unsigned char>>* created);

// The bake cache: a file under a hash of the geometry and the settings holds a header, then each tile
// as its byte size and Detour's tile data.
std::uint64_t HashInputs(const Geometry& g, const NavMeshBuildSettings& s);
std::filesystem::path BakeFile(const std::filesystem::path& dir, std::uint64_t hash);
// Adds the baked tiles of `file` to an empty `mesh`, counting their polygons. Missing file: false,
// quietly; any other failure: false with a warning naming the file (the mesh may then hold some tiles).
bool LoadBake(const std::filesystem::path& file, std::uint64_t hash, int tilesX, int tilesZ, dtNavMesh& mesh,
              int& tiles, int& polygons);
// Writes the tiles to a temporary file in the folder and renames it over `file`, so a crash part-way
// leaves either the old file or none, never a damaged one. Failures are logged; the mesh stays usable.
// `tiles` are the tiles as Detour created them: once added to a mesh, their data also holds the links
// Detour writes into it.
void SaveBake(const std::filesystem::path& file, std::uint64_t hash,
              const std::vector<std::vector<unsigned char>>& tiles);

}  // namespace hr::detail
