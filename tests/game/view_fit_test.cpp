// The fit's search over a few deciding corners gives what a search over every corner gives, bit for bit:
// the framing's stand, the start pose's choice and the layout seam's boxes all follow from it. The
// reference here walks every corner in each step, as the search did before it kept deciders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <random>
#include <span>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "game/levels/ViewFit.h"

namespace Zorel::Testing {
namespace {

using Levels::ViewWindow;

// Holds a plain reference for the view fit and compares Levels::FitCorners with it over many cube
// arrangements, turns and windows. The reference finds the nearest distance at which some sideways
// shift keeps all corners inside the window, then the shift that evens out the margins on each
// axis, and from those the fill and scale. Here the allowed shifts at one distance are narrowed
// corner by corner; a result whose x exceeds its y means that no shift fits. Results are compared
// with ==, so even the order of the float operations matters.
glm::vec2 EveryCornerRange(std::span<const glm::vec3> corners, int axis, float d, float lo, float hi) {
    float from = -std::numeric_limits<float>::max(), to = std::numeric_limits<float>::max();
    for (auto& p : corners) {
        float depth = d + p.z;
        // A corner is seen at (p - shift) / depth, and solving for lo <= seen <= hi gives these
        // two bounds. With p = 0.5, depth 10 and a window of -0.2 to 0.2, the shift may run from
        // -1.5 to 2.5.
        from = std::max(from, p[axis] - hi * depth);
        to = std::min(to, p[axis] - lo * depth);
    }
    return {from, to};
}

float EveryCornerShift(std::span<const glm::vec3> corners, int axis, float d, float lo, float hi,
                       glm::vec2 range) {
    auto room = [&](float shift) {
        float least = std::numeric_limits<float>::max(), most = -std::numeric_limits<float>::max();
        for (auto& p : corners) {
            float seen = (p[axis] - shift) / (d + p.z);
            least = std::min(least, seen);
            most = std::max(most, seen);
        }
        // The margin at the high side minus the margin at the low side. Corners seen from -0.1 to
        // 0.15 in a window of -0.2 to 0.2 give 0.05 - 0.1 = -0.05, so the shift has to grow.
        // Growing it lowers every seen value, so room rises steadily and bisection finds its zero.
        return (hi - most) - (least - lo);
    };
    float from = range.x, to = range.y;
    for (int i = 0; i < 48; ++i) {
        float mid = (from + to) * 0.5f;
        (room(mid) < 0.0f ? from : to) = mid;
    }
    return (from + to) * 0.5f;
}

// Needs at least one corner, since the median at the end reads an element of scales.
Levels::ViewFitResult EveryCornerFit(std::span<const glm::vec3> c, ViewWindow w, float nearClip) {
    float nearest = nearClip;
    // Keeps every corner at or beyond the near clip, which also keeps the depths divided by
    // positive. A corner at z = -2 with a clip of 0.01 asks for a distance of 2.01.
    for (auto& p : c) nearest = std::max(nearest, nearClip - p.z);
    auto fits = [&](float d) {
        glm::vec2 sx = EveryCornerRange(c, 0, d, w.X0, w.X1), sy = EveryCornerRange(c, 1, d, w.Y0, w.Y1);
        // Both axes must fit at the same distance. Moving back by one unit widens each axis's
        // range by the window's width or height, so a distance that fits is followed only by
        // distances that fit, and bisection is valid.
        return sx.x <= sx.y && sy.x <= sy.y;
    };
    float near = nearest, far = 1.0e4f;
    // When the closest allowed distance already fits, far meets near and the loop below never
    // runs.
    if (fits(near)) far = near;
    // near keeps to distances that do not fit, while far only moves to ones that do. The search
    // stops once the gap is a ten-thousandth of far, and far is the answer because it is on the
    // fitting side.
    for (int i = 0; i < 48 && far - near > 1e-4f * far; ++i) {
        float mid = (near + far) * 0.5f;
        (fits(mid) ? far : near) = mid;
    }
    Levels::ViewFitResult fit;
    fit.Distance = far;
    fit.Shift.x = EveryCornerShift(c, 0, far, w.X0, w.X1, EveryCornerRange(c, 0, far, w.X0, w.X1));
    fit.Shift.y = EveryCornerShift(c, 1, far, w.Y0, w.Y1, EveryCornerRange(c, 1, far, w.Y0, w.Y1));
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    std::vector<float> scales;
    for (auto& p : c) {
        glm::vec2 seen = (glm::vec2(p) - fit.Shift) / (far + p.z);
        lo = glm::min(lo, seen);
        hi = glm::max(hi, seen);
        scales.push_back(1.0f / (far + p.z));
    }
    // The share of the window that the corners span on each axis, 1 being edge to edge.
    fit.Fill = (hi - lo) / glm::vec2(w.X1 - w.X0, w.Y1 - w.Y0);
    std::sort(scales.begin(), scales.end());
    // The middle of the sorted scales, or the upper of the two middle ones for an even count: with
    // eight corners, the fifth smallest.
    fit.Scale = scales[scales.size() / 2];
    return fit;
}

// Cube corners, distinct, from their box's centre.
std::vector<glm::vec3> CornersOf(const std::vector<glm::vec3>& cubes) {
    std::vector<glm::vec3> corners;
    for (auto c : cubes)
        for (int k = 0; k < 8; ++k)
            corners.push_back(
                c + glm::vec3((k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f));
    auto before = [](const glm::vec3& a, const glm::vec3& b) {
        return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
    };
    // Touching cubes repeat corners, and unique removes only neighbours, so equal ones must first
    // be sorted together. Two cubes side by side give 16 corners, of which 12 are distinct.
    std::sort(corners.begin(), corners.end(), before);
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (auto& p : corners) lo = glm::min(lo, p), hi = glm::max(hi, p);
    // Moves the box's centre to the origin, so later turns are about that centre. The line of 12
    // spans -0.5 to 11.5 in x and becomes -6 to 6.
    for (auto& p : corners) p -= (lo + hi) * 0.5f;
    return corners;
}

struct Arrangement {
    const char* Name;
    std::vector<glm::vec3> Cubes;
};

std::vector<Arrangement> Arrangements() {
    std::vector<Arrangement> out;
    out.push_back({"one cube", {glm::vec3(0.0f)}});
    Arrangement block{"a 6x3x4 block", {}}, line{"a line of 12", {}}, ring{"a ring", {}},
        scatter{"a scatter", {}};
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 3; ++y)
            for (int z = 0; z < 4; ++z) block.Cubes.emplace_back(x, y, z);
    for (int x = 0; x < 12; ++x) line.Cubes.emplace_back(x, 0, 0);
    // Keeps the border of a 9 by 9 square, 32 cubes around an empty middle.
    for (int x = -4; x <= 4; ++x)
        for (int z = -4; z <= 4; ++z)
            if (std::max(std::abs(x), std::abs(z)) == 4) ring.Cubes.emplace_back(x, 0, z);
    // Off the integers, as an arrangement whose origin is not a cube's centre.
    std::mt19937 draw(7);
    std::uniform_int_distribution<int> cell(-6, 6);
    // Halving the y cell in integers keeps it within -3 to 3, so the scatter is flatter than it is
    // wide. A cell may be drawn twice; CornersOf drops the repeated corners.
    for (int i = 0; i < 150; ++i)
        scatter.Cubes.push_back(glm::vec3(cell(draw), cell(draw) / 2, cell(draw)) +
                                glm::vec3(0.3f, 0.1f, 0.7f));
    for (auto* a : {&block, &line, &ring, &scatter}) out.push_back(std::move(*a));
    return out;
}

// There are 16 aligned turns, 9 nearly aligned and 24 random ones, which over 4 windows and 5
// arrangements makes 980 fits to compare.
TEST(ViewFitTest, TheDecidingCornersGiveTheSameFitAsEveryCorner) {
    // Turns that line edges up with the view's axes (where corners tie) and turns drawn at random.
    std::vector<glm::quat> turns;
    for (float pitch : {0.0f, 10.0f, 30.0f, 90.0f})
        for (float yaw : {0.0f, 45.0f, 90.0f, -135.0f})
            turns.push_back(glm::quat(glm::radians(glm::vec3(pitch, yaw, 0.0f))));
    // Within a rounding of lining up: corners whose order differs only once rounded.
    for (float off : {1e-6f, 3e-5f, 1e-3f})
        for (float yaw : {0.0f, 45.0f, 90.0f})
            turns.push_back(glm::quat(glm::radians(glm::vec3(off, yaw + off, off * 0.5f))));
    std::mt19937 draw(11);
    std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
    for (int i = 0; i < 24; ++i)
        turns.push_back(glm::quat(glm::radians(glm::vec3(angle(draw), angle(draw), angle(draw)))));
    // A phone's whole screen, an off-centre play area, a wide window, a narrow strip.
    const ViewWindow windows[] = {{-0.24f, 0.24f, -0.52f, 0.52f},
                                  {-0.2f, 0.31f, -0.45f, 0.1f},
                                  {-0.9f, 0.9f, -0.5f, 0.5f},
                                  {0.05f, 0.07f, -0.6f, 0.6f}};
    for (auto& a : Arrangements()) {
        auto base = CornersOf(a.Cubes);
        std::vector<glm::vec3> corners;
        for (auto& turn : turns) {
            corners.clear();
            for (auto& p : base) corners.push_back(turn * p);
            for (auto& w : windows) {
                auto fit = Levels::FitCorners(corners, w, 0.01f);
                // An assertion, not an expectation, because the result is dereferenced below.
                ASSERT_TRUE(fit);
                auto want = EveryCornerFit(corners, w, 0.01f);
                // Names the arrangement and window in a failure message, since all the cases share
                // one test.
                auto where = fmt::format("{}, window {} {} {} {}", a.Name, w.X0, w.X1, w.Y0, w.Y1);
                // Bit for bit: == on floats, none of them NaN.
                EXPECT_EQ(fit->Distance, want.Distance) << where;
                EXPECT_EQ(fit->Shift.x, want.Shift.x) << where;
                EXPECT_EQ(fit->Shift.y, want.Shift.y) << where;
                EXPECT_EQ(fit->Fill.x, want.Fill.x) << where;
                EXPECT_EQ(fit->Fill.y, want.Fill.y) << where;
                EXPECT_EQ(fit->Scale, want.Scale) << where;
            }
        }
    }
}

}  // namespace
}  // namespace Zorel::Testing
