#include "game/ui/UIController.h"

#include "engine/core/GameObject.h"
#include "engine/scene_io/TypeRegistry.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(UIController);

namespace {

bool BeingDestroyed(const Engine::GameObject& object) {
    for (const Engine::GameObject* at = &object; at; at = at->Parent())
        if (at->IsDestroyQueued()) return true;
    return false;
}

}  // namespace

void UIController::Start() {
    // A second canvas brought by a scene load has already asked for its own destruction; its elements are
    // not this run's UI.
    if (BeingDestroyed(GetGameObject())) return;
    _bases.clear();
    for (auto* base : GetGameObject().GetComponentsInChildren<UIBase>(true)) _bases.emplace_back(base);
    CreateUIBase();
    ReAssign();
}

void UIController::CreateUIBase() {
    for (std::size_t i = 0; i < _bases.size(); ++i)
        if (auto* base = _bases[i].Get()) base->Initialize();
}

void UIController::ReAssign() {
    for (std::size_t i = 0; i < _bases.size(); ++i)
        if (auto* base = _bases[i].Get()) base->ReAssign();
}

UIBase* UIController::FirstWith(const Tag* tag) const {
    for (auto& handle : _bases)
        if (auto* base = handle.Get(); base && base->GetTag() == tag) return base;
    return nullptr;
}

void UIController::Open(Tag* tag) {
    // The rest of the show runs on later frames; a failure there is logged by the task library.
    if (auto* base = FirstWith(tag)) base->Show().Forget();
}

void UIController::Hide(Tag* tag) {
    if (auto* base = FirstWith(tag)) base->Hide().Forget();
}

void UIController::Open(std::string_view tagName) {
    for (std::size_t i = 0; i < _bases.size(); ++i) {
        auto* base = _bases[i].Get();
        if (base && base->GetTag() && base->GetTag()->Value() == tagName) Open(base->GetTag());
    }
}

void UIController::Hide(std::string_view tagName) {
    for (std::size_t i = 0; i < _bases.size(); ++i) {
        auto* base = _bases[i].Get();
        if (base && base->GetTag() && base->GetTag()->Value() == tagName) Hide(base->GetTag());
    }
}

}  // namespace Zorel
