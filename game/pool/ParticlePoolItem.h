// ParticlePoolItem: a pooled particle effect. Enabled, it plays its system and releases itself once the
// play has lasted particleDuration seconds of game time (and one frame). Being disabled in any other way
// (ReleaseAllItems, a user's Disable) cancels the timed play, so a late end of an old play can never
// release the item again, whoever holds it by then.
#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>

#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/task/Task.h"
#include "game/pool/IPoolItemBase.h"

namespace Zorel::Pool {

class ParticlePoolItem : public IPoolItemBase {
  public:
    void Enable() override;
    void Disable() override;

  private:
    Engine::Task<> TimedPlay(std::uint64_t play);

    Engine::Handle<Engine::ParticleSystem> particleItem;
    bool clearOnPlay = false;
    bool stopOnDisable = false;
    float particleDuration = 1.0f;
    std::uint64_t _play = 0;  // counts plays and disables; a timed play acts only while it is current

  public:
    BOOST_DESCRIBE_CLASS(ParticlePoolItem, (IPoolItemBase), (), (),
                         (particleItem, clearOnPlay, stopOnDisable, particleDuration))
};

}  // namespace Zorel::Pool
