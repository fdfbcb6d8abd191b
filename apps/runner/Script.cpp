#include "apps/runner/Script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "apps/runner/ScriptExpect.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptInputDriver.h"
#include "engine/platform/Application.h"
#include "engine/serial/Content.h"
#include "engine/serial/Dump.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StorePath.h"
#include "engine/render/CameraScreen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiPointer.h"

namespace hr {

namespace fs = std::filesystem;

namespace {

// Real-time comparisons allow for float frame durations adding up to a hair under a decimal value.
constexpr double kTimeEpsilon = 1e-6;

const char* const kHelp =
    R"(Scripts: one command per line; `#` at the start of a word begins a comment; quote words
with spaces ("Main Camera"). Comment lines before the first command may set the run up:
  # scene: NAME      # content: DIR (relative to the script)      # dt: SECONDS
Commands:
  wait SECONDS             run frames of --dt until that much real time has passed
  frames N                 run N frames
  click PATH               tap a Button or Toggle (an error if missing, inactive or refused)
  axis NAME VALUE          hold a virtual axis until changed
  button NAME down|up      press or release a virtual button
  key CODE|NAME down|up    a key by name (W, 7, Space, LeftShift) or number (304)
  date YYYY-MM-DD          the device's local date from now on
  dump FILE                write the full state as JSON
  screenshot FILE          write the screen as a PNG (only where there is a screen: the window)
  tap X Y                  tap the UI at screen pixel X, Y from the bottom-left (CameraScreen's size)
  ads ...                  advert simulator (init CODE, KIND ready|none, outcome earn|close|fail)
  prefs set KEY VALUE      write the store (an integer, else a float, else a string)
  walk to PATH             steer the object tagged "Player" with the joystick axes along the
                           navigation path to the object; an error if there is none or it never arrives
  expect prefs.KEY OP VALUE | expect prefs.KEY exists|missing
  expect active|inactive|exists|missing PATH
  expect text PATH OP VALUE         expect scene OP NAME
  expect timeScale OP NUMBER        expect time.FIELD OP NUMBER
  expect log contains|lacks TEXT
  expect field PATH SELECTOR OP VALUE
      SELECTOR: TYPE[i].name[index]... e.g. Transform.position[0], Toggle.isOn, Text[1].text,
      GameObject.activeInHierarchy; a component's first step is a field, then a runtime value.
  OP: == != < <= > >= contains. Numbers compare as numbers (equal within a millionth), other
  values as text; true, false and null as themselves.
Paths: names from a root, Canvas/Win/Reward; Name[i] picks the i-th of equal names.
A failed expect or a bad command stops the run with FILE:LINE: message and a non-zero exit.)";

const std::set<std::string, std::less<>>& BuiltinNames() {
    static const std::set<std::string, std::less<>> kNames = {"wait", "frames", "click", "axis",  "button",
                                                              "key",  "date",   "dump",  "expect",
                                                              "screenshot", "tap"};
    return kNames;
}

std::map<std::string, ScriptCommand, std::less<>>& Extensions() {
    static std::map<std::string, ScriptCommand, std::less<>> table;
    return table;
}

std::string Trim(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r'))
        --b;
    return std::string(s.substr(a, b - a));
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits a line into words. `comment` receives the text after a `#` that begins a word.
bool SplitLine(std::string_view line, std::vector<ScriptWord>& words, std::string& source,
               std::string& comment, std::string& error) {
    std::size_t i = 0, end = line.size();
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i]))
            ++i;
        if (i >= line.size()) break;
        if (line[i] == '#') {
            end = i;
            comment = Trim(line.substr(i + 1));
            break;
        }
        ScriptWord word;
        if (line[i] == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
                word.text += c;
            }
            if (!closed) {
                error = "a quote is not closed";
                return false;
            }
            if (i < line.size() && !IsSpace(line[i])) {
                error = "a closing quote must end its word";
                return false;
            }
        } else {
            while (i < line.size() && !IsSpace(line[i]))
                word.text += line[i++];
        }
        words.push_back(std::move(word));
    }
    source = Trim(line.substr(0, end));
    return true;
}

bool ParseDouble(std::string_view text, double& out) {
    if (text.empty()) return false;
    if (text.front() == '+') text.remove_prefix(1);
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(out);
}

bool ParseUnsigned(std::string_view text, std::uint64_t& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool Usage(const ScriptCall& call, std::size_t count, const char* usage, std::string& error) {
    if (call.args.size() == count) return true;
    error = std::string("usage: ") + usage;
    return false;
}

bool DownOrUp(const ScriptWord& word, bool& down, std::string& error) {
    if (word.text == "down" || word.text == "up") {
        down = word.text == "down";
        return true;
    }
    error = "expected down or up, not '" + word.text + "'";
    return false;
}

bool CommandWait(ScriptCall& call, std::string& error) {
    if (!Usage(call, 1, "wait SECONDS", error)) return false;
    double seconds = 0;
    if (!ParseDouble(call.args[0].text, seconds) || seconds < 0) {
        error = "expected a number of seconds (0 or more), not '" + call.args[0].text + "'";
        return false;
    }
    if (call.runner.RunSeconds(seconds) || call.runner.QuitRequested()) return true;
    error = fmt::format("the run reached its time limit of {} s before this wait ended",
                        call.runner.Options().maxSeconds.value_or(0.0));
    return false;
}

bool CommandFrames(ScriptCall& call, std::string& error) {
    if (!Usage(call, 1, "frames N", error)) return false;
    std::uint64_t frames = 0;
    if (!ParseUnsigned(call.args[0].text, frames)) {
        error = "expected a whole number of frames, not '" + call.args[0].text + "'";
        return false;
    }
    if (call.runner.RunFrames(frames) || call.runner.QuitRequested()) return true;
    error = fmt::format("the run reached its time limit of {} s before these frames ran",
                        call.runner.Options().maxSeconds.value_or(0.0));
    return false;
}

bool CommandClick(ScriptCall& call, std::string& error) {
    if (!Usage(call, 1, "click PATH", error)) return false;
    const std::string& path = call.args[0].text;
    GameObject* object = call.runner.engine().Find(path);
    if (!object || object->IsDestroyed()) {
        error = "there is no object '" + path + "'";
        return false;
    }
    if (!object->ActiveInHierarchy()) {
        error = "'" + path + "' is inactive: " + InactiveReason(*object);
        return false;
    }
    Selectable* target = object->GetComponent<Button>();
    if (!target) target = object->GetComponent<Toggle>();
    if (!target) {
        error = "'" + path + "' has no Button or Toggle";
        return false;
    }
    if (std::string_view why = target->BlockedReason(); !why.empty()) {
        error = "'" + path + "' does not take the tap: " + std::string(why);
        return false;
    }
    target->Click();
    return true;
}

bool CommandAxis(ScriptCall& call, std::string& error) {
    if (!Usage(call, 2, "axis NAME VALUE", error)) return false;
    const std::string& name = call.args[0].text;
    if (!InputSystem::Of(call.runner.engine()).HasAxis(name)) {
        error = "there is no input axis '" + name + "'";
        return false;
    }
    double value = 0;
    if (!ParseDouble(call.args[1].text, value)) {
        error = "expected a number for the axis, not '" + call.args[1].text + "'";
        return false;
    }
    call.runner.Input().SetAxis(name, static_cast<float>(value));
    return true;
}

bool CommandButton(ScriptCall& call, std::string& error) {
    if (!Usage(call, 2, "button NAME down|up", error)) return false;
    const std::string& name = call.args[0].text;
    if (!InputSystem::Of(call.runner.engine()).HasButton(name)) {
        error = "there is no input button '" + name + "'";
        return false;
    }
    bool down = false;
    if (!DownOrUp(call.args[1], down, error)) return false;
    call.runner.Input().SetButton(name, down);
    return true;
}

bool CommandKey(ScriptCall& call, std::string& error) {
    if (!Usage(call, 2, "key CODE|NAME down|up", error)) return false;
    const std::string& name = call.args[0].text;
    std::optional<int> code = KeyCode::FromName(name);
    std::uint64_t number = 0;
    if (!code && ParseUnsigned(name, number) && number <= 0xFFFF) code = static_cast<int>(number);
    if (!code) {
        error = "there is no key '" + name + "' (names such as W, 7, Space, LeftShift, or a key code)";
        return false;
    }
    bool down = false;
    if (!DownOrUp(call.args[1], down, error)) return false;
    call.runner.Input().SetKey(*code, down);
    return true;
}

bool CommandDate(ScriptCall& call, std::string& error) {
    if (!Usage(call, 1, "date YYYY-MM-DD", error)) return false;
    std::optional<LocalDate> date = LocalDate::Parse(call.args[0].text);
    if (!date) {
        error = "expected a calendar date YYYY-MM-DD, not '" + call.args[0].text + "'";
        return false;
    }
    Clock::Of(call.runner.engine()).SetFixedDate(*date);
    return true;
}

bool CommandDump(ScriptCall& call, std::string& error) {
    if (!Usage(call, 1, "dump FILE", error)) return false;
    return WriteDump(call.runner.engine(), call.runner.OutputPath(call.args[0].text), error);
}

bool CommandScreenshot(ScriptCall& call, std::string& error) {
    if (!Usage(call, 1, "screenshot FILE", error)) return false;
    std::filesystem::path file = call.runner.OutputPath(call.args[0].text);
    if (!call.runner.Options().screenshot) {
        Log::Info("screenshot " + file.string() + ": a headless run has no screen; nothing written");
        return true;
    }
    return call.runner.Options().screenshot(file, error);
}

bool CommandTap(ScriptCall& call, std::string& error) {
    if (!Usage(call, 2, "tap X Y", error)) return false;
    double x = 0, y = 0;
    if (!ParseDouble(call.args[0].text, x) || !ParseDouble(call.args[1].text, y) || !std::isfinite(x) ||
        !std::isfinite(y)) {
        error = "expected a screen point in pixels: tap X Y";
        return false;
    }
    Engine& engine = call.runner.engine();
    glm::vec2 screen = CameraScreen::Size(engine), point{static_cast<float>(x), static_cast<float>(y)};
    UiPointer pointer;
    if (!pointer.Press(engine, screen, point)) Log::Info("tap " + call.args[0].text + " " + call.args[1].text + ": no UI there");
    pointer.Release(engine, screen, point);
    return true;
}

bool CommandExpect(ScriptCall& call, std::string& error) {
    return RunExpect(call.runner, call.args, error);
}

const ScriptCommand* Builtin(std::string_view name) {
    static const std::map<std::string, ScriptCommand, std::less<>> kBuiltins = {
        {"wait", CommandWait}, {"frames", CommandFrames}, {"click", CommandClick},
        {"axis", CommandAxis}, {"button", CommandButton}, {"key", CommandKey},
        {"date", CommandDate}, {"dump", CommandDump},     {"expect", CommandExpect},
        {"screenshot", CommandScreenshot}, {"tap", CommandTap}};
    auto it = kBuiltins.find(name);
    return it == kBuiltins.end() ? nullptr : &it->second;
}

std::string CommandList() {
    std::string out;
    for (const auto& name : BuiltinNames())
        out += (out.empty() ? "" : ", ") + name;
    for (const auto& [name, handler] : Extensions())
        out += ", " + name;
    return out;
}

}  // namespace

const char* ScriptLanguageHelp() {
    return kHelp;
}

// ---------------------------------------------------------------------------------------------

bool Script::Load(const fs::path& file, Script& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str(), file.string(), file.parent_path(), out, error);
}

bool Script::Parse(std::string_view text, std::string file, const fs::path& dir, Script& out,
                   std::string& error) {
    out = Script{};
    out.file = std::move(file);
    int number = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t nl = text.find('\n', at);
        std::string_view line =
            text.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
        at = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++number;
        ScriptLine parsed;
        parsed.number = number;
        std::string comment, why;
        if (!SplitLine(line, parsed.words, parsed.source, comment, why)) {
            error = fmt::format("{}:{}: {}", out.file, number, why);
            return false;
        }
        if (!parsed.words.empty()) {
            out.lines.push_back(std::move(parsed));
            continue;
        }
        // Set-up lines: "# key: value" before the first command.
        if (!out.lines.empty() || comment.empty()) continue;
        auto colon = comment.find(':');
        if (colon == std::string::npos) continue;
        std::string key = Trim(std::string_view(comment).substr(0, colon));
        std::string value = Trim(std::string_view(comment).substr(colon + 1));
        if (key == "scene") {
            out.scene = value;
        } else if (key == "content") {
            fs::path p(value);
            out.content = p.is_absolute() ? p : dir / p;
        } else if (key == "dt") {
            double dt = 0;
            if (!ParseDouble(value, dt) || dt <= 0 || dt > 1) {
                error =
                    fmt::format("{}:{}: expected a frame duration in seconds (above 0, at most 1), not '{}'",
                                out.file, number, value);
                return false;
            }
            out.dt = static_cast<float>(dt);
        } else {
            continue;
        }
        if (value.empty()) {
            error = fmt::format("{}:{}: '# {}:' needs a value", out.file, number, key);
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

bool ScriptCommands::Register(std::string name, ScriptCommand handler) {
    if (BuiltinNames().count(name) || Extensions().count(name) || !handler) {
        Log::Errorf("script command '{}' is already taken; the second registration is ignored", name);
        return false;
    }
    Extensions().emplace(std::move(name), std::move(handler));
    return true;
}

const ScriptCommand* ScriptCommands::Find(std::string_view name) {
    if (const ScriptCommand* builtin = Builtin(name)) return builtin;
    auto it = Extensions().find(name);
    return it == Extensions().end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------------------------------------

ScriptRunner::ScriptRunner(Engine& engine) : engine_(engine) {}

bool ScriptRunner::Start(RunOptions options, std::string& error) {
    options_ = std::move(options);
    if (!(options_.dt > 0.0f) || !std::isfinite(options_.dt)) {
        error = "the frame duration must be a positive number of seconds";
        return false;
    }
    Log::Reset();
    echoed_ = 0;
    if (!options_.storeReport.empty()) Log::Error(options_.storeReport);
    engine_.SetStore(options_.store ? std::move(options_.store) : std::make_unique<MemoryStore>());
    Clock& clock = Clock::Of(engine_);
    if (options_.date) clock.SetFixedDate(*options_.date);
    Application::Of(engine_);
    input_ = &InputSystem::Of(engine_).AddDriver<ScriptInputDriver>();

    std::vector<LoadIssue> issues;
    std::unique_ptr<Content> content = Content::Open(options_.content, issues);
    if (!content) {
        error = FormatIssues(issues);
        return false;
    }
    Content& installed = Content::Install(engine_, std::move(content), issues);
    if (!issues.empty()) {
        error = "the content has problems:\n" + FormatIssues(issues);
        return false;
    }
    std::string scene = options_.scene.empty() ? installed.StartScene() : options_.scene;
    if (scene.empty()) {
        error = options_.content.string() + ": the content has no scenes";
        return false;
    }
    if (!installed.HasScene(scene)) {
        error = "there is no scene '" + scene + "' in " + options_.content.string() +
                " (scenes: " + fmt::format("{}", fmt::join(installed.SceneNames(), ", ")) + ")";
        return false;
    }
    std::string why;
    if (!engine_.LoadSceneNow(scene, why)) {
        error = "scene '" + scene + "' cannot be loaded:\n" + why;
        return false;
    }
    EchoLog();
    return true;
}

bool ScriptRunner::QuitRequested() const {
    const Application* app = engine_.Module<Application>();
    return app && app->QuitRequested();
}

bool ScriptRunner::LimitReached() const {
    return options_.maxSeconds && engine_.time.realtime + options_.dt > *options_.maxSeconds + kTimeEpsilon;
}

void ScriptRunner::Step() {
    if (Ended()) return;
    engine_.Step(options_.dt);
    EchoLog();
}

bool ScriptRunner::RunSeconds(double seconds) {
    double start = engine_.time.realtime;
    while (engine_.time.realtime - start + kTimeEpsilon < seconds) {
        if (Ended()) return false;
        Step();
    }
    return true;
}

bool ScriptRunner::RunFrames(std::uint64_t frames) {
    for (std::uint64_t i = 0; i < frames; ++i) {
        if (Ended()) return false;
        Step();
    }
    return true;
}

fs::path ScriptRunner::OutputPath(std::string_view file) const {
    fs::path p{std::string(file)};
    return p.is_absolute() || options_.outputDir.empty() ? p : options_.outputDir / p;
}

void ScriptRunner::EchoLog() {
    const auto& entries = Log::Entries();
    if (entries.size() < echoed_) echoed_ = 0;  // the capture was emptied
    for (; echoed_ < entries.size(); ++echoed_) {
        const LogEntry& e = entries[echoed_];
        if (!options_.echo || !e.shown) continue;
        *options_.echo << "[frame " << e.frame << "] "
                       << (e.level == LogLevel::Info ? "" : std::string(ToString(e.level)) + ": ") << e.text
                       << '\n';
    }
    if (options_.echo) options_.echo->flush();
}

bool ScriptRunner::RunLine(const ScriptLine& line, std::string& error) {
    const ScriptWord& name = line.words.front();
    const ScriptCommand* command = name.quoted ? nullptr : ScriptCommands::Find(name.text);
    if (!command) {
        if (name.text == "ads")
            error = "ads commands are not available (this build has no advert simulator)";
        else
            error = "unknown command '" + name.text + "' (commands: " + CommandList() + ")";
        return false;
    }
    std::vector<ScriptWord> args(line.words.begin() + 1, line.words.end());
    ScriptCall call{*this, args};
    return (*command)(call, error);
}

bool ScriptRunner::Run(const Script& script) {
    error_.clear();
    // A misspelt command fails before anything runs, not halfway through.
    for (const ScriptLine& line : script.lines) {
        const ScriptWord& name = line.words.front();
        if (!name.quoted && ScriptCommands::Find(name.text)) continue;
        std::string why;
        RunLine(line, why);
        error_ = fmt::format("{}:{}: {}", script.file, line.number, why);
        return false;
    }
    for (const ScriptLine& line : script.lines) {
        if (QuitRequested()) {
            if (options_.echo)
                *options_.echo << fmt::format(
                    "script: the application quit at frame {}; {}:{} and the rest are skipped\n",
                    engine_.time.frameCount, script.file, line.number);
            return true;
        }
        std::string why;
        bool ok = RunLine(line, why);
        EchoLog();
        if (!ok) {
            error_ = fmt::format("{}:{}: {}", script.file, line.number, why);
            return false;
        }
    }
    return true;
}

std::filesystem::path DefaultContentDir() {
    const char* env = std::getenv("HOMEROOM_CONTENT");
    if (env && *env) return std::filesystem::path(env);
    return std::filesystem::path(HOMEROOM_SOURCE_DIR) / "content";
}

bool OpenRunStore(bool fresh, const std::string& file, RunOptions& options, std::string& description,
                  std::string& error) {
    if (fresh) {
        options.store = std::make_unique<MemoryStore>();
        description = "a fresh in-memory store";
        return true;
    }
    std::filesystem::path path = file.empty() ? DefaultStorePath() : std::filesystem::path(file);
    std::string report;
    auto store = SqliteStore::Open(path, &report);
    if (!store) {
        error = "cannot open the store " + path.string() + ": " + report;
        return false;
    }
    options.storeReport = report;
    options.store = std::move(store);
    description = path.string();
    return true;
}

}  // namespace hr
