// Material: the surface of a mesh, authored as an asset (content/assets/Materials/*.json). The renderer
// lights a single base colour; the headless build only keeps it.
#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Asset.h"

namespace Engine {

class Material : public Asset {
  public:
    glm::vec4 Color{1.0f};
    BOOST_DESCRIBE_CLASS(Material, (Asset), (Color), (), ())
};

}  // namespace Engine
