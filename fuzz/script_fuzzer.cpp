// libFuzzer entry: one scenario script (see tests/fuzz/FuzzTargets.h).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hr::fuzz::RunScriptInput(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
