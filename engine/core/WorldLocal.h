// WorldLocal<T>: state that code reaches like a static member (a singleton's cached instance, an event
// hub, a flag) but that belongs to one world: each runtime makes its own copy from the initial value on
// first use and drops it when it ends, so a fresh world starts from the initial value and two worlds
// never see each other's.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>

#include "engine/core/Runtime.h"

namespace Engine {

template <class T>
class WorldLocal {
  public:
    WorldLocal() = default;
    explicit WorldLocal(T initial) : _initial(std::move(initial)) {}
    WorldLocal(const WorldLocal&) = delete;
    WorldLocal& operator=(const WorldLocal&) = delete;

    T& Get() const {
        auto& rt = Runtime::Current();
        auto*& slot = rt.LocalSlot(Slot());
        if (!slot) slot = rt.AdoptLocal(Slot(), std::make_unique<Holder>(_initial));
        return static_cast<Holder*>(slot)->Value;
    }
    T& operator*() const { return Get(); }
    T* operator->() const { return &Get(); }

  private:
    struct Holder final : Runtime::LocalValue {
        explicit Holder(T initial) : Value(std::move(initial)) {}
        T Value;
    };

    // The same index in every world, taken on first use.
    std::size_t Slot() const {
        std::size_t slot = _slot.load(std::memory_order_relaxed);
        if (slot == NO_SLOT) {
            std::size_t fresh = Runtime::NewLocalSlot();
            _slot.compare_exchange_strong(slot, fresh);
            slot = _slot.load(std::memory_order_relaxed);
        }
        return slot;
    }

    static constexpr std::size_t NO_SLOT = static_cast<std::size_t>(-1);
    T _initial{};
    mutable std::atomic<std::size_t> _slot{NO_SLOT};
};

}  // namespace Engine
