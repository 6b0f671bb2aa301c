/*
 * Forwards a component's requests to its game object or to the current Runtime, so the only state
 * changed here is the enabled flag and the two marks left by the base per-frame methods.
 */
#include "engine/core/Component.h"

#include "engine/core/CancellationToken.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Engine {

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

const std::string& Component::Name() const {
    return _gameObject->Name();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Before the component has a game object, or while the lifecycle is suspended, only the flag
    // is recorded.
    if (_gameObject && !Runtime::Current().LifecycleSuspended()) Runtime::Current().RefreshComponent(*this);
}

void Component::Update() {
    _noUpdate = true;
}

void Component::LateUpdate() {
    _noLateUpdate = true;
}

CancellationToken Component::DestroyToken() {
    return CancellationToken(Id());
}

void Component::InvokeRepeating(std::function<void()> method, float delay, float period) {
    Runtime::Current().AddInvoke(*this, std::move(method), delay, period);
}

void Component::CancelInvoke() {
    Runtime::Current().CancelInvokes(*this);
}

}  // namespace Engine
