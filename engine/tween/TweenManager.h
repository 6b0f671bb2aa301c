// TweenManager: the runtime service that owns every tween and advances it in scaled game time in the update
// step, after the task continuations (so a routine that resumes this frame can still start a tween that
// moves this frame). Tweens live in reusable slots and are reached through generation-checked Tween
// handles; a steady set of running tweens allocates nothing per frame.
//
// A tween reads its start value when it starts: in its first update step, or in the step its delay runs
// out. A tween made during the update step (from a callback, say) is first advanced in the next frame.
// A tween whose target object has been destroyed dies silently, without its callback.
#pragma once

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RuntimeService.h"
#include "engine/tween/Tween.h"

namespace Engine {

class GameObject;

class TweenManager final : public RuntimeService {
  public:
    enum class Property { LocalPosition, LocalScale };

    TweenManager() {
        _free.reserve(Slots::BLOCK);
        _pendingFree.reserve(Slots::BLOCK);
    }
    /// The manager of the current runtime (made on first use).
    static TweenManager& Current();

    int UpdateOrder() const override { return 100; }
    void UpdateStep() override;
    /// Kills every tween without callbacks; tweens asked for afterwards (from teardown hooks) are inert.
    void Shutdown() override;

    /// Tweens a transform property of `target` to `to` over `duration` seconds.
    Tween Add(GameObject& target, Property property, glm::vec3 to, float duration);
    /// Tweens any float, read through `getter` when the tween starts and written through `setter`.
    Tween Add(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    /// Kills every tween on `target` (and every value tween linked to it); returns how many.
    int KillAll(const GameObject& target, bool complete = false);

    std::size_t ActiveCount() const { return _live; }
    /// Slots ever made: stays flat while tweens come and go.
    std::size_t SlotCount() const { return _entries.size(); }

  private:
    friend class Tween;
    class Busy;

    enum class State : std::uint8_t { Free, Live, Dead };
    enum class Channel : std::uint8_t { LocalPosition, LocalScale, Value };

    struct Entry {
        std::uint32_t Generation = 1;
        State Status = State::Free;
        Channel Drives = Channel::Value;
        Ease Curve = Ease::OutQuad;
        LoopType Loop = LoopType::Restart;
        bool Started = false;
        int Loops = 1;              // total plays; negative plays forever
        std::int64_t Played = 0;    // plays finished so far
        std::uint64_t Born = 0;     // creation serial, so a pass leaves tweens made during it alone
        Handle<GameObject> Target;  // none for a value tween that is not linked
        float Duration = 0.0f;
        double Delay = 0.0;
        double Elapsed = 0.0;  // into the current play
        glm::vec3 From{0.0f};
        glm::vec3 To{0.0f};
        std::function<float()> Getter;
        std::function<void(float)> Setter;
        std::function<void()> Complete;
    };

    static Entry* Find(const Tween& tween);
    std::uint32_t NewSlot();
    void Advance(std::uint32_t index, double dt);
    void Begin(Entry& entry, GameObject* target);
    void Write(Entry& entry, GameObject* target, const glm::vec3& value);
    void Finish(std::uint32_t index, GameObject* target);
    void Kill(std::uint32_t index, bool complete);
    void Retire(std::uint32_t index);
    void Reclaim(std::uint32_t index);
    void ReclaimPending();

    // Slots in blocks that never move: game code run from a setter may add tweens, and growing must not
    // move the entry whose setter is running. The first block is made with the manager, so the tweens of
    // a frame of play take slots without a heap allocation.
    class Slots {
      public:
        static constexpr std::size_t BLOCK = 64;
        Slots() { _blocks.push_back(std::make_unique<std::array<Entry, BLOCK>>()); }
        std::size_t size() const { return _count; }
        Entry& operator[](std::size_t i) { return (*_blocks[i / BLOCK])[i % BLOCK]; }
        const Entry& operator[](std::size_t i) const { return (*_blocks[i / BLOCK])[i % BLOCK]; }
        void emplace_back() {
            if (_count == _blocks.size() * BLOCK)
                _blocks.push_back(std::make_unique<std::array<Entry, BLOCK>>());
            ++_count;
        }

      private:
        std::vector<std::unique_ptr<std::array<Entry, BLOCK>>> _blocks;
        std::size_t _count = 0;
    };
    Slots _entries;
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _pendingFree;
    std::uint64_t _lastBorn = 0;
    std::size_t _live = 0;
    int _busy = 0;
    bool _shutDown = false;
};

}  // namespace Engine
