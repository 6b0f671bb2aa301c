#include "engine/core/Object.h"

#include <fmt/format.h>

#include "engine/core/Runtime.h"

namespace Engine {
namespace {

struct Slot {
    Object* Target = nullptr;
    std::uint32_t Generation = 1;
};

// Slot 0 stays empty so that a default ObjectId never resolves.
struct Registry {
    std::vector<Slot> Slots{Slot{}};
    std::vector<std::uint32_t> Free;
    std::size_t Live = 0;
};

// Process-wide on purpose: a handle resolves without knowing its world, and since a slot's generation
// only counts up, a handle into a world that has ended reads as none in the next one.
Registry& Objects() {
    static Registry registry;
    return registry;
}

}  // namespace

Object::Object() {
    auto& r = Objects();
    std::uint32_t index;
    if (!r.Free.empty()) {
        index = r.Free.back();
        r.Free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(r.Slots.size());
        r.Slots.push_back(Slot{});
    }
    r.Slots[index].Target = this;
    _id = ObjectId{index, r.Slots[index].Generation};
    ++r.Live;
}

Object::~Object() {
    auto& r = Objects();
    auto& slot = r.Slots[_id.Index];
    slot.Target = nullptr;
    ++slot.Generation;  // every handle to this object now reads as none
    r.Free.push_back(_id.Index);
    --r.Live;
}

Object* Object::Resolve(ObjectId id) {
    auto& r = Objects();
    if (id.Index == 0 || id.Index >= r.Slots.size()) return nullptr;
    const auto& slot = r.Slots[id.Index];
    return slot.Generation == id.Generation ? slot.Target : nullptr;
}

std::size_t Object::LiveCount() {
    return Objects().Live;
}

void Object::Destroy(Object* object) {
    if (!object || object->_destroyQueued) return;
    object->_destroyQueued = true;
    Runtime::Current().QueueDestroy(object->Id());
}

void ThrowMissingReference(const char* typeName) {
    throw MissingReferenceError(
        fmt::format("The object of type {} has been destroyed or was never set", typeName));
}

}  // namespace Engine
