// Rigid bodies move by velocity x scaled frame time unless kinematic.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {
namespace {

TEST(Rigidbody, IntegratesItsWorldPositionInScaledTimeUnlessKinematic) {
    Runtime rt;
    auto* parent = GameObject::Create("Parent");
    parent->GetTransform().SetLocalScale({2, 2, 2});  // world motion, whatever the parent's scale
    auto* moving = GameObject::Create("Moving", parent)->AddComponent<Rigidbody>();
    moving->Velocity = {1, 0, -2};
    auto* fixed = GameObject::Create("Fixed")->AddComponent<Rigidbody>();
    fixed->Velocity = {5, 5, 5};
    fixed->IsKinematic = true;

    for (int i = 0; i < 4; ++i) rt.Frame(0.25);
    Time::SetTimeScale(0.5f);
    for (int i = 0; i < 4; ++i) rt.Frame(0.25);
    EXPECT_EQ(moving->GetTransform().Position(), glm::vec3(1.5f, 0, -3.0f));
    EXPECT_EQ(fixed->GetTransform().Position(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace Engine
