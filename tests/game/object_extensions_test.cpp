// Extensions on scene objects, components, rigid bodies and placements, and the closest-object search.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "game/extensions/ComponentExtensions.h"
#include "game/extensions/ListExtensions.h"
#include "game/extensions/PhysicsBodyExtensions.h"
#include "game/extensions/PlacementExtensions.h"
#include "game/extensions/SceneObjectExtensions.h"

namespace Zorel {
namespace {

// An empty component, there to be a type that can be looked up, added and counted without any
// behaviour of its own getting in the way.
class Marker : public Engine::Component {};

// Each test gets a fresh world in rt, built before its body runs, so objects made in one test do
// not reach the next.
class ObjectExtensionsTest : public ::testing::Test {
  protected:
    Engine::GameObject* At(const char* name, glm::vec3 position) {
        auto* go = Engine::GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        return go;
    }
    Engine::Runtime rt;
};

// The limit applies to the square: 31 * 31 = 961 is under 1000 and found, while 32 * 32 = 1024 is
// over it and gives null, just as an empty list does.
TEST_F(ObjectExtensionsTest, ClosestSearchStartsAtASquaredDistanceOf1000) {
    auto* near31 = At("31", {31, 0, 0});
    auto* far32 = At("32", {0, 32, 0});
    EXPECT_EQ(ListExtensions::ZoGetClosest(std::vector<Engine::GameObject*>{near31}, glm::vec3(0)), near31);
    EXPECT_EQ(ListExtensions::ZoGetClosest(std::vector<Engine::GameObject*>{far32}, glm::vec3(0)), nullptr);
    EXPECT_EQ(ListExtensions::ZoGetClosest(std::vector<Engine::GameObject*>{}, glm::vec3(0)), nullptr);

    auto* a = At("a", {1, 1, 0});
    auto* b = At("b", {-1, 1, 0});  // as near as a: the first wins
    auto* c = At("c", {0, 3, 0});
    // From (0, 0.5, 0) the squared distances are 992.25 for far32, 6.25 for c and 1.25 for both a
    // and b, so the best is replaced twice and the tie keeps a. Arrays of handles must work as
    // well as vectors of pointers.
    std::array<Engine::Handle<Engine::GameObject>, 4> items{far32, c, a, b};
    EXPECT_EQ(ListExtensions::ZoGetClosest(items, glm::vec3(0, 0.5f, 0)), a);
    EXPECT_EQ(ListExtensions::ZoGetClosest(items, glm::vec3(0, 2.9f, 0)), c);

    // The array still holds its handle to a after the frame has carried out the destruction. The
    // search must throw on such an entry, not skip it.
    Engine::Object::Destroy(a);
    rt.Frame(0.1);
    EXPECT_THROW(ListExtensions::ZoGetClosest(items, glm::vec3(0)), Engine::MissingReferenceError);
}

TEST_F(ObjectExtensionsTest, GetOrAddAddsOnceAndReferencesFillWhenEmptyOrForced) {
    auto* go = Engine::GameObject::Create("Holder");
    EXPECT_FALSE(SceneObjectExtensions::HasComponent<Marker>(*go));
    auto* added = SceneObjectExtensions::GetOrAddComponent<Marker>(*go);
    EXPECT_EQ(SceneObjectExtensions::GetOrAddComponent<Marker>(*go), added);
    EXPECT_TRUE(SceneObjectExtensions::HasComponent<Marker>(*go));
    EXPECT_EQ(go->GetComponents<Marker>().size(), 1u);

    // The body sits on Holder beside the added marker, while the field starts out pointing at a
    // marker on another object. The forced call must therefore find the one on the body's own
    // object.
    auto* self = go->AddComponent<Engine::Rigidbody>();
    auto* elsewhere = Engine::GameObject::Create("Elsewhere")->AddComponent<Marker>();
    Engine::Handle<Marker> field = elsewhere;
    ComponentExtensions::ZoGetReference(*self, field);
    EXPECT_EQ(field.Get(), elsewhere);  // present: left alone
    ComponentExtensions::ZoGetReference(*self, field, true);
    EXPECT_EQ(field.Get(), added);
    Engine::Object::Destroy(added);
    rt.Frame(0.1);
    ComponentExtensions::ZoGetReference(*self, field);  // destroyed counts as empty; none is there now
    EXPECT_EQ(field, nullptr);
}

TEST_F(ObjectExtensionsTest, VelocityTurnsOrRescalesAndTinyVectorsStopTheBody) {
    auto* body = Engine::GameObject::Create("Body")->AddComponent<Engine::Rigidbody>();
    body->Velocity = {3, 4, 0};
    // The speed of (3, 4, 0) is 5 and is kept; the length 2 of the new direction does not count,
    // hence (0, 0, -5).
    PhysicsBodyExtensions::ChangeDirection(*body, {0, 0, -2});
    EXPECT_EQ(body->Velocity, glm::vec3(0, 0, -5));
    PhysicsBodyExtensions::NormalizeVelocity(*body, 2);
    EXPECT_EQ(body->Velocity, glm::vec3(0, 0, -2));
    // A vector this short counts as having no direction, so the body stops instead of keeping its
    // speed of 2.
    PhysicsBodyExtensions::ChangeDirection(*body, {0.000005f, 0, 0});
    EXPECT_EQ(body->Velocity, glm::vec3(0));
    // The same holds for the velocity itself: a tiny one becomes zero and is not blown up to a
    // speed of 10.
    body->Velocity = {0.000001f, 0, 0};
    PhysicsBodyExtensions::NormalizeVelocity(*body, 10);
    EXPECT_EQ(body->Velocity, glm::vec3(0));
}

TEST_F(ObjectExtensionsTest, ResetsPutTheObjectAtTheWorldOriginWithItsParentsRotationAndScale) {
    auto* parent = At("Parent", {5, 0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    auto* child = Engine::GameObject::Create("Child", parent);
    auto& t = child->GetTransform();
    t.SetLocalPosition({1, 1, 1});
    t.SetLocalEulerAngles({0, 90, 0});
    t.SetLocalScale({3, 3, 3});
    // The position is reset in world space, the rotation and scale in local space. With the parent
    // at x = 5 and scaled by 2, the child's local x has to become -2.5 to land on the origin, and
    // it still takes on the parent's scale of 2.
    PlacementExtensions::ResetTransformation(t);
    EXPECT_NEAR(glm::length(t.Position()), 0.0f, 1e-5f);
    EXPECT_EQ(t.LocalRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(t.LocalScale(), glm::vec3(1));
}

}  // namespace
}  // namespace Zorel
