// Ray casts against box colliders: nearest hit, oriented and scaled boxes, inactive and disabled
// colliders, the distance limit and rays that start inside a box.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

namespace Engine {
namespace {

BoxCollider* Box(const char* name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f)) {
    auto* go = GameObject::Create(name);
    go->GetTransform().SetLocalPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->Size = size;
    return box;
}

TEST(Physics, TheNearestBoxAlongTheRayIsHitAtItsNearFace) {
    Runtime rt;
    auto* far = Box("Far", {0, 0, 10});
    auto* near = Box("Near", {0, 0, 5});
    Box("Aside", {3, 0, 2});
    auto hit = Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 2));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Collider, near);
    EXPECT_FLOAT_EQ(hit->Distance, 4.5f);
    EXPECT_FLOAT_EQ(hit->Point.z, 4.5f);

    near->SetEnabled(false);
    EXPECT_EQ(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1))->Collider, far);
    far->GetGameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1)));
    near->SetEnabled(true);
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), 4.0f));  // limit short of the face
    EXPECT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), 4.6f));
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, -1)));  // behind the origin
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0)));
}

TEST(Physics, BoxesTurnScaleAndOffsetWithTheirObjectAndParents) {
    Runtime rt;
    // A long thin box along x, turned 90 degrees about y so it lies along z, under a parent scaled x2.
    auto* parent = GameObject::Create("Parent");
    parent->GetTransform().SetLocalScale(glm::vec3(2.0f));
    auto* go = GameObject::Create("Bar", parent);
    go->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    auto* bar = go->AddComponent<BoxCollider>();
    bar->Size = {4, 0.5f, 0.5f};
    bar->Center = {1, 0, 0};  // local +x turns to world -z

    // Along world x at z = -5 the bar (world z from -2*(1+2)=-6 to -2*(1-2)=2, 1 thick) is crossed.
    auto side = Physics::Raycast(glm::vec3(-10, 0, -5), glm::vec3(1, 0, 0));
    ASSERT_TRUE(side);
    EXPECT_EQ(side->Collider, bar);
    EXPECT_NEAR(side->Distance, 9.5f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast(glm::vec3(-10, 0, -6.5f), glm::vec3(1, 0, 0)));
    EXPECT_TRUE(Physics::Raycast(glm::vec3(-10, 0, 1.5f), glm::vec3(1, 0, 0)));
    // From beyond the end along z the hit is the end face at world z = -6.
    auto end = Physics::Raycast(glm::vec3(0, 0, -20), glm::vec3(0, 0, 1));
    ASSERT_TRUE(end);
    EXPECT_NEAR(end->Distance, 14.0f, 1e-4f);
    EXPECT_NEAR(end->Point.z, -6.0f, 1e-4f);
}

TEST(Physics, ARayStartingInsideABoxHitsItAtZero) {
    Runtime rt;
    auto* box = Box("Box", {0, 0, 0}, {2, 2, 2});
    Box("Beyond", {0, 0, 5});
    auto hit = Physics::Raycast(glm::vec3(0.5f, 0, 0), glm::vec3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Collider, box);
    EXPECT_EQ(hit->Distance, 0.0f);
}

}  // namespace
}  // namespace Engine
