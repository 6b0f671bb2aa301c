// TagUtils: whether a scene object carries a tag, through its TagComponent. Tags are compared by name
// (ordinal, case-sensitive), not by asset.
#pragma once

#include <span>

#include "engine/core/GameObject.h"
#include "game/ui/Tag.h"

namespace Zorel {

class TagUtils {
  public:
    /// Whether the object carries a tag named as `tag`; false without a TagComponent.
    static bool ContainsTag(const Engine::GameObject& sceneObject, const Tag& tag);
    /// Whether the object carries a tag named as any of `tags`; false for an empty list or array.
    static bool ContainsTag(const Engine::GameObject& sceneObject, std::span<Tag* const> tags);
};

}  // namespace Zorel
