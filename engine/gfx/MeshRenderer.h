// MeshRenderer: draws a mesh of the built-in set with one material. Disabled or on an inactive object it
// draws nothing.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/gfx/Material.h"

namespace Engine {

class MeshRenderer : public Component {
  public:
    /// The mesh's name in the built-in set ("Cube").
    std::string Mesh = "Cube";
    Material* SharedMaterial = nullptr;

    BOOST_DESCRIBE_CLASS(MeshRenderer, (), (Mesh, SharedMaterial), (), ())
};

}  // namespace Engine
