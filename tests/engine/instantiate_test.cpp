// Copies of live objects: structure, placement, flags and authored fields, references moved into the copy,
// the lifecycle after the fields, and refusal of types the registry does not know.
#include <gtest/gtest.h>

#include <stdexcept>

#include <boost/describe/class.hpp>

#include "engine/core/Runtime.h"
#include "engine/scene_io/Instantiate.h"
#include "engine/scene_io/TypeRegistry.h"

namespace Engine {
namespace {

// Its described fields cover three cases for a copy: a plain value, a single handle and a list of
// handles. The other two record when and how often Awake ran.
class CopyProbe : public Component {
  public:
    int Count = 0;
    Handle<GameObject> Target;
    std::vector<Handle<CopyProbe>> Peers;
    int CountAtAwake = -1;  // not authored: shows the fields were in place before Awake
    int Awakes = 0;
    BOOST_DESCRIBE_CLASS(CopyProbe, (), (Count, Target, Peers), (), ())

  protected:
    void Awake() override {
        CountAtAwake = Count;
        ++Awakes;
    }
};
// Without this registration Instantiate would throw for CopyProbe, as it does for the type below.
ZOREL_REGISTER_COMPONENT(CopyProbe);

// Must stay without a registration: the last test relies on Instantiate refusing it.
class Unregistered : public Component {};

TEST(Instantiate, CopiesTheSubTreeWithItsPlacementFlagsAndAuthoredFields) {
    Runtime rt;
    auto* outside = GameObject::Create("Outside");
    auto* original = GameObject::Create("Spark");
    original->GetTransform().SetLocalPosition({1, 2, 3});
    original->GetTransform().SetLocalScale({2, 2, 2});
    auto* probe = original->AddComponent<CopyProbe>();
    auto* child = GameObject::Create("Child", original);
    child->SetActive(false);
    auto* childProbe = child->AddComponent<CopyProbe>();
    childProbe->SetEnabled(false);
    probe->Count = 7;
    probe->Target = outside;
    // One peer lies deeper in the sub-tree and the other is the probe itself; the checks on the
    // copy go by this order.
    probe->Peers = {childProbe, probe};
    childProbe->Target = original;
    // Overwrites what the original's Awake stored, so the 7 expected in the copy can come neither
    // from this field nor from an Awake that ran while Count was still 0.
    probe->CountAtAwake = 99;

    auto* parent = GameObject::Create("Parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    auto* copy = Instantiate(*probe, parent);
    ASSERT_NE(copy, nullptr);
    auto& object = copy->GetGameObject();
    EXPECT_EQ(object.Name(), "Spark");
    EXPECT_EQ(object.Parent(), parent);
    // The local placement is kept, not the world one: below a parent at x = 10, keeping the world
    // place would give a local x of -9.
    EXPECT_EQ(object.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(object.GetTransform().LocalScale(), glm::vec3(2, 2, 2));
    EXPECT_EQ(copy->Count, 7);
    EXPECT_EQ(copy->CountAtAwake, 7);
    EXPECT_EQ(copy->Target.Get(), outside);  // outside the sub-tree: kept
    ASSERT_EQ(object.ChildCount(), 1u);
    auto* copiedChild = object.Child(0);
    EXPECT_FALSE(copiedChild->ActiveSelf());
    auto* copiedChildProbe = copiedChild->GetComponent<CopyProbe>();
    EXPECT_FALSE(copiedChildProbe->Enabled());
    EXPECT_EQ(copiedChildProbe->Target.Get(), &object);  // inside: the copy's own
    EXPECT_EQ(copy->Peers[0].Get(), copiedChildProbe);
    EXPECT_EQ(copy->Peers[1].Get(), copy);
    EXPECT_EQ(copiedChildProbe->Awakes, 0);        // inactive, so not awoken yet
    EXPECT_EQ(probe->Peers[0].Get(), childProbe);  // the original is untouched
}

TEST(Instantiate, ACopyBelowItsOriginalIsMadeOnce) {
    Runtime rt;
    auto* original = GameObject::Create("Node");
    original->AddComponent<CopyProbe>();
    // The copy is attached to the very object being copied, so a walk that picked up new children
    // would copy the copy too.
    auto* copy = Instantiate(*original, original);
    EXPECT_EQ(original->ChildCount(), 1u);
    EXPECT_EQ(copy->ChildCount(), 0u);
}

TEST(Instantiate, RefusesAnUnregisteredComponentAndMakesNothing) {
    Runtime rt;
    auto* original = GameObject::Create("Odd");
    // The refused component sits on a child, so checking the root's components alone would miss
    // it.
    GameObject::Create("Inner", original)->AddComponent<Unregistered>();
    auto roots = rt.ActiveScene().Roots().size();
    EXPECT_THROW(Instantiate(*original), std::invalid_argument);
    EXPECT_EQ(rt.ActiveScene().Roots().size(), roots);
}

}  // namespace
}  // namespace Engine
