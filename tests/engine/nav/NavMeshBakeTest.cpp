/*
 * Checks that a baked navigation mesh is stored on disk and reused only when it fits. BuildScene
 * makes a small scene in a new engine, builds its mesh with a given cache folder and returns what
 * came out. Tests call it repeatedly on the same folder, changing the scene, the settings or the
 * stored file in between, and compare the results. Damage or an unwritable folder must cost no
 * more than a fresh build and a log message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshWorld.h"
#include "tests/engine/physics/PhysicsTestSupport.h"
#include "tests/engine/store/StoreTestSupport.h"

using hr::store_testing::ReadFile;
using hr::store_testing::TempDir;
using hr::store_testing::WriteFile;
using hrtest::MakeBox;
using hrtest::MakeFloor;

namespace {

namespace fs = std::filesystem;

// What one build in a fresh engine gave: where it came from and a path across the wall.
struct Built {
    bool ok = false;
    bool fromCache = false;
    int polygons = 0;
    // Copied out because the engine and its mesh are gone when BuildScene returns.
    std::vector<glm::vec3> corners;
};

// A 20 x 20 m floor with a wall whose middle is at wallX; the mesh baked into `cache`.
Built BuildScene(const fs::path& cache, float wallX = 0.0f, float cellSize = 0.15f) {
    // A new engine for each call leaves the cache folder as the only way to carry a mesh from one
    // build to the next.
    hr::Engine engine;
    MakeFloor(engine, 0.0f, {20, 1, 20});
    MakeBox(engine, "Wall", {wallX, 1, 0}, {1, 2, 8});
    hr::NavMeshWorld& nav = hr::NavMeshWorld::Of(engine);
    // The folder and cell size must be set before Build, which uses them to look for a stored
    // mesh.
    nav.settings.cacheDir = cache;
    nav.settings.cellSize = cellSize;
    Built b;
    b.ok = nav.Build();
    b.fromCache = nav.LastBuildFromCache();
    b.polygons = nav.PolygonCount();
    // The result is not checked here; a missing path shows up in the callers' corner counts.
    nav.CalculatePath({-6, 0, 0}, {6, 0, 0}, b.corners);
    return b;
}

// Iterating a folder that does not exist throws, so call this only after a build has written its
// file.
std::vector<fs::path> Files(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        files.push_back(e.path());
    return files;
}

class NavMeshBakeTest : public testing::Test {
protected:
    void SetUp() override { hr::Log::Reset(); }
    TempDir temp;
    // Only the path is formed here; the first build has to create the folder.
    fs::path cache = temp.Path() / "navmesh";
};

TEST_F(NavMeshBakeTest, ASecondBuildOfTheSameSceneLoadsTheBakedMeshAndFindsTheSamePaths) {
    const Built first = BuildScene(cache);
    ASSERT_TRUE(first.ok);
    EXPECT_FALSE(first.fromCache);
    ASSERT_EQ(Files(cache).size(), 1u);
    ASSERT_GE(first.corners.size(), 3u) << "the path goes round the wall";

    const Built second = BuildScene(cache);
    ASSERT_TRUE(second.ok);
    EXPECT_TRUE(second.fromCache);
    EXPECT_EQ(second.polygons, first.polygons);
    EXPECT_EQ(second.corners, first.corners);
    EXPECT_FALSE(hr::Log::Contains("navigation mesh:")) << "nothing to report";
}

TEST_F(NavMeshBakeTest, OtherGeometryOrSettingsBuildAgainIntoAFileOfTheirOwn) {
    ASSERT_TRUE(BuildScene(cache).ok);
    EXPECT_FALSE(BuildScene(cache, 2.0f).fromCache) << "the wall moved";
    EXPECT_FALSE(BuildScene(cache, 0.0f, 0.2f).fromCache) << "coarser cells";
    EXPECT_EQ(Files(cache).size(), 3u);
    // The moved-wall scene still finds its own file, so the later bake with coarser cells did not
    // overwrite it.
    EXPECT_TRUE(BuildScene(cache, 2.0f).fromCache);
}

TEST_F(NavMeshBakeTest, ADamagedBakedFileIsReportedThenBuiltAgainAndReplaced) {
    const Built good = BuildScene(cache);
    const fs::path file = Files(cache).at(0);
    const std::string bytes = ReadFile(file);
    std::string flipped = bytes;
    // XOR with a nonzero value always changes the byte, and the length stays the same, so a size
    // check cannot notice it.
    flipped[bytes.size() / 2] ^= 0x5a;
    // Each case gets past the checks of the ones before it: 200 bytes are long enough, the
    // shortened file keeps its genuine beginning, and the flipped one also has the right size.
    const struct {
        const char* name;
        std::string contents;
        const char* reason;
    } cases[] = {
        {"empty", "", "too short"},
        {"not ours", std::string(200, 'x'), "not a baked mesh"},
        {"cut short", bytes.substr(0, bytes.size() - 7), "wrong size"},
        {"a byte changed", flipped, "damaged contents"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hr::Log::Reset();
        WriteFile(file, c.contents);
        const Built rebuilt = BuildScene(cache);
        ASSERT_TRUE(rebuilt.ok);
        EXPECT_FALSE(rebuilt.fromCache);
        EXPECT_EQ(rebuilt.corners, good.corners);
        EXPECT_TRUE(hr::Log::Contains("ignoring baked file " + file.string() + " (" + c.reason + ")"));
        // Byte for byte equality also requires baking to be repeatable: the same scene must give
        // the same file.
        EXPECT_TRUE(hr::store_testing::SameBytes(ReadFile(file), bytes)) << "written anew";
    }
    EXPECT_TRUE(BuildScene(cache).fromCache);
}

TEST_F(NavMeshBakeTest, ACacheThatCannotBeWrittenLeavesAWorkingMesh) {
    // A plain file takes the folder's name, so the folder cannot be created and the write has to
    // fail.
    WriteFile(cache, "a file where the folder should be");
    const Built b = BuildScene(cache);
    EXPECT_TRUE(b.ok);
    EXPECT_GE(b.corners.size(), 3u);
    EXPECT_TRUE(hr::Log::Contains("could not write baked file"));
    EXPECT_FALSE(BuildScene(fs::path()).fromCache) << "an empty folder caches nothing";
}

}  // namespace
