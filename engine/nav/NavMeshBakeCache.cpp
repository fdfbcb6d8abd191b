// The bake cache: built tiles kept in a file under a hash of the geometry and the settings, loaded on
// later builds; a damaged file is reported and rebuilt, a write never leaves one half-written.
#include "engine/nav/NavMeshBuild.h"

#include <DetourNavMeshBuilder.h>

#include <unistd.h>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace hr::detail {

namespace {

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

}  // namespace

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

}  // namespace hr::detail
