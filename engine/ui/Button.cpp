#include "engine/ui/Button.h"

#include <fmt/format.h>

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene_io/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine::UI {

ZOREL_REGISTER_COMPONENT(Button);

namespace {

template <class F>
void Guarded(const Component& button, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(fmt::format("A click listener of {} failed: {}", button.Name(), e.what()));
    }
}

}  // namespace

Button::ListenerId Button::AddListener(std::function<void()> listener) {
    _listeners.emplace_back(++_lastId, std::move(listener));
    return _lastId;
}

bool Button::RemoveListener(ListenerId id) {
    return std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; }) > 0;
}

void Button::RemoveAllListeners() {
    _listeners.clear();
}

bool Button::IsInteractable() const {
    return Interactable && IsActiveAndEnabled() && CanvasGroup::EffectOn(GetGameObject()).Interactable;
}

bool Button::Press() {
    if (!IsInteractable()) return false;
    // Listeners may change either list, or destroy this button's object (at the end of the frame); run
    // what was there when the press began.
    auto authored = OnClick;
    auto added = _listeners;
    for (auto& listener : authored) Guarded(*this, [&] { listener.Invoke(); });
    for (auto& [id, listener] : added) Guarded(*this, listener);
    return true;
}

}  // namespace Engine::UI
