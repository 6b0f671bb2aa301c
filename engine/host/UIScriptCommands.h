// The play-script commands that reach the UI without a renderer:
//
//   click PATH              press the button on the object at PATH: its click listeners run
//   expect-text PATH TEXT   fail unless the text label on the object at PATH reads exactly TEXT
//
// A click is refused, as a player could not make it, when the object is inactive or its button is not
// interactable.
#pragma once

namespace Engine {
class ScriptRunner;
}

namespace Engine::UI {

void AddUIScriptCommands(ScriptRunner& runner);

}  // namespace Engine::UI
