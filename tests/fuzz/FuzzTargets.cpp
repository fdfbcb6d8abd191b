/*
 * Feeds arbitrary bytes to the content loader and to the script runner, and supplies the seeds and
 * mutations to feed them with. A content input is written into scratch folders and loaded from
 * there, once beside almost nothing and once beside the shipped prefabs. A script input is parsed
 * from memory and run against a fixed content folder. Both runs use new engines with in-memory
 * stores and reset the log before they start, so one input does not lean on the last. Failures the
 * loader or parser reports are accepted and simply end that part of the run.
 */
#include "tests/fuzz/FuzzTargets.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <random>

#include "apps/runner/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Content.h"
#include "engine/serial/Dump.h"
#include "engine/store/MemoryStore.h"

namespace hr::fuzz {

namespace {

namespace fs = std::filesystem;

const fs::path kSource = HOMEROOM_SOURCE_DIR;

// Truncating matters because the same files are rewritten for each input, and a shorter one must
// not keep the tail of the last. The size is passed along, so zero bytes survive. The temporary
// stream closes at the end of the statement, so the data is in place before anything opens the
// file.
void WriteFile(const fs::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The scratch folders of this process: "small" holds only what the input makes (so that validating it
// stays quick), "full" has the shipped prefabs beside it. Made once, removed at exit.
struct Scratch {
    fs::path root, small, full;
    Scratch() {
        std::error_code ec;
        // Prefers the memory-backed folder where there is one, since files are rewritten for each
        // input.
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        // The process id keeps fuzzers that run side by side out of each other's folders.
        root = base / ("homeroom-fuzz-" + std::to_string(::getpid()));
        small = root / "small";
        full = root / "full";
        for (const fs::path& dir : {small, full}) {
            fs::create_directories(dir / "scenes");
            fs::copy(kSource / "content/assets", dir / "assets", fs::copy_options::recursive, ec);
            WriteFile(dir / "project.json", R"({"startScene": "S"})");
        }
        fs::create_directories(small / "prefabs");
        // This scene uses prefab P, so an input written as a prefab is also reached through a
        // scene that places it.
        WriteFile(small / "scenes/T.json", R"({"objects": [{"id": "p", "prefab": "P"}]})");
        // The link leads into the source tree, so nothing may be written through full/prefabs.
        fs::create_directory_symlink(kSource / "content/prefabs", full / "prefabs", ec);
    }
    ~Scratch() {
        std::error_code ec;
        // Removing the tree deletes the prefabs link itself and does not follow it into the source
        // folder.
        fs::remove_all(root, ec);
    }
};

Scratch& Folders() {
    // Built on the first call, so listing seeds alone creates no folders.
    static Scratch scratch;
    return scratch;
}

std::vector<fs::path> Files(const fs::path& dir, const std::string& extension) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == extension) out.push_back(it->path());
    // Directory order is not specified. The replay test numbers its mutation keys along this list,
    // so sorting keeps each seed with the same keys from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// Takes files of any extension from one folder, without going deeper, and passes over names that
// begin with a dot.
std::vector<fs::path> Found(const std::string& kind) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(kSource / "tests/fuzz/corpus" / kind, ec), end; !ec && it != end;
         it.increment(ec))
        if (it->is_regular_file(ec) && it->path().filename().string()[0] != '.') out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

void RunContentInput(std::string_view data) {
    Scratch& scratch = Folders();
    Log::Reset();
    // The same bytes serve as scene S and as prefab P, so both readings are tried whatever the
    // input was meant to be.
    WriteFile(scratch.small / "scenes/S.json", data);
    WriteFile(scratch.small / "prefabs/P.json", data);
    {
        // The block ends this engine's life before the second one is made.
        Engine engine;
        engine.SetStore(std::make_unique<MemoryStore>());
        std::vector<LoadIssue> issues, warnings;
        if (auto content = Content::Open(scratch.small, issues)) {
            Content& installed = Content::Install(engine, std::move(content), issues);
            installed.Validate(engine, &warnings);
        }
    }
    // Only the scene is written here, because the prefabs beside it are the shipped ones behind
    // the link.
    WriteFile(scratch.full / "scenes/S.json", data);
    {
        Engine engine;
        engine.SetStore(std::make_unique<MemoryStore>());
        std::vector<LoadIssue> issues;
        if (auto content = Content::Open(scratch.full, issues)) {
            Content& installed = Content::Install(engine, std::move(content), issues);
            std::vector<GameObject*> roots;
            if (installed.BuildScene(engine, "S", issues, &roots))
                for (GameObject* root : roots) {
                    (void)DumpObject(*root);
                    // The dump result is thrown away; building, dumping and destroying each root
                    // is there to run that code on odd objects.
                    engine.DestroyImmediate(root);
                }
        }
    }
    Log::Reset();
}

void RunScriptInput(std::string_view data) {
    Scratch& scratch = Folders();
    Log::Reset();
    const fs::path fixture = kSource / "tests/fixtures/script";
    Script script;
    std::string error;
    // Most mutated scripts can stop here at no cost, before an engine is made.
    if (!Script::Parse(data, "fuzz.script", fixture, script, error)) return;
    // Nothing the fuzzer writes may land on the disk.
    std::erase_if(script.lines, [](const ScriptLine& line) {
        // A line may have no words, so that is tested before the first one is read.
        return !line.words.empty() && (line.words[0].text == "dump" || line.words[0].text == "screenshot");
    });
    Engine engine;
    ScriptRunner runner(engine);
    RunOptions options;
    options.content = fixture;
    options.store = std::make_unique<MemoryStore>();
    options.dt = 0.1f;
    options.maxSeconds = 1.0;
    // A fixed date and a fixed step keep a replayed script from depending on the day or the speed
    // of the machine.
    options.date = LocalDate::Parse("2027-01-01");
    options.outputDir = scratch.root;
    if (runner.Start(std::move(options), error)) runner.Run(script);
    Log::Reset();
}

std::vector<fs::path> ContentSeeds() {
    std::vector<fs::path> out = Files(kSource / "content/scenes", ".json");
    for (const fs::path& p : Files(kSource / "content/prefabs", ".json"))
        out.push_back(p);
    for (const fs::path& p : Found("content"))
        out.push_back(p);
    return out;
}

std::vector<fs::path> ScriptSeeds() {
    std::vector<fs::path> out = Files(kSource / "tests/scripts", ".script");
    for (const fs::path& p : Found("script"))
        out.push_back(p);
    return out;
}

// The same seed and key give the same bytes everywhere: the generator's sequence is set by the
// standard, and plain remainders are used because the library's distributions may differ between
// implementations.
std::string Mutate(std::string_view seed, std::uint64_t key) {
    // Some tokens are unbalanced, and two are numbers at or past a limit: 1e400 does not fit a
    // double, and 18446744073709551615 is the largest 64-bit unsigned value. The prefab token
    // names P, which holds the input itself in the small folder, so a prefab can come to contain
    // itself.
    static const char* const kTokens[] = {"[",
                                          "]",
                                          "{",
                                          "}",
                                          "\"",
                                          ":",
                                          ",",
                                          "null",
                                          "true",
                                          "-1",
                                          "1e400",
                                          "18446744073709551615",
                                          "\"prefab\": \"P\"",
                                          "\"children\": [",
                                          "{\"object\": \"a\", \"index\": 1}",
                                          "\"components\": [{\"type\": \"Text\"}]",
                                          "\n",
                                          " ",
                                          "#",
                                          "\\"};
    std::mt19937_64 rng(key);
    std::string out(seed);
    // Gives an index from 0 to n - 1, and 0 for an empty range, where the remainder would divide
    // by zero.
    auto pick = [&](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng() % n); };
    int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
        // One more than the size, so the position can also be the very end and an insertion can
        // append.
        std::size_t at = pick(out.size() + 1);
        // Remainders 3 and 4 both reach the default, so a token goes in about two times in five.
        switch (rng() % 5) {
            case 0:  // flip a byte
                if (!out.empty()) out[pick(out.size())] ^= static_cast<char>(1u << (rng() % 8));
                break;
            case 1:  // cut a span
                // The span stays inside the text: with 100 bytes and a start of 90, the length is
                // 0 to 10. Zero is allowed and leaves the text as it was.
                out.erase(at, pick(std::min<std::size_t>(64, out.size() - std::min(at, out.size())) + 1));
                break;
            case 2: {  // repeat a span
                std::size_t length =
                    pick(std::min<std::size_t>(256, out.size() - std::min(at, out.size())) + 1);
                // Copied out first, since the insertion point is drawn separately and may lie
                // inside the span.
                std::string span = out.substr(std::min(at, out.size()), length);
                out.insert(pick(out.size() + 1), span);
                break;
            }
            default:  // a token that changes the structure or a value's kind
                out.insert(at, kTokens[pick(std::size(kTokens))]);
                break;
        }
    }
    return out;
}

}  // namespace hr::fuzz
