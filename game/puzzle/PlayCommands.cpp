/*
 * Registers the script commands that drive and inspect a level. Handlers answer with an optional
 * string: nullopt means success, and text is the reason for failure. Those that need the game
 * controller look it up on every run, so no pointer is kept between commands. Both select and
 * autoplay act through CubeMove::Select, and autoplay also steps the runner's frames itself.
 */
#include "game/puzzle/PlayCommands.h"

#include <fmt/format.h>

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/host/ScriptRunner.h"
#include "game/puzzle/CubeMove.h"
#include "game/puzzle/GameController.h"
#include "game/puzzle/Hint.h"
#include "game/puzzle/PlayScreenLayout.h"

namespace Zorel {
namespace {

using Result = std::optional<std::string>;

// A generous bound on the frames autoplay may wait for cubes to finish leaving (an hour at 60 fps).
constexpr long long AUTOPLAY_FRAME_LIMIT = 60LL * 60 * 60;

// On failure `out` is null and the returned text becomes the command's result, so callers return
// it before they touch the pointer.
Result Controller(GameController*& out) {
    // Looked up without the singleton accessor: a missing controller is the script's error, not a log line.
    out = Engine::FindObjectOfType<GameController>();
    if (!out) return "no GameController in the loaded scenes";
    return std::nullopt;
}

}  // namespace

// The autoplay handler captures the runner by reference, so the runner must still exist when that
// command runs.
void AddPlayCommands(Engine::ScriptRunner& runner) {
    runner.AddCommand("start", {0, 0, false, "start", [](const auto&) -> Result {
                                    GameController* controller = nullptr;
                                    if (auto error = Controller(controller)) return error;
                                    controller->GameStarted();
                                    return std::nullopt;
                                }});

    // Reads a[0] without a size check, so it needs its one argument. There is no IsFree test, so a
    // script can also select a blocked cube.
    runner.AddCommand("select", {1, 1, false, "select PATH", [](const std::vector<std::string>& a) -> Result {
                                     Engine::GameObject* object = Engine::FindGameObject(a[0]);
                                     if (!object) return fmt::format("no object at '{}'", a[0]);
                                     auto* cube = object->GetComponent<CubeMove>();
                                     if (!cube) return fmt::format("'{}' has no CubeMove", a[0]);
                                     cube->Select();
                                     return std::nullopt;
                                 }});

    runner.AddCommand("cubes",
                      {0, 0, false, "cubes", [](const auto&) -> Result {
                           GameController* controller = nullptr;
                           if (auto error = Controller(controller)) return error;
                           // Here "free" means only that no blocker is left: a cube that is moving
                           // or complete can print it too, though IsFree would reject it.
                           for (auto& cube : controller->CubeList)
                               if (cube)
                                   Engine::Log::Info(fmt::format("cube {} {}{}", cube->GetGameObject().Path(),
                                                                 cube->FirstBlocker() ? "blocked" : "free",
                                                                 cube->IsHinted() ? " hinted" : ""));
                           return std::nullopt;
                       }});

    runner.AddCommand("layout",
                      {0, 0, false, "layout", [](const auto&) -> Result {
                           // Corners are rounded to whole numbers: Min (10.4, 20.0) and Max
                           // (110.0, 60.7) print as "10 20 110 61".
                           for (const auto& e : PlayScreenLayout())
                               Engine::Log::Info(fmt::format("{} {} {:.0f} {:.0f} {:.0f} {:.0f}", e.Kind,
                                                             e.Path, e.Min.x, e.Min.y, e.Max.x, e.Max.y));
                           return std::nullopt;
                       }});

    runner.AddCommand("autoplay",
                      {0, 0, false, "autoplay", [&runner](const auto&) -> Result {
                           GameController* controller = nullptr;
                           if (auto error = Controller(controller)) return error;
                           // Each full pass selects at most one cube and steps one frame, so the
                           // limit of 60 * 60 * 60 = 216000 bounds the passes as well.
                           for (long long frames = 0; frames < AUTOPLAY_FRAME_LIMIT && !runner.Ended();) {
                               // The controller may be replaced by a scene load meanwhile.
                               if (auto error = Controller(controller)) return error;
                               // An empty list counts as finished, even on the first pass, before
                               // any cube has been selected.
                               if (controller->CubeList.empty()) return std::nullopt;
                               CubeMove* next = nullptr;
                               bool waiting = false;  // a cube that bumps or leaves may free others
                               for (auto& cube : controller->CubeList) {
                                   if (!cube) continue;
                                   if (IsFree(*cube)) {
                                       next = cube.Get();
                                       break;
                                   }
                                   // The scan stops at the first free cube, so this flag covers
                                   // the whole list only when `next` stays null, the one case that
                                   // reads it.
                                   waiting = waiting || cube->IsMoving() || cube->IsComplete;
                               }
                               // With nothing free but a cube still on its way, the pass just
                               // steps a frame. With neither, waiting would not help: three still,
                               // blocked cubes give "3 cubes remain and none is free".
                               if (next) {
                                   next->Select();
                               } else if (!waiting) {
                                   return fmt::format("{} cubes remain and none is free",
                                                      controller->CubeList.size());
                               }
                               runner.StepFrame();
                               ++frames;
                           }
                           // Tested before the timeout text, so a run that ended on the last
                           // permitted frame is not reported as a failure.
                           if (runner.Ended()) return std::nullopt;
                           return "the level did not end within an hour of frames";
                       }});
}

}  // namespace Zorel
