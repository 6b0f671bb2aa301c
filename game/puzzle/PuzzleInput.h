// PuzzleInput: how the player's gestures reach the puzzle. A tap on a cube's collider selects that cube
// (once the level has started: the start button's tap starts it first);
// a drag turns the active level's arrangement (ManualRotate honours its tutorial lock). The engine's
// input layer knows neither type; this registers them with it.
#pragma once

namespace Zorel {

class PuzzleInput {
  public:
    /// Registers the puzzle's tap and drag receivers with the engine (again: replaces them).
    static void Register();
    static void Unregister();
};

}  // namespace Zorel
