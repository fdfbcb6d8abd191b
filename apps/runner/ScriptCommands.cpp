// The built-in script commands and the table of those other modules add.
#include "apps/runner/Script.h"

#include <charconv>
#include <cmath>
#include <map>
#include <set>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "apps/runner/ScriptExpect.h"
#include "apps/runner/ScriptInternal.h"
#include "apps/runner/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptInputDriver.h"
#include "engine/platform/Clock.h"
#include "engine/render/CameraScreen.h"
#include "engine/serial/Dump.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiPointer.h"

namespace hr {

namespace fs = std::filesystem;

using detail::ParseDouble;

namespace {

// The words Register refuses to give away and CommandList prints first. They must match the keys
// of the map in Builtin: a word only in that map could be registered by another module, yet Find
// would go on returning the built-in; a word only here would be listed and reserved, yet never
// found.
const std::set<std::string, std::less<>>& BuiltinNames() {
    static const std::set<std::string, std::less<>> kNames = {
        "wait", "frames", "click", "axis", "button", "key", "date", "dump", "expect", "screenshot", "tap"};
    return kNames;
}

// A null setUp means the command has no say in running early, so IsSetUp answers false for it.
struct Extension {
    ScriptCommand handler;
    ScriptSetUpTest setUp = nullptr;
};

// The table is a function-local static because registration objects in other source files call
// Register while the program's statics are still being built, in no fixed order across files.
// Creating it on first use means it exists whichever of them comes first.
std::map<std::string, Extension, std::less<>>& Extensions() {
    static std::map<std::string, Extension, std::less<>> table;
    return table;
}

// Succeeds only when the digits fill the whole word: "12" passes, while "12x", "-1", "+1", an
// empty word and a number too large for 64 bits fail. `out` may have been written even on failure
// ("12x" leaves 12), so use it only after true.
bool ParseUnsigned(std::string_view text, std::uint64_t& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// `count` leaves out the command word itself, since args begins after it.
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
    // A false return from RunSeconds is an error only if the game did not ask to quit. A quit cuts
    // the wait short but counts as success, so the script ends without a failure message.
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
    // Quit and time limit are told apart as in CommandWait.
    if (call.runner.RunFrames(frames) || call.runner.QuitRequested()) return true;
    error = fmt::format("the run reached its time limit of {} s before these frames ran",
                        call.runner.Options().maxSeconds.value_or(0.0));
    return false;
}

// Finds the widget by path and calls Click on it directly, where CommandTap goes through UiPointer
// with a screen point. The checks run from missing to inactive to no widget to blocked, so the
// message names the first obstacle.
bool CommandClick(ScriptCall& call, std::string& error) {
    if (!Usage(call, 1, "click PATH", error)) return false;
    const std::string& path = call.args[0].text;
    GameObject* object = call.runner.GetEngine().Find(path);
    if (!object || object->IsDestroyed()) {
        error = "there is no object '" + path + "'";
        return false;
    }
    if (!object->ActiveInHierarchy()) {
        error = "'" + path + "' is inactive: " + InactiveReason(*object);
        return false;
    }
    Selectable* target = object->GetComponent<Button>();
    // Button is looked up first, so an object with both components has only its Button clicked.
    if (!target) target = object->GetComponent<Toggle>();
    if (!target) {
        error = "'" + path + "' has no Button or Toggle";
        return false;
    }
    // An empty reason means the widget takes the tap.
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
    if (!InputSystem::Of(call.runner.GetEngine()).HasAxis(name)) {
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
    if (!InputSystem::Of(call.runner.GetEngine()).HasButton(name)) {
        error = "there is no input button '" + name + "'";
        return false;
    }
    bool down = false;
    // The state word is checked before SetButton, so a misspelt one leaves the virtual button as
    // it was.
    if (!DownOrUp(call.args[1], down, error)) return false;
    call.runner.Input().SetButton(name, down);
    return true;
}

bool CommandKey(ScriptCall& call, std::string& error) {
    if (!Usage(call, 2, "key CODE|NAME down|up", error)) return false;
    const std::string& name = call.args[0].text;
    std::optional<int> code = KeyCode::FromName(name);
    std::uint64_t number = 0;
    // Names win over numbers: "7" is the key named 7, not code 7, while "304" matches no name and
    // is read as a code. The upper bound keeps the cast to int in range; 70000 is reported as an
    // unknown key.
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
    Clock::Of(call.runner.GetEngine()).SetFixedDate(*date);
    return true;
}

bool CommandDump(ScriptCall& call, std::string& error) {
    if (!Usage(call, 1, "dump FILE", error)) return false;
    return WriteDump(call.runner.GetEngine(), call.runner.OutputPath(call.args[0].text), error);
}

bool CommandScreenshot(ScriptCall& call, std::string& error) {
    if (!Usage(call, 1, "screenshot FILE", error)) return false;
    std::filesystem::path file = call.runner.OutputPath(call.args[0].text);
    // Succeeding without a screen lets one script run both headless and in the window. The test
    // must also stay ahead of the call below, because calling an empty std::function throws.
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
    Engine& engine = call.runner.GetEngine();
    glm::vec2 screen = CameraScreen::Size(engine), point{static_cast<float>(x), static_cast<float>(y)};
    UiPointer pointer;
    // A tap that hits no UI is logged and does not fail the script. Release follows either way,
    // and no frame runs between the two.
    if (!pointer.Press(engine, screen, point))
        Log::Info("tap " + call.args[0].text + " " + call.args[1].text + ": no UI there");
    pointer.Release(engine, screen, point);
    return true;
}

bool CommandExpect(ScriptCall& call, std::string& error) {
    return RunExpect(call.runner, call.args, error);
}

// Handlers live in a static map that never changes, so the returned pointer stays good while the
// program runs.
const ScriptCommand* Builtin(std::string_view name) {
    static const std::map<std::string, ScriptCommand, std::less<>> kBuiltins = {
        {"wait", CommandWait},     {"frames", CommandFrames},
        {"click", CommandClick},   {"axis", CommandAxis},
        {"button", CommandButton}, {"key", CommandKey},
        {"date", CommandDate},     {"dump", CommandDump},
        {"expect", CommandExpect}, {"screenshot", CommandScreenshot},
        {"tap", CommandTap}};
    auto it = kBuiltins.find(name);
    return it == kBuiltins.end() ? nullptr : &it->second;
}

}  // namespace

namespace detail {

std::string CommandList() {
    std::string out;
    for (const auto& name : BuiltinNames())
        out += (out.empty() ? "" : ", ") + name;
    // The leading comma is unconditional, which relies on there being at least one built-in name
    // before it.
    for (const auto& [name, extension] : Extensions())
        out += ", " + name;
    return out;
}

}  // namespace detail

// The first registration of a word keeps it. An empty handler is refused as well, so a pointer
// from Find always leads to something callable.
bool ScriptCommands::Register(std::string name, ScriptCommand handler, ScriptSetUpTest setUp) {
    if (BuiltinNames().count(name) || Extensions().count(name) || !handler) {
        Log::Errorf("script command '{}' is already taken; the second registration is ignored", name);
        return false;
    }
    Extensions().emplace(std::move(name), Extension{std::move(handler), setUp});
    return true;
}

// Returns null for an unknown word. The pointer refers to the table's own entry, and later
// registrations do not move it because std::map keeps its nodes in place.
const ScriptCommand* ScriptCommands::Find(std::string_view name) {
    if (const ScriptCommand* builtin = Builtin(name)) return builtin;
    auto it = Extensions().find(name);
    return it == Extensions().end() ? nullptr : &it->second.handler;
}

// Only added commands can qualify, since built-ins are not in Extensions; a quoted first word
// never does. For `ads init 200` the test receives "init" and "200" and says yes, while `drag` was
// registered without a test and gets false.
bool ScriptCommands::IsSetUp(const ScriptLine& line) {
    if (line.words.empty() || line.words.front().quoted) return false;
    auto it = Extensions().find(line.words.front().text);
    if (it == Extensions().end() || !it->second.setUp) return false;
    std::vector<ScriptWord> args(line.words.begin() + 1, line.words.end());
    return it->second.setUp(args);
}

}  // namespace hr
