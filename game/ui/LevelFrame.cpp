#include "game/ui/LevelFrame.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene_io/TypeRegistry.h"
#include "game/puzzle/GameController.h"
#include "game/save/SaveController.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(LevelFrame);

std::string LevelFrame::Label(int levelTotal) {
    // The "00" number format: at least two digits, the sign in front of the padding.
    auto magnitude =
        levelTotal < 0 ? -static_cast<long long>(levelTotal) : static_cast<long long>(levelTotal);
    return fmt::format("Level {}{:02}", levelTotal < 0 ? "-" : "", magnitude);
}

void LevelFrame::Initialize() {
    FrameBase::Initialize();
    text->SetText(Label(SaveController::LevelTotal()));
}

void LevelFrame::ReAssign() {
    // The daily puzzle is no level of the count.
    auto* controller = GameController::InstanceIfPresent();
    text->SetText(controller && controller->IsDaily() ? std::string("Daily puzzle")
                                                      : Label(SaveController::LevelTotal()));
    Engine::Log::Info("New Level");
}

}  // namespace Zorel
