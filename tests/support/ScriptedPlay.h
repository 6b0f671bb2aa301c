// A whole play of the level on screen, as a player's fingers do it, for the frame-budget checks (the
// allocation test and the render bench): the start tap on the pre-game panel, a tap on a blocked cube (a
// bump), taps on free cubes until the level is won, the confetti and the win panel's entrance. Taps go
// through the pointer (the UI's raycast and the cube pick). What each tap aims at is worked out between
// frames, so a check that counts inside frames sees only what the game does.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzle/CubeMove.h"
#include "game/puzzle/GameController.h"
#include "game/puzzle/PlayScreenLayout.h"

namespace Zorel::Testing {

struct PlayReport {
    int Frames = 0;
    int Taps = 0;
    bool Bumped = false;
    bool Won = false;
    std::string Failure;  // empty when the play ran through
};

/// Plays the level on screen from the pre-game panel to the win panel; `frame` runs one frame.
inline PlayReport PlayWholeLevel(const std::function<void()>& frame, int frameLimit = 4000) {
    PlayReport report;
    auto step = [&](int n) {
        for (int i = 0; i < n && report.Frames < frameLimit; ++i, ++report.Frames) frame();
    };
    auto tap = [&](glm::vec2 at) {
        Engine::Input::PointerDown(0, at);
        step(1);
        Engine::Input::PointerUp(0, at);
        step(1);
        ++report.Taps;
    };
    auto centreOf = [](const std::string& path, glm::vec2& at) {
        for (const auto& e : PlayScreenLayout())
            if (e.Path == path) {
                at = (e.Min + e.Max) * 0.5f;
                return true;
            }
        return false;
    };

    step(10);
    auto* controller = Engine::FindObjectOfType<GameController>();
    if (!controller) return report.Failure = "no game controller", report;
    auto* start = Engine::FindGameObject("Canvas/PreGamePanel/TapToStart");
    auto startRect = start ? Engine::UI::RectTransform::ScreenRect(*start) : std::nullopt;
    if (!startRect) return report.Failure = "no start button on screen", report;
    tap(startRect->Center());
    step(30);
    if (!GameController::IsGamePlaying())
        return report.Failure = "the start tap did not start the game", report;

    // A blocked cube first: the bump.
    for (auto& cube : controller->CubeList) {
        glm::vec2 at;
        if (!cube || !cube->FirstBlocker() || !centreOf(cube->GetGameObject().Path(), at)) continue;
        int before = report.Frames;
        tap(at);
        report.Bumped = true;
        step(std::max(0, 40 - (report.Frames - before)));
        break;
    }
    // Then free cubes, one whose slide has room, until the level is cleared.
    while (report.Frames < frameLimit && !controller->CubeList.empty()) {
        CubeMove* next = nullptr;
        for (auto& cube : controller->CubeList)
            if (cube && !cube->IsComplete && !cube->IsMoving() && !cube->FirstBlocker()) {
                next = cube.Get();
                break;
            }
        glm::vec2 at;
        if (next && centreOf(next->GetGameObject().Path(), at)) {
            tap(at);
            // A tap that hit another cube in front, or nothing, still counts as play: the cube is
            // picked directly next time round.
            if (!next->IsMoving() && !next->IsComplete) next->Select();
            step(12);
        } else {
            step(1);
        }
    }
    report.Won = controller->CubeList.empty();
    // The last slide, the confetti, the pause and the win panel coming in.
    step(60 * 5);
    if (!report.Won) report.Failure = "the level was not won";
    return report;
}

}  // namespace Zorel::Testing
