/*
 * Evaluates one expect check against the running engine and, when it fails, says what was found
 * instead. RunExpect picks a helper by the first word, and the value read from the engine goes as
 * JSON through CompareTail, which parses the operator, to Compare, which applies it according to
 * the value's type. Log, advert and sound checks first flatten their records into lines of text,
 * while field checks parse a selector and walk it through a dump of the object. Helpers report
 * failure through a string, which RunExpect prefixes with the check as written before handing it
 * to the caller.
 */
#include "apps/runner/ScriptExpect.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <variant>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/AdsSimulator.h"
#include "engine/serial/Dump.h"
#include "engine/serial/Registry.h"
#include "engine/ui/Text.h"

namespace hr {
namespace {

using nlohmann::json;

enum class Op { Eq, Ne, Lt, Le, Gt, Ge, Contains };

std::optional<Op> ParseOp(std::string_view s) {
    if (s == "==") return Op::Eq;
    if (s == "!=") return Op::Ne;
    if (s == "<") return Op::Lt;
    if (s == "<=") return Op::Le;
    if (s == ">") return Op::Gt;
    if (s == ">=") return Op::Ge;
    if (s == "contains") return Op::Contains;
    return std::nullopt;
}

// The replace handler swaps invalid UTF-8 for a replacement character. The default handler would
// throw, and a badly encoded game string would then break the failure message itself.
std::string Shown(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Quoting turns a keyword into plain text, so "null" or "exists" in quotes does not match here.
bool IsWord(const ScriptWord& w, std::string_view text) {
    return !w.quoted && w.text == text;
}

// Succeeds only if the whole text is one number, so "12px" and " 5" fail. The leading '+' is
// stripped because from_chars does not accept one. With an unsigned T a minus sign is refused too,
// which keeps negative indexes out of selectors.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// The tolerance is 1e-6 absolute for magnitudes up to 1 and relative above that: at 1000 it is
// 0.001. It absorbs float rounding, since 0.1f widened to double differs from 0.1 by about 1.5e-9.
bool NearlyEqual(double a, double b) {
    return std::fabs(a - b) <= 1e-6 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

template <class T>
bool Order(const T& a, Op op, const T& b) {
    switch (op) {
        case Op::Lt:
            return a < b;
        case Op::Le:
            return a <= b;
        case Op::Gt:
            return a > b;
        case Op::Ge:
            return a >= b;
        case Op::Eq:
            return a == b;
        case Op::Ne:
            return a != b;
        // Compare deals with contains before it gets here, for text and for numbers alike.
        case Op::Contains:
            return false;
    }
    return false;
}

// Empty when `actual OP literal` holds; otherwise what was found instead.
std::optional<std::string> Compare(const json& actual, Op op, const ScriptWord& literal) {
    // Refusals built on this open with "it is ", and ExpectRecord tests for that opening to reword
    // them. Change both together.
    const std::string found = "it is " + Shown(actual);
    bool literalNull = IsWord(literal, "null");
    // Tested before the type branches so that a value of another type can still be compared with
    // null. An unquoted null never equals the stored text "null"; quote the literal to compare
    // with that.
    if (actual.is_null() || literalNull) {
        if (op != Op::Eq && op != Op::Ne) return found + "; null compares only with == and !=";
        bool same = actual.is_null() && literalNull;
        // Holds when the wish for equality agrees with the fact. For 5 != null, same is false and
        // op is not Eq, so both sides are false and the check passes.
        if ((op == Op::Eq) == same) return std::nullopt;
        return found;
    }
    // Text is compared byte by byte whether or not the literal was quoted, so "10" sorts before
    // "9". An empty literal is contained in every string.
    if (actual.is_string()) {
        const std::string& a = actual.get_ref<const std::string&>();
        bool holds =
            op == Op::Contains ? a.find(literal.text) != std::string::npos : Order(a, op, literal.text);
        if (holds) return std::nullopt;
        return found;
    }
    if (actual.is_boolean()) {
        if (!IsWord(literal, "true") && !IsWord(literal, "false"))
            return found + "; compare it with true or false";
        if (op != Op::Eq && op != Op::Ne) return found + "; true and false compare only with == and !=";
        bool same = actual.get<bool>() == (literal.text == "true");
        if ((op == Op::Eq) == same) return std::nullopt;
        return found;
    }
    // Whole numbers are compared exactly, everything else as doubles with a tolerance.
    if (actual.is_number()) {
        if (op == Op::Contains) return found + "; contains compares text";
        if (literal.quoted) return found + ", a number; a quoted value compares only with text";
        std::int64_t wholeLiteral = 0;
        // Going through the double path would blur large integers: at 1000001 the tolerance is
        // just over 1, so 1000000 would equal it. A literal such as 5.5 does not parse as a whole
        // number and falls through.
        if (actual.is_number_integer() && ParseWhole(literal.text, wholeLiteral)) {
            // An unsigned value above INT64_MAX would turn negative in the cast and order below
            // small literals, so it is clamped to INT64_MAX first.
            std::int64_t a = actual.is_number_unsigned() ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                                               actual.get<std::uint64_t>(), INT64_MAX))
                                                         : actual.get<std::int64_t>();
            if (Order(a, op, wholeLiteral)) return std::nullopt;
            return found;
        }
        double b = 0;
        // from_chars reads "inf" and "nan" as valid doubles, hence the extra finite test.
        if (!ParseWhole(literal.text, b) || !std::isfinite(b))
            return found + ", a number; '" + literal.text + "' is not one";
        double a = actual.get<double>();
        bool equal = NearlyEqual(a, b);
        bool holds = false;
        switch (op) {
            case Op::Eq:
                holds = equal;
                break;
            case Op::Ne:
                holds = !equal;
                break;
            // Strict comparisons exclude near-equal values and the inclusive ones accept them, so
            // the six operators agree with each other. For 0.3f, which is about 0.30000001, ">
            // 0.3" fails while ">= 0.3", "<= 0.3" and "== 0.3" hold.
            case Op::Lt:
                holds = a < b && !equal;
                break;
            case Op::Le:
                holds = a < b || equal;
                break;
            case Op::Gt:
                holds = a > b && !equal;
                break;
            case Op::Ge:
                holds = a > b || equal;
                break;
            // Refused at the top of the number branch; the case only keeps the switch complete.
            case Op::Contains:
                break;
        }
        if (holds) return std::nullopt;
        return found;
    }
    // Lists and objects are not compared as a whole. The message gives the size or the member
    // names so that the script writer can extend the selector.
    if (actual.is_array()) return fmt::format("it is a list of {}; pick one element with [i]", actual.size());
    std::string keys;
    for (auto& [k, v] : actual.items())
        keys += (keys.empty() ? "" : ", ") + k;
    return "it is an object (" + keys + "); pick one value with .name";
}

// Checks `args[at] OP args[at + 1]` against `actual`, which `what` names.
bool CompareTail(const json& actual, const std::vector<ScriptWord>& args, std::size_t at,
                 std::string& error) {
    // The operator and value must be the last two words. For "expect scene == Main" the words are
    // scene, == and Main, at is 1 and the size must be 3.
    if (args.size() != at + 2) {
        error = "expected OP VALUE at the end (OP: == != < <= > >= contains)";
        return false;
    }
    // A quoted operator is taken as text and refused.
    std::optional<Op> op = args[at].quoted ? std::nullopt : ParseOp(args[at].text);
    if (!op) {
        error = "'" + args[at].text + "' is not a comparison (== != < <= > >= contains)";
        return false;
    }
    if (auto why = Compare(actual, *op, args[at + 1])) {
        error = *why;
        return false;
    }
    return true;
}

// An object that Find still returns but that is already marked destroyed counts as absent, so the
// checks for existence, state, text and fields agree on it.
GameObject* FindLive(Engine& engine, const std::string& path) {
    GameObject* o = engine.Find(path);
    return o && !o->IsDestroyed() ? o : nullptr;
}

// On failure out is null and error is set; on success out is a live object.
bool NeedObject(Engine& engine, const std::string& path, GameObject*& out, std::string& error) {
    out = FindLive(engine, path);
    if (!out) error = "there is no object '" + path + "'";
    return out != nullptr;
}

// Keeps the stored alternative's own type, so a saved integer stays a JSON integer and gets
// Compare's exact path, and saved text is compared as text.
json StoreJson(const StoreValue& value) {
    return std::visit([](const auto& v) { return json(v); }, value);
}

bool ExpectPrefs(ScriptRunner& runner, const std::vector<ScriptWord>& args, std::string& error) {
    // RunExpect has already matched the six characters of "prefs.", so substr cannot start past
    // the end. "prefs.coins" gives "coins", and a bare "prefs." gives an empty key, refused next.
    std::string key = args[0].text.substr(6);
    if (key.empty()) {
        error = "expected prefs.KEY";
        return false;
    }
    // Scanning the entries keeps "not stored" apart from a stored zero or empty text. If a key
    // were listed twice, the last entry would win.
    std::optional<StoreValue> value;
    for (StoreEntry& e : runner.GetEngine().Store().Entries())
        if (e.key == key) value = std::move(e.value);
    // Two words can only be a presence check, and that has to be settled before the three-word
    // form is demanded, because a missing key is a valid outcome here and an error below.
    if (args.size() == 2 && (IsWord(args[1], "exists") || IsWord(args[1], "missing"))) {
        bool wanted = args[1].text == "exists";
        if (value.has_value() == wanted) return true;
        error = value ? "it is stored: " + Shown(StoreJson(*value)) : "it is not stored";
        return false;
    }
    if (args.size() != 3) {
        error = "usage: expect prefs.KEY OP VALUE, or expect prefs.KEY exists|missing";
        return false;
    }
    if (!value) {
        error = "it is not stored";
        return false;
    }
    return CompareTail(StoreJson(*value), args, 1, error);
}

// For exists and missing, an absent object is an answer. For active and inactive it is a failure,
// so "inactive" does not pass merely because the path is wrong.
bool ExpectState(ScriptRunner& runner, const std::vector<ScriptWord>& args, std::string& error) {
    const std::string& form = args[0].text;
    if (args.size() != 2) {
        error = "usage: expect " + form + " PATH";
        return false;
    }
    const std::string& path = args[1].text;
    GameObject* o = FindLive(runner.GetEngine(), path);
    if (form == "missing" || form == "exists") {
        // Passes when absence and the wish for absence agree: no object with missing, or an object
        // with exists.
        if ((o == nullptr) == (form == "missing")) return true;
        error = o ? "'" + path + "' exists" : "there is no object '" + path + "'";
        return false;
    }
    if (!o) {
        error = "there is no object '" + path + "'";
        return false;
    }
    bool wanted = form == "active";
    // Tests the effective state, parents included. An object switched on under a switched-off
    // parent is inactive here, and InactiveReason then names that parent.
    if (o->ActiveInHierarchy() == wanted) return true;
    if (wanted) {
        error = "'" + path + "' is inactive: " + InactiveReason(*o);
    } else {
        error = "'" + path + "' is active";
    }
    return false;
}

bool ExpectText(ScriptRunner& runner, const std::vector<ScriptWord>& args, std::string& error) {
    // The four words are text, PATH, OP and VALUE, which puts the operator at index 2 for
    // CompareTail.
    if (args.size() != 4) {
        error = "usage: expect text PATH OP VALUE";
        return false;
    }
    GameObject* o = nullptr;
    if (!NeedObject(runner.GetEngine(), args[1].text, o, error)) return false;
    const Text* text = o->GetComponent<Text>();
    if (!text) {
        error = "'" + args[1].text + "' has no Text";
        return false;
    }
    return CompareTail(text->text, args, 2, error);
}

// --- the run's records: the log, the advert calls, the sounds ------------------------------------

const char* const kForms =
    "prefs.KEY, active, inactive, exists, missing, text, scene, timeScale, time.FIELD, log, ads, sounds, "
    "field";

// A record line as a script names it, with the frame it was written in.
struct RecordLine {
    // Used only in failure messages, to tell when the offending line was written.
    std::uint64_t frame = 0;
    std::string text;
};

// "play Music from SoundManager/Music", "oneShot Click from SoundManager/Effects", "volume Music from
// SoundManager/Music at 0.5", "mute Music from SoundManager/Music on".
std::string SoundLine(const SoundEvent& e) {
    std::string line = fmt::format("{} {} from {}", ToString(e.kind), e.clip, e.source);
    if (e.kind == SoundEventKind::Volume) line += fmt::format(" at {}", e.volume);
    if (e.kind == SoundEventKind::Mute) line += e.muted ? " on" : " off";
    return line;
}

// A module the engine does not have yields no lines, so "lacks" holds and a count is 0. Names
// other than log and ads fall through to the sounds, which is why RunExpect checks the name first.
std::vector<RecordLine> RecordLines(Engine& engine, const std::string& record) {
    std::vector<RecordLine> lines;
    if (record == "log") {
        for (const LogEntry& e : Log::Entries())
            lines.push_back({e.frame, e.text});
    } else if (record == "ads") {
        if (const AdsSimulator* ads = engine.Module<AdsSimulator>())
            for (const AdsCall& c : ads->Calls())
                lines.push_back({c.frame, c.text});
    } else if (const AudioSystem* audio = engine.Module<AudioSystem>()) {
        for (const SoundEvent& e : audio->Events())
            lines.push_back({e.frame, SoundLine(e)});
    }
    return lines;
}

// expect RECORD contains|lacks TEXT, RECORD line ==|!= TEXT, RECORD count TEXT OP N.
bool ExpectRecord(const std::string& record, const std::vector<RecordLine>& lines,
                  const std::vector<ScriptWord>& args, std::string& error) {
    const std::string usage = "usage: expect " + record + " contains|lacks TEXT, expect " + record +
                              " line ==|!= TEXT, or expect " + record + " count TEXT OP N";
    if (args.size() < 3) {
        error = usage;
        return false;
    }
    const ScriptWord& how = args[1];
    // Returns a pointer into lines, or null if nothing matches, so the result must not outlive
    // that vector.
    auto first = [&](auto&& matches) -> const RecordLine* {
        for (const RecordLine& line : lines)
            if (matches(line.text)) return &line;
        return nullptr;
    };
    // Turns a hit and the wish for one into the verdict. An unwanted hit is quoted with its frame;
    // a missing one reports how many lines were searched, which shows whether the record was
    // simply empty.
    auto found = [&](const RecordLine* hit, bool wanted) {
        if ((hit != nullptr) == wanted) return true;
        error = hit ? fmt::format("frame {} has \"{}\"", hit->frame, hit->text)
                    : fmt::format("no line of the {} has it ({} line{})", record, lines.size(),
                                  lines.size() == 1 ? "" : "s");
        return false;
    };
    // Both the number of words and the keyword have to fit. A keyword with the wrong number of
    // words ends at the usage message below.
    if (args.size() == 3 && (IsWord(how, "contains") || IsWord(how, "lacks"))) {
        const std::string& text = args[2].text;
        return found(first([&](const std::string& l) { return l.find(text) != std::string::npos; }),
                     how.text == "contains");
    }
    if (args.size() == 4 && IsWord(how, "line") && (IsWord(args[2], "==") || IsWord(args[2], "!="))) {
        const std::string& text = args[3].text;
        return found(first([&](const std::string& l) { return l == text; }), args[2].text == "==");
    }
    if (args.size() == 5 && IsWord(how, "count")) {
        // Counts lines, not occurrences: a line that has the text twice adds 1.
        const std::string& text = args[2].text;
        std::int64_t count = 0;
        for (const RecordLine& line : lines)
            count += line.text.find(text) != std::string::npos;
        if (CompareTail(count, args, 3, error)) return true;
        // Compare would say "it is 1", which means little for a count, so it becomes "1 line of
        // the log contains it". CompareTail's own complaints about a malformed tail open
        // differently and pass through unchanged.
        if (error.rfind("it is ", 0) == 0)
            error = fmt::format("{} line{} of the {} contain{} it", count, count == 1 ? "" : "s", record,
                                count == 1 ? "s" : "");
        return false;
    }
    error = usage;
    return false;
}

// --- expect field ------------------------------------------------------------------------------

struct Step {
    // A string steps into an object member, a number into a list element.
    std::variant<std::string, std::size_t> key;
};

// The parsed form of a selector. "Text[1].text" gives the type Text, componentIndex 1 and one
// step; "Transform.position[0]" gives no componentIndex and the steps position and 0.
struct Selector {
    std::string type;
    // Left empty, it picks the first component of the type, except that a count of a bare type
    // then covers them all.
    std::optional<std::size_t> componentIndex;
    std::vector<Step> steps;
};

// Splits the text from left to right without looking at any object, so only syntax is judged here.
// wholeComponent allows a selector with no steps, which suits exists, missing and count but gives
// an operator nothing to compare.
bool ParseSelector(std::string_view text, bool wholeComponent, Selector& out, std::string& error) {
    std::size_t i = 0;
    // Reads up to the next '.' or '[' and leaves i on it, so the loop below can branch on that
    // character.
    auto name = [&] {
        std::size_t start = i;
        while (i < text.size() && text[i] != '.' && text[i] != '[')
            ++i;
        return std::string(text.substr(start, i - start));
    };
    out.type = name();
    if (out.type.empty()) {
        error = "a selector starts with a type (Transform, GameObject or a component type)";
        return false;
    }
    bool first = true;
    while (i < text.size()) {
        if (text[i] == '.') {
            ++i;
            std::string part = name();
            if (part.empty()) {
                error = "an empty name after '.' in '" + std::string(text) + "'";
                return false;
            }
            out.steps.push_back({part});
        } else {
            auto close = text.find(']', i);
            std::size_t index = 0;
            if (close == std::string_view::npos || !ParseWhole(text.substr(i + 1, close - i - 1), index)) {
                error = "expected [number] in '" + std::string(text) + "'";
                return false;
            }
            i = close + 1;
            // Only a bracket directly after the type picks a component. In "Text[1].items[2]" the
            // 1 is the component index and the 2 is a step.
            if (first && out.steps.empty())
                out.componentIndex = index;
            else
                out.steps.push_back({index});
        }
        first = false;
    }
    if (out.steps.empty() && !wholeComponent) {
        error =
            "'" + std::string(text) + "' names no value: add .name (for example " + out.type + ".enabled)";
        return false;
    }
    return true;
}

// Meant for messages: an empty object, or a value that is not an object, gives "none".
std::string Keys(const json& object) {
    std::string out;
    if (object.is_object())
        for (auto& [k, v] : object.items())
            out += (out.empty() ? "" : ", ") + k;
    return out.empty() ? "none" : out;
}

// The component (as dumped) that the selector's type and index pick on `object`.
bool PickComponent(const GameObject& object, const json& node, const Selector& sel, json& out,
                   std::string& error) {
    const TypeInfo* wanted = Registry::Get().Find(sel.type);
    std::size_t seen = 0, want = sel.componentIndex.value_or(0);
    const auto& components = object.Components();
    // The same i indexes the live components and their dumped counterparts, so this relies on the
    // dump listing them in the object's order. The second bound guards against a shorter dump.
    for (std::size_t i = 0; i < components.size() && i < node["components"].size(); ++i) {
        const TypeInfo* type = Registry::Get().TypeOf(*components[i]);
        // A registered type also matches components derived from it. A type unknown to the
        // registry can only match by its exact name.
        bool match = wanted ? type && type->IsA(*wanted) : components[i]->TypeName() == sel.type;
        if (!match) continue;
        // Numbers the matches from 0. With want 1 the first match compares 0 and is passed over,
        // the second compares 1 and is taken. If the loop runs out, seen holds the number of
        // matches for the message.
        if (seen++ == want) {
            out = node["components"][i];
            return true;
        }
    }
    if (seen == 0)
        error = "'" + ObjectPath(object) + "' has no " + sel.type;
    else
        error = fmt::format("'{}' has {} {} (index {} is out of range)", ObjectPath(object), seen, sel.type,
                            want);
    return false;
}

// What a selector found on an object: the value, or why there is none. `absent` tells a value that is
// not there (no such component, field or element) from a selector that cannot be read.
struct Selected {
    json value;
    bool absent = false;
    std::size_t components = 0;  // of the selector's type, for a bare TYPE
};

// Resolves the type first, then follows the steps. On failure error says why, and out.absent is
// set only if the selector was readable but its target is not there.
bool Select(const GameObject& o, const Selector& sel, Selected& out, std::string& error) {
    json node = DumpObject(o, false);
    // An alias of the result: each step narrows out.value in place until it is the selected value.
    json& at = out.value;
    std::size_t step = 0;
    if (sel.type == "GameObject" || sel.type == "Transform") {
        if (sel.componentIndex) {
            error = sel.type + " takes no [index]";
            return false;
        }
        out.components = 1;
        at = sel.type == "Transform" ? node["transform"]
                                     : json{{"name", o.Name()},
                                            {"tag", o.Tag()},
                                            {"layer", o.Layer()},
                                            {"active", o.ActiveSelf()},
                                            {"activeInHierarchy", o.ActiveInHierarchy()},
                                            {"persistent", o.Persistent()}};
    } else {
        const TypeInfo* wanted = Registry::Get().Find(sel.type);
        // Counted before a component is picked, so out.components is right even when the pick
        // fails, and "count == 0" can work. The match must stay the same as in PickComponent.
        for (const auto& c : o.Components()) {
            const TypeInfo* type = Registry::Get().TypeOf(*c);
            out.components += wanted ? type && type->IsA(*wanted) : c->TypeName() == sel.type;
        }
        json component;
        if (!PickComponent(o, node, sel, component, error)) {
            out.absent = true;
            return false;
        }
        if (sel.steps.empty()) {
            at = std::move(component);
            return true;
        }
        // A component's first step must be a name, so "Text[0][1]" is refused as unreadable and
        // absent stays false.
        const auto* first = std::get_if<std::string>(&sel.steps[0].key);
        if (!first) {
            error = "after " + sel.type + " comes .name";
            return false;
        }
        // Fields are searched before runtime values, and the component's enabled flag comes last,
        // so a field called enabled would hide the flag.
        if (component.contains("fields") && component["fields"].contains(*first))
            at = component["fields"][*first];
        else if (component.contains("runtime") && component["runtime"].contains(*first))
            at = component["runtime"][*first];
        else if (*first == "enabled")
            at = component["enabled"];
        else {
            error = fmt::format("{} has no field or runtime value '{}' (fields: {}; runtime: {})", sel.type,
                                *first, Keys(component.value("fields", json::object())),
                                Keys(component.value("runtime", json::object())));
            out.absent = true;
            return false;
        }
        // The first step was used up above; for GameObject and Transform the walk starts at step
        // 0.
        step = 1;
    }
    // The path followed so far, so that an error names the place where the walk stopped, as in
    // "Transform.position has no element [7]".
    std::string walked = sel.type;
    for (; step < sel.steps.size(); ++step) {
        const auto& key = sel.steps[step].key;
        if (const auto* name = std::get_if<std::string>(&key)) {
            if (!at.is_object() || !at.contains(*name)) {
                error = fmt::format("{} has no '{}' ({})", walked, *name,
                                    at.is_object() ? "it has: " + Keys(at) : "it is " + Shown(at));
                out.absent = true;
                return false;
            }
            // The member lives inside at, so it is copied out before at is replaced.
            json next = at[*name];
            at = std::move(next);
            walked += "." + *name;
        } else {
            std::size_t index = std::get<std::size_t>(key);
            if (!at.is_array() || index >= at.size()) {
                error =
                    fmt::format("{} has no element [{}] ({})", walked, index,
                                at.is_array() ? fmt::format("it has {}", at.size()) : "it is " + Shown(at));
                out.absent = true;
                return false;
            }
            json next = at[index];
            at = std::move(next);
            walked += fmt::format("[{}]", index);
        }
    }
    return true;
}

// expect field PATH SELECTOR OP VALUE | exists | missing | count OP N
bool ExpectField(ScriptRunner& runner, const std::vector<ScriptWord>& args, std::string& error) {
    // The word count tells the forms apart: four for exists or missing, five for OP VALUE, six for
    // count OP N.
    const bool presence = args.size() == 4 && (IsWord(args[3], "exists") || IsWord(args[3], "missing"));
    const bool count = args.size() == 6 && IsWord(args[3], "count");
    if (args.size() != 5 && !presence && !count) {
        error =
            "usage: expect field PATH SELECTOR OP VALUE, SELECTOR exists|missing, or SELECTOR count OP N "
            "(SELECTOR such as Transform.position[0])";
        return false;
    }
    GameObject* o = nullptr;
    if (!NeedObject(runner.GetEngine(), args[1].text, o, error)) return false;
    Selector sel;
    if (!ParseSelector(args[2].text, presence || count, sel, error)) return false;
    Selected found;
    // Kept apart from error because a failed Select can be just what a missing check wants.
    std::string why;
    bool ok = Select(*o, sel, found, why);
    if (presence) {
        bool wanted = args[3].text == "exists";
        // An unreadable selector fails both exists and missing; otherwise "Transform[0] missing"
        // would pass on a mistake in the script. A wrong field name, though, counts as absent and
        // satisfies missing.
        if (!ok && !found.absent) {
            error = why;
            return false;
        }
        if (ok == wanted) return true;
        error = ok ? "it is there: " + Shown(found.value) : why;
        return false;
    }
    if (count) {
        // A bare TYPE counts the components of that type; anything else, the elements of its value.
        std::int64_t n = 0;
        // Uses the count from Select even when it found nothing, so "Text count == 0" holds on an
        // object without a Text. With an index or steps, absence is an error and not zero.
        if (sel.steps.empty() && !sel.componentIndex) {
            n = static_cast<std::int64_t>(found.components);
        } else if (!ok) {
            error = why;
            return false;
        } else if (found.value.is_array() || found.value.is_object()) {
            // For an object this is its number of members.
            n = static_cast<std::int64_t>(found.value.size());
        } else {
            error = "it is " + Shown(found.value) + ", not a list; count counts elements";
            return false;
        }
        return CompareTail(n, args, 4, error);
    }
    if (!ok) {
        error = why;
        return false;
    }
    return CompareTail(found.value, args, 3, error);
}

}  // namespace

// Expects an object that is not active in the hierarchy. Its own switch is checked first, then the
// parents upwards, so the nearest switched-off one is named. If none is off, the last message
// remains.
std::string InactiveReason(const GameObject& object) {
    if (!object.ActiveSelf()) return "it is switched off itself";
    for (const GameObject* p = object.Parent(); p; p = p->Parent())
        if (!p->ActiveSelf()) return "its parent '" + ObjectPath(*p) + "' is switched off";
    return "it has not been activated";
}

bool RunExpect(ScriptRunner& runner, const std::vector<ScriptWord>& args, std::string& error) {
    std::string why;
    bool holds = false;
    // Both arms give a temporary string whose life the reference extends, so form stays valid when
    // args is empty.
    const std::string& form = args.empty() ? std::string() : args[0].text;
    Engine& engine = runner.GetEngine();
    // Must stay first, since the branches below take args[0] for granted. A quoted first word is
    // not a form.
    if (args.empty() || args[0].quoted) {
        why = "expect what? (" + std::string(kForms) + ")";
    } else if (form.rfind("prefs.", 0) == 0) {
        holds = ExpectPrefs(runner, args, why);
    } else if (form == "active" || form == "inactive" || form == "exists" || form == "missing") {
        holds = ExpectState(runner, args, why);
    } else if (form == "text") {
        holds = ExpectText(runner, args, why);
    } else if (form == "scene") {
        holds = CompareTail(engine.SceneName(), args, 1, why);
    } else if (form == "timeScale") {
        holds = CompareTail(engine.time.timeScale, args, 1, why);
    } else if (form.rfind("time.", 0) == 0) {
        json time = DumpTime(engine.time);
        std::string field = form.substr(5);
        // Indexing a mutable JSON object with an unknown key inserts null, so without this test a
        // misspelt field would be compared as null.
        if (!time.contains(field))
            why = "hr::Time has no '" + field + "' (it has: " + Keys(time) + ")";
        else
            holds = CompareTail(time[field], args, 1, why);
    } else if (form == "log" || form == "ads" || form == "sounds") {
        holds = ExpectRecord(form, RecordLines(engine, form), args, why);
    } else if (form == "field") {
        holds = ExpectField(runner, args, why);
    } else {
        why = "unknown check '" + form + "' (" + kForms + ")";
    }
    if (holds) return true;
    // Rebuilds the check for the message, restoring quotes so that text and keywords stay
    // distinguishable: expect scene == "Main": it is "Menu".
    std::string source;
    for (const ScriptWord& w : args)
        source += " " + (w.quoted ? Shown(json(w.text)) : w.text);
    error = "expect" + source + ": " + why;
    return false;
}

}  // namespace hr
