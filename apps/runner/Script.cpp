/*
 * Turns script text into a list of commands, each with its words, its source text and its line
 * number, and holds the help text for the language. Load reads the file and passes it to Parse,
 * which cuts it into lines and lets SplitLine separate words from comments. Comments before the
 * first command may carry set-up values for the run. Commands are not checked for meaning here: a
 * line with an unknown command still parses, while broken quoting or a bad set-up value stops with
 * FILE:LINE and a reason.
 */
#include "apps/runner/Script.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "apps/runner/RunSetup.h"
#include "apps/runner/ScriptInternal.h"
#include "engine/core/FileRead.h"

namespace hr {

namespace fs = std::filesystem;

namespace detail {

bool ParseDouble(std::string_view text, double& out) {
    if (text.empty()) return false;
    // from_chars does not accept a leading '+', so it is dropped first. A lone + leaves nothing to
    // read and fails.
    if (text.front() == '+') text.remove_prefix(1);
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    // The number must fill the whole text, so "1.5s" is refused, and so are inf and nan, which
    // from_chars would accept.
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(out);
}

}  // namespace detail

namespace {

// Printed at the end of the program's --help text. It is the description of the language that
// users see, so a change to a command or a set-up key has to be made here too.
const char* const kHelp =
    R"(Scripts: one command per line; `#` at the start of a word begins a comment; quote words
with spaces ("Main Camera"). Comment lines before the first command may set the run up:
  # scene: NAME      # content: DIR (relative to the script)      # dt: SECONDS (0.0001 to 1)
Commands:
  wait SECONDS             run frames of --dt until that much real time has passed
  frames N                 run N frames
  click PATH               tap a Button or Toggle (an error if missing, inactive or refused)
  drag PATH VALUE          hold a Slider or Scrollbar and move it to VALUE (in its range)
  release PATH             let go of a held Slider or Scrollbar
  tap X Y                  tap the UI at screen pixel X, Y from the bottom-left (CameraScreen's size)
  axis NAME VALUE          hold a virtual axis until changed
  button NAME down|up      press or release a virtual button
  key CODE|NAME down|up    a key by name (W, 7, Space, LeftShift) or number (304)
  call PATH TYPE.OPERATION [ARG]
                           run a registered operation on the object's component of that type
                           (GameObject.SetActive true|false on the object itself)
  date YYYY-MM-DD          the device's local date from now on
  prefs set KEY VALUE      write the store (an integer, else a float, else a string)
  ads ...                  advert simulator: init CODE, KIND ready|none (interstitial, rewarded,
                           banner, open), outcome earn|close|fail; leading ads lines run before
                           the scene loads, so its advert service wakes to them
  walk to PATH             steer the object tagged "Player" with the joystick axes along the
                           navigation path to the object; an error if there is none or it never arrives
  drive to PATH            drive the car the player is in straight toward the object with the driving
                           axes, until it is there or she gets out; an error if it never arrives
  dump FILE                write the full state as JSON
  screenshot FILE          write the screen as a PNG (only where there is a screen: the window)
  expect prefs.KEY OP VALUE | expect prefs.KEY exists|missing
  expect active|inactive|exists|missing PATH
  expect text PATH OP VALUE         expect scene OP NAME
  expect timeScale OP NUMBER        expect time.FIELD OP NUMBER
  expect log|ads|sounds contains|lacks TEXT    a line of the log, the advert calls or the sounds
  expect log|ads|sounds line ==|!= TEXT        a line that is exactly TEXT, or none
  expect log|ads|sounds count TEXT OP N        how many lines contain TEXT
      sounds read "play Music from SoundManager/Music", "oneShot Click from ...", "volume ... at 0.5"
  expect field PATH SELECTOR OP VALUE | SELECTOR exists|missing | SELECTOR count OP N
      SELECTOR: TYPE[i].name[index]... e.g. Transform.position[0], Toggle.isOn, Text[1].text,
      GameObject.activeInHierarchy; a component's first step is a field, then a runtime value;
      count counts a list's elements, or with a bare TYPE the components of that type.
  OP: == != < <= > >= contains. Numbers compare as numbers (equal within a millionth), other
  values as text; true, false and null as themselves. Angles read in -180..180.
Paths: names from a root, Canvas/Win/Reward; Name[i] picks the i-th of equal names.
A failed expect or a bad command stops the run with FILE:LINE: message and a non-zero exit.)";

// Carriage returns are stripped along with blanks, so files with Windows line endings read the
// same. Text made of blanks alone gives an empty string, because the second loop stops at `a`.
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
    // `end` marks where the commented part starts and stays at the line's length when there is
    // none; `source` is cut there.
    std::size_t i = 0, end = line.size();
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i]))
            ++i;
        if (i >= line.size()) break;
        // Tested only where a word begins, so Item#2 remains one word, while in `wait 1 #pause`
        // the comment is "pause".
        if (line[i] == '#') {
            end = i;
            comment = Trim(line.substr(i + 1));
            break;
        }
        ScriptWord word;
        if (line[i] == '"') {
            // The flag records that the word was quoted, which the text alone no longer shows. An
            // empty pair of quotes still yields a word, though an empty one.
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash escapes only a quote or another backslash. Before any other
                // character it is kept, so "a\b" stays as typed.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
                word.text += c;
            }
            if (!closed) {
                error = "a quote is not closed";
                return false;
            }
            // Refuses "Main"Camera, which could otherwise be read as one word or as two.
            if (i < line.size() && !IsSpace(line[i])) {
                error = "a closing quote must end its word";
                return false;
            }
        } else {
            // An unquoted word runs to the next blank, so a quote or a # in the middle is an
            // ordinary character of it.
            while (i < line.size() && !IsSpace(line[i]))
                word.text += line[i++];
        }
        words.push_back(std::move(word));
    }
    source = Trim(line.substr(0, end));
    return true;
}

}  // namespace

using namespace detail;

const char* ScriptLanguageHelp() {
    return kHelp;
}

bool Script::Load(const fs::path& file, Script& out, std::string& error) {
    std::string text, why;
    if (!ReadRegularFile(file, text, why)) {
        error = file.string() + ": " + why;
        return false;
    }
    // The script's own folder goes along as the base for a relative content path, so a script
    // gives the same content from whatever folder the program is started in.
    return Parse(text, file.string(), file.parent_path(), out, error);
}

bool Script::Parse(std::string_view text, std::string file, const fs::path& dir, Script& out,
                   std::string& error) {
    // Clears what a previous parse left behind. After a failure `out` may be partly filled, so
    // callers should use it only when the result is true.
    out = Script{};
    out.file = std::move(file);
    int number = 0;
    std::size_t at = 0;
    // The bound is <= because `at` is moved past the end only after the last line. For "a\nb", of
    // size 3, it goes 0, 2, 4 and stops; text ending in a newline yields one more, empty line,
    // which adds no command.
    while (at <= text.size()) {
        std::size_t nl = text.find('\n', at);
        std::string_view line =
            text.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
        at = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        // Counted for blank and comment lines too, so the numbers in messages match those an
        // editor shows.
        ++number;
        ScriptLine parsed;
        parsed.number = number;
        std::string comment, why;
        if (!SplitLine(line, parsed.words, parsed.source, comment, why)) {
            error = fmt::format("{}:{}: {}", out.file, number, why);
            return false;
        }
        // The first command also closes the set-up part: once `lines` has an entry, later comments
        // are just comments.
        if (!parsed.words.empty()) {
            out.lines.push_back(std::move(parsed));
            continue;
        }
        // Set-up lines: "# key: value" before the first command.
        if (!out.lines.empty() || comment.empty()) continue;
        // Split at the first colon only, so a value may contain colons itself. A comment without
        // one is ordinary text.
        auto colon = comment.find(':');
        if (colon == std::string::npos) continue;
        std::string key = Trim(std::string_view(comment).substr(0, colon));
        std::string value = Trim(std::string_view(comment).substr(colon + 1));
        if (key == "scene") {
            out.scene = value;
            out.sceneLine = number;
        } else if (key == "content") {
            fs::path p(value);
            // A relative folder starts from the script's: with a script in tests/, "../content"
            // becomes tests/../content. An empty value stays empty, so that the check at the end
            // of the loop can refuse it.
            out.content = value.empty() || p.is_absolute() ? p : dir / p;
            out.contentLine = number;
        } else if (key == "dt") {
            double dt = 0;
            std::string why;
            // `why` tells the two failures apart. For "# dt: abc" ParseDouble fails and leaves it
            // empty, so the message says it is not a number; for "# dt: 2" CheckDt fills it with
            // the allowed range.
            if (!ParseDouble(value, dt) || !CheckDt(dt, why)) {
                error = fmt::format("{}:{}: expected a frame duration: {}", out.file, number,
                                    why.empty() ? "'" + value + "' is not a number of seconds" : why);
                return false;
            }
            out.dt = static_cast<float>(dt);
        } else {
            continue;
        }
        // Serves scene and content, since an empty dt has already failed as a number. Unknown keys
        // have left the loop body by now, so a remark such as "# note:" is no error.
        if (value.empty()) {
            error = fmt::format("{}:{}: '# {}:' needs a value", out.file, number, key);
            return false;
        }
    }
    return true;
}

}  // namespace hr
