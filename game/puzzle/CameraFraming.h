// CameraFraming: places its camera so that the arrangement (every corner of its cubes) fills the play area (a
// UI rectangle between the HUD's bars or columns; the whole screen without one) with a margin, at any
// aspect ratio. A level starts in the start view chosen for the screen's shape (Levels::ChooseStartPose):
// of a few three-quarter poses over the authored ones (the rig's pitch, the arrangement's turn about the
// vertical), the one that shows the cubes largest, so that a tall phone's height is used as well as its
// width. The field of view is kept; the camera moves back until the box fits, and sideways so that the box
// sits in the play area even when that is off the screen's centre. Framed again whenever the screen or the
// play area changes (a resized window, a turned phone), in a start view chosen afresh while the level is
// still as it was posed, and never by a drag or a pinch, which belong to the player.
//
// The player's zoom and pan are the camera's lens (Camera::Zoom and LensShift), on top of the frame: the
// frame is worked out from the field of view alone, so a resize while zoomed keeps the zoom as it was, and
// the reset clears the lens and frames again. Each frame the lens is held so that the arrangement never
// leaves the play area: along each axis, a box of cubes that fits in the area stays inside it, and one
// larger than the area always covers the area's middle (and more of it the less it exceeds it).
//
// Works from the transforms alone, so headless runs frame exactly as the window does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Rect.h"
#include "game/puzzle/CubeSight.h"

class CubeMove;

namespace Engine {
class Camera;
}

namespace Zorel {

class CameraFraming : public Engine::Component {
  public:
    /// The level's root: its children are the cubes, each a unit cube around its position.
    Engine::Handle<Engine::GameObject> arrangement;
    /// A UI object whose rectangle is the part of the screen the level may use.
    Engine::Handle<Engine::GameObject> playArea;
    /// The play area's path, to find it again when the reference is gone (it names an object of the
    /// persistent canvas, whose copy in a reloaded scene does not stay).
    std::string playAreaPath;
    /// Kept free inside the play area on each side, as a fraction of its width and height; none on a side
    /// that runs along the screen's edge, where the area's own inset keeps the cubes off the glass and
    /// nothing of the HUD lies beyond.
    float Margin = 0.04f;
    /// Whether a level starts in the pose that suits the screen's shape best; off, it always starts in the
    /// authored one.
    bool ChooseStartView = true;

    /// Frames now, whatever changed: in the start view chosen for this screen while the level is still as
    /// it was posed, else as the arrangement is turned now.
    void Frame();
    /// Undoes the player's zoom and pan and frames the level in its start view for this screen.
    void ResetView();
    /// Moves the lens back as far as needed to keep the arrangement in the play area.
    void HoldView();
    /// The part of the screen framed in, in screen pixels (y down).
    Engine::UI::Rect Area() const;
    /// The play area less its margins: what the arrangement fills at the start.
    Engine::UI::Rect Inner() const;

    BOOST_DESCRIBE_CLASS(CameraFraming, (), (arrangement, playArea, playAreaPath, Margin, ChooseStartView),
                         (), ())

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    /// `startView`: choose the start pose for this screen (the arrangement's turn and the rig's pitch)
    /// and frame it; else frame the arrangement as it is turned now, from the rig as it looks now.
    void FrameAs(bool startView);
    void FindPlayArea();
    /// The cubes in play, and of them those the player is to see (those that could leave now, and a cube
    /// waiting to be enabled): the same in every pose tried.
    void GatherCubesInPlay();
    /// Of the cubes to see, how many the camera sees where it stands and which (in the order gathered).
    struct Sight {
        int Seen = 0;
        std::vector<bool> Which;
        /// Whether every cube seen in `other` is seen here too.
        bool ShowsAllOf(const Sight& other) const;
    };
    /// Looks from where the camera stands; the look is kept for LeastSeenArea.
    Sight CubesToSee(const Engine::Camera& camera, glm::vec2 screen);
    /// The least seen area, in pixels, of the cubes `sight` (the last look's) sees; the walk stops at the
    /// first below `floor`.
    float LeastSeenArea(const Sight& sight, float floor) const;

    // The arrangement's and the rig's world rotations: as authored, and as the last start view left them.
    struct Posed {
        glm::quat Turn;
        glm::quat Look;
    };
    std::optional<Posed> _authored, _posed;
    glm::vec2 _posedScreen{0.0f};  // the screen the start pose was chosen for
    std::optional<Engine::UI::Rect> _framedArea;
    // The cubes' corners, kept between framings: the play area follows a sliding banner frame by frame.
    std::vector<glm::vec3> _offsets, _corners;
    std::vector<std::uint32_t> _cornerSlots;
    // Gathered for one choice of the start pose (GatherCubesInPlay).
    std::vector<Engine::Handle<CubeMove>> _inPlay;
    std::vector<std::size_t> _toSee;  // of _inPlay
    std::optional<CubeSight> _sight;  // the last look of CubesToSee
    glm::vec2 _framedScreen{0.0f};
    // What the last hold saw; a cube leaving or coming changes nothing here until the turn, the lens, the
    // camera or the screen does, which is soon enough (a leaving cube only shrinks what is to be held).
    struct Held {
        float Zoom;
        glm::vec2 LensShift;
        glm::quat Turn;
        glm::vec3 CameraAt;
        glm::quat CameraLook;
        glm::vec2 Screen;
        std::size_t Cubes;
        bool operator==(const Held&) const = default;
    };
    std::optional<Held> _held;
};

}  // namespace Zorel
