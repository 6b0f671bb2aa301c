/*
 * Gathers the visible UI elements first and the cubes after them into one flat list, read afresh
 * on each call. Cubes are projected through the active camera at the current screen size.
 */
#include "game/puzzle/PlayScreenLayout.h"

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/gfx/CameraProjection.h"
#include "engine/gfx/ScreenBounds.h"
#include "engine/ui/ScreenLayout.h"
#include "game/puzzle/CubeMove.h"
#include "game/puzzle/GameController.h"

namespace Zorel {

std::vector<LayoutEntry> PlayScreenLayout() {
    std::vector<LayoutEntry> out;
    for (const auto& element : Engine::UI::VisibleElements())
        out.push_back({"ui", element.Object->Path(), element.OnScreen.Min, element.OnScreen.Max});
    auto* controller = Engine::FindObjectOfType<GameController>();
    auto* camera = Engine::ActiveCamera();
    // Returns the UI entries already gathered, not an empty list: only the cubes need a controller
    // and a camera.
    if (!controller || !camera) return out;
    glm::vec2 screen(static_cast<float>(Engine::Screen::Width()),
                     static_cast<float>(Engine::Screen::Height()));
    Engine::ScreenProjection projection(*camera, screen);
    for (const auto& cube : controller->CubeList) {
        if (!cube || !cube->GetGameObject().ActiveInHierarchy()) continue;
        // A cube without a projected box is skipped, so cube entries need not match CubeList's
        // indices.
        if (auto box = Engine::ScreenBoundsOf(projection, cube->GetGameObject()))
            out.push_back({"cube", cube->GetGameObject().Path(), box->Min, box->Max});
    }
    return out;
}

}  // namespace Zorel
