// Rect: an axis-aligned rectangle of the UI, in canvas units (y up) or screen pixels (y down).
#pragma once

#include <glm/vec2.hpp>

namespace Engine::UI {

struct Rect {
    glm::vec2 Min{0.0f};
    glm::vec2 Max{0.0f};

    glm::vec2 Size() const { return Max - Min; }
    glm::vec2 Center() const { return (Min + Max) * 0.5f; }
    /// Edges count as inside, so that two touching buttons leave no gap between them; a rectangle without
    /// area (scaled to nothing) contains no point.
    bool Contains(glm::vec2 p) const {
        return Min.x < Max.x && Min.y < Max.y && p.x >= Min.x && p.x <= Max.x && p.y >= Min.y && p.y <= Max.y;
    }
};

}  // namespace Engine::UI
