#include "game/ui/LateCubeMark.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/scene_io/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzle/CubeMove.h"
#include "game/puzzle/Tut.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(LateCubeMark);

bool LateCubeMark::OnScreen() const {
    // Zoomed or panned, the waiting cube may be out of sight: its lock goes with it rather than sit at the
    // screen's edge or beyond.
    auto placement = Engine::UI::RectTransform::Place(GetGameObject());
    if (!placement) return true;
    auto rect = placement->OnScreen();
    auto safe = Engine::Screen::SafeArea();
    return rect.Min.x >= safe.Left && rect.Min.y >= safe.Top &&
           rect.Max.x <= static_cast<float>(Engine::Screen::Width()) - safe.Right &&
           rect.Max.y <= static_cast<float>(Engine::Screen::Height()) - safe.Bottom;
}

void LateCubeMark::LateUpdate() {
    auto* late = tutorial ? tutorial->LateCube() : nullptr;
    bool waiting = late && !late->Enabled() && late->GetGameObject().ActiveInHierarchy() && OnScreen();
    if (auto* graphic = GetGameObject().GetComponent<Engine::UI::Graphic>();
        graphic && graphic->Enabled() != waiting)
        graphic->SetEnabled(waiting);
}

}  // namespace Zorel
