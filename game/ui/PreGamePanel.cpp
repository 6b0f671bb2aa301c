/*
 * Shows the start button together with the panel and hands the tap on to the game controller.
 * Initialize adds the tap listener, and each call would add one more, so it must run once per
 * panel.
 */
#include "game/ui/PreGamePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene_io/MethodRegistry.h"
#include "game/puzzle/GameController.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(PreGamePanel);
ZOREL_REGISTER_METHOD(PreGamePanel, OnClick);

void PreGamePanel::Initialize() {
    PanelBase::Initialize();
    if (tapToStart == nullptr) return;
    tapToStart->AddListener([self = Engine::Handle<PreGamePanel>(this)] {
        if (self) self->OnClick();
    });
    tapToStart->GetGameObject().SetActive(true);
}

void PreGamePanel::ReAssign() {
    PanelBase::ReAssign();
    if (info) info->Refresh();
}

Engine::Task<> PreGamePanel::Show() {
    if (tapToStart != nullptr) tapToStart->GetGameObject().SetActive(true);
    if (info) info->Refresh();
    return PanelBase::Show();
}

void PreGamePanel::OnClick() {
    if (tapToStart == nullptr) return;
    // The button goes first, so a further tap cannot reach it while the level starts.
    tapToStart->GetGameObject().SetActive(false);
    if (auto* controller = GameController::Instance()) controller->GameStarted();
    Engine::Log::Info("Tap to Start Click");
}

}  // namespace Zorel
