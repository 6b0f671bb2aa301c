/*
 * Checks the play state and the saved level count every frame and touches the graphic only when
 * its state must change. Only the graphic is switched, not the object, so Update can turn it on
 * again later.
 */
#include "game/ui/LevelTip.h"

#include "engine/core/GameObject.h"
#include "engine/scene_io/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/puzzle/GameController.h"
#include "game/save/SaveController.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(LevelTip);

void LevelTip::Update() {
    int level = SaveController::LevelTotal();
    bool show = GameController::IsGamePlaying() && level >= FirstLevel && level <= LastLevel;
    if (auto* graphic = GetGameObject().GetComponent<Engine::UI::Graphic>();
        graphic && graphic->Enabled() != show)
        graphic->SetEnabled(show);
}

}  // namespace Zorel
