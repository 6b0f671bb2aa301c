// CameraFraming: places its camera so that the arrangement (every corner of its cubes) fills the play area (a
// UI rectangle between the HUD's bars or columns; the whole screen without one) in width and height, with a
// margin, at any aspect ratio. The camera keeps its authored rotation and field of view; only its position
// moves: back until the box fits, and sideways so that the box sits in the play area even when that is off
// the screen's centre. Framed again whenever the screen or the play area changes (a resized window, a
// turned phone), and never by a drag or a pinch, which belong to the player.
//
// Works from the transforms alone, so headless runs frame exactly as the window does.
#pragma once

#include <optional>

#include <glm/vec2.hpp>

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
    /// Back to the field of view the camera started with, undoing the player's zoom.
    void ResetZoom();

    BOOST_DESCRIBE_CLASS(CameraFraming, (), (arrangement, playArea, Margin), (), ())

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    Engine::UI::Rect Area() const;

    std::optional<Engine::UI::Rect> _framedArea;
    std::optional<float> _startFieldOfView;
    glm::vec2 _framedScreen{0.0f};
};

}  // namespace Zorel
