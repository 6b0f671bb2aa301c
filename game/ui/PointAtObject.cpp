/*
 * Projects a point of the target to the screen and turns that pixel position into an anchored
 * position inside the element's parent. Any missing piece ends the pass before the element is
 * touched, and the next frame tries again.
 */
#include "game/ui/PointAtObject.h"

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/gfx/CameraProjection.h"
#include "engine/scene_io/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(PointAtObject);

void PointAtObject::Follow() {
    auto* rect = GetGameObject().GetComponent<Engine::UI::RectTransform>();
    auto* parent = GetGameObject().Parent();
    auto* camera = Engine::ActiveCamera();
    // The lookup repeats on each pass while the handle is empty, so a target made later is still
    // found.
    if (!_target && !TargetPath.empty()) _target = Engine::Runtime::Current().FindByPath(TargetPath);
    auto* target = _target.Get();
    if (!rect || !parent || !camera || !target || !target->ActiveInHierarchy()) return;
    auto place = Engine::UI::RectTransform::Place(*parent);
    if (!place || !place->Root) return;
    glm::vec2 screen(static_cast<float>(Engine::Screen::Width()),
                     static_cast<float>(Engine::Screen::Height()));
    auto seen =
        Engine::WorldToScreenPoint(*camera, target->GetTransform().TransformPoint(TargetPoint), screen);
    if (!seen) return;
    // Screen pixels (y down) to canvas units (y up), then into the parent's own rectangle.
    float k = place->Root->ScaleFactor();
    // On a screen 1920 pixels high with k = 2, a point seen at (300, 1720) becomes (150, 100).
    glm::vec2 inCanvas(seen->x / k, (screen.y - seen->y) / k);
    rect->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rect->SetAnchoredPosition((inCanvas - place->Pivot) / place->Scale - place->Local.Min + Offset);
}

}  // namespace Zorel
