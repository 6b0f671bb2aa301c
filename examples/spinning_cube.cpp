// A cube that spins, and turns the other way when tapped: a component with a per-frame update, a mesh
// with a material, a box collider for the tap's ray, a camera, and the desktop window's loop.
//   examples/spinning_cube [FRAMES [PICTURE.png]]   (quit after FRAMES frames, 0: when closed; then a
//   picture)
#include <atomic>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Desktop.h"

using namespace Engine;

class Spin : public Component {
  public:
    float DegreesPerSecond = 60.0f;

  protected:
    void Update() override { GetTransform().Rotate({0.0f, DegreesPerSecond * Time::DeltaTime(), 0.0f}); }
};

// Ends the window's loop after a number of frames, for a run that should not wait for a player.
class QuitAfter : public Component {
  public:
    long long Frames = 0;
    std::atomic<bool>* Stop = nullptr;

  protected:
    void Update() override {
        if (Frames > 0 && --Frames == 0) *Stop = true;
    }
};

int main(int argc, char** argv) {
    Runtime world;  // every object below belongs to it: create it first, destroy it last
    auto gl = [] { return CreateGlRenderer({}); };  // the host picks the renderer
    auto window =
        Platform::Desktop::Open({.Width = 480, .Height = 480, .Title = "Spinning cube", .MakeRenderer = gl});
    if (!window) return 1;  // the reason is in the log
    window->Attach(world);

    auto* eye = GameObject::Create("Camera");
    eye->AddComponent<Camera>()->FieldOfView = 40.0f;
    eye->GetTransform().SetPosition({0.0f, 2.0f, -5.0f});
    eye->GetTransform().SetLocalEulerAngles({22.0f, 0.0f, 0.0f});  // pitched down at the cube

    Material orange;  // materials are plain data; the renderer only points at them
    orange.Color = {1.0f, 0.62f, 0.2f, 1.0f};
    auto* cube = GameObject::Create("Cube");
    cube->AddComponent<MeshRenderer>()->SharedMaterial = &orange;
    cube->AddComponent<BoxCollider>();  // what a tap's ray hits
    cube->AddComponent<Spin>();

    // Taps go to handlers registered per component type; this one turns the spin around.
    TapReceivers::Register<Spin>([](Spin& spin) { spin.DegreesPerSecond = -spin.DegreesPerSecond; });

    std::atomic<bool> stop{false};
    auto* quit = GameObject::Create("Quit")->AddComponent<QuitAfter>();
    quit->Frames = argc > 1 ? std::atoll(argv[1]) : 0;
    quit->Stop = &stop;
    window->Run(world, std::nullopt, stop);
    if (argc > 2 && !window->WriteScreenshot(argv[2])) return 1;
    world.RunQuitStep();
    TapReceivers::Unregister<Spin>();
    return 0;
}
