// CanvasEventController: the UI's event hub, one per world. onGoldChanged carries the player's new gold total
// from the game controller to the gold frame. The persistent canvas empties it when it starts and ends.
#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/WorldLocal.h"

namespace Zorel {

class CanvasEventController {
  public:
    static inline Engine::WorldLocal<Engine::Event<std::int32_t>> onGoldChanged;

    static void RemoveAllListeners() { onGoldChanged->Clear(); }
};

}  // namespace Zorel
