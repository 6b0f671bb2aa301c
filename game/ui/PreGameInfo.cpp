/*
 * Fills the panel from the game controller, the save and the daily puzzle's state. Refresh does
 * all of the display work and can be repeated freely; objects and labels left unset are skipped. A
 * daily tap only records a request and reloads the level.
 */
#include "game/ui/PreGameInfo.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene_io/TypeRegistry.h"
#include "game/puzzle/DailyPuzzle.h"
#include "game/puzzle/GameController.h"
#include "game/puzzle/Stars.h"
#include "game/save/SaveController.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(PreGameInfo);

void PreGameInfo::Awake() {
    if (!dailyButton || _listening) return;
    _listening = true;
    // The listener holds a handle and tests it, so a tap that arrives after the component is gone
    // does nothing.
    dailyButton->AddListener([self = Engine::Handle<PreGameInfo>(this)] {
        if (self) self->OnDaily();
    });
}

void PreGameInfo::OnEnable() {
    Refresh();
}

void PreGameInfo::Start() {
    Refresh();
}

void PreGameInfo::Refresh() {
    // Without a controller both flags stay false: the stars row shows, and the daily button is
    // hidden.
    auto* controller = GameController::InstanceIfPresent();
    bool daily = controller && controller->IsDaily();
    bool hard = controller && controller->LevelHearts().Active();
    int best = daily ? 0 : Stars::Best(SaveController::LevelTotal());
    if (starsRow) starsRow->SetActive(!daily);
    // With a best of 2, places 0 and 1 light up and place 2 stays dark.
    for (std::size_t i = 0; i < fills.size(); ++i)
        if (fills[i]) fills[i]->SetActive(static_cast<int>(i) < best);
    if (totalLabel) totalLabel->SetText(std::to_string(Stars::Total()));
    if (hardMark) hardMark->SetActive(hard && !daily);
    if (dailyMark) dailyMark->SetActive(daily);
    // The daily opens after the tutorial, which teaches the taps it needs.
    bool offered = !daily && controller && SaveController::LevelTotal() > 1;
    if (dailyButton) dailyButton->GetGameObject().SetActive(offered);
    if (dailyLabel && offered) {
        int today = DailyPuzzle::Today();
        int streak = DailyPuzzle::Streak(today);
        std::string text = DailyPuzzle::ClaimedOn(today)
                               ? std::string("Daily done")
                               : fmt::format("Daily puzzle +{}", DailyPuzzle::DAILY_GOLD);
        if (streak > 0) text += fmt::format(" · streak {}", streak);
        dailyLabel->SetText(text);
    }
}

void PreGameInfo::OnDaily() {
    // Once: a second tap while the scene reloads would load it twice.
    if (GameController::IsGamePlaying() || DailyPuzzle::Requested()) return;
    // Set before the reload, so the guard above already turns away a second tap while the reload
    // runs.
    DailyPuzzle::SetRequested(true);
    Engine::Log::Info("Daily Puzzle");
    GameController::ReloadLevel();
}

}  // namespace Zorel
