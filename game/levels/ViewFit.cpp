#include "game/levels/ViewFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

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

// Kept between calls (one set per thread): the game frames again each frame while its play area slides.
struct FitBuffers {
    std::vector<glm::vec3> From[2], To[2], Most, Least, Spare;
    std::vector<float> Scales;
};

// The corners that can be the largest of p[axis] - hi * (d + p.z) at some distance d up to `farthest`,
// and those that can be the least of p[axis] - lo * (d + p.z). Exactly, the order of the corners by
// either does not depend on d (d times the edge is the same for all), so only those whose p[axis] - edge *
// p.z is within the float error of the extreme can be it once rounded: the search over them alone takes
// the same values, bit for bit. `best`: the largest of p[axis] - hi * p.z, and of lo * p.z - p[axis].
void Deciders(std::span<const glm::vec3> corners, int axis, float lo, float hi, glm::dvec2 best, Reach reach,
              float farthest, FitBuffers& buffers) {
    auto error = [&](float edge) {
        return ROUNDING * (static_cast<double>(reach.Most[axis]) +
                           std::abs(static_cast<double>(edge)) *
                               (static_cast<double>(farthest) + static_cast<double>(reach.Most.z)));
    };
    double fromBound = best.x - error(hi), toBound = best.y - error(lo);
    auto& from = buffers.From[axis];
    auto& to = buffers.To[axis];
    from.clear();
    to.clear();
    for (auto& p : corners) {
        double x = static_cast<double>(p[axis]), z = static_cast<double>(p.z);
        if (x - static_cast<double>(hi) * z >= fromBound) from.push_back(p);
        if (static_cast<double>(lo) * z - x >= toBound) to.push_back(p);
    }
}

// Of `lines`, the corners that can give the most of (p[axis] - s) / (d + p.z), d fixed, for a shift s
// anywhere in [a, b], into `most`, and those that can give the least into `least` (either may be left
// out). As a function of s each is a line, and one that stays more than `error` below the upper envelope
// of the two highest at the interval's ends (checked at both ends and where those two cross, the
// envelope's one bend) never rounds to the largest; for the least, the same turned over.
void KeepLines(std::span<const glm::vec3> lines, int axis, double d, double a, double b, double error,
               std::vector<glm::vec3>* most, std::vector<glm::vec3>* least) {
    struct Envelope {
        const glm::vec3 *AtA = nullptr, *AtB = nullptr;
        double A = 0, B = 0, Bend = 0, AtBend = 0;
    } high, low;  // low holds the lines turned over: -(p[axis] - s) / (d + p.z)
    auto slope = [&](const glm::vec3& p) { return 1.0 / (d + static_cast<double>(p.z)); };
    for (auto& p : lines) {
        double k = slope(p), x = static_cast<double>(p[axis]), seenA = (x - a) * k, seenB = (x - b) * k;
        if (!high.AtA || seenA > high.A) high.AtA = &p, high.A = seenA;
        if (!high.AtB || seenB > high.B) high.AtB = &p, high.B = seenB;
        if (!low.AtA || -seenA > low.A) low.AtA = &p, low.A = -seenA;
        if (!low.AtB || -seenB > low.B) low.AtB = &p, low.B = -seenB;
    }
    if (most) most->clear();
    if (least) least->clear();
    if (!high.AtA) return;
    // Where the two lines cross, kept inside the interval.
    for (auto [e, sign] : {std::pair{&high, 1.0}, std::pair{&low, -1.0}}) {
        double xA = static_cast<double>((*e->AtA)[axis]), xB = static_cast<double>((*e->AtB)[axis]);
        double kA = slope(*e->AtA), kB = slope(*e->AtB);
        e->Bend = kA != kB ? std::clamp((xA * kA - xB * kB) / (kA - kB), a, b) : a;
        e->AtBend = sign * std::max(sign * (xA - e->Bend) * kA, sign * (xB - e->Bend) * kB);
    }
    for (auto& p : lines) {
        double k = slope(p), x = static_cast<double>(p[axis]);
        if (most && std::min({high.A - (x - a) * k, high.B - (x - b) * k,
                              high.AtBend - (x - high.Bend) * k}) <= error)
            most->push_back(p);
        if (least &&
            std::min({low.A + (x - a) * k, low.B + (x - b) * k, (x - low.Bend) * k - low.AtBend}) <= error)
            least->push_back(p);
    }
}

// How many halvings of the shift's interval between two narrowings of the lines that can decide it.
constexpr int NARROW_EVERY = 4;

// Within a feasible range, the shift that leaves as much room on screen on either side: nearer corners
// move more on screen for the same shift than farther ones, so the middle of the range is not it.
// Searched over the corners that can be seen farthest towards hi and towards lo, fewer as the interval
// closes in.
float CentredShift(std::span<const glm::vec3> corners, int axis, float d, float lo, float hi, glm::vec2 range,
                   Reach reach, FitBuffers& buffers) {
    auto& most = buffers.Most;
    auto& least = buffers.Least;
    double dd = static_cast<double>(d), nearest = dd + static_cast<double>(reach.LeastZ);
    // A term's float error is under a few roundings of its magnitude, which the whole interval bounds.
    double a = std::min(static_cast<double>(range.x), static_cast<double>(range.y)),
           b = std::max(static_cast<double>(range.x), static_cast<double>(range.y));
    double error = ROUNDING * (static_cast<double>(reach.Most[axis]) + std::abs(a) + std::abs(b)) / nearest;
    bool narrowing = nearest > 0.0;  // else not a frame the search gives: every corner, no shortcut
    if (narrowing) {
        KeepLines(corners, axis, dd, a, b, error, &most, &least);
    } else {
        most.assign(corners.begin(), corners.end());
        least.assign(corners.begin(), corners.end());
    }
    auto room = [&](float shift) {
        float low = std::numeric_limits<float>::max(), high = -std::numeric_limits<float>::max();
        for (auto& p : least) low = std::min(low, (p[axis] - shift) / (d + p.z));
        for (auto& p : most) high = std::max(high, (p[axis] - shift) / (d + p.z));
        return (hi - high) - (low - lo);  // grows with the shift
    };
    float from = range.x, to = range.y;
    for (int i = 0; i < SEARCH_STEPS; ++i) {
        // What is left of the interval holds every shift tried from here on: fewer lines can decide there.
        if (narrowing && i > 0 && i % NARROW_EVERY == 0) {
            double a1 = std::min(static_cast<double>(from), static_cast<double>(to)),
                   b1 = std::max(static_cast<double>(from), static_cast<double>(to));
            KeepLines(most, axis, dd, a1, b1, error, &buffers.Spare, nullptr);
            std::swap(most, buffers.Spare);
            KeepLines(least, axis, dd, a1, b1, error, nullptr, &buffers.Spare);
            std::swap(least, buffers.Spare);
        }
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
    thread_local FitBuffers buffers;
    auto& b = buffers;
    const float lo[2] = {w.X0, w.Y0}, hi[2] = {w.X1, w.Y1};
    float nearest = nearClip;
    Reach reach;
    glm::dvec2 best[2] = {glm::dvec2(-std::numeric_limits<double>::max()),
                          glm::dvec2(-std::numeric_limits<double>::max())};
    for (auto& p : inCamera) {
        nearest = std::max(nearest, nearClip - p.z);
        reach.Most = glm::max(reach.Most, glm::abs(p));
        reach.LeastZ = std::min(reach.LeastZ, p.z);
        double z = static_cast<double>(p.z);
        for (int axis = 0; axis < 2; ++axis) {
            double x = static_cast<double>(p[axis]);
            best[axis] = glm::max(best[axis], glm::dvec2(x - static_cast<double>(hi[axis]) * z,
                                                         static_cast<double>(lo[axis]) * z - x));
        }
    }
    // Every distance the search tries lies between the nearest and the farthest.
    float farthest = std::max(nearest, FARTHEST);
    for (int axis = 0; axis < 2; ++axis)
        Deciders(inCamera, axis, lo[axis], hi[axis], best[axis], reach, farthest, b);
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
        fit.Shift[axis] = CentredShift(inCamera, axis, far, lo[axis], hi[axis], shifts, reach, b);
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
