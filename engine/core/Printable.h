// Bytes shown safely: any string (invalid UTF-8, control characters, NUL) becomes one line of
// printable text that says exactly which bytes it holds, for messages and listings.
#pragma once

#include <string>
#include <string_view>

namespace hr {

// `bytes` in double quotes, escaped as in JSON ("\"", "\\", "\n", "\u001b", ...; C1 controls too); bytes
// that are not part of valid UTF-8 are written "\xNN". Valid text other than controls passes unchanged.
std::string Quoted(std::string_view bytes);

}  // namespace hr
