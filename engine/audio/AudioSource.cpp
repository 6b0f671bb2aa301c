/*
 * Passes a component's clip to the current audio backend and keeps the returned voice id, zero
 * meaning nothing to stop.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioBackend.h"
#include "engine/scene_io/TypeRegistry.h"

namespace Engine {

ZOREL_REGISTER_COMPONENT(AudioSource);

void AudioSource::Play() {
    Stop();
    if (!Clip.empty()) _voice = Audio::Backend().Play(Clip, Volume);
}

void AudioSource::Stop() {
    if (_voice) Audio::Backend().Stop(_voice);
    _voice = 0;
}

}  // namespace Engine
