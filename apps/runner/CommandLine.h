// What the two programs (`homeroom` and `homeroom-window`) share of their command line: one set of
// exit codes, no option taken with an empty value, a refused command line explained in the words that
// were typed, and output that could not be written reported as a failure.
#pragma once

#include <CLI/CLI.hpp>

namespace hr {

inline constexpr int kFailed = 1;  // the run, a check or the command did not succeed
inline constexpr int kUsage = 2;   // the command line itself is wrong
inline constexpr int kFaults = 3;  // the run played to its end, but the engine caught faults on the way

// Every option of `app` and its commands that takes a value refuses an empty one (`--dt ""`).
void RefuseEmptyValues(CLI::App& app);

// Prints why the command line was refused and returns the exit code: 0 after --help, else kUsage. An
// unknown command word or option (a value that starts with '-' included) is named as typed.
int ParseFailure(const CLI::App& app, const CLI::ParseError& error, int argc, char** argv);

// `code`, unless standard output could not be written (a full disk, a closed pipe): then that is said
// on standard error and the command fails.
int CheckOutput(int code);

}  // namespace hr
