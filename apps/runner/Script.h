// Scenario scripts: the runner's input language (`homeroom run --script FILE`), also run in-process by
// tests. ScriptRunner (ScriptRunner.h) carries a script's commands out between frames.
//
// The language (ScriptLanguageHelp() gives the same text for --help):
//   one command per line; `#` at the start of a word begins a comment; words with spaces are quoted
//   ("Main Camera"; \" and \\ escape inside quotes). Comment lines before the first command may set
//   the run up:  # scene: NAME   # content: DIR (relative to the script's folder)   # dt: SECONDS
//
//   wait SECONDS            frames of the run's dt until that much real (unscaled) time has passed
//   frames N                run N frames
//   click PATH              tap a Button or Toggle; an error if the object is missing, inactive, has
//                           neither, or the tap would be refused (disabled, not interactable)
//   drag PATH VALUE         hold a Slider or Scrollbar as a finger does and move it to VALUE, within
//   release PATH            its range; release lets go (ScriptDrag.cpp)
//   axis NAME VALUE         hold a virtual axis at VALUE until changed
//   button NAME down|up     press or release a virtual button
//   key CODE|NAME down|up   a key by name (W, 7, Space, LeftShift...) or by number (304)
//   call PATH TYPE.OPERATION [ARG]   a registered operation, as an event call (ScriptOperations.cpp)
//   date YYYY-MM-DD         the device's local date from now on
//   dump FILE               write the full state as JSON (relative paths: the run's output folder)
//   screenshot FILE         write the screen as a PNG where there is one (RunOptions::screenshot, set by
//                           the window); a headless run logs that it has no screen and goes on
//   tap X Y                 a finger down and up at screen pixel X, Y (from the bottom-left corner, on
//                           CameraScreen's size), as UiPointer works it
//   expect ...              check the state; a failed check ends the run
//   ads ...                 advert simulator commands (ScriptAds.cpp); leading ones run before the
//                           scene loads
//   prefs set KEY VALUE     write the store: an integer, else a float, else a string (ScriptPrefs.cpp)
//   walk to PATH, drive to PATH   steer the player on foot or in the car (ScriptWalk.cpp, ScriptDrive.cpp)
//
// Checks (OP is == != < <= > >= or contains; numbers compare as numbers, equal within a millionth,
// quoted or other words as strings, true/false/null as themselves):
//   expect prefs.KEY OP VALUE          a stored value; fails when the key is not stored
//   expect prefs.KEY exists|missing
//   expect active|inactive PATH        active in the hierarchy, or not (the object must exist)
//   expect exists|missing PATH
//   expect text PATH OP VALUE          the Text component's text
//   expect scene OP NAME               the loaded scene
//   expect timeScale OP NUMBER         also expect time.FIELD OP NUMBER for any field of the dump's time
//   expect log|ads|sounds contains|lacks TEXT | line ==|!= TEXT | count TEXT OP N
//       the log's kept lines, the advert simulator's calls and callbacks, the sounds heard
//   expect field PATH SELECTOR OP VALUE | SELECTOR exists|missing | SELECTOR count OP N
//       a value of the object's dump. SELECTOR is TYPE, optionally [i] for the i-th component of that
//       type, then .name and [index] steps: Transform.position[0], Transform.worldPosition[2],
//       GameObject.activeInHierarchy, Toggle.isOn, Button.onClick[0].operation, AudioSource.isPlaying,
//       Text[1].text. A component's first step is looked up in its fields, then its runtime state,
//       then "enabled". count counts a list's elements, or with a bare TYPE the components.
//
// Paths are object names from a root (Canvas/Win/Reward); Name[i] is the i-th of equal names. A
// failed check or a bad command stops the run with "FILE:LINE: message". Commands before the first
// wait run after the scene has loaded, before its first frame. A quit request from the game ends the
// run at the end of that frame (or, between frames, at once); the rest of the script is skipped.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

class ScriptRunner;

const char* ScriptLanguageHelp();

struct ScriptWord {
    std::string text;  // quotes and escapes removed
    bool quoted = false;
};

struct ScriptLine {
    int number = 0;      // 1-based line in the file
    std::string source;  // the command as written, without its comment
    std::vector<ScriptWord> words;
};

struct Script {
    std::string file;                    // as named, for messages
    std::string scene;                   // "# scene: NAME"
    std::filesystem::path content;       // "# content: DIR", resolved against the script's folder
    std::optional<float> dt;             // "# dt: SECONDS"
    int sceneLine = 0, contentLine = 0;  // where the set-up lines stand, for messages
    std::vector<ScriptLine> lines;       // commands only

    // Reads and splits a script. False, with "FILE:LINE: message" in `error`, for a file that cannot
    // be read, an unterminated quote or a bad set-up line.
    static bool Load(const std::filesystem::path& file, Script& out, std::string& error);
    static bool Parse(std::string_view text, std::string file, const std::filesystem::path& dir, Script& out,
                      std::string& error);
};

// A command word's handler gets the runner and the words after the command name. It returns false
// with `error` set (the runner adds FILE:LINE).
struct ScriptCall {
    ScriptRunner& runner;
    const std::vector<ScriptWord>& args;
};
using ScriptCommand = std::function<bool(ScriptCall& call, std::string& error)>;

// Whether a command with these words may run before the scene loads, when it leads the script (the
// advert simulator's settings, which the scene's advert service reads as it wakes).
using ScriptSetUpTest = bool (*)(const std::vector<ScriptWord>& args);

// Command words other modules add (the advert simulator's `ads`): registered once, at start-up.
class ScriptCommands {
public:
    // False (and logged) when the word is built in or already taken.
    static bool Register(std::string name, ScriptCommand handler, ScriptSetUpTest setUp = nullptr);
    static const ScriptCommand* Find(std::string_view name);
    // Whether the line is a command that may run before the scene loads.
    static bool IsSetUp(const ScriptLine& line);
};

// A static registration object adds a command when the program starts.
struct ScriptCommandRegistration {
    ScriptCommandRegistration(const char* name, ScriptCommand handler, ScriptSetUpTest setUp = nullptr) {
        ScriptCommands::Register(name, std::move(handler), setUp);
    }
};

}  // namespace hr
