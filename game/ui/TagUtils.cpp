/*
 * Looks through the object's own TagComponent, not those of its parents or children, and stops at
 * the first name that matches.
 */
#include "game/ui/TagUtils.h"

#include "game/ui/TagComponent.h"

namespace Zorel {

bool TagUtils::ContainsTag(const Engine::GameObject& sceneObject, const Tag& tag) {
    auto* component = sceneObject.GetComponent<TagComponent>();
    if (!component) return false;
    for (auto* own : component->Tags())
        if (own && own->Value() == tag.Value()) return true;
    return false;
}

bool TagUtils::ContainsTag(const Engine::GameObject& sceneObject, std::span<Tag* const> tags) {
    auto* component = sceneObject.GetComponent<TagComponent>();
    if (!component) return false;
    // Unset entries (an authored null) name nothing, on either side.
    for (auto* own : component->Tags()) {
        if (!own) continue;
        // Own tags A, B against given C, B: A matches neither, B matches the second, so the result
        // is true.
        for (auto* given : tags)
            if (given && own->Value() == given->Value()) return true;
    }
    return false;
}

}  // namespace Zorel
