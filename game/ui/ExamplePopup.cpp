/*
 * Adds a random score and log lines to the base popup's steps; Show and Hide hand on the base's
 * task, so their own work is done within the call.
 */
#include "game/ui/ExamplePopup.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene_io/TypeRegistry.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(ExamplePopup);

void ExamplePopup::Initialize() {
    PopupBase::Initialize();
    Engine::Log::Info("Welcome Back Popup is created");
}

Engine::Task<> ExamplePopup::Show() {
    scoreText->SetText(std::to_string(Engine::Random::Range(0, 1000)));
    return PopupBase::Show();
}

Engine::Task<> ExamplePopup::Hide() {
    Engine::Log::Info("Popup Hide Called");
    return PopupBase::Hide();
}

}  // namespace Zorel
