/*
 * Projects the eight corners of each enabled mesh at and below an object and grows one screen box
 * around them. The camera overload only makes the projection and hands over to the other. A single
 * corner that cannot be projected voids the whole result, because a box around the remaining
 * corners would be misleading.
 */
#include "engine/gfx/ScreenBounds.h"

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/GameObject.h"
#include "engine/gfx/CameraProjection.h"
#include "engine/gfx/MeshRenderer.h"

namespace Engine {

std::optional<ScreenBox> ScreenBoundsOf(const Camera& camera, const GameObject& object,
                                        glm::vec2 screenSize) {
    return ScreenBoundsOf(ScreenProjection(camera, screenSize), object);
}

std::optional<ScreenBox> ScreenBoundsOf(const ScreenProjection& projection, const GameObject& object) {
    std::optional<ScreenBox> box;
    bool behind = false;
    object.Walk(false, [&](const GameObject& go) {
        for (auto& component : go.Components()) {
            auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
            if (behind || !renderer || !renderer->Enabled()) continue;
            // One matrix a mesh: the same product Transform::TransformPoint forms for each point.
            glm::mat4 toWorld = go.GetTransform().LocalToWorldMatrix();
            // The built-in meshes fit the unit cube around their origin.
            for (int corner = 0; corner < 8; ++corner) {
                // Each bit of the number picks one axis's side: corner 5 (binary 101) is (0.5,
                // -0.5, 0.5).
                glm::vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                (corner & 4) ? 0.5f : -0.5f);
                auto seen = projection(glm::vec3(toWorld * glm::vec4(local, 1.0f)));
                if (!seen) {
                    // The return ends only this object's visit and the walk may go on, so the flag
                    // makes later visits skip their meshes.
                    behind = true;
                    return;
                }
                // Starts at the first point seen; starting from a zero box would stretch the
                // result to the screen's origin.
                if (!box) box = ScreenBox{*seen, *seen};
                box->Min = glm::min(box->Min, *seen);
                box->Max = glm::max(box->Max, *seen);
            }
        }
    });
    if (behind) return std::nullopt;
    return box;
}

}  // namespace Engine
