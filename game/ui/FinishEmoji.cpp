/*
 * Switches on one randomly chosen object from emojies at Start, and does nothing when the list is
 * empty.
 */
#include "game/ui/FinishEmoji.h"

#include "engine/core/Random.h"
#include "engine/scene_io/TypeRegistry.h"

ZOREL_REGISTER_COMPONENT(FinishEmoji);

void FinishEmoji::Start() {
    if (emojies.empty()) return;
    auto index = static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(emojies.size())));
    emojies[index]->SetActive(true);
}
