// ParticlePoolItem: the timed play.
#include "game/pool/ParticlePoolItem.h"

#include "engine/scene_io/TypeRegistry.h"
#include "engine/task/Waits.h"

namespace Zorel::Pool {

ZOREL_REGISTER_COMPONENT(ParticlePoolItem);

void ParticlePoolItem::Enable() {
    if (clearOnPlay) particleItem->Clear();
    particleItem->Play();
    TimedPlay(++_play).Forget();
}

void ParticlePoolItem::Disable() {
    ++_play;
    if (stopOnDisable) particleItem->Stop();
    IPoolItemBase::Disable();
}

Engine::Task<> ParticlePoolItem::TimedPlay(std::uint64_t play) {
    const auto alive = DestroyToken();
    co_await Engine::Delay(particleDuration);
    co_await Engine::NextFrame();
    // Read nothing of the item before knowing it still exists.
    if (alive.IsCancellationRequested() || play != _play) co_return;
    Disable();
}

}  // namespace Zorel::Pool
