// A rounded panel with a label and a button that counts its clicks: a canvas, rect transforms anchored in
// it, images, texts and a button's click listener, drawn by the desktop window's UI pass.
//   examples/ui_panel [CONTENT_DIR [PICTURE.png]]   (with a picture: three clicks, the picture, quit)
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "engine/platform/Desktop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace Engine;
using namespace Engine::UI;

// A child of `parent` centred on its parent's centre, moved by `offset` (canvas units), of `size`.
GameObject* Box(const char* name, GameObject* parent, glm::vec2 size, glm::vec2 offset = {}) {
    auto* object = GameObject::Create(name, parent);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SizeDelta = size;
    rect->AnchoredPosition = offset;
    return object;
}

Text* Label(GameObject* parent, std::string text, int size) {
    auto* label = GameObject::Create("Label", parent)->AddComponent<Text>();  // fills its parent
    label->SetText(std::move(text));
    label->FontSize = size;
    label->Color = {0.15f, 0.17f, 0.25f, 1.0f};
    return label;
}

int main(int argc, char** argv) {
    std::string content = argc > 1 ? argv[1] : "content";  // fonts come from its fonts/
    Runtime world;
    auto gl = [&] { return CreateGlRenderer(content); };  // the host picks the renderer
    auto window =
        Platform::Desktop::Open({.Width = 480, .Height = 640, .Title = "UI panel", .MakeRenderer = gl});
    if (!window) return 1;
    window->Attach(world);
    GameObject::Create("Camera")->AddComponent<Camera>();  // the sky behind the UI

    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>()->ReferenceResolution = {480.0f, 640.0f};
    auto* panel = Box("Panel", canvas, {360.0f, 260.0f});
    auto* card = panel->AddComponent<Image>();
    card->CornerRadius = 24.0f;
    card->ShadowSize = 16.0f;
    card->ShadowDrop = 6.0f;
    auto* count = Label(Box("Count", panel, {320.0f, 60.0f}, {0.0f, 60.0f}), "No clicks yet", 30);

    auto* press = Box("Press", panel, {220.0f, 72.0f}, {0.0f, -50.0f});
    press->AddComponent<Image>()->CornerRadius = 36.0f;
    press->GetComponent<Image>()->Color = {1.0f, 0.62f, 0.2f, 1.0f};
    Label(press, "Press me", 28);
    int clicks = 0;
    press->AddComponent<Button>()->AddListener([&] {
        ++clicks;
        count->SetText(std::to_string(clicks) + (clicks == 1 ? " click" : " clicks"));
    });

    if (argc <= 2) window->Run(world, std::nullopt, std::atomic<bool>{false});  // until the window closes
    if (argc <= 2) return world.RunQuitStep(), 0;
    // Scripted: taps at the button's centre on screen, through the same input a finger gives.
    glm::vec2 centre = RectTransform::Place(*press)->OnScreen().Center();
    for (int i = 0; i < 3; ++i) {
        Input::PointerDown(0, centre);
        world.Frame(1.0 / 60);
        Input::PointerUp(0, centre);
        world.Frame(1.0 / 60);
    }
    bool pictured = window->WriteScreenshot(argv[2]);
    world.RunQuitStep();
    return pictured && clicks == 3 ? 0 : 1;
}
