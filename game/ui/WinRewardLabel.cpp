/*
 * Writes the win's gold each time the label is enabled. The amount comes from WinReward::GOLD; the
 * controller is only checked for presence, and without one the old text stays.
 */
#include "game/ui/WinRewardLabel.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/scene_io/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/puzzle/GameController.h"
#include "game/puzzle/WinReward.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(WinRewardLabel);

void WinRewardLabel::OnEnable() {
    auto* text = GetGameObject().GetComponent<Engine::UI::Text>();
    auto* controller = GameController::InstanceIfPresent();
    if (text && controller) text->SetText(fmt::format("+{}", WinReward::GOLD));
}

}  // namespace Zorel
