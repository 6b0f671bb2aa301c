#include "engine/gfx/ScreenBounds.h"

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/gfx/CameraProjection.h"
#include "engine/gfx/MeshRenderer.h"

namespace Engine {

std::optional<ScreenBox> ScreenBoundsOf(const Camera& camera, const GameObject& object,
                                        glm::vec2 screenSize) {
    std::optional<ScreenBox> box;
    for (auto* renderer : object.GetComponentsInChildren<MeshRenderer>(false)) {
        if (!renderer->Enabled()) continue;
        const auto& t = renderer->GetGameObject().GetTransform();
        // The built-in meshes fit the unit cube around their origin.
        for (int corner = 0; corner < 8; ++corner) {
            glm::vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                            (corner & 4) ? 0.5f : -0.5f);
            auto seen = WorldToScreenPoint(camera, t.TransformPoint(local), screenSize);
            if (!seen) return std::nullopt;
            if (!box) box = ScreenBox{*seen, *seen};
            box->Min = glm::min(box->Min, *seen);
            box->Max = glm::max(box->Max, *seen);
        }
    }
    return box;
}

}  // namespace Engine
