// The slot table behind weak references: objects and components register, references resolve by
// slot and serial through the current engine.
#include "engine/core/Engine.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>

#include <fmt/format.h>

#include "engine/core/EngineInternal.h"

namespace hr {

namespace {
std::uint64_t g_nextSerial = 1;                    // never reused in the process, across engines too
detail::ReferenceDescriber g_describer = nullptr;  // set by the type registry at start-up
}  // namespace

Identified* detail::Resolve(std::uint32_t slot, std::uint64_t serial) {
    Engine* e = detail::currentEngine;
    if (!e || slot >= e->slotSerial_.size() || e->slotSerial_[slot] != serial) return nullptr;
    return e->slotPtr_[slot];
}

void detail::ThrowMissing(const std::type_info& target, const void* reference) {
    throw MissingReference(
        fmt::format("a {} reference is missing (never set, or destroyed)", DemangledName(target.name())),
        target, reference);
}

void detail::SetReferenceDescriber(ReferenceDescriber describer) {
    g_describer = describer;
}

std::string detail::DemangledName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

std::string detail::DescribeFailure(const Component* component, const char* what, const char* message) {
    std::string why = message;
    // Reports are made while the exception is being handled: a missing reference is described with the
    // field that holds it.
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const MissingReference& missing) {
            if (g_describer) why = g_describer(component, missing);
        } catch (...) {
        }
    }
    if (!component) return fmt::format("{} failed: {}", what, why);
    return fmt::format("{} of {} on '{}' failed: {}", what, component->TypeName(),
                       component->GetGameObject().Path(), why);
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
