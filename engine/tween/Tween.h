// Tween: a small copyable handle to one running tween in the TweenManager. It names a slot and the
// generation of that slot, so once the tween has finished or been killed (and its slot possibly reused) every
// call on an old handle does nothing and the queries read false. Setters return the handle for chaining:
//
//     Tweens::LocalMove(cube, target, 0.125f).SetEase(Ease::OutBack).SetLoops(4, LoopType::Yoyo);
//
// A handle belongs to the runtime whose manager made it; like every engine reference it must not be used
// after that runtime is gone.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace Engine {

class GameObject;
class TweenManager;

/// How a tween with several plays begins the next one: Restart jumps back to the start value, Yoyo plays
/// the way back (with the ease mirrored in time).
enum class LoopType { Restart, Yoyo };

class Tween {
  public:
    /// An inert handle.
    Tween() = default;

    /// The default ease is OutQuad.
    Tween SetEase(Ease ease);
    /// `loops` is the total number of plays; -1 (any negative) plays forever, 0 counts as 1.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Waits this many seconds of game time before starting; only for a tween that has not started yet.
    Tween SetDelay(float seconds);
    /// Runs once, in the update step the tween reaches its end (or in Kill(true)); never when it is killed
    /// without completing or its target is destroyed.
    Tween OnComplete(std::function<void()> callback);
    /// Ties a value tween (Tweens::To) to `owner`: it dies with the object, silently, and KillAll(owner)
    /// finds it. Transform tweens are already tied to their object; for them this does nothing.
    Tween LinkTo(GameObject& owner);

    /// Stops the tween where it is; with `complete` it first jumps to its final value and runs OnComplete.
    void Kill(bool complete = false);

    /// Not finished, not killed, and its target (if any) still exists.
    bool IsActive() const;
    /// Active and past its delay.
    bool IsPlaying() const;

    friend bool operator==(const Tween&, const Tween&) = default;

  private:
    friend class TweenManager;
    Tween(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
        : _manager(manager), _index(index), _generation(generation) {}

    TweenManager* _manager = nullptr;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

}  // namespace Engine
