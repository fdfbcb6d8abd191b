// An engine as a program makes it for the game: with a fresh in-memory store installed, since the
// engine itself knows no store.
#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "engine/store/MemoryStore.h"

namespace hr::test {

class TestEngine : public Engine {
public:
    TestEngine() { SetStore(std::make_unique<MemoryStore>()); }
};

}  // namespace hr::test
