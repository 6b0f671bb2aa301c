// Components listed while active and enabled: cameras (the first in hierarchy order draws), kept up to
// date through activation, enabling and destruction.
#include <gtest/gtest.h>

#include "engine/core/EnabledList.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/CameraProjection.h"

namespace Engine {
namespace {

// Small object trees are built in a fresh Runtime and checked for who comes first. One test adds
// cameras in an order unlike the hierarchy's, switches components and whole objects off and on,
// and asks ActiveCamera after each change. The other compares pairs of objects directly with
// HierarchyBefore, the order that the camera choice is expected to follow.
TEST(EnabledList, TheActiveCameraIsTheFirstListedInHierarchyOrder) {
    Runtime rt;
    auto* rig = GameObject::Create("Rig");
    auto* second = GameObject::Create("Second", rig);
    auto* first = GameObject::Create("First", rig);
    auto* later = second->AddComponent<Camera>();
    auto* earlier = GameObject::Create("Front")->AddComponent<Camera>();
    EXPECT_EQ(ActiveCamera(), later) << "Rig precedes Front among the roots";
    auto* sibling = first->AddComponent<Camera>();
    EXPECT_EQ(ActiveCamera(), later);

    // Switching off the component alone is enough to lose the lead: the object Second stays
    // active, yet the camera on First takes over.
    later->SetEnabled(false);
    EXPECT_EQ(ActiveCamera(), sibling);
    rig->SetActive(false);
    EXPECT_EQ(ActiveCamera(), earlier);
    EXPECT_EQ(rt.Service<EnabledList<Camera>>().Items().size(), 1u);
    earlier->GetGameObject().SetActive(false);
    EXPECT_EQ(ActiveCamera(), nullptr);

    rig->SetActive(true);
    // This camera was disabled on its own before Rig went inactive, so activating Rig does not
    // bring it back.
    later->SetEnabled(true);
    EXPECT_EQ(ActiveCamera(), later);
    Object::Destroy(&later->GetGameObject());
    rt.Frame(1.0 / 60);
    EXPECT_EQ(ActiveCamera(), sibling) << "a destroyed camera leaves the list";
}

TEST(EnabledList, HierarchyOrderPutsParentsFirstThenSiblingsThenRootsThenThePersistentScene) {
    Runtime rt;
    auto* kept = GameObject::Create("Kept");
    // Kept is created before A and B but must sort after both, so creation order cannot give the
    // right answer.
    rt.DontDestroyOnLoad(*kept);
    auto* a = GameObject::Create("A");
    auto* a1 = GameObject::Create("A1", a);
    auto* a1x = GameObject::Create("A1x", a1);
    auto* a2 = GameObject::Create("A2", a);
    auto* b = GameObject::Create("B");
    auto* b1 = GameObject::Create("B1", b);
    // Each row: the earlier object, then the later one.
    const std::pair<GameObject*, GameObject*> order[] = {{a, a1},    {a, a1x}, {a1, a1x}, {a1, a2},
                                                         {a1x, a2},  {a2, b},  {a1x, b1}, {b, b1},
                                                         {b1, kept}, {a, kept}};
    for (auto [earlier, later] : order) {
        EXPECT_TRUE(HierarchyBefore(*earlier, *later)) << earlier->Name() << " before " << later->Name();
        EXPECT_FALSE(HierarchyBefore(*later, *earlier)) << later->Name() << " after " << earlier->Name();
    }
    // An object does not precede itself, which a strict ordering needs if it is to be used for
    // sorting.
    EXPECT_FALSE(HierarchyBefore(*a1, *a1));
}

}  // namespace
}  // namespace Engine
