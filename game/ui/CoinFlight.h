// CoinFlight: the win's gold seen going where it goes. Each time its object is switched on (with the win
// panel), its coins fly one after another from the card's reward to the gold counter on the HUD, along a
// slight arc, while the counter counts up to the new total; each coin goes out of sight where it lands.
// The coins are UI images below this object, which should cover its parent (they are placed in its
// rectangle from its lower-left corner). Pure show: the gold is paid by the game controller.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Zorel {

class CoinFlight : public Engine::Component {
  public:
    std::vector<Engine::Handle<Engine::GameObject>> coins;
    /// Where the coins start and where they land (UI objects; their rectangles' centres).
    Engine::Handle<Engine::GameObject> from;
    Engine::Handle<Engine::GameObject> to;
    /// Seconds from the panel's opening to the first coin, of one coin's flight, between two coins.
    float delay = 0.25f;
    float flight = 0.5f;
    float stagger = 0.08f;
    /// How far the arc rises above the straight line at its middle, canvas units.
    float arc = 60.0f;

    /// Seconds into the flight.
    float Elapsed() const { return _elapsed; }
    /// Whether the last coin has landed.
    bool Landed() const;

    BOOST_DESCRIBE_CLASS(CoinFlight, (), (coins, from, to, delay, flight, stagger, arc), (), ())

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    void Place();

    float _elapsed = 0.0f;
    // Placed once after the last coin landed, which hid them all.
    bool _putAway = false;
};

}  // namespace Zorel
