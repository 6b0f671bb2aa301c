/*
 * Registers LandscapeRect and compares the screen's sides afresh on each call; a square screen
 * does not count as landscape.
 */
#include "engine/ui/LandscapeRect.h"

#include "engine/core/Screen.h"
#include "engine/scene_io/TypeRegistry.h"

namespace Engine::UI {

ZOREL_REGISTER_COMPONENT(LandscapeRect);

bool LandscapeRect::Applies() {
    return Screen::Width() > Screen::Height();
}

}  // namespace Engine::UI
