// The slot table behind weak references: objects and components register, references resolve by
// slot and serial through the current engine.
#include "engine/core/Engine.h"

#include <fmt/format.h>

#include "engine/core/EngineInternal.h"

namespace hr {

namespace {
std::uint64_t g_nextSerial = 1;  // never reused in the process, across engines too
}  // namespace

Identified* detail::Resolve(std::uint32_t slot, std::uint64_t serial) {
    Engine* e = detail::currentEngine;
    if (!e || slot >= e->slotSerial_.size() || e->slotSerial_[slot] != serial) return nullptr;
    return e->slotPtr_[slot];
}

void detail::ThrowMissing(const char* typeName) {
    throw MissingReference(fmt::format("a reference to a {} is missing (never set, or destroyed)", typeName));
}

void Engine::Register(Identified& thing) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slotPtr_.size());
        slotPtr_.push_back(nullptr);
        slotSerial_.push_back(0);
    }
    thing.slot_ = slot;
    thing.serial_ = g_nextSerial++;
    slotPtr_[slot] = &thing;
    slotSerial_[slot] = thing.serial_;
}

void Engine::Unregister(Identified& thing) {
    if (thing.slot_ < slotPtr_.size() && slotPtr_[thing.slot_] == &thing) {
        slotPtr_[thing.slot_] = nullptr;
        slotSerial_[thing.slot_] = 0;
        freeSlots_.push_back(thing.slot_);
    }
}

}  // namespace hr
