/*
 * Compares the rectangle's size with its parent's in each LateUpdate and writes the local scale
 * that makes them match. Without a rectangle on both objects it does nothing.
 */
#include "game/ui/ParentFitter.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/scene_io/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace Smiles {

ZOREL_REGISTER_COMPONENT(ParentFitter);

// Checked every frame after the updates, which also covers any change of the rectangles' sizes.
void ParentFitter::Fit() {
    auto* own = GetComponent<Engine::UI::RectTransform>();
    auto* parent = GetGameObject().Parent();
    auto* parentRect = parent ? parent->GetComponent<Engine::UI::RectTransform>() : nullptr;
    if (!own || !parentRect) return;
    glm::vec2 size = own->RectSize();
    glm::vec2 parentSize = parentRect->RectSize();
    // A side of zero cannot be stretched to any size and would divide by zero below.
    if (size.x == 0.0f || size.y == 0.0f) return;
    // A 200 by 100 rectangle in a 400 by 300 parent gets the scale (2, 3, 1).
    glm::vec3 wanted(parentSize.x / size.x, parentSize.y / size.y, 1.0f);
    auto& transform = GetTransform();
    glm::vec3 difference = transform.LocalScale() - wanted;
    // The squared length is compared, so differences under about 0.00001 count as rounding and
    // cause no write.
    if (glm::dot(difference, difference) >= 1e-10f) transform.SetLocalScale(wanted);
}

}  // namespace Smiles
