/*
 * Explains refused command lines in the user's own words, bars empty option values and checks that
 * standard output was really written. ParseFailure asks NameTheMistake to walk the typed words
 * again, following the command tree as it goes, and falls back on CLI11's own message when no
 * unknown or absent command or option is found. RefuseEmptyValues has to run after all commands
 * are registered and before parsing, CheckOutput after a command has finished.
 */
#include "apps/runner/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include <fmt/format.h>

namespace hr {
namespace {

// An option given with an empty value is a mistake, not a request for the default.
const CLI::Validator kNonEmpty(
    [](std::string& value) {
        // A CLI11 validator reports success by returning an empty string.
        return value.empty() ? std::string("an empty value is not allowed") : std::string();
    },
    "", "NONEMPTY");

bool LooksLikeNumber(const std::string& word) {
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    // The whole word must be used up: -5 and -1e3 are numbers and so taken as values, while -5x is
    // treated as an option name.
    return !word.empty() && end == word.c_str() + word.size();
}

const CLI::Option* FindOption(const CLI::App* at, const std::string& name) {
    // Options of the enclosing commands count too (prefs --store after the action).
    for (; at; at = at->get_parent())
        for (const CLI::Option* option : at->get_options())
            if (option->check_name(name)) return option;
    return nullptr;
}

std::string CommandPath(const CLI::App* at) {
    std::string path;
    // Climbs from the innermost command and puts each name in front: " set", then " prefs set",
    // then "homeroom prefs set". The root has no parent and so gets no leading space.
    for (; at; at = at->get_parent())
        path = (at->get_parent() ? " " : "") + at->get_name() + path;
    return path;
}

const CLI::App* Command(const CLI::App* at, const std::string& name) {
    // Passing a filter, even an empty one, lists the registered subcommands; the call without
    // arguments would give just the parsed ones.
    for (const CLI::App* sub : const_cast<CLI::App*>(at)->get_subcommands({}))
        if (sub->get_name() == name) return sub;
    return nullptr;
}

std::string CommandNames(const CLI::App* at) {
    std::string names;
    for (const CLI::App* sub : const_cast<CLI::App*>(at)->get_subcommands({}))
        names += (names.empty() ? "" : ", ") + sub->get_name();
    return names;
}

bool NeedsCommand(const CLI::App* at) {
    return at->get_require_subcommand_min() > 0 && !CommandNames(at).empty();
}

// What is wrong with a command line that was refused, in the terms of what was typed: an unknown
// command word or an unknown option. Empty when it is neither (a missing or malformed value).
std::string NameTheMistake(const CLI::App& app, int argc, char** argv) {
    const CLI::App* at = &app;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        // Whatever follows -- is a plain value, so it cannot be an unknown option.
        if (word == "--") break;
        if (word.size() > 1 && word[0] == '-' && !LooksLikeNumber(word)) {
            std::string name = word.substr(0, word.find('='));
            const CLI::Option* option = FindOption(at, name);
            if (!option) {
                bool takesValues =
                    !at->get_options([](const CLI::Option* o) { return o->get_positional(); }).empty();
                return fmt::format("{}: there is no option '{}'{}", CommandPath(at), name,
                                   takesValues ? " (a value that starts with '-' goes after --: "
                                                 "homeroom prefs set -- -x 1)"
                                               : "");
            }
            // Equal sizes mean the word held no '='. For `--dt 0.5` the next word is the value and
            // is stepped over; for `--dt=0.5` there is nothing to skip.
            if (option->get_items_expected_max() > 0 && name.size() == word.size()) ++i;  // skip its value
            continue;
        }
        // A word naming a subcommand moves the walk down to it. Any other word is a mistake only
        // where a command is still due; elsewhere it is a positional such as KEY.
        if (const CLI::App* next = Command(at, word))
            at = next;
        else if (NeedsCommand(at))
            return fmt::format("{}: there is no command '{}' (commands: {})", CommandPath(at), word,
                               CommandNames(at));
    }
    if (NeedsCommand(at)) return fmt::format("{}: which command? ({})", CommandPath(at), CommandNames(at));
    return {};
}

}  // namespace

void RefuseEmptyValues(CLI::App& app) {
    // Positionals are exempt, so `prefs set KEY ""` can store an empty string. Plain flags expect
    // no items and need no check.
    for (CLI::Option* option : app.get_options())
        if (option->nonpositional() && option->get_items_expected_max() > 0) option->check(kNonEmpty);
    for (CLI::App* command : app.get_subcommands({}))
        RefuseEmptyValues(*command);
}

int ParseFailure(const CLI::App& app, const CLI::ParseError& error, int argc, char** argv) {
    if (error.get_exit_code() == 0) return app.exit(error);  // --help
    std::string mistake = NameTheMistake(app, argc, argv);
    // CLI11's own exit code is dropped here, so callers see kUsage for whichever kind of mistake
    // it was.
    if (mistake.empty())
        app.exit(error);
    else
        std::cerr << mistake << "\nRun with --help for more information.\n";
    return kUsage;
}

int CheckOutput(int code) {
    // Flushed first, because a write error may surface only when the buffer is emptied, which
    // would otherwise happen after the exit code is settled.
    std::cout.flush();
    if (std::cout && std::fflush(stdout) == 0 && !std::ferror(stdout)) return code;
    std::cerr << "the output could not be written\n";
    // A command that had already failed keeps its own, more telling code.
    return code == 0 ? kFailed : code;
}

}  // namespace hr
