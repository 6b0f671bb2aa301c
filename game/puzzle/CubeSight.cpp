#include "game/puzzle/CubeSight.h"

#include <cmath>
#include <optional>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/CameraProjection.h"
#include "game/puzzle/CubeMove.h"

namespace Zorel {

namespace {

// Beyond this many lattice cells (a spread-out arrangement) the sight lines ignore cover rather than
// spend the memory (four bytes a cell).
constexpr long long MAX_CELLS = 1LL << 24;
// Sight lines leave a face this far out, so that they start in the cell in front of it.
constexpr float OFF_THE_FACE = 1e-3f;

bool InPlay(const CubeMove& cube) {
    return cube.GetGameObject().ActiveInHierarchy() && !cube.IsComplete;
}

}  // namespace

CubeSight::CubeSight(const std::vector<Engine::Handle<CubeMove>>& cubes, const Engine::Camera& camera,
                     glm::vec2 screenSize)
    : _camera(&camera), _screen(screenSize) {
    std::vector<glm::ivec3> cells;
    cells.reserve(cubes.size());
    for (auto& handle : cubes) {
        auto* cube = handle.Get();
        if (!cube || !InPlay(*cube)) continue;
        auto* parent = cube->GetGameObject().Parent();
        if (!parent) continue;
        glm::vec3 p = cube->GetGameObject().GetTransform().LocalPosition();
        if (!_frame) {
            _frame = &parent->GetTransform();
            _origin = p - glm::round(p);
        }
        if (&parent->GetTransform() != _frame) continue;
        cells.emplace_back(glm::round(p - _origin));
    }
    if (!_frame) return;
    _eye = _frame->InverseTransformPoint(camera.GetGameObject().GetTransform().Position());
    _toClip = Engine::ProjectionMatrix(camera, screenSize.x / screenSize.y) * Engine::ViewMatrix(camera) *
              _frame->LocalToWorldMatrix();
    _grid = Levels::SightGrid(cells, MAX_CELLS);
}

float CubeSight::Look(const CubeMove& cube, int samples, bool any) const {
    if (!_frame || samples < 1 || !InPlay(cube)) return 0.0f;
    auto* parent = cube.GetGameObject().Parent();
    if (!parent || &parent->GetTransform() != _frame) return 0.0f;
    bool covered = _grid.Covers();
    glm::vec3 p = cube.GetGameObject().GetTransform().LocalPosition();
    auto onScreen = [&](glm::vec3 local) -> std::optional<glm::vec2> {
        glm::vec4 clip = _toClip * glm::vec4(local, 1.0f);
        if (clip.w <= _camera->NearClip) return std::nullopt;
        glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return glm::vec2((ndc.x + 1.0f) * 0.5f * _screen.x, (1.0f - ndc.y) * 0.5f * _screen.y);
    };
    float seenArea = 0.0f;
    for (int a = 0; a < 3; ++a) {
        for (float side : {1.0f, -1.0f}) {
            glm::vec3 n(0.0f), u(0.0f), v(0.0f);
            n[a] = side;
            u[(a + 1) % 3] = 1.0f;
            v[(a + 2) % 3] = 1.0f;
            glm::vec3 centre = p + 0.5f * n;
            if (glm::dot(_eye - centre, n) <= 0.0f) continue;  // turned away
            // Pressed against a neighbour: every sight line from it starts in that cube.
            if (covered && _grid.At(glm::ivec3(glm::round(p - _origin + n))) >= 0) continue;
            float faceArea = 0.0f;
            if (!any) {
                glm::vec3 corners[4] = {centre - 0.5f * u - 0.5f * v, centre + 0.5f * u - 0.5f * v,
                                        centre + 0.5f * u + 0.5f * v, centre - 0.5f * u + 0.5f * v};
                glm::vec2 seen[4];
                bool behind = false;
                for (int k = 0; k < 4; ++k) {
                    auto at = onScreen(corners[k]);
                    if (!at)
                        behind = true;
                    else
                        seen[k] = *at;
                }
                if (behind) continue;
                for (int k = 0; k < 4; ++k)
                    faceArea += seen[k].x * seen[(k + 1) % 4].y - seen[(k + 1) % 4].x * seen[k].y;
                faceArea = std::abs(faceArea) * 0.5f;
            }
            int clear = 0;
            for (int i = 0; i < samples; ++i) {
                for (int k = 0; k < samples; ++k) {
                    float s = (static_cast<float>(i) + 0.5f) / static_cast<float>(samples) - 0.5f;
                    float t = (static_cast<float>(k) + 0.5f) / static_cast<float>(samples) - 0.5f;
                    glm::vec3 point = centre + s * u + t * v + OFF_THE_FACE * n;
                    // The lattice first: a covered face is most often covered by the cell in front of it.
                    if (covered && !_grid.LineIsClear(point - _origin, _eye - _origin)) continue;
                    auto at = onScreen(point);
                    if (!at || at->x < 0.0f || at->y < 0.0f || at->x > _screen.x || at->y > _screen.y)
                        continue;
                    if (any) return 1.0f;
                    ++clear;
                }
            }
            seenArea += faceArea * static_cast<float>(clear) / static_cast<float>(samples * samples);
        }
    }
    return seenArea;
}

bool CubeSight::Seen(const CubeMove& cube, int samples) const {
    return Look(cube, samples, true) > 0.0f;
}

float CubeSight::SeenArea(const CubeMove& cube, int samples) const {
    return Look(cube, samples, false);
}

}  // namespace Zorel
