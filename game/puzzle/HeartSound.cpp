/*
 * Waking records this component as its world's current one; the static Play goes through that
 * record and stays silent when a link is missing or sound is off.
 */
#include "game/puzzle/HeartSound.h"

#include "engine/scene_io/TypeRegistry.h"
#include "game/save/SaveController.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(HeartSound);

void HeartSound::Awake() {
    _source = GetComponent<Engine::AudioSource>();
    *_current = this;
}

void HeartSound::Play() {
    auto* sound = _current->Get();
    if (sound && sound->_source && SaveController::Vfx()) sound->_source->Play();
}

}  // namespace Zorel
