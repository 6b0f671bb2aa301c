/*
 * Writes the level total less one into the Text on its own object at each enable; the saturating
 * add keeps the subtraction from wrapping at the integer minimum.
 */
#include "game/ui/CompletedLevelLabel.h"

#include "engine/core/GameObject.h"
#include "engine/core/SaturatingMath.h"
#include "engine/scene_io/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/save/SaveController.h"
#include "game/ui/LevelFrame.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(CompletedLevelLabel);

void CompletedLevelLabel::OnEnable() {
    if (auto* text = GetGameObject().GetComponent<Engine::UI::Text>())
        text->SetText(LevelFrame::Label(Engine::SaturatingAdd(SaveController::LevelTotal(), -1)));
}

}  // namespace Zorel
