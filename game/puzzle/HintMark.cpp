/*
 * Marks the cube that Hint chooses and remembers it by handle. The flag on the cube itself decides
 * how long the mark lasts, so nothing here has to clear the handle.
 */
#include "game/puzzle/HintMark.h"

#include "engine/core/Screen.h"
#include "engine/gfx/CameraProjection.h"
#include "game/puzzle/CubeMove.h"
#include "game/puzzle/ManualRotate.h"

namespace Zorel {

bool HintMark::Mark(const std::vector<Engine::Handle<CubeMove>>& cubes) {
    auto* camera = Engine::ActiveCamera();
    glm::vec2 screen(static_cast<float>(Engine::Screen::Width()),
                     static_cast<float>(Engine::Screen::Height()));
    auto choice = _choice.Choose(cubes, camera, screen);
    if (!choice.Cube) return false;
    choice.Cube->SetHinted(true);
    _hinted = choice.Cube;
    // The turning component is looked for on the cube's parent; without a parent or a ManualRotate
    // there, the cube is still marked but the view stays put.
    if (!choice.Seen)
        if (auto* level = choice.Cube->GetGameObject().Parent())
            if (auto* rotate = level->GetComponent<ManualRotate>()) rotate->ShowCube(*choice.Cube);
    return true;
}

CubeMove* HintMark::Cube() const {
    return _hinted && _hinted->IsHinted() ? _hinted.Get() : nullptr;
}

}  // namespace Zorel
