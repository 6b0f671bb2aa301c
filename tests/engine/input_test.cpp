// Pointer input: tap / drag / pinch / wheel recognition, the camera projection used for picking, and
// the routing of a frame's gestures (UI first, then the nearest box collider's tap receivers; drags to
// drag receivers; zoom of the active camera), driven through Runtime frames with a fixed frame time.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/CameraProjection.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/ScreenBounds.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

constexpr double DT = 1.0 / 64.0;

// --- recognition ------------------------------------------------------------------------------------

struct Step {
    double At;  // real seconds
    PointerPhase Phase;
    int Id;
    glm::vec2 Position;
};

FrameGestures Recognise(const std::vector<Step>& steps, const GestureSettings& settings = {},
                        float pixelRatio = 1.0f) {
    GestureRecognizer recognizer(settings);
    recognizer.SetPixelRatio(pixelRatio);
    for (auto& s : steps) recognizer.Feed({s.Phase, s.Id, s.Position, s.Id == PAN_MOUSE_ID}, s.At);
    return recognizer.TakeFrame();
}

TEST(GestureRecognition, TapsAndDragsAreToldApartBySlopAndDuration) {
    using P = PointerPhase;
    struct Case {
        const char* Name;
        std::vector<Step> Steps;
        std::size_t Taps;
        glm::vec2 Drag;
    };
    // Default slop 12 px, tap at most 0.5 s.
    std::vector<Case> cases = {
        {"still press", {{0, P::Down, 0, {100, 100}}, {0.1, P::Up, 0, {100, 100}}}, 1, {0, 0}},
        {"wobble inside the slop",
         {{0, P::Down, 0, {100, 100}}, {0.05, P::Move, 0, {108, 104}}, {0.1, P::Up, 0, {111, 100}}},
         1,
         {0, 0}},
        {"exactly at the slop", {{0, P::Down, 0, {100, 100}}, {0.1, P::Up, 0, {112, 100}}}, 1, {0, 0}},
        {"just past the slop", {{0, P::Down, 0, {100, 100}}, {0.1, P::Up, 0, {112.5f, 100}}}, 0, {12.5f, 0}},
        {"out and back is still a drag",
         {{0, P::Down, 0, {100, 100}}, {0.05, P::Move, 0, {130, 100}}, {0.1, P::Up, 0, {100, 100}}},
         0,
         {0, 0}},
        {"drag counts from the press point",
         {{0, P::Down, 0, {0, 0}},
          {0.05, P::Move, 0, {5, 0}},
          {0.06, P::Move, 0, {20, -10}},
          {0.2, P::Up, 0, {25, -10}}},
         0,
         {25, -10}},
        {"held at the limit", {{0, P::Down, 0, {100, 100}}, {0.5, P::Up, 0, {100, 100}}}, 1, {0, 0}},
        {"held too long", {{0, P::Down, 0, {100, 100}}, {0.51, P::Up, 0, {100, 100}}}, 0, {0, 0}},
        {"cancelled",
         {{0, P::Down, 0, {100, 100}}, {0.1, P::Cancel, 0, {}}, {0.1, P::Up, 0, {100, 100}}},
         0,
         {0, 0}},
        {"up without down", {{0.1, P::Up, 3, {100, 100}}}, 0, {0, 0}},
        {"two taps one after the other",
         {{0, P::Down, 0, {1, 1}},
          {0.1, P::Up, 0, {1, 1}},
          {0.2, P::Down, 0, {50, 50}},
          {0.3, P::Up, 0, {50, 50}}},
         2,
         {0, 0}},
        {"a second finger spoils the tap",
         {{0, P::Down, 0, {100, 100}},
          {0.05, P::Down, 1, {300, 100}},
          {0.1, P::Up, 1, {300, 100}},
          {0.15, P::Up, 0, {100, 100}}},
         0,
         {0, 0}},
        {"the finger left after a pinch does not drag",
         {{0, P::Down, 0, {100, 100}},
          {0.05, P::Down, 1, {300, 100}},
          {0.1, P::Up, 1, {300, 100}},
          {0.2, P::Move, 0, {200, 300}},
          {0.3, P::Up, 0, {200, 300}}},
         0,
         {0, 0}},
    };
    for (auto& c : cases) {
        auto g = Recognise(c.Steps);
        EXPECT_EQ(g.Taps.size(), c.Taps) << c.Name;
        EXPECT_EQ(g.Drag, c.Drag) << c.Name;
        EXPECT_EQ(g.Dragged,
                  c.Drag != glm::vec2(0.0f) || std::string(c.Name) == "out and back is still a drag")
            << c.Name;
        EXPECT_EQ(g.Zoom, 1.0f) << c.Name;
    }
}

TEST(GestureRecognition, ATapIsWhereItWentDownAndSettingsMoveTheThresholds) {
    using P = PointerPhase;
    auto g = Recognise({{0, P::Down, 0, {100, 100}}, {0.1, P::Up, 0, {106, 100}}});
    ASSERT_EQ(g.Taps.size(), 1u);
    EXPECT_EQ(g.Taps[0], glm::vec2(100, 100));

    GestureSettings strict;
    strict.TapSlopPixels = 4.0f;
    strict.TapMaxSeconds = 0.05;
    EXPECT_TRUE(Recognise({{0, P::Down, 0, {100, 100}}, {0.1, P::Up, 0, {106, 100}}}, strict).Taps.empty());
    EXPECT_TRUE(Recognise({{0, P::Down, 0, {100, 100}}, {0.1, P::Up, 0, {100, 100}}}, strict).Taps.empty());
}

TEST(GestureRecognition, TheTapSlopIsMeasuredInDensityIndependentPixels) {
    using P = PointerPhase;
    // A 20-pixel wobble: past the 12-unit slop on a screen of pixel ratio 1, within it at ratio 3.
    std::vector<Step> wobble{
        {0, P::Down, 0, {100, 100}}, {0.05, P::Move, 0, {120, 100}}, {0.1, P::Up, 0, {120, 100}}};
    auto plain = Recognise(wobble, {}, 1.0f);
    EXPECT_TRUE(plain.Taps.empty());
    EXPECT_TRUE(plain.Dragged);
    auto dense = Recognise(wobble, {}, 3.0f);
    EXPECT_EQ(dense.Taps.size(), 1u);
    EXPECT_FALSE(dense.Dragged);
}

// A touch screen's release repeats the last move's point; a finger held still sends moves to where it is.
TEST(GestureRecognition, AMoveThatGoesNowhereIsNoDrag) {
    using P = PointerPhase;
    GestureSettings s;
    GestureRecognizer r(s);
    r.Feed({P::Down, 0, {100, 100}}, 0.0);
    r.Feed({P::Move, 0, {150, 100}}, 0.05);
    EXPECT_TRUE(r.TakeFrame().Dragged);
    r.Feed({P::Move, 0, {150, 100}}, 0.06);
    auto held = r.TakeFrame();
    EXPECT_FALSE(held.Dragged);
    EXPECT_TRUE(held.Holding);
    r.Feed({P::Up, 0, {150, 100}}, 0.1);
    auto up = r.TakeFrame();
    EXPECT_FALSE(up.Dragged);
    EXPECT_TRUE(up.Taps.empty());
    EXPECT_FALSE(up.Holding);
}

TEST(GestureRecognition, PinchZoomsAboutTheFingersAndPansWithThemTheWheelZoomsAboutTheMouse) {
    using P = PointerPhase;
    auto apart = Recognise({{0, P::Down, 0, {100, 500}},
                            {0, P::Down, 1, {200, 500}},
                            {0.1, P::Move, 0, {50, 500}},
                            {0.1, P::Move, 1, {250, 500}}});
    EXPECT_FLOAT_EQ(apart.Zoom, 2.0f);  // 100 px -> 200 px
    EXPECT_TRUE(apart.ViewMoved);
    EXPECT_EQ(apart.ViewFrom, glm::vec2(150, 500));  // the midpoint stays where it was
    EXPECT_EQ(apart.ViewTo, glm::vec2(150, 500));
    EXPECT_FALSE(apart.Dragged);
    EXPECT_TRUE(apart.Taps.empty());

    auto together =
        Recognise({{0, P::Down, 0, {0, 0}}, {0, P::Down, 1, {0, 400}}, {0.1, P::Move, 1, {0, 100}}});
    EXPECT_FLOAT_EQ(together.Zoom, 0.25f);
    EXPECT_EQ(together.ViewFrom, glm::vec2(0, 200));
    EXPECT_EQ(together.ViewTo, glm::vec2(0, 50));

    // Two fingers moved together pan: what was under them is under them again, in one composed move.
    auto pan = Recognise({{0, P::Down, 1, {100, 100}},
                          {0, P::Down, 2, {200, 100}},
                          {0.1, P::Move, 1, {130, 140}},
                          {0.1, P::Move, 2, {230, 140}}});
    EXPECT_FLOAT_EQ(pan.Zoom, 1.0f);
    glm::vec2 under(150, 100);
    glm::vec2 moved = pan.Zoom * (under - pan.ViewFrom) + pan.ViewTo;
    EXPECT_NEAR(moved.x, 180.0f, 1e-4f);
    EXPECT_NEAR(moved.y, 140.0f, 1e-4f);
    EXPECT_FALSE(pan.Dragged);

    // A panning pointer (the right mouse button) pans and never taps or drags.
    auto button = Recognise({{0, P::Down, PAN_MOUSE_ID, {10, 10}},
                             {0.05, P::Move, PAN_MOUSE_ID, {60, 30}},
                             {0.1, P::Up, PAN_MOUSE_ID, {60, 30}}});
    ASSERT_TRUE(button.ViewMoved);
    EXPECT_EQ(button.ViewTo - button.ViewFrom, glm::vec2(50, 20));
    EXPECT_TRUE(button.Taps.empty());
    EXPECT_FALSE(button.Dragged);

    GestureSettings s;
    GestureRecognizer wheel(s);
    wheel.Wheel(2.0f, {40, 80});
    wheel.Wheel(-1.0f, {40, 80});
    auto turned = wheel.TakeFrame();
    EXPECT_FLOAT_EQ(turned.Zoom, s.WheelZoomPerStep);
    EXPECT_EQ(turned.ViewFrom, glm::vec2(40, 80));
    EXPECT_EQ(turned.ViewTo, glm::vec2(40, 80));
    auto next = wheel.TakeFrame();  // a new frame starts clean
    EXPECT_FLOAT_EQ(next.Zoom, 1.0f);
    EXPECT_FALSE(next.ViewMoved);
}

// --- projection -------------------------------------------------------------------------------------

TEST(CameraProjection, PickingRaysPassThroughWhereAPointIsSeen) {
    Runtime rt;
    auto* go = GameObject::Create("Camera");
    go->GetTransform().SetLocalPosition({0, 3, -10});
    go->GetTransform().SetLocalEulerAngles({20, 15, 0});
    auto* camera = go->AddComponent<Camera>();
    glm::vec2 screen(720, 1280);

    auto centre = WorldToScreenPoint(
        *camera, go->GetTransform().Position() + go->GetTransform().Forward() * 5.0f, screen);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 360.0f, 1e-3f);
    EXPECT_NEAR(centre->y, 640.0f, 1e-3f);
    // +X of the camera is right on the screen, +Y up (so smaller pixel y).
    auto right = WorldToScreenPoint(
        *camera,
        go->GetTransform().Position() + go->GetTransform().Forward() * 5.0f + go->GetTransform().Right(),
        screen);
    auto up = WorldToScreenPoint(
        *camera,
        go->GetTransform().Position() + go->GetTransform().Forward() * 5.0f + go->GetTransform().Up(),
        screen);
    EXPECT_GT(right->x, 360.0f);
    EXPECT_LT(up->y, 640.0f);
    EXPECT_FALSE(
        WorldToScreenPoint(*camera, go->GetTransform().Position() - go->GetTransform().Forward(), screen));

    for (glm::vec3 p : {glm::vec3(1, 0, 0), glm::vec3(-2, 1, 3), glm::vec3(0.5f, -1, -4)}) {
        auto seen = WorldToScreenPoint(*camera, p, screen);
        ASSERT_TRUE(seen);
        Ray ray = ScreenPointToRay(*camera, *seen, screen);
        float along = glm::dot(p - ray.Origin, ray.Direction);
        EXPECT_GT(along, 0.0f);
        EXPECT_NEAR(glm::distance(ray.GetPoint(along), p), 0.0f, 1e-3f) << p.x << " " << p.y << " " << p.z;
    }
}

// Where an object is seen is the box around each enabled mesh's corners, each as WorldToScreenPoint
// places it (bit for bit: the layout list prints these), and nothing once a corner is behind the eye.
TEST(CameraProjection, AnObjectsScreenBoxIsAroundItsMeshesCornersAsEachIsSeen) {
    Runtime rt;
    auto* go = GameObject::Create("Camera");
    go->GetTransform().SetLocalPosition({0.3f, 2, -9});
    go->GetTransform().SetLocalEulerAngles({12, -7, 0});
    auto* camera = go->AddComponent<Camera>();
    camera->Zoom = 1.7f;
    camera->LensShift = {0.2f, -0.1f};
    glm::vec2 screen(390, 844);
    auto* level = GameObject::Create("Level");
    level->GetTransform().SetLocalEulerAngles({0, 35, 0});
    level->GetTransform().SetLocalScale(glm::vec3(1.3f));
    auto* cube = GameObject::Create("Cube", level);
    cube->GetTransform().SetLocalPosition({1.2f, -0.4f, 2.5f});
    auto* mesh = GameObject::Create("Mesh", cube);
    mesh->GetTransform().SetLocalScale({0.9f, 1.1f, 0.8f});
    mesh->AddComponent<MeshRenderer>();
    auto* mark = GameObject::Create("Mark", mesh);
    mark->GetTransform().SetLocalPosition({0, 0.7f, 0});
    mark->AddComponent<MeshRenderer>();
    auto* off = GameObject::Create("Off", cube);
    off->GetTransform().SetLocalPosition({5, 5, 5});
    off->AddComponent<MeshRenderer>()->SetEnabled(false);

    glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (auto* shown : {mesh, mark})
        for (int k = 0; k < 8; ++k) {
            glm::vec3 local((k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f);
            auto seen = WorldToScreenPoint(*camera, shown->GetTransform().TransformPoint(local), screen);
            ASSERT_TRUE(seen);
            lo = glm::min(lo, *seen);
            hi = glm::max(hi, *seen);
        }
    auto box = ScreenBoundsOf(*camera, *cube, screen);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Min, lo);
    EXPECT_EQ(box->Max, hi);
    auto listed = ScreenBoundsOf(ScreenProjection(*camera, screen), *cube);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->Min, lo);
    EXPECT_EQ(listed->Max, hi);

    EXPECT_FALSE(ScreenBoundsOf(*camera, *off, screen)) << "no enabled mesh";
    mark->GetTransform().SetLocalPosition({0, 0, -30.0f});  // behind the camera
    EXPECT_FALSE(ScreenBoundsOf(*camera, *cube, screen));
}

// --- routing ----------------------------------------------------------------------------------------

struct TapLog : Component {
    std::vector<std::string>* Out = nullptr;
    std::string Label;
};
struct OtherTapLog : Component {};
struct DragSum : Component {
    glm::vec2 Total{0.0f};
    int Calls = 0;
};

class InputRouting : public ::testing::Test {
  protected:
    InputRouting() {
        Input::Install(rt);
        TapReceivers::Register<TapLog>([](TapLog& t) { t.Out->push_back(t.Label); });
        DragReceivers::Register<DragSum>([](DragSum& d, glm::vec2 delta) {
            d.Total += delta;
            ++d.Calls;
        });
        auto* go = GameObject::Create("Camera");
        go->GetTransform().SetLocalPosition({0, 0, -10});
        camera = go->AddComponent<Camera>();
    }
    TapLog* Box(const char* name, glm::vec3 at, GameObject* parent = nullptr) {
        auto* go = GameObject::Create(name, parent);
        go->GetTransform().SetLocalPosition(at);
        go->AddComponent<BoxCollider>();
        auto* log = go->AddComponent<TapLog>();
        log->Out = &taps;
        log->Label = name;
        return log;
    }
    glm::vec2 Seen(glm::vec3 world) { return *WorldToScreenPoint(*camera, world, {720.0f, 1280.0f}); }
    void Tap(glm::vec2 p) {
        Input::PointerDown(0, p);
        Input::PointerUp(0, p);
        rt.Frame(DT);
    }

    Runtime rt;
    Camera* camera = nullptr;
    std::vector<std::string> taps;
};

TEST_F(InputRouting, ATapReachesTheNearestColliderAlongTheCameraRay) {
    Box("Far", {0, 0, 4});
    Box("Near", {0, 0, 1});
    Box("Aside", {3, 0, 0});
    Tap(Seen({0, 0, 1}));
    Tap(Seen({3, 0, 0}));
    Tap({5, 5});  // empty sky
    EXPECT_EQ(taps, (std::vector<std::string>{"Near", "Aside"}));
}

TEST_F(InputRouting, TheUITakesATapBeforeTheSceneAndNothingButATapSelects) {
    Box("Cube", {0, 0, 0});
    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<UI::Canvas>();
    auto* buttonObject = GameObject::Create("Button", canvasObject);
    auto* rect = buttonObject->AddComponent<UI::RectTransform>();
    rect->AnchorMin = rect->AnchorMax = {0.5f, 0.5f};
    rect->SizeDelta = {200, 200};
    buttonObject->AddComponent<UI::Image>();
    int presses = 0;
    buttonObject->AddComponent<UI::Button>()->AddListener([&] { ++presses; });
    glm::vec2 cube = Seen({0, 0, 0});

    Tap(cube);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(taps.empty());

    buttonObject->SetActive(false);
    Tap(cube);
    EXPECT_EQ(taps, (std::vector<std::string>{"Cube"}));

    // A press that drags off over the cube, one held too long, and a pinch on it: no selection.
    Input::PointerDown(0, cube);
    rt.Frame(DT);
    Input::PointerMove(0, cube + glm::vec2(40, 0));
    Input::PointerUp(0, cube);
    rt.Frame(DT);
    Input::PointerDown(0, cube);
    for (int i = 0; i < 40; ++i) rt.Frame(DT);
    Input::PointerUp(0, cube);
    rt.Frame(DT);
    Input::PointerDown(0, cube);
    Input::PointerDown(1, cube + glm::vec2(0, 50));
    rt.Frame(DT);
    Input::PointerUp(1, cube + glm::vec2(0, 50));
    Input::PointerUp(0, cube);
    rt.Frame(DT);
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(InputRouting, ATapGoesToTheFirstObjectUpTheHierarchyWithAnEnabledReceiver) {
    TapReceivers::Register<OtherTapLog>([this](OtherTapLog&) { taps.push_back("other"); });
    auto* parent = Box("Parent", {0, 0, 5});
    parent->GetGameObject().GetComponent<BoxCollider>()->SetEnabled(false);
    auto* child = GameObject::Create("Child", &parent->GetGameObject());
    child->AddComponent<BoxCollider>();
    Tap(Seen({0, 0, 5}));
    child->AddComponent<OtherTapLog>();
    Tap(Seen({0, 0, 5}));
    child->GetComponent<OtherTapLog>()->SetEnabled(false);
    parent->SetEnabled(false);
    EXPECT_FALSE(TapReceivers::Deliver(*child));
    EXPECT_EQ(taps, (std::vector<std::string>{"Parent", "other"}));
}

TEST_F(InputRouting, DragsArriveOncePerFrameSummedAndOnlyAtActiveReceivers) {
    auto* a = GameObject::Create("A")->AddComponent<DragSum>();
    auto* off = GameObject::Create("Off")->AddComponent<DragSum>();
    off->GetGameObject().SetActive(false);
    Input::PointerDown(0, {100, 100});
    rt.Frame(DT);
    Input::PointerMove(0, {110, 100});  // inside the slop: nothing yet
    rt.Frame(DT);
    EXPECT_EQ(a->Calls, 0);
    Input::PointerMove(0, {130, 100});
    Input::PointerMove(0, {140, 90});
    rt.Frame(DT);
    Input::PointerMove(0, {150, 90});
    Input::PointerUp(0, {150, 90});
    rt.Frame(DT);
    rt.Frame(DT);
    EXPECT_EQ(a->Calls, 2);
    EXPECT_EQ(a->Total, glm::vec2(50, -10));
    EXPECT_EQ(off->Calls, 0);
}

struct DerivedDragSum : DragSum {};

// The receiver lists follow enabling, disabling, deactivating, destruction and registration order, and
// a handler may unregister receivers halfway through a delivery.
TEST_F(InputRouting, DragReceiversFollowTheComponentsLifecycle) {
    auto* early = GameObject::Create("Early")->AddComponent<DerivedDragSum>();  // a subclass counts too
    DragReceivers::Clear();
    auto* before = GameObject::Create("Before")->AddComponent<DragSum>();  // enabled before registering
    DragReceivers::Register<DragSum>([](DragSum& d, glm::vec2 delta) {
        d.Total += delta;
        ++d.Calls;
    });
    auto* later = GameObject::Create("Later")->AddComponent<DragSum>();
    auto* disabled = GameObject::Create("Disabled")->AddComponent<DragSum>();
    disabled->SetEnabled(false);
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child", parent)->AddComponent<DragSum>();
    parent->SetActive(false);
    auto* doomed = GameObject::Create("Doomed")->AddComponent<DragSum>();
    auto drag = [&](glm::vec2 delta) {
        DragReceivers::Deliver(delta);
        rt.Frame(DT);
    };
    drag({1, 0});
    Object::Destroy(&doomed->GetGameObject());
    rt.Frame(DT);
    parent->SetActive(true);
    disabled->SetEnabled(true);
    drag({0, 1});
    EXPECT_EQ(early->Total, glm::vec2(1, 1));
    EXPECT_EQ(before->Total, glm::vec2(1, 1));
    EXPECT_EQ(later->Total, glm::vec2(1, 1));
    EXPECT_EQ(disabled->Total, glm::vec2(0, 1));
    EXPECT_EQ(child->Total, glm::vec2(0, 1));

    // The first receiver in hierarchy order unregisters the type: the delivery under way still ends.
    int calls = 0;
    DragReceivers::Register<DragSum>([&](DragSum&, glm::vec2) {
        ++calls;
        DragReceivers::Unregister<DragSum>();
    });
    drag({1, 1});
    drag({1, 1});
    EXPECT_EQ(calls, 5);
}

// The view moves as the image under the fingers does: the point zoomed about stays put, a pan carries
// what was under the pointer with it, the zoom stops at its limits, and the field of view (which the
// framing works from) never changes.
TEST_F(InputRouting, PinchWheelAndPanMoveTheViewAboutThePointerWithinTheZoomLimits) {
    float authored = camera->FieldOfView;
    glm::vec3 spot(1.5f, -2.0f, 4.0f);
    glm::vec2 at = Seen(spot);
    Input::Wheel(1.0f, at);
    rt.Frame(DT);
    EXPECT_FLOAT_EQ(camera->Zoom, Input::Settings().WheelZoomPerStep);
    EXPECT_NEAR(glm::distance(Seen(spot), at), 0.0f, 1e-2f);
    Input::Wheel(100.0f, at);
    rt.Frame(DT);
    EXPECT_FLOAT_EQ(camera->Zoom, Input::Settings().MaxZoom);
    EXPECT_NEAR(glm::distance(Seen(spot), at), 0.0f, 1e-2f) << "a zoom cut short at its limit";

    // Fingers drawn together and moved: zoomed out as far as it goes, what was at their midpoint is at
    // the new midpoint.
    glm::vec3 mid = Seen({0, 0, 0}) == glm::vec2(0.0f) ? spot : glm::vec3(0.5f, 0.5f, 2.0f);
    glm::vec2 m = Seen(mid);
    Input::PointerDown(1, m - glm::vec2(100, 0));
    Input::PointerDown(2, m + glm::vec2(100, 0));
    rt.Frame(DT);
    Input::PointerMove(1, m + glm::vec2(-50, 80));
    Input::PointerMove(2, m + glm::vec2(50, 80));
    rt.Frame(DT);
    EXPECT_FLOAT_EQ(camera->Zoom, Input::Settings().MaxZoom / 2.0f);
    EXPECT_NEAR(glm::distance(Seen(mid), m + glm::vec2(0, 80)), 0.0f, 1e-2f);
    Input::PointerMove(2, m + glm::vec2(-49, 80));
    rt.Frame(DT);
    EXPECT_FLOAT_EQ(camera->Zoom, Input::Settings().MinZoom);
    Input::PointerUp(1, {});
    Input::PointerUp(2, {});
    rt.Frame(DT);

    // The right or middle mouse button pans.
    glm::vec2 before = Seen(spot);
    Input::PointerDown(PAN_MOUSE_ID, {10, 10}, true);
    Input::PointerMove(PAN_MOUSE_ID, {70, -30});
    Input::PointerUp(PAN_MOUSE_ID, {70, -30});
    rt.Frame(DT);
    EXPECT_NEAR(glm::distance(Seen(spot), before + glm::vec2(60, -40)), 0.0f, 1e-2f);
    EXPECT_EQ(camera->FieldOfView, authored);
    EXPECT_TRUE(taps.empty());

    ResetView(*camera);
    EXPECT_NEAR(glm::distance(Seen(spot), at), 0.0f, 1e-2f);
}

// A finger is wider than the gap between two cubes: a tap that hits nothing goes to the nearest box seen
// within reach (density-independent pixels), measured to its outline.
TEST_F(InputRouting, ATapBetweenBoxesGoesToTheNearestWithinReach) {
    Box("Left", {-1.2f, 0, 0});
    Box("Right", {1.2f, 0, 0});
    // The inner edges of the outlines: the far edges of the faces turned to the camera.
    glm::vec2 leftEdge = Seen({-0.7f, 0, 0.5f}), rightEdge = Seen({0.7f, 0, 0.5f});
    ASSERT_GT(rightEdge.x - leftEdge.x, 3.0f * Input::Settings().TapReachPixels);
    Tap(leftEdge + glm::vec2(10, 0));
    Tap(rightEdge - glm::vec2(20, 0));
    EXPECT_EQ(taps, (std::vector<std::string>{"Left", "Right"}));
    taps.clear();
    // Out of reach: nothing takes it.
    glm::vec2 beyond = Seen({1.7f, 0, -0.5f}) + glm::vec2(Input::Settings().TapReachPixels + 2.0f, 0);
    Tap((leftEdge + rightEdge) * 0.5f);
    Tap(beyond);
    EXPECT_TRUE(taps.empty());
    EXPECT_EQ(Input::LastFrame().EmptyTaps.size(), 1u);
    // The reach is in density-independent pixels: at pixel ratio 2 the same tap is within it.
    Screen::SetPixelRatio(2.0f);
    Tap(beyond);
    EXPECT_EQ(taps, (std::vector<std::string>{"Right"}));
}

TEST_F(InputRouting, LosingFocusDropsPointersHalfwayThroughAGesture) {
    Box("Cube", {0, 0, 0});
    glm::vec2 cube = Seen({0, 0, 0});
    Input::PointerDown(0, cube);
    rt.Frame(DT);
    rt.SetFocus(false);
    rt.SetFocus(true);
    Input::PointerUp(0, cube);
    rt.Frame(DT);
    EXPECT_TRUE(taps.empty());
}

}  // namespace
}  // namespace Engine
