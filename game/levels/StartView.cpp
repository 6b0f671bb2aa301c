/*
 * Works out where a player's eye can stand and which cubes it sees from there. TurnViews fits the
 * whole arrangement into a portrait screen, takes the resulting eye, and derives seven more by
 * turning and mirroring it. Sightlines keeps the cubes' cells in a SightGrid; Seen tests lines
 * from a cube's faces to such an eye, and Remove opens the lines a cube was blocking.
 */
#include "game/levels/StartView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Narrow.h"
#include "game/levels/LevelExpander.h"

namespace Zorel::Levels {
namespace {

// CameraFraming's: its margin, and enough halvings to place the camera to well under a pixel.
constexpr float MARGIN = 0.04f;
constexpr int SEARCH_STEPS = 48;
constexpr float PHONE_WIDTH = 390.0f, PHONE_HEIGHT = 844.0f;

// The shifts that keep every corner within [lo, hi] (tangent units) from distance d; empty when from > to.
glm::vec2 ShiftRange(const std::vector<glm::vec3>& corners, int axis, float d, float lo, float hi) {
    // A corner at depth d + z is seen at (p - shift) / (d + z), which must lie in [lo, hi]; solved
    // for the shift, that gives one interval per corner, and the loop intersects them. With p = 1,
    // depth 4 and limits of -0.5 and 0.5, the shift may run from -1 to 3. The depth must be
    // positive, or the inequality turns round.
    float from = -std::numeric_limits<float>::max(), to = std::numeric_limits<float>::max();
    for (auto& p : corners) {
        from = std::max(from, p[axis] - hi * (d + p.z));
        to = std::min(to, p[axis] - lo * (d + p.z));
    }
    return {from, to};
}

// Halves the allowed range `r` until the free room is the same on both sides. A larger shift moves
// everything seen towards lo, so room() grows with the shift: a negative value means too little
// room at hi, and the lower bound moves up.
float CentredShift(const std::vector<glm::vec3>& corners, int axis, float d, float lo, float hi,
                   glm::vec2 r) {
    auto room = [&](float shift) {
        float least = std::numeric_limits<float>::max(), most = -std::numeric_limits<float>::max();
        for (auto& p : corners) {
            float seen = (p[axis] - shift) / (d + p.z);
            least = std::min(least, seen);
            most = std::max(most, seen);
        }
        return (hi - most) - (least - lo);
    };
    for (int i = 0; i < SEARCH_STEPS; ++i) {
        float mid = (r.x + r.y) * 0.5f;
        (room(mid) < 0.0f ? r.x : r.y) = mid;
    }
    return (r.x + r.y) * 0.5f;
}

}  // namespace

std::vector<glm::vec3> TurnViews(const LevelData& level) {
    glm::vec3 centre = Centre(level);
    glm::quat root(glm::radians(glm::vec3(0.0f, START_YAW_DEGREES, 0.0f)));
    glm::quat rig(glm::radians(glm::vec3(CAMERA_PITCH_DEGREES, 0.0f, 0.0f)));
    glm::vec3 right = rig * glm::vec3(1, 0, 0), up = rig * glm::vec3(0, 1, 0),
              forward = rig * glm::vec3(0, 0, 1);
    // The corners of the cubes as the rig sees them, from the arrangement's centre (the root's origin).
    std::vector<glm::vec3> corners;
    corners.reserve(level.Cubes.size() * 8);
    for (auto& c : level.Cubes)
        for (int k = 0; k < 8; ++k) {
            glm::vec3 corner =
                glm::vec3(c.Position) - centre +
                glm::vec3((k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f);
            glm::vec3 rel = root * corner;
            corners.emplace_back(glm::dot(rel, right), glm::dot(rel, up), glm::dot(rel, forward));
        }
    float tanY = std::tan(glm::radians(CAMERA_FIELD_OF_VIEW) * 0.5f),
          tanX = tanY * PHONE_WIDTH / PHONE_HEIGHT;
    // The margin is taken off both sides: 0.04 * 2 - 1 = -0.92, so the corners must stay within
    // 92% of the half width and half height.
    float x0 = (MARGIN * 2.0f - 1.0f) * tanX, x1 = -x0, y0 = (MARGIN * 2.0f - 1.0f) * tanY, y1 = -y0;
    auto fits = [&](float d) {
        glm::vec2 sx = ShiftRange(corners, 0, d, x0, x1), sy = ShiftRange(corners, 1, d, y0, y1);
        return sx.x <= sx.y && sy.x <= sy.y;
    };
    // Keeps each corner at least 0.01 in front of the eye, so the depths that ShiftRange and
    // CentredShift work with stay positive.
    float nearest = 0.01f;
    for (auto& p : corners) nearest = std::max(nearest, 0.01f - p.z);
    float near = nearest, far = 1.0e4f;
    // If even the nearest distance fits, the gap becomes zero and the search below does not run.
    // Otherwise `near` stays a distance that does not fit while `far` closes in from above.
    if (fits(near)) far = near;
    for (int i = 0; i < SEARCH_STEPS && far - near > 1e-4f * far; ++i) {
        float mid = (near + far) * 0.5f;
        (fits(mid) ? far : near) = mid;
    }
    // Uses `far`, the end of the search that fits, so that the shift ranges are not empty.
    float sx = CentredShift(corners, 0, far, x0, x1, ShiftRange(corners, 0, far, x0, x1));
    float sy = CentredShift(corners, 1, far, y0, y1, ShiftRange(corners, 1, far, y0, y1));
    // The eye in the arrangement's own axes, then on its grid.
    glm::vec3 eye = glm::inverse(root) * (-forward * far + right * sx + up * sy);
    std::vector<glm::vec3> views;
    // The unturned eye from above comes first, then its three quarter turns, then the same four
    // with the height mirrored about the centre. Callers that take the first view as the start
    // view depend on this order.
    for (float below : {1.0f, -1.0f})
        for (int quarter = 0; quarter < 4; ++quarter) {
            glm::vec3 turned =
                glm::angleAxis(glm::radians(90.0f * static_cast<float>(quarter)), glm::vec3(0, 1, 0)) * eye;
            turned.y *= below;
            views.push_back(turned + centre);
        }
    return views;
}

namespace {

std::vector<glm::ivec3> PositionsOf(const LevelData& level) {
    std::vector<glm::ivec3> positions;
    positions.reserve(level.Cubes.size());
    for (auto& c : level.Cubes) positions.push_back(c.Position);
    return positions;
}

}  // namespace

// The grid is filled from the positions in the order of level.Cubes, so a cube's index there is
// the number that Remove and Seen take.
Sightlines::Sightlines(const LevelData& level) : _positions(PositionsOf(level)), _grid(_positions) {}

// Only the cell is emptied; the position stays, so the other cubes keep their indices.
void Sightlines::Remove(int cube) {
    _grid.Clear(_positions[static_cast<std::size_t>(cube)]);
}

// A cube counts as seen when one sample point on a face turned to the eye has a clear line to it.
// At most three faces qualify, one per axis, with five points each. This does not ask whether the
// cube itself is still in play.
bool Sightlines::Seen(int cube, glm::vec3 eye) const {
    glm::vec3 p(_positions[Engine::Narrow<std::size_t>(cube)]);
    for (int axis = 0; axis < 3; ++axis) {
        float side = eye[axis] > p[axis] ? 1.0f : -1.0f;
        if (std::abs(eye[axis] - p[axis]) <= 0.5f) continue;  // the eye is level with this face's plane
        glm::vec3 centre = p;
        centre[axis] += 0.5f * side;
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        // The middle of the face and four points 0.3 out towards its corners, so a cube whose face
        // is partly covered can still be seen.
        const float offsets[5][2] = {{0, 0}, {0.3f, 0.3f}, {-0.3f, 0.3f}, {0.3f, -0.3f}, {-0.3f, -0.3f}};
        for (auto& o : offsets) {
            glm::vec3 point = centre;
            point[u] += o[0];
            point[v] += o[1];
            point[axis] += 1e-3f * side;  // just off the face, in the cell in front of it
            // If a cube fills the cell in front of this face, the line is blocked in its very
            // first cell. Passing `cube` keeps the cube from blocking its own line.
            if (_grid.LineIsClear(point, eye, cube)) return true;
        }
    }
    return false;
}

}  // namespace Zorel::Levels
