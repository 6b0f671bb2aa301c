// DemoBoot: the boot scene's one component until the game's own scenes exist: on its first frame it
// loads build scene 1 and says so when the load is done.
#pragma once

#include <boost/describe/class.hpp>

#include "engine/core/GameObject.h"

namespace Zorel::Demo {

class DemoBoot : public Engine::Component {
public:
    int SceneToLoad = 1;
    BOOST_DESCRIBE_CLASS(DemoBoot, (), (SceneToLoad), (), ())

protected:
    void Start() override;
};

}  // namespace Zorel::Demo
