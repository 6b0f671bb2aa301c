#include "game/puzzle/LoadSceneController.h"

#include "engine/scene_io/TypeRegistry.h"
#include "game/puzzle/PlayPreparation.h"
#include "game/puzzle/SceneLoader.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(LoadSceneController);

void LoadSceneController::Awake() {
    PlayPreparation::Prepare();
}

void LoadSceneController::Start() {
    LoadGame().Forget();
}

// Static: the boot scene, and this component with it, is gone when the load completes.
Engine::Task<> LoadSceneController::LoadGame() {
    co_await SceneLoader::LoadScene();
}

}  // namespace Zorel
