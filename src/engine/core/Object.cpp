/*
 * Keeps the table that turns an ObjectId into a living object. Constructing an Object takes a
 * slot; retiring it raises the slot's generation and puts the slot on a free list, so ids given
 * out earlier no longer match. The table and its counters are globals without a lock.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <cxxabi.h>

namespace engine {
namespace {

// The table outlives every engine, so a handle from an earlier one reads as empty instead of naming a stranger.
constinit detail::ObjectSlot nobody{};
// Slot 0 is `nobody`, which lets 0 mean an empty free list.
constinit std::uint32_t slotCount = 1;
constinit std::uint32_t slotCapacity = 1;
constinit std::uint32_t firstFree = 0;
constinit std::size_t livingCount = 0;

std::uint32_t TakeSlot() {
    if (const std::uint32_t index = firstFree) {
        firstFree = detail::objectSlots[index].nextFree;
        return index;
    }
    if (slotCount == slotCapacity) {
        // Grows from 1 to 4096, then 8192; references into the old table end here.
        slotCapacity = std::max(slotCapacity * 2, 4096u);
        auto* grown = new detail::ObjectSlot[slotCapacity]{};
        std::copy_n(detail::objectSlots, slotCount, grown);
        if (detail::objectSlots != &nobody)
            delete[] detail::objectSlots;
        detail::objectSlots = grown;
    }
    return slotCount++;
}

}  // namespace

constinit detail::ObjectSlot* detail::objectSlots = &nobody;

void detail::ThrowEmptyRef(const std::type_info& type) {
    throw std::runtime_error("A " + ClassName(type) + " is missing or has been destroyed");
}

Object::Object() {
    const std::uint32_t index = TakeSlot();
    detail::objectSlots[index].object = this;
    _id = {index, detail::objectSlots[index].generation};
    ++livingCount;
}

void Object::Retire() {
    // A second call must do nothing, or the slot would enter the free list twice.
    if (!IsAlive())
        return;
    detail::objectSlots[_id.index] = {nullptr, _id.generation + 1, firstFree};
    firstFree = _id.index;
    --livingCount;
}

std::string Object::Label() const {
    return ClassName(typeid(*this));
}

std::size_t Object::LivingCount() {
    return livingCount;
}

std::string ClassName(const std::type_info& type) {
    const std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                          std::free);
    std::string name = readable ? readable.get() : type.name();
    // Searching back from the first '<' keeps template arguments whole:
    // "engine::Boxed<std::string>" gives "Boxed<std::string>".
    const std::size_t scope = name.rfind("::", name.find('<'));
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

}  // namespace engine
