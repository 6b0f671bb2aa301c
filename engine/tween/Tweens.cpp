/*
 * Forwards each call to the current runtime's TweenManager, which stores the tween and hands back
 * its handle.
 */
#include "engine/tween/Tweens.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

Tween Tweens::LocalMove(GameObject& target, glm::vec3 to, float duration) {
    return TweenManager::Current().Add(target, TweenManager::Property::LocalPosition, to, duration);
}

Tween Tweens::LocalMove(Transform& target, glm::vec3 to, float duration) {
    return LocalMove(target.GetGameObject(), to, duration);
}

Tween Tweens::Scale(GameObject& target, float to, float duration) {
    // A scale of 2 becomes (2, 2, 2), but each axis still starts from its own current value.
    return Scale(target, glm::vec3(to), duration);
}

Tween Tweens::Scale(GameObject& target, glm::vec3 to, float duration) {
    return TweenManager::Current().Add(target, TweenManager::Property::LocalScale, to, duration);
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    return TweenManager::Current().Add(std::move(getter), std::move(setter), to, duration);
}

int Tweens::KillAll(GameObject& target, bool complete) {
    // With `complete`, callbacks run inside this call; tweens they start on the same target
    // survive it.
    return TweenManager::Current().KillAll(target, complete);
}

}  // namespace Engine
