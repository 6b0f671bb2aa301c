// LoadSceneController: the boot scene's one job, moving on to the game scene on its first frame, with
// what play needs made before it.
#pragma once

#include "engine/core/Component.h"
#include "engine/task/Task.h"

namespace Zorel {

class LoadSceneController : public Engine::Component {
  public:
    BOOST_DESCRIBE_CLASS(LoadSceneController, (), (), (), ())

  protected:
    void Awake() override;
    void Start() override;

  private:
    static Engine::Task<> LoadGame();
};

}  // namespace Zorel
