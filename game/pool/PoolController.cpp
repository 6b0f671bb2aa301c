// PoolController: pool creation by template name, and the requests.
#include "game/pool/PoolController.h"

#include <stdexcept>

#include "engine/core/Find.h"
#include "engine/scene_io/SceneManager.h"
#include "engine/scene_io/TypeRegistry.h"

namespace Zorel::Pool {

ZOREL_REGISTER_COMPONENT(PoolController);

namespace {

// Walks the roots of each scene in turn and returns the first object whose name matches exactly,
// or nullptr when none does.
Engine::GameObject* FindActiveObjectNamed(const std::string& name) {
    for (auto* scene : Engine::Runtime::Current().Scenes())
        for (auto& root : scene->Roots()) {
            Engine::GameObject* found = nullptr;
            root->Walk(false, [&](const Engine::GameObject& go) {
                // The callback cannot end the walk, so the !found test is what keeps the first
                // match from being overwritten by a later one.
                if (!found && go.Name() == name) found = const_cast<Engine::GameObject*>(&go);
            });
            if (found) return found;
        }
    return nullptr;
}

}  // namespace

void PoolController::Awake() {
    MonoSingleton::Awake();
    Engine::DontDestroyOnLoad(GetGameObject());
    if (initializeMethod == PoolInitializeEnum::OnCreate) CreateAllAssignedPools();
}

void PoolController::Start() {
    if (initializeMethod == PoolInitializeEnum::OnFirstFrame) CreateAllAssignedPools();
}

void PoolController::CreateAllAssignedPools() {
    // Names already in _pools are only looked up, so calling this again creates no second pool for
    // them.
    for (auto& itemTemplate : poolItems) GetOrCreatePool("", *itemTemplate);
}

Pool* PoolController::GetPool(IPoolItemBase& itemTemplate) {
    return GetOrCreatePool("", itemTemplate);
}
Pool* PoolController::GetPool(int index) {
    // A negative index becomes a huge size_t in the cast, so at() throws for -1 just as it does
    // for an index past the end.
    return GetOrCreatePool("", *poolItems.at(static_cast<std::size_t>(index)));
}
IPoolItemBase* PoolController::GetPoolItem(IPoolItemBase& itemTemplate) {
    return GetPool(itemTemplate)->GetItem();
}
IPoolItemBase* PoolController::GetPoolItem(int index) {
    return GetPool(index)->GetItem();
}

void PoolController::ReleaseAllItemsInPools() {
    // Handles that yield null are skipped, but their entries stay in the list.
    for (auto& pool : _poolOrder)
        if (auto* p = pool.Get()) p->ReleaseAllItems();
}

Pool* PoolController::GetOrCreatePool(const std::string& poolName, IPoolItemBase& itemTemplate) {
    // With the empty pool name that the callers here pass, a template named "Ball" gives
    // "Pool__Ball".
    const std::string name = "Pool_" + poolName + "_" + itemTemplate.GetGameObject().Name();
    auto it = _pools.find(name);
    if (it == _pools.end()) {
        // An object already in a scene under this name is adopted where it stands; only a newly
        // made one gets a Pool and is parented to the controller.
        Engine::GameObject* object = FindActiveObjectNamed(name);
        if (object == nullptr) {
            object = Engine::GameObject::Create(name);
            object->AddComponent<Pool>();
            object->SetParent(&GetGameObject(), true);
        }
        Pool* pool = object->GetComponent<Pool>();
        // Thrown before either container changes, so a later request for the name searches the
        // scenes again.
        if (pool == nullptr) throw std::logic_error("the object " + name + " has no Pool component");
        // Runs only when a name is first registered: later changes to defaultPoolLength do not
        // reach pools already in _pools.
        pool->CheckToCreateBullet(itemTemplate, defaultPoolLength);
        it = _pools.emplace(name, pool).first;
        // The map has no stable order, so this list records creation order for
        // ReleaseAllItemsInPools.
        _poolOrder.emplace_back(pool);
    }
    return it->second.Get();
}

}  // namespace Zorel::Pool
