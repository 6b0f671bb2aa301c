#include "game/levels/StartView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "game/levels/LevelExpander.h"
#include "game/levels/ViewFit.h"

namespace Zorel::Levels {
namespace {

// CameraFraming's margin, on the whole of a 390x844 phone's screen.
constexpr float MARGIN = 0.04f;
constexpr float PHONE_WIDTH = 390.0f, PHONE_HEIGHT = 844.0f;
// The camera's near plane (the game's default).
constexpr float NEAR_CLIP = 0.01f;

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
    float x0 = (MARGIN * 2.0f - 1.0f) * tanX, y0 = (MARGIN * 2.0f - 1.0f) * tanY;
    auto fit = FitCorners(corners, {x0, -x0, y0, -y0}, NEAR_CLIP);
    std::vector<glm::vec3> views;
    if (!fit) return views;
    // The eye in the arrangement's own axes, then on its grid.
    glm::vec3 eye =
        glm::inverse(root) * (-forward * fit->Distance + right * fit->Shift.x + up * fit->Shift.y);
    for (float below : {1.0f, -1.0f})
        for (int quarter = 0; quarter < 4; ++quarter) {
            glm::vec3 turned =
                glm::angleAxis(glm::radians(90.0f * static_cast<float>(quarter)), glm::vec3(0, 1, 0)) * eye;
            turned.y *= below;
            views.push_back(turned + centre);
        }
    return views;
}

Sightlines::Sightlines(const LevelData& level) {
    glm::ivec3 lo{std::numeric_limits<int>::max()}, hi{std::numeric_limits<int>::min()};
    for (auto& c : level.Cubes) {
        lo = glm::min(lo, c.Position);
        hi = glm::max(hi, c.Position);
        _positions.push_back(c.Position);
    }
    _lo = lo;
    _size = hi - lo + 1;
    _cells.assign(static_cast<std::size_t>(_size.x) * _size.y * _size.z, -1);
    for (int i = 0; i < static_cast<int>(_positions.size()); ++i) {
        auto p = _positions[i] - _lo;
        _cells[(static_cast<std::size_t>(p.x) * _size.y + p.y) * _size.z + p.z] = i;
    }
}

int Sightlines::At(glm::ivec3 cell) const {
    auto p = cell - _lo;
    if (p.x < 0 || p.y < 0 || p.z < 0 || p.x >= _size.x || p.y >= _size.y || p.z >= _size.z) return -2;
    return _cells[(static_cast<std::size_t>(p.x) * _size.y + p.y) * _size.z + p.z];
}

void Sightlines::Remove(int cube) {
    auto p = _positions[cube] - _lo;
    _cells[(static_cast<std::size_t>(p.x) * _size.y + p.y) * _size.z + p.z] = -1;
}

// Walks the cells the segment crosses (a cube occupies [p - 0.5, p + 0.5]) until it leaves the box.
bool Sightlines::Clear(glm::vec3 from, glm::vec3 to, int self) const {
    glm::vec3 d = to - from;
    glm::ivec3 cell(glm::floor(from + 0.5f)), step;
    glm::vec3 next, delta;
    for (int k = 0; k < 3; ++k) {
        step[k] = d[k] > 0 ? 1 : -1;
        float edge = static_cast<float>(cell[k]) + 0.5f * static_cast<float>(step[k]);
        delta[k] = d[k] != 0 ? std::abs(1.0f / d[k]) : std::numeric_limits<float>::infinity();
        next[k] = d[k] != 0 ? (edge - from[k]) / d[k] : std::numeric_limits<float>::infinity();
    }
    if (int at = At(cell); at >= 0 && at != self) return false;
    while (true) {
        int k = next.x < next.y ? (next.x < next.z ? 0 : 2) : (next.y < next.z ? 1 : 2);
        if (next[k] > 1.0f) return true;
        cell[k] += step[k];
        next[k] += delta[k];
        int at = At(cell);
        if (at == -2) return true;  // out of the box: nothing more on the way
        if (at >= 0 && at != self) return false;
    }
}

bool Sightlines::Seen(int cube, glm::vec3 eye) const {
    glm::vec3 p(_positions[cube]);
    for (int axis = 0; axis < 3; ++axis) {
        float side = eye[axis] > p[axis] ? 1.0f : -1.0f;
        if (std::abs(eye[axis] - p[axis]) <= 0.5f) continue;  // the eye is level with this face's plane
        glm::vec3 centre = p;
        centre[axis] += 0.5f * side;
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        const float offsets[5][2] = {{0, 0}, {0.3f, 0.3f}, {-0.3f, 0.3f}, {0.3f, -0.3f}, {-0.3f, -0.3f}};
        for (auto& o : offsets) {
            glm::vec3 point = centre;
            point[u] += o[0];
            point[v] += o[1];
            point[axis] += 1e-3f * side;  // just off the face, in the cell in front of it
            if (Clear(point, eye, cube)) return true;
        }
    }
    return false;
}

}  // namespace Zorel::Levels
