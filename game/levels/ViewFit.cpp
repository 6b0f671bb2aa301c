#include "game/levels/ViewFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace Zorel::Levels {
namespace {

// Enough halvings of the search interval to place the camera to well under a pixel.
constexpr int SEARCH_STEPS = 48;
constexpr float FARTHEST = 1.0e4f;

// The range of sideways shifts that keep every corner inside [lo, hi] (in tangent units) from distance d;
// empty when lo of the range exceeds its hi.
glm::vec2 ShiftRange(std::span<const glm::vec3> corners, int axis, float d, float lo, float hi) {
    float from = -std::numeric_limits<float>::max(), to = std::numeric_limits<float>::max();
    for (auto& p : corners) {
        float depth = d + p.z;
        from = std::max(from, p[axis] - hi * depth);
        to = std::min(to, p[axis] - lo * depth);
    }
    return {from, to};
}

// Within a feasible range, the shift that leaves as much room on screen on either side: nearer corners
// move more on screen for the same shift than farther ones, so the middle of the range is not it.
float CentredShift(std::span<const glm::vec3> corners, int axis, float d, float lo, float hi,
                   glm::vec2 range) {
    auto room = [&](float shift) {
        float least = std::numeric_limits<float>::max(), most = -std::numeric_limits<float>::max();
        for (auto& p : corners) {
            float seen = (p[axis] - shift) / (d + p.z);
            least = std::min(least, seen);
            most = std::max(most, seen);
        }
        return (hi - most) - (least - lo);  // grows with the shift
    };
    float from = range.x, to = range.y;
    for (int i = 0; i < SEARCH_STEPS; ++i) {
        float mid = (from + to) * 0.5f;
        (room(mid) < 0.0f ? from : to) = mid;
    }
    return (from + to) * 0.5f;
}

constexpr std::array<StartPose, 27> POSES{{
    {0.0f, 0.0f},   {10.0f, 0.0f},   {20.0f, 0.0f},   {0.0f, 90.0f},   {10.0f, 90.0f},   {20.0f, 90.0f},
    {0.0f, -90.0f}, {10.0f, -90.0f}, {20.0f, -90.0f}, {0.0f, 20.0f},   {10.0f, 20.0f},   {20.0f, 20.0f},
    {0.0f, -20.0f}, {10.0f, -20.0f}, {20.0f, -20.0f}, {0.0f, 110.0f},  {10.0f, 110.0f},  {20.0f, 110.0f},
    {0.0f, 70.0f},  {10.0f, 70.0f},  {20.0f, 70.0f},  {0.0f, -110.0f}, {10.0f, -110.0f}, {20.0f, -110.0f},
    {0.0f, -70.0f}, {10.0f, -70.0f}, {20.0f, -70.0f},
}};

}  // namespace

std::optional<ViewFitResult> FitCorners(std::span<const glm::vec3> inCamera, ViewWindow w, float nearClip) {
    if (inCamera.empty() || !(w.X1 > w.X0) || !(w.Y1 > w.Y0)) return std::nullopt;
    float nearest = nearClip;
    for (auto& p : inCamera) nearest = std::max(nearest, nearClip - p.z);
    auto fits = [&](float d) {
        glm::vec2 sx = ShiftRange(inCamera, 0, d, w.X0, w.X1), sy = ShiftRange(inCamera, 1, d, w.Y0, w.Y1);
        return sx.x <= sx.y && sy.x <= sy.y;
    };
    // A farther camera sees more of the box's neighbourhood: the smallest distance that fits is the frame.
    float near = nearest, far = FARTHEST;
    if (fits(near)) far = near;
    for (int i = 0; i < SEARCH_STEPS && far - near > 1e-4f * far; ++i) {
        float mid = (near + far) * 0.5f;
        (fits(mid) ? far : near) = mid;
    }
    ViewFitResult fit;
    fit.Distance = far;
    fit.Shift.x = CentredShift(inCamera, 0, far, w.X0, w.X1, ShiftRange(inCamera, 0, far, w.X0, w.X1));
    fit.Shift.y = CentredShift(inCamera, 1, far, w.Y0, w.Y1, ShiftRange(inCamera, 1, far, w.Y0, w.Y1));
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (auto& p : inCamera) {
        glm::vec2 seen = (glm::vec2(p) - fit.Shift) / (far + p.z);
        lo = glm::min(lo, seen);
        hi = glm::max(hi, seen);
    }
    fit.Fill = (hi - lo) / glm::vec2(w.X1 - w.X0, w.Y1 - w.Y0);
    // Kept between calls (one per thread): the game frames again each frame while its play area slides.
    thread_local std::vector<float> scales;
    scales.clear();
    scales.reserve(inCamera.size());
    for (auto& p : inCamera) scales.push_back(1.0f / (far + p.z));
    auto middle = scales.begin() + static_cast<std::ptrdiff_t>(scales.size() / 2);
    std::nth_element(scales.begin(), middle, scales.end());
    fit.Scale = *middle;
    return fit;
}

bool QuarterTurn(StartPose pose) {
    return std::fmod(std::abs(pose.YawDegrees), 90.0f) == 0.0f;
}

std::span<const StartPose> StartPoses() {
    return POSES;
}

glm::quat PosedArrangement(glm::quat arrangement, StartPose pose) {
    return glm::angleAxis(glm::radians(pose.YawDegrees), glm::vec3(0, 1, 0)) * arrangement;
}

glm::quat PosedRig(glm::quat rig, StartPose pose) {
    return rig * glm::angleAxis(glm::radians(pose.PitchDegrees), glm::vec3(1, 0, 0));
}

void CornersInCamera(std::span<const glm::vec3> offsets, glm::quat arrangement, glm::quat rig, StartPose pose,
                     std::vector<glm::vec3>& out) {
    // World offsets into the rig's axes: its inverse rotation after the arrangement's.
    glm::quat toCamera = glm::inverse(PosedRig(rig, pose)) * PosedArrangement(arrangement, pose);
    out.clear();
    out.reserve(offsets.size());
    for (auto& p : offsets) out.push_back(toCamera * p);
}

std::optional<StartChoice> ChooseStartPose(std::span<const glm::vec3> offsets, glm::quat arrangement,
                                           glm::quat rig, ViewWindow window, float nearClip,
                                           const std::function<bool(const StartChoice&)>& readable) {
    std::vector<StartChoice> fits;
    std::vector<glm::vec3> corners;
    for (auto pose : StartPoses()) {
        CornersInCamera(offsets, arrangement, rig, pose, corners);
        if (auto fit = FitCorners(corners, window, nearClip)) fits.push_back({pose, *fit});
    }
    if (fits.empty() || fits.front().Pose != StartPose{}) return std::nullopt;
    // First the largest cubes: a pose whose cubes are clearly larger than the authored pose's wins. Among
    // those about as large as the largest (and never smaller than the authored pose's), the one that covers
    // most of the play area: on a tall screen, whose width a flat arrangement fills, a steeper look
    // stands its depth up the screen. A pose that would hide what the authored one shows is passed over.
    // The poses between quarter turns come last, and only for clearly larger cubes: their narrower side
    // faces are worth it where a long arrangement, turned more into depth, fills the height it left bare.
    const auto& authored = fits.front();
    float largest = authored.Fit.Scale;
    for (auto& f : fits)
        if (QuarterTurn(f.Pose)) largest = std::max(largest, f.Fit.Scale);
    auto cover = [](const StartChoice& c) { return c.Fit.Fill.x * c.Fit.Fill.y; };
    const StartChoice* best = &authored;
    for (auto& f : fits) {
        bool asLarge =
            f.Fit.Scale * START_POSE_GAIN >= largest && f.Fit.Scale * START_POSE_KEEP >= authored.Fit.Scale;
        if (!QuarterTurn(f.Pose) || !asLarge || &f == &authored) continue;
        bool better = best == &authored ? cover(f) > cover(authored) * START_POSE_GAIN ||
                                              f.Fit.Scale > authored.Fit.Scale * START_POSE_GAIN
                                        : cover(f) > cover(*best);
        if (better && (!readable || readable(f))) best = &f;
    }
    // Seen nearer face-on, a cube shows less of its side: its width on screen, not its depth, says how
    // large it reads and how wide a target it is.
    auto width = [&](const StartChoice& c) {
        glm::quat toCamera = glm::inverse(PosedRig(rig, c.Pose)) * PosedArrangement(arrangement, c.Pose);
        float across = 0.0f;
        for (int axis = 0; axis < 3; ++axis) {
            glm::vec3 unit(0.0f);
            unit[axis] = 1.0f;
            across += std::abs((toCamera * unit).x);
        }
        return c.Fit.Scale * across;
    };
    const StartChoice* between = nullptr;
    for (auto& f : fits) {
        if (QuarterTurn(f.Pose) || width(f) <= width(*best) * START_POSE_GAIN) continue;
        bool better = !between || width(f) > width(*between) * START_POSE_GAIN ||
                      (width(f) * START_POSE_GAIN >= width(*between) && cover(f) > cover(*between));
        if (better && (!readable || readable(f))) between = &f;
    }
    return between ? *between : *best;
}

}  // namespace Zorel::Levels
