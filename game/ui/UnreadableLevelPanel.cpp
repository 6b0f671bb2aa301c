#include "game/ui/UnreadableLevelPanel.h"

#include <limits>

#include "engine/scene_io/MethodRegistry.h"
#include "engine/scene_io/TypeRegistry.h"
#include "game/puzzle/GameController.h"
#include "game/puzzle/LevelBuilder.h"
#include "game/puzzle/SceneLoader.h"
#include "game/save/SaveController.h"
#include "game/ui/UIController.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(UnreadableLevelPanel);
ZOREL_REGISTER_METHOD(UnreadableLevelPanel, Skip);

void UnreadableLevelPanel::Update() {
    bool unreadable = false;
    if (auto* controller = GameController::InstanceIfPresent())
        if (auto* root = controller->ActiveLevel().Obj.Get())
            if (auto* builder = root->GetComponent<LevelBuilder>()) unreadable = !builder->Fault().empty();
    if (auto* shown = panel.Get(); shown && shown->ActiveSelf() != unreadable) shown->SetActive(unreadable);
}

void UnreadableLevelPanel::Skip() {
    if (_skipping) return;
    _skipping = true;
    // A skip is no win: only the count moves on (never past the top of its range), nothing is paid and
    // nothing reported.
    int total = SaveController::LevelTotal();
    if (total < std::numeric_limits<int>::max()) SaveController::SetLevelTotal(total + 1);
    NextLevel().Forget();
}

Engine::Task<> UnreadableLevelPanel::NextLevel() {
    // Static: this panel's scene is gone when the load completes.
    co_await SceneLoader::LoadScene();
    if (auto* controller = GameController::Instance()) controller->NewSceneLoaded();
    if (auto* ui = UIController::Instance()) {
        ui->Open("PreGame");
        ui->Open("InGame");
    }
}

}  // namespace Zorel
