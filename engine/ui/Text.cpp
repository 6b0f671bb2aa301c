/*
 * Registers the Text component and holds its setter.
 */
#include "engine/ui/Text.h"

#include "engine/scene_io/TypeRegistry.h"
#include "engine/ui/UiChanges.h"

namespace Engine::UI {

ZOREL_REGISTER_COMPONENT(Text);

void Text::SetText(std::string value) {
    // An equal text returns before Mark, sparing a redraw.
    if (value == text) return;
    text = std::move(value);
    UiChanges::Mark();
}

}  // namespace Engine::UI
