// The play-script commands that act as a player's pointer, through the same path as real input (the
// events go into Input and the next frame's input phase recognises and routes them):
//
//   tap PATH              a tap where the object at PATH is seen: the centre of its UI rectangle, or the
//                         centre of its box collider (else its position) projected through the active
//                         camera; refused when the object is inactive or not on the screen
//   tap-at X Y            a tap at pixel X Y
//   drag DX DY [FRAMES]   press at the screen centre, move by DX DY pixels in FRAMES equal steps (10 by
//                         default), one frame each, and release in the last one
//
// Each runs the frames it needs: a tap one frame, a drag FRAMES frames.
#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>

namespace Engine {

class GameObject;
class ScriptRunner;

/// Where a player sees `object` on the screen (see tap PATH above); nothing, with the reason in `why`,
/// when it cannot be seen.
std::optional<glm::vec2> ScreenPointOfObject(const GameObject& object, std::string* why = nullptr);

void AddInputScriptCommands(ScriptRunner& runner);

}  // namespace Engine
