// AnimatedElement: what panels and popups share. Shown and hidden with an animation clip and a fixed wait
// in scaled game time; isAnimationEnded is false while a show or hide runs. Show and Hide do not cancel
// each other: each marks the element settled when its own wait ends. Destroying the element while one
// waits ends it cancelled, with isAnimationEnded left false and nothing deactivated.
#pragma once

#include <boost/describe/class.hpp>

#include "engine/core/CancellationToken.h"
#include "engine/core/Object.h"
#include "engine/ui/Animation.h"
#include "game/ui/UIBase.h"

namespace Zorel {

class AnimatedElement : public UIBase {
  public:
    /// Plays the clips; when absent (or destroyed) the element shows and hides at once.
    Engine::Handle<Engine::UI::Animation> animationComponent;
    Engine::UI::AnimationClip* showAnimation = nullptr;
    Engine::UI::AnimationClip* hideAnimation = nullptr;
    float showDuration = 1.0f;
    float hideDuration = 1.0f;
    bool deActivateSceneObjectWhenHide = true;
    bool deActiveSceneObjectOnCreate = false;

    void Initialize() override;
    Engine::Task<> Show() override;
    Engine::Task<> Hide() override;

    BOOST_DESCRIBE_CLASS(AnimatedElement, (UIBase),
                         (animationComponent, showAnimation, hideAnimation, showDuration, hideDuration,
                          deActivateSceneObjectWhenHide, deActiveSceneObjectOnCreate),
                         (), ())

  protected:
    bool isAnimationEnded = true;
    /// Taken in Initialize; cancelled when the element is destroyed.
    Engine::CancellationToken cancellationToken;

  private:
    Engine::CancellationToken WaitToken();
};

}  // namespace Zorel
