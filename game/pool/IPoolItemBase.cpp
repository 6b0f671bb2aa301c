// IPoolItemBase: pool assignment and the release to the pool.
#include "game/pool/IPoolItemBase.h"

#include "engine/scene_io/TypeRegistry.h"
#include "game/pool/Pool.h"

namespace Zorel::Pool {

ZOREL_REGISTER_COMPONENT(IPoolItemBase);

void IPoolItemBase::Awake() {
    _transform = &GetTransform();
}

void IPoolItemBase::AssignPool(Pool& pool) {
    _assignedPool = &pool;
}

void IPoolItemBase::Disable() {
    if (auto* pool = _assignedPool.Get()) pool->ReleaseBullet(*this);
}

}  // namespace Zorel::Pool
