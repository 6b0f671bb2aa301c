#include "game/puzzle/CameraFraming.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Narrow.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/CameraProjection.h"
#include "engine/gfx/ScreenBounds.h"
#include "engine/scene_io/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/ViewFit.h"
#include "game/puzzle/CubeMove.h"
#include "game/puzzle/CubeSight.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(CameraFraming);

namespace {

glm::vec2 ScreenSize() {
    return {static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height())};
}

std::size_t CornerHash(glm::vec3 p) {
    // Adding zero makes -0 and +0 one key, as they compare equal.
    auto bits = [](float v) { return static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v + 0.0f)); };
    std::uint64_t h = bits(p.x) * 0x9E3779B97F4A7C15ull ^ bits(p.y) * 0xC2B2AE3D27D4EB4Full ^
                      bits(p.z) * 0x165667B19E3779F9ull;
    // Only the low bits pick a slot: a 32-bit size_t (the browser's) keeps those.
    return static_cast<std::size_t>(h ^ (h >> 31));
}

// Keeps the first of each run of equal points, in the order met (what is fitted does not depend on the
// order), with an open-addressed table of slots kept between calls: a sort of every cube's eight corners
// cost as much as the fit's search.
void KeepDistinct(std::vector<glm::vec3>& points, std::vector<std::uint32_t>& slots) {
    std::size_t size = std::bit_ceil(points.size() * 2 + 1), mask = size - 1;
    slots.assign(size, 0);  // 0: empty; else one past the kept point's index
    std::size_t kept = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        glm::vec3 p = points[i];
        for (std::size_t slot = CornerHash(p) & mask;; slot = (slot + 1) & mask) {
            if (slots[slot] == 0) {
                points[kept++] = p;
                slots[slot] = Engine::Narrow<std::uint32_t>(kept);
                break;
            }
            if (points[slots[slot] - 1] == p) break;
        }
    }
    points.resize(kept);
}

}  // namespace

void CameraFraming::Start() {
    FrameAs(true);
}

void CameraFraming::ResetView() {
    if (auto* camera = GetGameObject().GetComponent<Engine::Camera>()) Engine::ResetView(*camera);
    FrameAs(true);
}

void CameraFraming::Frame() {
    // Untouched since it was posed, the level still shows its start view: the pose is chosen again for the
    // new shape. A turn of the player's (or the hint's) is theirs to keep.
    // On the same screen the pose stays as chosen and only the fit follows the play area, which moves
    // while a banner or panel slides in: choosing again there would cost a visibility walk a frame and
    // could swap poses in mid-slide.
    bool untouched = !_posed || (arrangement && arrangement->GetTransform().Rotation() == _posed->Turn &&
                                 GetTransform().Rotation() == _posed->Look);
    FrameAs(untouched && !(_posed && _posedScreen == ScreenSize()));
}

void CameraFraming::LateUpdate() {
    FindPlayArea();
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
             GetTransform().Rotation(),
             screen,
             arrangement->ChildCount()};
    if (_held && *_held == now) return;
    // The cubes in play as the bare frame shows them, in device units (y up): where they are seen, with
    // the lens taken off again.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    bool any = false;
    Engine::ScreenProjection projection(*camera, screen);
    for (std::size_t i = 0; i < arrangement->ChildCount(); ++i) {
        auto* cube = arrangement->Child(i);
        auto* move = cube->GetComponent<CubeMove>();
        // A cube on its way out would drag the view along with it; one not yet in play is not a target.
        if (!move || !move->IsActiveAndEnabled() || move->IsComplete) continue;
        auto box = Engine::ScreenBoundsOf(projection, *cube);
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
        // Where the box's low edge may lie. Never off the area's middle. While the box fits the area, it
        // may reach past the area's edges by as much as it has grown with the zoom (zoomed about a cube at
        // the screen's edge, that cube stays under the fingers); larger, it may leave as much of the area
        // bare as it exceeds the area by, and by its growth. The bounds meet where the box is the area's
        // size, so a pinch is not pushed about on its way through.
        float from = a0[axis], to = a1[axis], span = to - from, middle = (from + to) * 0.5f;
        float width = z * (hi[axis] - lo[axis]), grown = width - (hi[axis] - lo[axis]);
        float least = std::max(from - grown, middle - width), most = std::min(to - width + grown, middle);
        if (width > span) {
            float bare = width - span + grown;
            least = std::max(middle - width, to - width - bare);
            most = std::min(middle, from + bare);
        }
        camera->LensShift[axis] =
            std::clamp(camera->LensShift[axis], least - z * lo[axis], most - z * lo[axis]);
    }
    now.LensShift = camera->LensShift;
    _held = now;
}

void CameraFraming::GatherCubesInPlay() {
    // A cube waiting to be enabled (the tutorial's last) is one the player is told about: it counts as a
    // free one does, and stands in the way of sight lines as it does on screen.
    _inPlay.clear();
    _toSee.clear();
    for (std::size_t i = 0; i < arrangement->ChildCount(); ++i)
        if (auto* move = arrangement->Child(i)->GetComponent<CubeMove>();
            move && move->GetGameObject().ActiveInHierarchy() && !move->IsComplete) {
            if (!move->Enabled() || !move->FirstBlocker()) _toSee.push_back(_inPlay.size());
            _inPlay.emplace_back(move);
        }
}

CameraFraming::Sight CameraFraming::CubesToSee(const Engine::Camera& camera, glm::vec2 screen) {
    Sight out;
    out.Which.assign(_toSee.size(), false);
    _sight.reset();
    if (_inPlay.empty()) return out;
    _sight.emplace(_inPlay, camera, screen);
    for (std::size_t i = 0; i < _toSee.size(); ++i) {
        if (!_sight->Seen(*_inPlay[_toSee[i]])) continue;
        ++out.Seen;
        out.Which[i] = true;
    }
    return out;
}

float CameraFraming::LeastSeenArea(const Sight& sight, float floor) const {
    float least = std::numeric_limits<float>::max();
    if (!_sight) return least;
    for (std::size_t i = 0; i < _toSee.size() && least >= floor; ++i)
        if (sight.Which[i]) least = std::min(least, _sight->SeenArea(*_inPlay[_toSee[i]]));
    return least;
}

bool CameraFraming::Sight::ShowsAllOf(const Sight& other) const {
    if (Which.size() != other.Which.size()) return false;
    for (std::size_t i = 0; i < Which.size(); ++i)
        if (other.Which[i] && !Which[i]) return false;
    return true;
}

void CameraFraming::FindPlayArea() {
    // The scene's own copy of the persistent canvas goes as soon as the scene is loaded again, and with
    // it the area the reference named: the same path names it in the canvas that stays.
    if (!playArea && !playAreaPath.empty())
        if (auto* found = Engine::Runtime::Current().FindByPath(playAreaPath)) playArea = found;
}

Engine::UI::Rect CameraFraming::Area() const {
    if (playArea)
        if (auto rect = Engine::UI::RectTransform::ScreenRect(*playArea)) return *rect;
    return Engine::UI::Rect{{0.0f, 0.0f}, ScreenSize()};
}

Engine::UI::Rect CameraFraming::Inner() const {
    auto area = Area();
    auto screen = ScreenSize();
    glm::vec2 margin = area.Size() * Margin;
    // Within this share of the screen's edge, a side of the area is the screen's own (a phone's sides).
    constexpr float ALONG_THE_EDGE = 0.03f;
    glm::vec2 near = screen * ALONG_THE_EDGE;
    Engine::UI::Rect inner = area;
    for (int axis = 0; axis < 2; ++axis) {
        if (area.Min[axis] > near[axis]) inner.Min[axis] += margin[axis];
        if (area.Max[axis] < screen[axis] - near[axis]) inner.Max[axis] -= margin[axis];
    }
    return inner;
}

void CameraFraming::FrameAs(bool startView) {
    FindPlayArea();
    auto* camera = GetGameObject().GetComponent<Engine::Camera>();
    if (!camera || !arrangement || arrangement->ChildCount() == 0) return;
    auto screen = ScreenSize();
    auto area = Area();
    _framedArea = area;
    _framedScreen = screen;

    // The play area, less its margin, in tangents of the view angle: what x / depth may span.
    float tanY = std::tan(glm::radians(camera->FieldOfView) * 0.5f);
    float tanX = tanY * screen.x / screen.y;
    auto inner = Inner();
    glm::vec2 min = inner.Min, max = inner.Max;
    Levels::ViewWindow window{
        (min.x / screen.x * 2.0f - 1.0f) * tanX, (max.x / screen.x * 2.0f - 1.0f) * tanX,
        (1.0f - max.y / screen.y * 2.0f) * tanY, (1.0f - min.y / screen.y * 2.0f) * tanY};
    if (!(window.X1 > window.X0) || !(window.Y1 > window.Y0)) return;

    // The cubes' corners rather than their box's: turned a three-quarter way, a ring's box has empty
    // corners nearer the eye than any cube, which would push the cubes off the play area's centre.
    auto& at = arrangement->GetTransform();
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (std::size_t i = 0; i < arrangement->ChildCount(); ++i) {
        glm::vec3 p = arrangement->Child(i)->GetTransform().LocalPosition();
        lo = glm::min(lo, p - 0.5f);
        hi = glm::max(hi, p + 0.5f);
    }
    glm::vec3 localCentre = (lo + hi) * 0.5f, centre = at.TransformPoint(localCentre);
    // The corners from the box's centre in world axes, with the arrangement's turn taken off.
    glm::quat unturn = glm::inverse(at.Rotation());
    auto& offsets = _offsets;
    auto& corners = _corners;
    offsets.clear();
    corners.clear();
    corners.reserve(arrangement->ChildCount() * 8);
    for (std::size_t i = 0; i < arrangement->ChildCount(); ++i) {
        glm::vec3 p = arrangement->Child(i)->GetTransform().LocalPosition();
        for (int k = 0; k < 8; ++k)
            corners.push_back(
                p + glm::vec3((k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f));
    }
    // Neighbours on the lattice share their corners: each is fitted once (a dense block has an eighth as
    // many corners as its cubes have), in each step of every pose's search.
    KeepDistinct(corners, _cornerSlots);
    // The arrangement's matrix once: the product TransformPoint would form for each corner.
    glm::mat4 toWorld = at.LocalToWorldMatrix();
    offsets.reserve(corners.size());
    for (auto& corner : corners)
        offsets.push_back(unturn * (glm::vec3(toWorld * glm::vec4(corner, 1.0f)) - centre));

    auto& t = GetTransform();
    std::optional<Levels::ViewFitResult> fit;
    if (startView) {
        // The turns the scene authored are what every pose adds to.
        if (!_authored) _authored = Posed{at.Rotation(), t.Rotation()};
        std::optional<Levels::StartChoice> choice;
        if (ChooseStartView) {
            // A pose is readable when it shows as many of the free and waiting cubes as the authored one
            // does.
            auto place = [&](const Levels::StartChoice& c) {
                at.SetRotation(Levels::PosedArrangement(_authored->Turn, c.Pose));
                t.SetRotation(Levels::PosedRig(_authored->Look, c.Pose));
                glm::quat look = t.Rotation();
                t.SetPosition(at.TransformPoint(localCentre) - look * glm::vec3(0, 0, 1) * c.Fit.Distance +
                              look * glm::vec3(c.Fit.Shift, 0.0f));
            };
            auto placeAuthored = [&](const Levels::StartChoice& c) {
                Levels::CornersInCamera(offsets, _authored->Turn, _authored->Look, {}, corners);
                place({{}, Levels::FitCorners(corners, window, camera->NearClip).value_or(c.Fit)});
            };
            // A turn between quarter turns narrows the side faces: it must hide none of the cubes the
            // authored pose shows, nor leave any of them less to be seen (or tapped). The seen areas are
            // the costly part, so they are looked at last, and only up to the first that falls short.
            std::optional<Sight> authoredSight;
            std::optional<float> authoredLeast;
            auto readable = [&](const Levels::StartChoice& c) {
                if (!authoredSight) {
                    GatherCubesInPlay();
                    placeAuthored(c);
                    authoredSight = CubesToSee(*camera, screen);
                }
                bool between = !Levels::QuarterTurn(c.Pose);
                if (between && !authoredLeast) {
                    placeAuthored(c);
                    authoredLeast = LeastSeenArea(CubesToSee(*camera, screen), 0.0f);
                }
                place(c);
                auto seen = CubesToSee(*camera, screen);
                if (seen.Seen < authoredSight->Seen) return false;
                if (!between) return true;
                return seen.ShowsAllOf(*authoredSight) &&
                       LeastSeenArea(seen, *authoredLeast) >= *authoredLeast;
            };
            choice = Levels::ChooseStartPose(offsets, _authored->Turn, _authored->Look, window,
                                             camera->NearClip, readable);
            _inPlay.clear();
            _toSee.clear();
            _sight.reset();
        } else {
            Levels::CornersInCamera(offsets, _authored->Turn, _authored->Look, {}, corners);
            if (auto authored = Levels::FitCorners(corners, window, camera->NearClip))
                choice = Levels::StartChoice{{}, *authored};
        }
        if (!choice) return;
        at.SetRotation(Levels::PosedArrangement(_authored->Turn, choice->Pose));
        t.SetRotation(Levels::PosedRig(_authored->Look, choice->Pose));
        _posed = Posed{at.Rotation(), t.Rotation()};
        _posedScreen = screen;
        // The arrangement turns about its own origin, which need not be the box's centre.
        centre = at.TransformPoint(localCentre);
        fit = choice->Fit;
    } else {
        Levels::CornersInCamera(offsets, at.Rotation(), t.Rotation(), {}, corners);
        fit = Levels::FitCorners(corners, window, camera->NearClip);
        if (!fit) return;
    }
    glm::quat rotation = t.Rotation();
    glm::vec3 right = rotation * glm::vec3(1, 0, 0), up = rotation * glm::vec3(0, 1, 0),
              forward = rotation * glm::vec3(0, 0, 1);
    t.SetPosition(centre - forward * fit->Distance + right * fit->Shift.x + up * fit->Shift.y);
}

}  // namespace Zorel
