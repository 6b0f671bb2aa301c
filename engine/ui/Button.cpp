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
    _listeners.emplace_back(++_lastId, std::make_shared<const std::function<void()>>(std::move(listener)));
    _pressing.reserve(_listeners.size());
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
    // what was there when the press began. The authored ones are read by place, each just before its
    // call (a call reads nothing of its entry once it has run); the added ones are held.
    std::vector<Listener> nested;
    auto& held = _pressDepth == 0 ? _pressing : nested;
    struct Depth {
        int& Count;
        std::vector<Listener>& Held;
        ~Depth() {
            Held.clear();
            --Count;
        }
    } depth{++_pressDepth, held};
    for (auto& [id, listener] : _listeners) held.push_back(listener);
    const std::size_t authored = OnClick.size();
    for (std::size_t i = 0; i < authored && i < OnClick.size(); ++i)
        Guarded(*this, [&] { OnClick[i].Invoke(); });
    const std::size_t added = held.size();
    for (std::size_t i = 0; i < added; ++i) {
        Listener listener = held[i];
        Guarded(*this, *listener);
    }
    return true;
}

}  // namespace Engine::UI
