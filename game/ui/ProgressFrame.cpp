/*
 * Initialize, ReAssign and Update all end in Refresh, which compares the controller's tally with
 * the last figures written.
 */
#include "game/ui/ProgressFrame.h"

#include <fmt/format.h>

#include "engine/scene_io/TypeRegistry.h"
#include "game/puzzle/GameController.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(ProgressFrame);

void ProgressFrame::Initialize() {
    FrameBase::Initialize();
    Refresh();
}

void ProgressFrame::ReAssign() {
    Refresh();
}

void ProgressFrame::Update() {
    Refresh();
}

void ProgressFrame::Refresh() {
    auto* controller = GameController::InstanceIfPresent();
    if (!controller) return;
    int left = controller->Tally().CubesLeft(), total = controller->Tally().CubesTotal();
    // Both stored figures start at -1, which no real count equals, so the first pass with a
    // controller writes the text.
    if (left == _left && total == _total) return;
    _left = left;
    _total = total;
    text->SetText(fmt::format("{} / {}", left, total));
}

}  // namespace Zorel
