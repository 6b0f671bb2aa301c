// Canvas: the root of a tree of UI objects, laid out over the whole screen. The canvas is as large as the
// screen in canvas units: its units are pixels of the reference resolution, scaled so that a layout
// authored for a 720x1280 phone fits a screen of any size and aspect. Canvases are drawn (and hit) in
// ascending SortingOrder, ties in hierarchy order, later ones on top.
//
// A density-independent canvas measures in the screen's density-independent pixels instead, grown a
// little on screens whose short side is wider than a phone's (and shrunk a little on the smallest), so a
// button is as large under the thumb at every pixel ratio and a tablet's HUD is not lost in its corners.
#pragma once

#include <vector>

#include <boost/describe/class.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace Engine::UI {

class Canvas : public Component {
  public:
    glm::vec2 ReferenceResolution{720.0f, 1280.0f};
    /// 0 scales with the screen's width, 1 with its height; in between, a blend of the two in log space
    /// (so a screen twice as wide and half as tall keeps the scale at 0.5).
    float MatchWidthOrHeight = 0.5f;
    int SortingOrder = 0;
    bool DensityIndependent = false;

    /// Screen pixels per canvas unit.
    float ScaleFactor() const;
    /// The canvas's width and height in canvas units.
    glm::vec2 Size() const;

    /// The outermost object at or above `object` that carries a Canvas, or nullptr.
    static Canvas* RootOf(const GameObject& object);
    /// The root canvases that are active and enabled into `out`, in the order they are drawn (and hit
    /// last to first); `out` is the caller's so that a frame can reuse it.
    static void InDrawOrder(std::vector<Canvas*>& out);

    BOOST_DESCRIBE_CLASS(Canvas, (Component),
                         (ReferenceResolution, MatchWidthOrHeight, SortingOrder, DensityIndependent), (), ())

  protected:
    // Listed in the runtime's EnabledList<Canvas> while active and enabled.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine::UI
