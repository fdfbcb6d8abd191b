// `homeroom prefs`: reads and changes the preferences store from outside the game. A key the game
// declares is written with the type the game reads it as; any other key needs its type named.
#pragma once

#include <string>

#include <CLI/CLI.hpp>

namespace hr {

class PrefsCommand {
public:
    // Adds the `prefs` command with its list, get, set and reset actions to `app`.
    explicit PrefsCommand(CLI::App& app);

    // Whether the command line chose one of its actions.
    bool Parsed() const;
    // Carries out the chosen action; the process's exit code (0, 1 when it failed, 2 for bad usage).
    int Run() const;

private:
    int List() const;
    int Get() const;
    int Set() const;
    int Reset() const;

    std::string store, key, value, type;
    CLI::App* list = nullptr;
    CLI::App* get = nullptr;
    CLI::App* set = nullptr;
    CLI::App* reset = nullptr;
};

}  // namespace hr
