// MeshRenderer: draws a mesh of the built-in set with one material. Disabled or on an inactive object it
// draws nothing. While active and enabled it is listed in the runtime's InstanceSet, which the renderer
// draws from.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/gfx/Material.h"

namespace Engine {

class MeshRenderer : public Component {
  public:
    /// The mesh's name in the built-in set ("Cube").
    std::string Mesh = "Cube";
    Material* SharedMaterial = nullptr;
    /// A direction in the object's own axes drawn as an arrow on the mesh's faces (none when zero):
    /// the owner says what it means, the renderer only shows it.
    glm::vec3 MarkerDirection{0.0f};

    BOOST_DESCRIBE_CLASS(MeshRenderer, (), (Mesh, SharedMaterial, MarkerDirection), (), ())

    /// Tells the renderer that SharedMaterial, its colour or MarkerDirection changed after the renderer
    /// was enabled: drawing keeps each instance until something about it is said to change.
    void LookChanged();

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
