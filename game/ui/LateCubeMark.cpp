#include "game/ui/LateCubeMark.h"

#include "engine/core/GameObject.h"
#include "engine/scene_io/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/puzzle/CubeMove.h"
#include "game/puzzle/Tut.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(LateCubeMark);

void LateCubeMark::Update() {
    auto* late = tutorial ? tutorial->LateCube() : nullptr;
    bool waiting = late && !late->Enabled() && late->GetGameObject().ActiveInHierarchy();
    if (auto* graphic = GetGameObject().GetComponent<Engine::UI::Graphic>();
        graphic && graphic->Enabled() != waiting)
        graphic->SetEnabled(waiting);
}

}  // namespace Zorel
