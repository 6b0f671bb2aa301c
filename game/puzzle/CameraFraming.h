// CameraFraming: places its camera so that the arrangement (every corner of its cubes) fills the play area (a
// UI rectangle between the HUD's bars or columns; the whole screen without one) in width and height, with a
// margin, at any aspect ratio. The camera keeps its authored rotation and field of view; only its position
// moves: back until the box fits, and sideways so that the box sits in the play area even when that is off
// the screen's centre. Framed again whenever the screen or the play area changes (a resized window, a
// turned phone), and never by a drag or a pinch, which belong to the player.
//
// The player's zoom and pan are the camera's lens (Camera::Zoom and LensShift), on top of the frame: the
// frame is worked out from the field of view alone, so a resize while zoomed keeps the zoom as it was, and
// the reset clears the lens and frames again. Each frame the lens is held so that the arrangement never
// leaves the play area: along each axis, a box of cubes that fits in the area stays inside it, and one
// larger than the area always covers the area's middle (and more of it the less it exceeds it).
//
// Works from the transforms alone, so headless runs frame exactly as the window does.
#pragma once

#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Rect.h"

namespace Zorel {

class CameraFraming : public Engine::Component {
  public:
    /// The level's root: its children are the cubes, each a unit cube around its position.
    Engine::Handle<Engine::GameObject> arrangement;
    /// A UI object whose rectangle is the part of the screen the level may use.
    Engine::Handle<Engine::GameObject> playArea;
    /// Kept free inside the play area on each side, as a fraction of its width and height.
    float Margin = 0.04f;

    /// Frames now, whatever changed.
    void Frame();
    /// Undoes the player's zoom and pan and frames again (for the arrangement as it is turned now).
    void ResetView();
    /// Moves the lens back as far as needed to keep the arrangement in the play area.
    void HoldView();
    /// The part of the screen framed in, in screen pixels (y down).
    Engine::UI::Rect Area() const;

    BOOST_DESCRIBE_CLASS(CameraFraming, (), (arrangement, playArea, Margin), (), ())

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    std::optional<Engine::UI::Rect> _framedArea;
    glm::vec2 _framedScreen{0.0f};
    // What the last hold saw; a cube leaving or coming changes nothing here until the turn, the lens, the
    // camera or the screen does, which is soon enough (a leaving cube only shrinks what is to be held).
    struct Held {
        float Zoom;
        glm::vec2 LensShift;
        glm::quat Turn;
        glm::vec3 CameraAt;
        glm::vec2 Screen;
        std::size_t Cubes;
        bool operator==(const Held&) const = default;
    };
    std::optional<Held> _held;
};

}  // namespace Zorel
