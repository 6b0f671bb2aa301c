// PoolController: owns one Pool per item template, each on an object of its own under the controller,
// named "Pool__<template name>". Pools are keyed by that name, so two templates with the same name share
// one pool. The controller must be placed in the first scene and survives scene loads with its pools.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <boost/describe/class.hpp>

#include "engine/scene_io/BoundedInt.h"

#include "game/pool/IPoolItemBase.h"
#include "game/pool/Pool.h"
#include "game/pool/PoolInitializeEnum.h"
#include "game/services/MonoSingleton.h"

namespace Zorel::Pool {

class PoolController : public MonoSingleton<PoolController> {
  public:
    /// The templates whose pools are created up front and which the index-based requests address.
    const std::vector<Engine::Handle<IPoolItemBase>>& PoolItems() const { return poolItems; }

    /// Gets or creates the pool of every template in PoolItems, in order.
    void CreateAllAssignedPools();
    Pool* GetPool(IPoolItemBase& itemTemplate);
    /// Throws std::out_of_range for an index outside PoolItems.
    Pool* GetPool(int index);
    IPoolItemBase* GetPoolItem(IPoolItemBase& itemTemplate);
    IPoolItemBase* GetPoolItem(int index);
    /// ReleaseAllItems of every pool, in the order the pools were created.
    void ReleaseAllItemsInPools();

  protected:
    void Awake() override;
    void Start() override;

  private:
    Pool* GetOrCreatePool(const std::string& poolName, IPoolItemBase& itemTemplate);

    PoolInitializeEnum initializeMethod = PoolInitializeEnum::OnCreate;
    std::vector<Engine::Handle<IPoolItemBase>> poolItems;
    // Items made up front for each pool: a bound keeps a mistyped count from freezing the start.
    static constexpr int MAX_POOL_LENGTH = 10'000;
    Engine::BoundedInt<0, MAX_POOL_LENGTH> defaultPoolLength = 10;
    std::unordered_map<std::string, Engine::Handle<Pool>> _pools;
    std::vector<Engine::Handle<Pool>> _poolOrder;

  public:
    BOOST_DESCRIBE_CLASS(PoolController, (), (), (), (initializeMethod, poolItems, defaultPoolLength))
};

}  // namespace Zorel::Pool
