#include "game/puzzle/CameraFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Screen.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/CameraProjection.h"
#include "engine/gfx/ScreenBounds.h"
#include "engine/scene_io/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzle/CubeMove.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(CameraFraming);

namespace {

// Enough halvings of the search interval to place the camera to well under a pixel.
constexpr int SEARCH_STEPS = 48;
constexpr float FARTHEST = 1.0e4f;

glm::vec2 ScreenSize() {
    return {static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height())};
}

// The cubes' corners' offsets from their box's centre in the camera's axes (x right, y up, z forward).
struct Corners {
    std::vector<glm::vec3> InCamera;
    glm::vec3 Centre{0.0f};
};

// The range of sideways shifts that keep every corner inside [lo, hi] (in tangent units) from distance d;
// empty when lo of the range exceeds its hi.
glm::vec2 ShiftRange(const Corners& c, int axis, float d, float lo, float hi) {
    float from = -std::numeric_limits<float>::max(), to = std::numeric_limits<float>::max();
    for (auto& p : c.InCamera) {
        float depth = d + p.z;
        from = std::max(from, p[axis] - hi * depth);
        to = std::min(to, p[axis] - lo * depth);
    }
    return {from, to};
}

// Within a feasible range, the shift that leaves as much room on screen on either side: nearer corners
// move more on screen for the same shift than farther ones, so the middle of the range is not it.
float CentredShift(const Corners& c, int axis, float d, float lo, float hi, glm::vec2 range) {
    auto room = [&](float shift) {
        float least = std::numeric_limits<float>::max(), most = -std::numeric_limits<float>::max();
        for (auto& p : c.InCamera) {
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

}  // namespace

void CameraFraming::Start() {
    Frame();
}

void CameraFraming::ResetView() {
    if (auto* camera = GetGameObject().GetComponent<Engine::Camera>()) Engine::ResetView(*camera);
    Frame();
}

void CameraFraming::LateUpdate() {
    auto area = Area();
    if (!_framedArea || ScreenSize() != _framedScreen || area.Min != _framedArea->Min ||
        area.Max != _framedArea->Max)
        Frame();
    HoldView();
}

void CameraFraming::HoldView() {
    auto* camera = GetGameObject().GetComponent<Engine::Camera>();
    if (!camera || !arrangement || (camera->Zoom == 1.0f && camera->LensShift == glm::vec2(0.0f))) return;
    auto screen = ScreenSize();
    if (!(screen.x > 0.0f) || !(screen.y > 0.0f)) return;
    // Held already, and nothing moved since: the zoomed frames of a still view cost nothing.
    Held now{camera->Zoom,
             camera->LensShift,
             arrangement->GetTransform().Rotation(),
             GetTransform().Position(),
             screen,
             arrangement->ChildCount()};
    if (_held && *_held == now) return;
    // The cubes in play as the bare frame shows them, in device units (y up): where they are seen, with
    // the lens taken off again.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    bool any = false;
    for (std::size_t i = 0; i < arrangement->ChildCount(); ++i) {
        auto* cube = arrangement->Child(i);
        auto* move = cube->GetComponent<CubeMove>();
        // A cube on its way out would drag the view along with it; one not yet in play is not a target.
        if (!move || !move->IsActiveAndEnabled() || move->IsComplete) continue;
        auto box = Engine::ScreenBoundsOf(*camera, *cube, screen);
        if (!box) return;
        for (glm::vec2 corner : {box->Min, box->Max}) {
            glm::vec2 ndc(corner.x / screen.x * 2.0f - 1.0f, 1.0f - corner.y / screen.y * 2.0f);
            ndc = (ndc - camera->LensShift) / camera->Zoom;
            lo = glm::min(lo, ndc);
            hi = glm::max(hi, ndc);
        }
        any = true;
    }
    if (!any) return;
    auto area = Area();
    glm::vec2 a0(area.Min.x / screen.x * 2.0f - 1.0f, 1.0f - area.Max.y / screen.y * 2.0f);
    glm::vec2 a1(area.Max.x / screen.x * 2.0f - 1.0f, 1.0f - area.Min.y / screen.y * 2.0f);
    float z = camera->Zoom;
    for (int axis = 0; axis < 2; ++axis) {
        // Where the box's low edge may lie. Inside the area while the box fits there; larger, it may leave
        // as much of the area bare as it exceeds the area by, and never the area's middle, so the bounds
        // widen smoothly from "inside" as the zoom grows, and a pinch off the middle is not pushed about.
        float from = a0[axis], to = a1[axis], span = to - from, middle = (from + to) * 0.5f;
        float width = z * (hi[axis] - lo[axis]);
        float least = from, most = to - width;
        if (width > span) {
            least = std::max(middle - width, to - 2.0f * width + span);
            most = std::min(middle, from + width - span);
        }
        camera->LensShift[axis] =
            std::clamp(camera->LensShift[axis], least - z * lo[axis], most - z * lo[axis]);
    }
    now.LensShift = camera->LensShift;
    _held = now;
}

Engine::UI::Rect CameraFraming::Area() const {
    if (playArea)
        if (auto rect = Engine::UI::RectTransform::ScreenRect(*playArea)) return *rect;
    return Engine::UI::Rect{{0.0f, 0.0f}, ScreenSize()};
}

void CameraFraming::Frame() {
    auto* camera = GetGameObject().GetComponent<Engine::Camera>();
    if (!camera || !arrangement || arrangement->ChildCount() == 0) return;
    auto screen = ScreenSize();
    auto area = Area();
    _framedArea = area;
    _framedScreen = screen;

    // The cubes' corners rather than their box's: turned a three-quarter way, a ring's box has empty
    // corners nearer the eye than any cube, which would push the cubes off the play area's centre.
    const auto& at = arrangement->GetTransform();
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (std::size_t i = 0; i < arrangement->ChildCount(); ++i) {
        glm::vec3 p = arrangement->Child(i)->GetTransform().LocalPosition();
        lo = glm::min(lo, p - 0.5f);
        hi = glm::max(hi, p + 0.5f);
    }
    auto& t = GetTransform();
    glm::quat rotation = t.Rotation();
    glm::vec3 right = rotation * glm::vec3(1, 0, 0), up = rotation * glm::vec3(0, 1, 0),
              forward = rotation * glm::vec3(0, 0, 1);
    Corners c;
    c.Centre = at.TransformPoint((lo + hi) * 0.5f);
    c.InCamera.reserve(arrangement->ChildCount() * 8);
    for (std::size_t i = 0; i < arrangement->ChildCount(); ++i) {
        glm::vec3 p = arrangement->Child(i)->GetTransform().LocalPosition();
        for (int k = 0; k < 8; ++k) {
            glm::vec3 corner =
                p + glm::vec3((k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f);
            glm::vec3 rel = at.TransformPoint(corner) - c.Centre;
            c.InCamera.emplace_back(glm::dot(rel, right), glm::dot(rel, up), glm::dot(rel, forward));
        }
    }

    // The play area, less its margin, in tangents of the view angle: what x / depth may span.
    float tanY = std::tan(glm::radians(camera->FieldOfView) * 0.5f);
    float tanX = tanY * screen.x / screen.y;
    glm::vec2 size = area.Size();
    glm::vec2 min = area.Min + size * Margin, max = area.Max - size * Margin;
    float x0 = (min.x / screen.x * 2.0f - 1.0f) * tanX, x1 = (max.x / screen.x * 2.0f - 1.0f) * tanX;
    float y0 = (1.0f - max.y / screen.y * 2.0f) * tanY, y1 = (1.0f - min.y / screen.y * 2.0f) * tanY;
    if (!(x1 > x0) || !(y1 > y0)) return;

    float nearest = camera->NearClip;
    for (auto& p : c.InCamera) nearest = std::max(nearest, camera->NearClip - p.z);
    auto fits = [&](float d) {
        glm::vec2 sx = ShiftRange(c, 0, d, x0, x1), sy = ShiftRange(c, 1, d, y0, y1);
        return sx.x <= sx.y && sy.x <= sy.y;
    };
    // A farther camera sees more of the box's neighbourhood: the smallest distance that fits is the frame.
    float near = nearest, far = FARTHEST;
    if (fits(near)) far = near;
    for (int i = 0; i < SEARCH_STEPS && far - near > 1e-4f * far; ++i) {
        float mid = (near + far) * 0.5f;
        (fits(mid) ? far : near) = mid;
    }
    float sx = CentredShift(c, 0, far, x0, x1, ShiftRange(c, 0, far, x0, x1));
    float sy = CentredShift(c, 1, far, y0, y1, ShiftRange(c, 1, far, y0, y1));
    t.SetPosition(c.Centre - forward * far + right * sx + up * sy);
}

}  // namespace Zorel
