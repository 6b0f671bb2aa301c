#include "game/ui/PreGameIntro.h"

#include "engine/scene_io/TypeRegistry.h"
#include "game/puzzle/GameController.h"
#include "game/save/SaveController.h"
#include "game/ui/LevelFrame.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(PreGameIntro);

bool PreGameIntro::ShowsIntro() {
    // A player who has won a level before the entry existed has launched the game before.
    return !SaveController::IntroSeen() && SaveController::LevelTotal() <= 1;
}

void PreGameIntro::Apply() {
    bool first = ShowsIntro();
    for (auto& object : intro)
        if (object && object->ActiveSelf() != first) object->SetActive(first);
    if (banner && banner->ActiveSelf() == first) banner->SetActive(!first);
    if (!first && bannerLabel) {
        auto label = LevelFrame::Label(SaveController::LevelTotal());
        if (bannerLabel->GetText() != label) bannerLabel->SetText(std::move(label));
    }
}

void PreGameIntro::Update() {
    // A level under way: the first launch's title has been seen (the start tap took it away).
    if (GameController::IsGamePlaying() && !SaveController::IntroSeen()) SaveController::SetIntroSeen(true);
    Apply();
}

}  // namespace Zorel
