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
// The float error of one of the search's terms is under a few units of rounding of the magnitudes in it;
// corners are kept as deciders many times that close to the extreme, so none that could be it is left out.
constexpr double ROUNDING = 64.0 * static_cast<double>(std::numeric_limits<float>::epsilon());

// The range of sideways shifts that keep every corner inside [lo, hi] (in tangent units) from distance d;
// empty when lo of the range exceeds its hi. `fromSide` holds the corners that can give its low end,
// `toSide` those that can give its high end (both all of them, or fewer: see Deciders).
glm::vec2 ShiftRange(std::span<const glm::vec3> fromSide, std::span<const glm::vec3> toSide, int axis,
                     float d, float lo, float hi) {
    float from = -std::numeric_limits<float>::max(), to = std::numeric_limits<float>::max();
    for (auto& p : fromSide) from = std::max(from, p[axis] - hi * (d + p.z));
    for (auto& p : toSide) to = std::min(to, p[axis] - lo * (d + p.z));
    return {from, to};
}

// What bounds the terms of the search: the corners' largest |x|, |y| and |z|, and their least z.
struct Reach {
    glm::vec3 Most{0.0f};
    float LeastZ = std::numeric_limits<float>::max();
};

// The corners that can be the largest of p[axis] - edge * (d + p.z) at some distance d up to `farthest`
// (or, `sign` -1, the least). Exactly, the order of the corners by it does not depend on d (d times edge
// is the same for all), so only those whose p[axis] - edge * p.z is within the float error of the extreme
// can be it once rounded: the search over them alone takes the same values, bit for bit.
void Deciders(std::span<const glm::vec3> corners, int axis, float edge, double sign, Reach reach,
              float farthest, std::vector<glm::vec3>& out) {
    auto key = [&](const glm::vec3& p) {
        return sign * (static_cast<double>(p[axis]) - static_cast<double>(edge) * static_cast<double>(p.z));
    };
    double best = -std::numeric_limits<double>::max();
    for (auto& p : corners) best = std::max(best, key(p));
    double error = ROUNDING * (static_cast<double>(reach.Most[axis]) +
                               std::abs(static_cast<double>(edge)) *
                                   (static_cast<double>(farthest) + static_cast<double>(reach.Most.z)));
    out.clear();
    for (auto& p : corners)
        if (key(p) >= best - error) out.push_back(p);
}

// The corners that can give the least and the most of (p[axis] - s) / (d + p.z), d fixed, for a shift s
// anywhere in [s0, s1]: as a function of s each is a line, and a line that stays well below the upper
// envelope of the two highest at the interval's ends (checked at both ends and where those two cross, the
// envelope's one bend) never rounds to the largest; the same, turned over, for the least.
void ShiftDeciders(std::span<const glm::vec3> corners, int axis, float d, float s0, float s1, Reach reach,
                   std::vector<glm::vec3>& most, std::vector<glm::vec3>& least) {
    most.clear();
    least.clear();
    double dd = static_cast<double>(d);
    double nearest = dd + static_cast<double>(reach.LeastZ);
    if (!(nearest > 0.0)) {  // not a frame the search gives; no shortcut
        most.assign(corners.begin(), corners.end());
        least.assign(corners.begin(), corners.end());
        return;
    }
    double a = std::min(static_cast<double>(s0), static_cast<double>(s1)),
           b = std::max(static_cast<double>(s0), static_cast<double>(s1));
    // A corner's line: (p[axis] - s) / (d + p.z) = (p[axis] - s) * slope.
    auto slope = [&](const glm::vec3& p) { return 1.0 / (dd + static_cast<double>(p.z)); };
    const glm::vec3 *highA = nullptr, *highB = nullptr, *lowA = nullptr, *lowB = nullptr;
    double atHighA = 0, atHighB = 0, atLowA = 0, atLowB = 0;
    for (auto& p : corners) {
        double k = slope(p), x = static_cast<double>(p[axis]), seenA = (x - a) * k, seenB = (x - b) * k;
        if (!highA || seenA > atHighA) highA = &p, atHighA = seenA;
        if (!highB || seenB > atHighB) highB = &p, atHighB = seenB;
        if (!lowA || seenA < atLowA) lowA = &p, atLowA = seenA;
        if (!lowB || seenB < atLowB) lowB = &p, atLowB = seenB;
    }
    if (!highA) return;
    // Where two corners' lines cross, kept inside the interval.
    auto crossing = [&](const glm::vec3& p, const glm::vec3& q) {
        double kp = slope(p), kq = slope(q);
        if (kp == kq) return a;
        double s = (static_cast<double>(p[axis]) * kp - static_cast<double>(q[axis]) * kq) / (kp - kq);
        return std::clamp(s, a, b);
    };
    double high = crossing(*highA, *highB), low = crossing(*lowA, *lowB);
    auto line = [&](const glm::vec3& p, double s) { return (static_cast<double>(p[axis]) - s) * slope(p); };
    double envelopeHigh = std::max(line(*highA, high), line(*highB, high));
    double envelopeLow = std::min(line(*lowA, low), line(*lowB, low));
    double error =
        ROUNDING * (static_cast<double>(reach.Most[axis]) + b - a + std::abs(a) + std::abs(b)) / nearest;
    for (auto& p : corners) {
        double k = slope(p), x = static_cast<double>(p[axis]);
        double seenA = (x - a) * k, seenB = (x - b) * k, seenHigh = (x - high) * k, seenLow = (x - low) * k;
        if (std::min({atHighA - seenA, atHighB - seenB, envelopeHigh - seenHigh}) <= error) most.push_back(p);
        if (std::min({seenA - atLowA, seenB - atLowB, seenLow - envelopeLow}) <= error) least.push_back(p);
    }
}

// Within a feasible range, the shift that leaves as much room on screen on either side: nearer corners
// move more on screen for the same shift than farther ones, so the middle of the range is not it.
// `most` and `least`: the corners that can be seen farthest towards hi and towards lo.
float CentredShift(std::span<const glm::vec3> most, std::span<const glm::vec3> least, int axis, float d,
                   float lo, float hi, glm::vec2 range) {
    auto room = [&](float shift) {
        float low = std::numeric_limits<float>::max(), high = -std::numeric_limits<float>::max();
        for (auto& p : least) low = std::min(low, (p[axis] - shift) / (d + p.z));
        for (auto& p : most) high = std::max(high, (p[axis] - shift) / (d + p.z));
        return (hi - high) - (low - lo);  // grows with the shift
    };
    float from = range.x, to = range.y;
    for (int i = 0; i < SEARCH_STEPS; ++i) {
        float mid = (from + to) * 0.5f;
        (room(mid) < 0.0f ? from : to) = mid;
    }
    return (from + to) * 0.5f;
}

// Kept between calls (one set per thread): the game frames again each frame while its play area slides.
struct FitBuffers {
    std::vector<glm::vec3> From[2], To[2], Most, Least;
    std::vector<float> Scales;
};

constexpr std::array<StartPose, 9> POSES{{
    {0.0f, 0.0f},
    {10.0f, 0.0f},
    {20.0f, 0.0f},
    {0.0f, 90.0f},
    {10.0f, 90.0f},
    {20.0f, 90.0f},
    {0.0f, -90.0f},
    {10.0f, -90.0f},
    {20.0f, -90.0f},
}};

}  // namespace

std::optional<ViewFitResult> FitCorners(std::span<const glm::vec3> inCamera, ViewWindow w, float nearClip) {
    if (inCamera.empty() || !(w.X1 > w.X0) || !(w.Y1 > w.Y0)) return std::nullopt;
    thread_local FitBuffers buffers;
    auto& b = buffers;
    float nearest = nearClip;
    Reach reach;
    for (auto& p : inCamera) {
        nearest = std::max(nearest, nearClip - p.z);
        reach.Most = glm::max(reach.Most, glm::abs(p));
        reach.LeastZ = std::min(reach.LeastZ, p.z);
    }
    // Every distance the search tries lies between the nearest and the farthest.
    float farthest = std::max(nearest, FARTHEST);
    const float lo[2] = {w.X0, w.Y0}, hi[2] = {w.X1, w.Y1};
    for (int axis = 0; axis < 2; ++axis) {
        Deciders(inCamera, axis, hi[axis], 1.0, reach, farthest, b.From[axis]);
        Deciders(inCamera, axis, lo[axis], -1.0, reach, farthest, b.To[axis]);
    }
    auto range = [&](int axis, float d) {
        return ShiftRange(b.From[axis], b.To[axis], axis, d, lo[axis], hi[axis]);
    };
    auto fits = [&](float d) {
        glm::vec2 sx = range(0, d), sy = range(1, d);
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
    for (int axis = 0; axis < 2; ++axis) {
        glm::vec2 shifts = range(axis, far);
        ShiftDeciders(inCamera, axis, far, shifts.x, shifts.y, reach, b.Most, b.Least);
        fit.Shift[axis] = CentredShift(b.Most, b.Least, axis, far, lo[axis], hi[axis], shifts);
    }
    glm::vec2 seenLo(std::numeric_limits<float>::max()), seenHi(-std::numeric_limits<float>::max());
    for (auto& p : inCamera) {
        glm::vec2 seen = (glm::vec2(p) - fit.Shift) / (far + p.z);
        seenLo = glm::min(seenLo, seen);
        seenHi = glm::max(seenHi, seen);
    }
    fit.Fill = (seenHi - seenLo) / glm::vec2(w.X1 - w.X0, w.Y1 - w.Y0);
    auto& scales = b.Scales;
    scales.clear();
    scales.reserve(inCamera.size());
    for (auto& p : inCamera) scales.push_back(1.0f / (far + p.z));
    auto middle = scales.begin() + static_cast<std::ptrdiff_t>(scales.size() / 2);
    std::nth_element(scales.begin(), middle, scales.end());
    fit.Scale = *middle;
    return fit;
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
    const auto& authored = fits.front();
    float largest = authored.Fit.Scale;
    for (auto& f : fits) largest = std::max(largest, f.Fit.Scale);
    auto cover = [](const StartChoice& c) { return c.Fit.Fill.x * c.Fit.Fill.y; };
    const StartChoice* best = &authored;
    for (auto& f : fits) {
        bool asLarge =
            f.Fit.Scale * START_POSE_GAIN >= largest && f.Fit.Scale * START_POSE_KEEP >= authored.Fit.Scale;
        if (!asLarge || &f == &authored) continue;
        bool better = best == &authored ? cover(f) > cover(authored) * START_POSE_GAIN ||
                                              f.Fit.Scale > authored.Fit.Scale * START_POSE_GAIN
                                        : cover(f) > cover(*best);
        if (better && (!readable || readable(f))) best = &f;
    }
    return *best;
}

}  // namespace Zorel::Levels
