// PlayScreenLayout: the play screen as rectangles, for checks and tools: one entry per visible UI element
// and one per cube in play (the box around its projected corners), in screen pixels, y down. The `layout`
// script command prints it and the page's window.zorel.layout() returns it; both work without a renderer.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace Zorel {

struct LayoutEntry {
    std::string Kind;  // "ui" or "cube"
    std::string Path;
    glm::vec2 Min{0.0f};
    glm::vec2 Max{0.0f};
};

/// Cubes are listed in the game controller's order; none without a controller or an active camera.
std::vector<LayoutEntry> PlayScreenLayout();

}  // namespace Zorel
