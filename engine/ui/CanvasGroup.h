// CanvasGroup: fades and locks a whole branch of the UI at once. Its alpha multiplies the alpha of every
// graphic below it (and of the groups below it); Interactable false makes the buttons below ignore
// presses; BlocksRaycasts false lets the pointer pass through the graphics below as if they were not there.
// Groups nest: the effect is the product (alpha) or conjunction (flags) of every enabled group on the
// object and its ancestors, up to and including a group that ignores its parents.
#pragma once

#include <boost/describe/class.hpp>

#include "engine/core/Component.h"

namespace Engine::UI {

class CanvasGroup : public Component {
  public:
    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlocksRaycasts = true;
    bool IgnoreParentGroups = false;

    /// What the groups at and above an object add up to.
    struct Effect {
        float Alpha = 1.0f;
        bool Interactable = true;
        bool BlocksRaycasts = true;
    };
    static Effect EffectOn(const GameObject& object);
    /// Sets Alpha, marking UiChanges when it differs.
    void SetAlpha(float alpha);
    /// The effect on `object` given the effect on its parent: what a walk down the hierarchy carries.
    static Effect EffectBelow(const Effect& parent, const GameObject& object);

    BOOST_DESCRIBE_CLASS(CanvasGroup, (Component), (Alpha, Interactable, BlocksRaycasts, IgnoreParentGroups),
                         (), ())
};

}  // namespace Engine::UI
