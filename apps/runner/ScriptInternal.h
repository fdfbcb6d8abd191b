// What the runner's script sources share and nobody else includes.
#pragma once

#include <string>
#include <string_view>

namespace hr::detail {

// A finite decimal number, an optional leading '+', nothing else.
bool ParseDouble(std::string_view text, double& out);
// Every command word, for the message about an unknown one.
std::string CommandList();

}  // namespace hr::detail
