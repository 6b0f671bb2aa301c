// WinStars: the win card's three stars. Each sits on a grey star; as the card comes in, the stars won
// fill in one by one, each with a pop and the star sound.
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace Zorel {

class WinStars : public Engine::Component {
  public:
    // Made with the scene, while the card is hidden: room for each star's two tweens (its moment and
    // its pop), so the card's entrance allocates nothing.
    WinStars() { _tweens.reserve(8); }
    /// Empties the stars, then fills `count` of them in turn.
    void Play(int count);
    /// The stars filled so far.
    int Filled() const { return _filled; }

    BOOST_DESCRIBE_CLASS(WinStars, (Component), (), (), (fills, starSound, firstDelay, gap, popSeconds))

  private:
    void Fill(std::size_t index);

    // The gold star of each place, drawn over its grey one.
    std::vector<Engine::Handle<Engine::GameObject>> fills;
    Engine::Handle<Engine::AudioSource> starSound;
    float firstDelay = 0.4f;
    float gap = 0.3f;
    float popSeconds = 0.25f;
    int _filled = 0;
    std::vector<Engine::Tween> _tweens;
};

}  // namespace Zorel
