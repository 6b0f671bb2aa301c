// ViewFit: how far back, and how far sideways, a camera must stand for an arrangement of cubes to fill a
// part of its view, and which of a few start poses (the rig's pitch, the arrangement's turn about the
// vertical) shows the cubes largest on a screen of a given shape. The game's framing (CameraFraming) and
// the careful model player's start view (StartView) both stand where this says, so the two agree.
//
// Corners are the cubes' corners as offsets from their box's centre. In the camera's axes: x right, y up,
// z forward (away from the eye); a window is the part of the view to fill, in tangents of the view angle
// (what x / depth and y / depth may span).
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Zorel::Levels {

struct ViewWindow {
    float X0, X1, Y0, Y1;
};

/// Where the camera stands: `Distance` back along its forward axis from the box's centre, then `Shift`
/// along its right and up axes.
struct ViewFitResult {
    float Distance = 0.0f;
    glm::vec2 Shift{0.0f};
    /// How much of the window's width and height the corners span from there.
    glm::vec2 Fill{0.0f};
    /// How large the cubes are seen from there: the median over the corners of one over their depth (a
    /// cube's size on screen, for the same field of view, goes with it).
    float Scale = 0.0f;
};

/// The nearest stand (no corner nearer the eye than `nearClip`) from which every corner is inside the
/// window, shifted so that the corners leave as much room on either side along each axis. None when the
/// window is empty.
std::optional<ViewFitResult> FitCorners(std::span<const glm::vec3> inCamera, ViewWindow window,
                                        float nearClip);

/// A start pose, as turns added to the authored ones: the rig looks down `PitchDegrees` more, and the
/// arrangement is turned `YawDegrees` more about the vertical.
struct StartPose {
    float PitchDegrees = 0.0f;
    float YawDegrees = 0.0f;
    bool operator==(const StartPose&) const = default;
};

/// The poses tried, the authored one first. All keep a three-quarter look down on the cubes, so their
/// tops and two sides show: the steeper pitches stand a deep arrangement up the screen, the quarter turn
/// puts the arrangement's other horizontal extent across it, and the turns of 20 degrees either side of
/// those bring a long arrangement's length further into depth, where the look down shows it upright.
std::span<const StartPose> StartPoses();
/// Whether a pose keeps the authored turn or a quarter turn from it, rather than one between them.
bool QuarterTurn(StartPose pose);

/// Another pose is taken only when it does this much better than the authored pose (its cubes as much
/// larger, or its cubes as large and the play area as much more covered): a shape of screen where the
/// two are about as good keeps the authored look. Within it, cubes count as about as large.
inline constexpr float START_POSE_GAIN = 1.05f;
/// How much smaller than the authored pose's another pose's cubes may be and still count as as large: the
/// width a flat arrangement fills changes a little with the pitch.
inline constexpr float START_POSE_KEEP = 1.01f;

struct StartChoice {
    StartPose Pose;
    ViewFitResult Fit;
};

/// Of StartPoses(), the one that frames the cubes largest in the window, and of those about as large, the
/// one whose cubes cover most of it. A turn between quarter turns is taken only when its cubes are seen
/// clearly wider on screen than the best quarter turn's. `offsets`: the cubes' corners from their box's
/// centre in world axes as the arrangement stands before its authored turn; `arrangement` its authored turn,
/// `rig` the camera's authored rotation. `readable`, when given, may refuse a pose other than the authored
/// one (one that hides free cubes the authored pose shows). None when no pose fits.
std::optional<StartChoice> ChooseStartPose(std::span<const glm::vec3> offsets, glm::quat arrangement,
                                           glm::quat rig, ViewWindow window, float nearClip,
                                           const std::function<bool(const StartChoice&)>& readable = {});

/// The corners' offsets in the camera's axes, for a pose over the authored turns.
void CornersInCamera(std::span<const glm::vec3> offsets, glm::quat arrangement, glm::quat rig, StartPose pose,
                     std::vector<glm::vec3>& out);

/// The rotations a pose gives: the arrangement's (world), the rig's (world).
glm::quat PosedArrangement(glm::quat arrangement, StartPose pose);
glm::quat PosedRig(glm::quat rig, StartPose pose);

}  // namespace Zorel::Levels
