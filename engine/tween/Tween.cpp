/*
 * Turns each call on a handle into a lookup of its manager entry, and reads or edits that entry
 * only when the lookup succeeds.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

Tween Tween::SetEase(Ease ease) {
    if (auto* entry = TweenManager::Find(*this)) entry->Curve = ease;
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) {
    if (auto* entry = TweenManager::Find(*this)) {
        entry->Loops = loops < 0 ? -1 : std::max(1, loops);
        entry->Loop = type;
    }
    return *this;
}

Tween Tween::SetDelay(float seconds) {
    // Started is set when the start value is read; a delay set after that would freeze the tween
    // midway.
    if (auto* entry = TweenManager::Find(*this); entry && !entry->Started)
        entry->Delay = std::max(0.0f, seconds);
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) {
    if (auto* entry = TweenManager::Find(*this)) entry->Complete = std::move(callback);
    return *this;
}

Tween Tween::LinkTo(GameObject& owner) {
    if (auto* entry = TweenManager::Find(*this); entry && entry->Drives == TweenManager::Channel::Value)
        entry->Target = Handle<GameObject>(owner);
    return *this;
}

void Tween::Kill(bool complete) {
    // A successful Find also proves that _manager is set and _index is in range.
    if (TweenManager::Find(*this)) _manager->Kill(_index, complete);
}

bool Tween::IsActive() const {
    auto* entry = TweenManager::Find(*this);
    // The entry of a destroyed target stays live until the manager next visits it, so the target
    // is checked here too.
    return entry && (entry->Target.Id() == ObjectId{} || entry->Target.Get() != nullptr);
}

bool Tween::IsPlaying() const {
    return IsActive() && TweenManager::Find(*this)->Delay <= 0.0;
}

}  // namespace Engine
