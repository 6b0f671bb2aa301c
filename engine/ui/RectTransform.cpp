/*
 * Turns anchors, pivots and sizes into rectangles on the canvas and the screen. Place finds the
 * outermost canvas, then PlaceBelow recurses up to it and applies PlaceIn on the way back, so each
 * placement is built from its parent's and nothing is cached. A placement holds an unscaled
 * rectangle around its pivot, with the pivot's canvas position and the accumulated scale kept
 * apart until InCanvas joins them.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/scene_io/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LandscapeRect.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiChanges.h"

namespace Engine::UI {

ZOREL_REGISTER_COMPONENT(RectTransform);

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    if (position == AnchoredPosition) return;
    AnchoredPosition = position;
    UiChanges::Mark();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    if (min == AnchorMin && max == AnchorMax) return;
    AnchorMin = min;
    AnchorMax = max;
    UiChanges::Mark();
}

Rect RectPlacement::InCanvas() const {
    glm::vec2 a = Pivot + Scale * Local.Min;
    glm::vec2 b = Pivot + Scale * Local.Max;
    // A negative scale mirrors the rectangle; its corners stay ordered.
    return Rect{glm::min(a, b), glm::max(a, b)};
}

Rect RectPlacement::OnScreen() const {
    Rect c = InCanvas();
    float k = Root ? Root->ScaleFactor() : 1.0f;
    auto h = static_cast<float>(Screen::Height());
    // Flipping y swaps the edges: the canvas top, Max.y, becomes the smaller screen y, so Min
    // stays below Max in value. With k = 2 on a screen 1000 pixels high, canvas y 100 to 300
    // becomes 400 to 800.
    return Rect{{c.Min.x * k, h - c.Max.y * k}, {c.Max.x * k, h - c.Min.y * k}};
}

// A child's placement from its parent's: the anchors pick a span of the parent's rectangle, the size adds
// to it, and the pivot lands between the anchors, moved by the anchored position.
RectPlacement RectTransform::PlaceIn(const RectPlacement& parent, const GameObject& child) {
    // These defaults serve a child with neither kind of rectangle: it fills its parent, with the
    // pivot in the centre.
    glm::vec2 anchorMin{0.0f}, anchorMax{1.0f}, pivot{0.5f}, offset{0.0f}, sizeDelta{0.0f};
    if (auto* rt = child.GetComponent<RectTransform>()) {
        anchorMin = rt->AnchorMin;
        anchorMax = rt->AnchorMax;
        pivot = rt->Pivot;
        offset = rt->AnchoredPosition;
        sizeDelta = rt->SizeDelta;
    }
    auto* landscape = child.GetComponent<LandscapeRect>();
    if (landscape && landscape->Enabled() && LandscapeRect::Applies()) {
        anchorMin = landscape->AnchorMin;
        anchorMax = landscape->AnchorMax;
        pivot = landscape->Pivot;
        offset = landscape->AnchoredPosition;
        sizeDelta = landscape->SizeDelta;
    }
    Rect p = parent.Local;
    if (auto* safe = child.GetComponent<SafeArea>(); safe && safe->Enabled()) {
        // Screen pixels to the parent's units; y is up in a canvas, so the top inset lowers the top.
        glm::vec2 perUnit = parent.Scale * (parent.Root ? parent.Root->ScaleFactor() : 1.0f);
        ScreenInsets inset = Screen::SafeArea();
        // p is a copy, so the insets shrink the parent's rectangle for this child alone, not for
        // its siblings. At 2 screen pixels per unit, an inset of 60 pixels takes off 30 units.
        p.Min += glm::vec2(inset.Left, inset.Bottom) / perUnit;
        p.Max -= glm::vec2(inset.Right, inset.Top) / perUnit;
    }
    glm::vec2 spanMin = p.Min + p.Size() * anchorMin;
    glm::vec2 spanMax = p.Min + p.Size() * anchorMax;
    // With equal anchors the span is zero and sizeDelta is the whole size; with spread anchors it
    // is a difference. In a parent spanning 0 to 720, anchors 0 and 1 with sizeDelta -40 give a
    // size of 680, and pivot 0.5 with no offset lands at 360.
    glm::vec2 size = (spanMax - spanMin) + sizeDelta;
    glm::vec2 pivotInParent = spanMin + (spanMax - spanMin) * pivot + offset;

    const glm::vec3& scale = child.GetTransform().LocalScale();
    RectPlacement out;
    out.Root = parent.Root;
    // pivotInParent is measured from the parent's pivot in the parent's unscaled units, so only
    // the parent's scale applies to it. The child's own scale joins in the next line and so grows
    // the child about its pivot without moving that pivot.
    out.Pivot = parent.Pivot + parent.Scale * pivotInParent;
    out.Scale = parent.Scale * glm::vec2(scale.x, scale.y);
    out.Local = Rect{-size * pivot, size * (glm::vec2(1.0f) - pivot)};
    return out;
}

// The canvas's own object takes its rectangle from the canvas size alone; a RectTransform or local
// scale on it is not read.
RectPlacement RectTransform::PlaceCanvas(Canvas& root) {
    RectPlacement placement;
    placement.Root = &root;
    placement.Local = Rect{{0.0f, 0.0f}, root.Size()};
    return placement;
}

namespace {

RectPlacement PlaceBelow(Canvas& root, const GameObject& object) {
    if (&object == &root.GetGameObject()) return RectTransform::PlaceCanvas(root);
    // Parent() is dereferenced untested: Place gets root from RootOf, which walks the same chain
    // of parents, so the recursion meets the root's object before the chain ends.
    return RectTransform::PlaceIn(PlaceBelow(root, *object.Parent()), object);
}

}  // namespace

std::optional<RectPlacement> RectTransform::Place(const GameObject& object) {
    Canvas* root = Canvas::RootOf(object);
    if (!root) return std::nullopt;
    return PlaceBelow(*root, object);
}

std::optional<Rect> RectTransform::ScreenRect(const GameObject& object) {
    auto placement = Place(object);
    if (!placement) return std::nullopt;
    return placement->OnScreen();
}

glm::vec2 RectTransform::RectSize() const {
    if (auto placement = Placement()) return placement->Local.Size();
    // Outside a canvas only the own span is known.
    return SizeDelta;
}

}  // namespace Engine::UI
