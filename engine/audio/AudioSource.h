// AudioSource: a component that plays one authored clip. Play starts it from the beginning, stopping
// what this source was playing.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace Engine {

class AudioSource : public Component {
  public:
    std::string Clip;
    float Volume = 1.0f;

    void Play();
    void Stop();

    BOOST_DESCRIBE_CLASS(AudioSource, (), (Clip, Volume), (), ())

  protected:
    void OnDisable() override { Stop(); }

  private:
    std::uint32_t _voice = 0;
};

}  // namespace Engine
