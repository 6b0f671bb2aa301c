// Tweens: the calls game code starts tweens with. Each returns a Tween handle to chain settings on; the
// tween runs in the current runtime's TweenManager from its next update step.
#pragma once

#include <glm/vec3.hpp>

#include <functional>

#include "engine/tween/Tween.h"

namespace Engine {

class GameObject;
class Transform;

class Tweens {
  public:
    static Tween LocalMove(GameObject& target, glm::vec3 to, float duration);
    static Tween LocalMove(Transform& target, glm::vec3 to, float duration);
    /// Local scale to `to` on every axis.
    static Tween Scale(GameObject& target, float to, float duration);
    static Tween Scale(GameObject& target, glm::vec3 to, float duration);
    /// Any float (a canvas group's alpha, a volume). The setter usually reaches into an object: LinkTo that
    /// object so the tween cannot outlive it.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
                    float duration);
    /// Kills every tween on `target`; returns how many.
    static int KillAll(GameObject& target, bool complete = false);
};

}  // namespace Engine
