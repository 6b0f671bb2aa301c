/*
 * Walks the controller's cubes in list order and returns the path of the first that passes each
 * test in turn: free to leave, projected to a screen point, open to a tap through the UI, and hit
 * first by the ray through that point. A cube failing a test only moves the search on.
 */
#include "game/puzzle/PlayableCube.h"

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/gfx/CameraProjection.h"
#include "engine/host/InputScriptCommands.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIInput.h"
#include "game/puzzle/CubeMove.h"
#include "game/puzzle/GameController.h"

namespace Zorel {

namespace {

// An object counts as below itself, so a collider on the cube's own object matches too.
bool IsBelow(const Engine::GameObject* object, const Engine::GameObject& root) {
    for (; object; object = object->Parent())
        if (object == &root) return true;
    return false;
}

}  // namespace

std::string PlayableCube() {
    auto* controller = Engine::FindObjectOfType<GameController>();
    auto* camera = Engine::ActiveCamera();
    if (!controller || !camera) return {};
    if (!GameController::IsGamePlaying()) {
        auto* start = Engine::Runtime::Current().FindByPath("//TapToStart");
        if (!start || !start->ActiveInHierarchy()) return {};
    }
    glm::vec2 screen(static_cast<float>(Engine::Screen::Width()),
                     static_cast<float>(Engine::Screen::Height()));
    for (const auto& cube : controller->CubeList) {
        if (!cube || cube->IsComplete || cube->IsMoving() || cube->FirstBlocker()) continue;
        auto& object = cube->GetGameObject();
        auto point = Engine::ScreenPointOfObject(object);
        if (!point) continue;
        if (Engine::UI::UIInput::IsPointerOverUI(*point)) {
            auto* button = Engine::UI::UIInput::ButtonAt(*point);
            // UI without a button at this point blocks the cube, as does a button that keeps its
            // taps or cannot be pressed now.
            if (!button || !button->PassTapThrough || !button->IsInteractable()) continue;
        }
        auto hit = Engine::Physics::Raycast(Engine::ScreenPointToRay(*camera, *point, screen));
        if (hit && IsBelow(&hit->Collider->GetGameObject(), object)) return object.Path();
    }
    return {};
}

}  // namespace Zorel
