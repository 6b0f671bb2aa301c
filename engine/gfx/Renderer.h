// Renderer: draws the loaded scenes into the current GL surface: the 3D pass (the active camera, every
// listed mesh renderer in one instanced draw), then the UI canvases in order, then the particles. The
// headless host has none; a window's host hands its platform a factory, which the platform calls once its
// GL context is current.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

struct UiAtlas;

struct RenderStats {
    std::size_t Instances = 0;  // cubes with a face to draw
    std::size_t Faces = 0;      // faces sent to the instanced draw (neither hidden nor turned away)
    std::size_t UiQuads = 0;
    std::size_t Particles = 0;
    bool SceneDrawn = false;  // a camera was found and the 3D pass ran
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    /// Draws the current state into a surface of width x height pixels.
    virtual RenderStats Render(int width, int height) = 0;
    /// The surface's pixels as RGBA, top row first.
    virtual std::vector<std::uint8_t> ReadPixels(int width, int height) = 0;
};

/// Makes the renderer a platform draws with, called by the platform once its GL context is current: the
/// host chooses the renderer, the platform only knows the interface.
using RendererFactory = std::function<std::unique_ptr<Renderer>()>;

/// The OpenGL ES 3.0 renderer; needs a current context. Sprites and fonts come from `contentRoot`
/// (sprites/NAME.png, fonts/NAME.ttf).
std::unique_ptr<Renderer> CreateGlRenderer(const std::filesystem::path& contentRoot);
/// The same with the UI atlas of `contentRoot` made beforehand (UiAtlas::Build needs no context).
std::unique_ptr<Renderer> CreateGlRenderer(const std::filesystem::path& contentRoot, UiAtlas&& atlas);

/// Writes RGBA pixels (top row first) as a PNG; false when the file cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba);

}  // namespace Engine
