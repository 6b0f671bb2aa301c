// IPoolItemBase: the base of every pooled item (a component class despite its name). The pool that made
// an item hands it out and takes it back; what "enabled" and "disabled" mean is up to the item class.
#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Zorel::Pool {

class Pool;

class IPoolItemBase : public Engine::Component {
  public:
    BOOST_DESCRIBE_CLASS(IPoolItemBase, (), (), (), ())

    virtual void AssignPool(Pool& pool);
    /// Called by the item's user after taking it from the pool; the pool never calls it.
    virtual void Enable() {}
    /// Returns the item to its pool.
    virtual void Disable();

  protected:
    void Awake() override;

    Engine::Handle<Pool> _assignedPool;
    Engine::Transform* _transform = nullptr;

  private:
    friend class Pool;
    std::uint32_t _poolSlot = UINT32_MAX;  // the item's place in its pool's records
};

}  // namespace Zorel::Pool
