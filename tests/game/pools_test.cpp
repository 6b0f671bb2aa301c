// Object pools: pre-filling, FIFO hand-out, growth by one, release and release-all, the particle item's
// timed play and its late release, and the controller's pools by template name.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene_io/SceneLibrary.h"
#include "engine/scene_io/SceneManager.h"
#include "game/pool/ParticlePoolItem.h"
#include "game/pool/Pool.h"
#include "game/pool/PoolController.h"

namespace Zorel::Pool {
namespace {

// Each Frame call advances game time by this much. A quarter second is exact in binary, so frame
// counts convert to times without rounding: eight frames are exactly 2 s.
constexpr double DT = 0.25;
using Items = std::vector<IPoolItemBase*>;

// Every item the pool made stands exactly once in exactly one of its lists.
void ExpectEachItemOnce(const Pool& pool) {
    // The multiset keeps duplicates, so an item standing in both lists is counted twice. If, of
    // three items, one were listed twice and another lost, the first check would still pass with
    // 3, but the set would hold only 2 and the second would fail.
    auto free = pool.FreeItems();
    auto used = pool.UsingItems();
    std::multiset<IPoolItemBase*> all(free.begin(), free.end());
    all.insert(used.begin(), used.end());
    EXPECT_EQ(all.size(), pool.Size());
    EXPECT_EQ(std::set<IPoolItemBase*>(all.begin(), all.end()).size(), all.size()) << "an item listed twice";
    EXPECT_EQ(static_cast<std::size_t>(pool.ItemCount()), free.size());
}

// The pool starts without a template. Each test hands it one through CheckToCreateBullet before
// taking items, and that call also sets how many copies should be free.
class PoolTest : public ::testing::Test {
  protected:
    PoolTest() {
        auto* templates = Engine::GameObject::Create("Templates");
        templates->SetActive(false);  // the template itself never runs
        itemTemplate = Engine::GameObject::Create("Bullet", templates)->AddComponent<IPoolItemBase>();
        pool = Engine::GameObject::Create("Pool")->AddComponent<Pool>();
    }
    // Keeps the hand-out order, which the tests compare with the pool's own lists.
    Items Take(int n) {
        Items out;
        for (int i = 0; i < n; ++i) out.push_back(pool->GetItem());
        return out;
    }

    // Being a member, the runtime already exists when the constructor body creates its objects.
    // The two pointers below own nothing.
    Engine::Runtime rt;
    IPoolItemBase* itemTemplate = nullptr;
    Pool* pool = nullptr;
};

TEST_F(PoolTest, PreFillsDistinctActiveCopiesAndGrowsByOneWhenEmpty) {
    pool->CheckToCreateBullet(*itemTemplate, 10);
    EXPECT_EQ(pool->ItemCount(), 10);
    // This is a copy of the list, so it still holds the original order after the requests below
    // have emptied the pool.
    auto free = pool->FreeItems();
    EXPECT_EQ(std::set<IPoolItemBase*>(free.begin(), free.end()).size(), 10u);
    for (auto* item : free) {
        EXPECT_NE(item, itemTemplate);
        EXPECT_EQ(item->GetGameObject().Parent(), &pool->GetGameObject());
        EXPECT_TRUE(item->GetGameObject().ActiveInHierarchy());
    }
    pool->CheckToCreateBullet(*itemTemplate, 4);  // already enough free: nothing is made
    EXPECT_EQ(pool->Size(), 10u);

    // Ten requests drain the free list and the eleventh finds it empty, so one copy is made: size
    // 11, none free.
    auto taken = Take(11);
    EXPECT_EQ(std::set<IPoolItemBase*>(taken.begin(), taken.end()).size(), 11u);
    EXPECT_EQ(Items(taken.begin(), taken.begin() + 10), free);  // the pre-made ones first, in order
    EXPECT_EQ(pool->Size(), 11u);
    EXPECT_EQ(pool->ItemCount(), 0);
    EXPECT_EQ(pool->UsingItems(), taken);
    ExpectEachItemOnce(*pool);
}

TEST_F(PoolTest, TheItemReleasedLongestAgoIsHandedOutFirst) {
    pool->CheckToCreateBullet(*itemTemplate, 3);
    auto abc = Take(3);
    for (std::size_t i : {1u, 0u, 2u}) pool->ReleaseBullet(*abc[i]);  // B, A, C
    EXPECT_EQ(pool->UsingItems(), Items{});
    // Release order differs from hand-out order on purpose. Reusing the latest release first would
    // give C, A, B, and keeping the creation order would give A, B, C.
    EXPECT_EQ(Take(3), (Items{abc[1], abc[0], abc[2]}));
    EXPECT_EQ(pool->Size(), 3u);
}

TEST_F(PoolTest, AnEmptyPoolMakesOneItemPerRequestUntilItemsComeBack) {
    // A length of zero makes nothing but still gives the pool its template, which the requests
    // below need to make copies.
    pool->CheckToCreateBullet(*itemTemplate, 0);
    EXPECT_EQ(pool->Size(), 0u);
    auto first = Take(2);
    EXPECT_EQ(pool->Size(), 2u);
    first[0]->Disable();  // the base item's Disable releases it
    EXPECT_EQ(pool->GetItem(), first[0]);
    EXPECT_EQ(pool->Size(), 2u);
}

TEST_F(PoolTest, ReleaseAllItemsFreesEveryItemInHandOutOrder) {
    pool->CheckToCreateBullet(*itemTemplate, 6);
    auto taken = Take(4);
    // Of six items, four are out and two are free. Release-all must append the four behind these
    // two, in the order they were taken.
    auto stillFree = pool->FreeItems();
    pool->ReleaseAllItems();
    EXPECT_TRUE(pool->UsingItems().empty());
    EXPECT_EQ(pool->ItemCount(), 6);
    auto expected = stillFree;
    expected.insert(expected.end(), taken.begin(), taken.end());
    EXPECT_EQ(pool->FreeItems(), expected);
}

TEST_F(PoolTest, ASecondReleaseOrAForeignItemChangesNothing) {
    pool->CheckToCreateBullet(*itemTemplate, 2);
    auto taken = Take(2);
    pool->ReleaseBullet(*taken[1]);
    pool->ReleaseBullet(*taken[1]);
    // A second pool on the same template gives an item of the same kind that differs only in its
    // owner, so the first pool has to check membership and not type.
    auto* other = Engine::GameObject::Create("Other")->AddComponent<Pool>();
    other->CheckToCreateBullet(*itemTemplate, 1);
    pool->ReleaseBullet(*other->FreeItems()[0]);
    // The template is what the copies are made from, but it is not itself an item of the pool.
    pool->ReleaseBullet(*itemTemplate);
    EXPECT_EQ(pool->FreeItems(), Items{taken[1]});
    EXPECT_EQ(pool->UsingItems(), Items{taken[0]});
    ExpectEachItemOnce(*pool);
    ExpectEachItemOnce(*other);
}

// A particle item on a template that plays by itself, as the boot scene's spark does.
class ParticleItemTest : public ::testing::Test {
  protected:
    // The scene source must be set before the load, and the load must come before the controller
    // is asked for, since the scene brings its templates.
    ParticleItemTest() {
        rt.SetSceneSource(&library);
        rt.LoadSceneNow(0);
        controller = PoolController::Instance();
        pool = controller->GetPool(0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(DT);
    }
    // Dereferences without a check, so the item must carry a particle system on its own object.
    static Engine::ParticleSystem& System(IPoolItemBase* item) {
        return *item->GetGameObject().GetComponent<Engine::ParticleSystem>();
    }

    Engine::Runtime rt;
    Engine::SceneLibrary library{std::filesystem::path(ZOREL_TEST_DATA_DIR) / "scenes" / "pools"};
    PoolController* controller = nullptr;
    Pool* pool = nullptr;
};

TEST_F(ParticleItemTest, CopiesAreStoppedWhenMadeAndPlayTheirOwnSystem) {
    for (auto* item : pool->FreeItems()) EXPECT_FALSE(System(item).IsEmitting());
    auto* item = pool->GetItem();
    item->Enable();
    EXPECT_TRUE(System(item).IsEmitting());
    // The particles left from playing on awake were cleared: only the burst of this play, on the copy's own
    // system.
    EXPECT_EQ(System(item).ParticleCount(), 4u);
    auto* templateSystem = controller->PoolItems()[0]->GetGameObject().GetComponent<Engine::ParticleSystem>();
    EXPECT_EQ(templateSystem->ParticleCount(), 0u);
}

TEST_F(ParticleItemTest, ATimedPlayStopsAndReleasesAfterItsDurationAndAFrame) {
    auto* item = pool->GetItem();
    item->Enable();
    // Both sides of the limit are tested: at exactly 2 s the item is still in use, and the ninth
    // frame, at 2.25 s, stops and returns it.
    Frames(8);  // 2 s of game time
    EXPECT_EQ(pool->UsingItems(), Items{item});
    EXPECT_TRUE(System(item).IsEmitting());
    Frames(1);
    EXPECT_TRUE(pool->UsingItems().empty());
    EXPECT_EQ(pool->FreeItems().back(), item);
    EXPECT_FALSE(System(item).IsEmitting());
}

TEST_F(ParticleItemTest, ALatePlayEndAfterReleaseAllDoesNotReleaseTheItemAgain) {
    auto* item = pool->GetItem();
    item->Enable();
    // One second in, the play's end is still pending when everything is released.
    Frames(4);
    pool->ReleaseAllItems();
    // Handed out again, to a user who has not enabled it yet: the old play's end must leave it alone.
    while (pool->GetItem() != item) {
    }
    // Another 2.5 s brings the time since Enable to 3.5 s, well past the moment when the old play
    // would have released the item.
    Frames(10);
    auto used = pool->UsingItems();
    EXPECT_NE(std::find(used.begin(), used.end(), item), used.end());
    ExpectEachItemOnce(*pool);
}

TEST_F(ParticleItemTest, TemplatesOfOneNameShareAPoolThatPersistsUnderTheController) {
    EXPECT_EQ(pool->GetGameObject().Name(), "Pool__Spark");
    EXPECT_EQ(pool->GetGameObject().Parent(), &controller->GetGameObject());
    // The second template has the same name as the first, so its index and its reference both lead
    // to the one pool.
    EXPECT_EQ(controller->GetPool(1), pool);
    EXPECT_EQ(controller->GetPool(*controller->PoolItems()[1]), pool);
    EXPECT_EQ(pool->Size(), 3u);  // the authored length, made once
    EXPECT_THROW(controller->GetPool(2), std::out_of_range);

    // A raw pointer could not show that the pool was destroyed by the load, while a handle then
    // compares equal to null.
    Engine::Handle<Pool> kept(pool);
    Engine::SceneManager::LoadScene(2);
    Frames(1);
    EXPECT_NE(kept, nullptr);
}

TEST(PoolControllerInitialize, ScriptModeMakesThePoolOnTheFirstRequest) {
    Engine::Runtime rt;
    Engine::SceneLibrary library{std::filesystem::path(ZOREL_TEST_DATA_DIR) / "scenes" / "pools"};
    rt.SetSceneSource(&library);
    rt.LoadSceneNow(1);
    rt.Frame(DT);
    // Neither the load nor a whole frame makes a pool in this mode. Only the request below does.
    EXPECT_EQ(Engine::FindObjectOfType<Pool>(), nullptr);
    auto* controller = PoolController::Instance();
    auto* item = controller->GetPoolItem(0);
    auto* pool = Engine::FindObjectOfType<Pool>();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->UsingItems(), Items{item});
    EXPECT_EQ(pool->ItemCount(), 1);  // pre-filled with two, one handed out
}

TEST(PoolControllerInitialize, OnFirstFrameWaitsForTheFirstFrame) {
    Engine::Runtime rt;
    Engine::SceneLibrary library{std::filesystem::path(ZOREL_TEST_DATA_DIR) / "scenes" / "pools"};
    rt.SetSceneSource(&library);
    rt.LoadSceneNow(2);
    EXPECT_EQ(Engine::FindObjectOfType<Pool>(), nullptr);
    rt.Frame(DT);
    auto* pool = Engine::FindObjectOfType<Pool>();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->ItemCount(), 10);  // the default length
}

}  // namespace
}  // namespace Zorel::Pool
