#include "engine/tween/TweenManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <glm/common.hpp>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

// Frame times add up in floating point; without a little slack a play could end a frame late on rounding
// alone.
constexpr double TIME_EPSILON = 1e-6;
// Plays counted in one step at most: a finite tween has at most INT_MAX of them, so any larger step
// finishes it; an endless one only needs the count to stay far from overflowing.
constexpr double MAX_PLAYS_AT_ONCE = 2147483648.0;

}  // namespace

// Marks a stretch in which game code may run (setters, getters, callbacks). Slots released meanwhile are
// reclaimed only when the outermost stretch ends, so no function is destroyed while it is executing and no
// slot is reused under a pass that is still walking the table.
class TweenManager::Busy {
  public:
    explicit Busy(TweenManager& manager) : _manager(manager) { ++_manager._busy; }
    ~Busy() {
        if (--_manager._busy == 0) _manager.ReclaimPending();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

  private:
    TweenManager& _manager;
};

TweenManager& TweenManager::Current() {
    return Runtime::Current().Service<TweenManager>();
}

TweenManager::Entry* TweenManager::Find(const Tween& tween) {
    if (!tween._manager || tween._index >= tween._manager->_entries.size()) return nullptr;
    Entry& entry = tween._manager->_entries[tween._index];
    return entry.Status == State::Live && entry.Generation == tween._generation ? &entry : nullptr;
}

std::uint32_t TweenManager::NewSlot() {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_entries.size());
        _entries.emplace_back();
    }
    Entry& entry = _entries[index];
    const std::uint32_t generation = entry.Generation;
    entry = Entry{};
    entry.Generation = generation;
    entry.Status = State::Live;
    entry.Born = ++_lastBorn;
    ++_live;
    return index;
}

Tween TweenManager::Add(GameObject& target, Property property, glm::vec3 to, float duration) {
    if (_shutDown) return {};
    const std::uint32_t index = NewSlot();
    Entry& entry = _entries[index];
    entry.Drives = property == Property::LocalPosition ? Channel::LocalPosition : Channel::LocalScale;
    entry.Target = Handle<GameObject>(target);
    entry.To = to;
    entry.Duration = std::max(0.0f, duration);
    return Tween(this, index, entry.Generation);
}

Tween TweenManager::Add(std::function<float()> getter, std::function<void(float)> setter, float to,
                        float duration) {
    if (!getter || !setter) {
        Log::Error("A value tween needs both a getter and a setter; none was started");
        return {};
    }
    if (_shutDown) return {};
    const std::uint32_t index = NewSlot();
    Entry& entry = _entries[index];
    entry.Drives = Channel::Value;
    entry.Getter = std::move(getter);
    entry.Setter = std::move(setter);
    entry.To = glm::vec3(to);
    entry.Duration = std::max(0.0f, duration);
    return Tween(this, index, entry.Generation);
}

void TweenManager::UpdateStep() {
    if (_shutDown) return;
    Busy busy(*this);
    const double dt = Time::DeltaTime();
    const std::uint64_t bornBefore = _lastBorn;
    const std::size_t count = _entries.size();
    for (std::uint32_t i = 0; i < count; ++i) {
        const Entry& entry = _entries[i];
        if (entry.Status != State::Live || entry.Born > bornBefore) continue;
        // A failing setter or callback ends its tween, not the frame (as for component hooks).
        try {
            Advance(i, dt);
        } catch (const std::exception& e) {
            Log::Error(fmt::format("A tween failed and was killed: {}", e.what()));
            Retire(i);
        }
    }
}

void TweenManager::Advance(std::uint32_t index, double dt) {
    Entry& entry = _entries[index];
    GameObject* target = nullptr;
    if (entry.Target.Id() != ObjectId{}) {
        target = entry.Target.Get();
        if (!target) {
            Retire(index);
            return;
        }
    }
    if (entry.Delay > 0.0) {
        entry.Delay -= dt;
        if (entry.Delay > TIME_EPSILON) return;
        dt = std::max(0.0, -entry.Delay);  // the rest of the frame after the delay already counts
        entry.Delay = 0.0;
    }
    if (!entry.Started) Begin(entry, target);
    if (entry.Duration <= 0.0f) {
        Finish(index, target);
        return;
    }
    entry.Elapsed += dt;
    if (entry.Elapsed >= entry.Duration - TIME_EPSILON) {
        // Whole plays at once, keeping the remainder, so fixed frame times do not drift and a long frame
        // does not cost one iteration per play.
        // Bounded, so that even an absurd step converts to an integer count (beyond it, finished anyway).
        const double plays =
            std::clamp(std::floor((entry.Elapsed + TIME_EPSILON) / entry.Duration), 1.0, MAX_PLAYS_AT_ONCE);
        if (entry.Loops >= 0 && static_cast<double>(entry.Played) + plays >= entry.Loops) {
            Finish(index, target);
            return;
        }
        entry.Played += static_cast<std::int64_t>(plays);
        entry.Elapsed = std::max(0.0, entry.Elapsed - plays * entry.Duration);
    }
    const float t = static_cast<float>(entry.Elapsed / entry.Duration);
    const bool backwards = entry.Loop == LoopType::Yoyo && entry.Played % 2 == 1;
    const float progress = Evaluate(entry.Curve, backwards ? 1.0f - t : t);
    Write(entry, target, glm::mix(entry.From, entry.To, progress));
}

void TweenManager::Begin(Entry& entry, GameObject* target) {
    switch (entry.Drives) {
        case Channel::LocalPosition:
            entry.From = target->GetTransform().LocalPosition();
            break;
        case Channel::LocalScale:
            entry.From = target->GetTransform().LocalScale();
            break;
        case Channel::Value:
            entry.From = glm::vec3(entry.Getter());
            break;
    }
    entry.Started = true;
}

void TweenManager::Write(Entry& entry, GameObject* target, const glm::vec3& value) {
    switch (entry.Drives) {
        case Channel::LocalPosition:
            target->GetTransform().SetLocalPosition(value);
            break;
        case Channel::LocalScale:
            target->GetTransform().SetLocalScale(value);
            break;
        case Channel::Value:
            entry.Setter(value.x);
            break;
    }
}

void TweenManager::Finish(std::uint32_t index, GameObject* target) {
    Entry& entry = _entries[index];
    const bool endsAtStart = entry.Loop == LoopType::Yoyo && entry.Loops > 0 && entry.Loops % 2 == 0;
    const glm::vec3 last = endsAtStart ? entry.From : entry.To;
    auto complete = std::move(entry.Complete);
    // Retired first: the setter and the callback may kill or finish tweens, this one included.
    Retire(index);
    Write(entry, target, last);
    if (complete) complete();
}

void TweenManager::Kill(std::uint32_t index, bool complete) {
    if (!complete) {
        Retire(index);
        return;
    }
    Busy busy(*this);
    Entry& entry = _entries[index];
    GameObject* target = nullptr;
    if (entry.Target.Id() != ObjectId{}) {
        target = entry.Target.Get();
        if (!target) {
            Retire(index);
            return;
        }
    }
    try {
        if (!entry.Started) Begin(entry, target);
        Finish(index, target);
    } catch (...) {
        Retire(index);
        throw;
    }
}

int TweenManager::KillAll(const GameObject& target, bool complete) {
    Busy busy(*this);
    const std::uint64_t bornBefore = _lastBorn;  // tweens its callbacks start are not part of this kill
    const ObjectId id = target.Id();
    int killed = 0;
    for (std::uint32_t i = 0; i < _entries.size(); ++i) {
        const Entry& entry = _entries[i];
        if (entry.Status != State::Live || entry.Born > bornBefore || entry.Target.Id() != id) continue;
        Kill(i, complete);
        ++killed;
    }
    return killed;
}

void TweenManager::Shutdown() {
    _shutDown = true;
    Busy busy(*this);
    for (std::uint32_t i = 0; i < _entries.size(); ++i) Retire(i);
}

void TweenManager::Retire(std::uint32_t index) {
    Entry& entry = _entries[index];
    if (entry.Status != State::Live) return;
    entry.Status = State::Dead;
    ++entry.Generation;  // every handle to it is inert from here on
    --_live;
    _pendingFree.push_back(index);
    if (_busy == 0) ReclaimPending();
}

void TweenManager::ReclaimPending() {
    while (!_pendingFree.empty()) {
        const std::uint32_t index = _pendingFree.back();
        _pendingFree.pop_back();
        Reclaim(index);
    }
}

void TweenManager::Reclaim(std::uint32_t index) {
    Entry& entry = _entries[index];
    // Moved out before the slot is freed: destroying captured state can run game code that makes tweens.
    auto getter = std::exchange(entry.Getter, nullptr);
    auto setter = std::exchange(entry.Setter, nullptr);
    auto complete = std::exchange(entry.Complete, nullptr);
    entry.Target = nullptr;
    entry.Status = State::Free;
    _free.push_back(index);
}

}  // namespace Engine
