// Rigidbody: per-frame integration of the velocity.
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene_io/TypeRegistry.h"

namespace Engine {

ZOREL_REGISTER_COMPONENT(Rigidbody);

void Rigidbody::Update() {
    if (IsKinematic) return;
    auto& t = GetTransform();
    t.SetPosition(t.Position() + Velocity * Time::DeltaTime());
}

}  // namespace Engine
