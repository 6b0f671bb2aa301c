// HeartSound: the sound of a bump that costs a heart on a hard level, played beside the alert. It stands
// on the scene's sound object, beside the AudioSource it plays. Optional: in a scene without one, such a
// bump sounds the alert alone.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/WorldLocal.h"

namespace Zorel {

class HeartSound : public Engine::Component {
  public:
    /// Plays the scene's heart sound while sound is on (the saved Vfx setting).
    static void Play();

    BOOST_DESCRIBE_CLASS(HeartSound, (), (), (), ())

  protected:
    void Awake() override;

  private:
    Engine::Handle<Engine::AudioSource> _source;
    // Set as it wakes, so that a bump never searches the scene for it.
    static inline Engine::WorldLocal<Engine::Handle<HeartSound>> _current;
};

}  // namespace Zorel
