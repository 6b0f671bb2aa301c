// RectTransform: the rectangle of a UI object inside its parent's. Anchors are fractions of the parent's
// rectangle (0,0 its lower-left corner, 1,1 its upper-right); where they differ the object stretches with
// its parent. SizeDelta is what the object adds to the span of its anchors, AnchoredPosition moves its pivot
// from the point its pivot picks between the anchors, and the object's transform scale scales it (and its
// children) about the pivot. UI objects ignore their transform's position and rotation.
//
// An object below a canvas without a RectTransform fills its parent exactly. Layout is computed on demand
// from the canvas down, so it always reflects the current screen size and fields.
#pragma once

#include <optional>

#include <boost/describe/class.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace Engine::UI {

class Canvas;

/// Where a UI object sits: its pivot in canvas units, the scale gathered down the chain from the canvas,
/// and its own rectangle around the pivot before any scale.
struct RectPlacement {
    Canvas* Root = nullptr;
    glm::vec2 Pivot{0.0f};
    glm::vec2 Scale{1.0f};
    Rect Local;

    /// In canvas units, y up, origin at the canvas's lower-left corner.
    Rect InCanvas() const;
    /// In screen pixels, y down, origin at the screen's upper-left corner.
    Rect OnScreen() const;
};

class RectTransform : public Component {
  public:
    glm::vec2 AnchorMin{0.5f, 0.5f};
    glm::vec2 AnchorMax{0.5f, 0.5f};
    glm::vec2 Pivot{0.5f, 0.5f};
    glm::vec2 AnchoredPosition{0.0f, 0.0f};
    glm::vec2 SizeDelta{100.0f, 100.0f};

    /// Width and height in the object's own units, before its scale.
    glm::vec2 RectSize() const;
    /// Set AnchoredPosition, or both anchors, marking UiChanges when they differ.
    void SetAnchoredPosition(glm::vec2 position);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    std::optional<RectPlacement> Placement() const { return Place(GetGameObject()); }

    /// The placement of any object below a canvas (with or without a RectTransform); nothing when no
    /// canvas is at or above it.
    static std::optional<RectPlacement> Place(const GameObject& object);
    /// The placement of the canvas `root` itself: it covers the screen whatever its own fields say.
    static RectPlacement PlaceCanvas(Canvas& root);
    /// The placement of `child` given its parent's: what a walk down from the canvas carries.
    static RectPlacement PlaceIn(const RectPlacement& parent, const GameObject& child);
    /// The object's rectangle in screen pixels, if it is below a canvas.
    static std::optional<Rect> ScreenRect(const GameObject& object);

    BOOST_DESCRIBE_CLASS(RectTransform, (Component),
                         (AnchorMin, AnchorMax, Pivot, AnchoredPosition, SizeDelta), (), ())
};

}  // namespace Engine::UI
