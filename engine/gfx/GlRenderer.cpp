// GlRenderer: the OpenGL ES 3.0 backend of Renderer, a frame of three passes over one FrameView: the
// cubes, then the UI, then the particles. A clean flat look: a soft key light from the upper left with a
// sky-to-ground ambient, a faint bevel at the cube edges and the marker arrow printed on the faces in a
// darker shade of the cube's own colour (engine/gfx/shaders).
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/gfx/CameraProjection.h"
#include "engine/gfx/CubePass.h"
#include "engine/gfx/FrameView.h"
#include "engine/gfx/ParticlePass.h"
#include "engine/gfx/PixelCount.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/UiAtlas.h"
#include "engine/gfx/UiPass.h"

namespace Engine {

namespace {

class GlRenderer final : public Renderer {
  public:
    GlRenderer(std::filesystem::path contentRoot, UiAtlas atlas)
        : _ui(std::move(contentRoot), std::move(atlas)) {
        // Every program play uses is built now, before the first frame, not in the frame of its first
        // draw (a software driver compiles its shaders for the state of that draw). Nothing of it is
        // seen: the first frame clears it.
        _cubes.WarmUp();
        _ui.WarmUp();
        _particles.WarmUp();
    }

    RenderStats Render(int width, int height) override {
        RenderStats stats;
        glViewport(0, 0, width, height);
        FrameView frame{.Width = width, .Height = height, .SceneCamera = ActiveCamera()};
        glm::vec4 background = frame.SceneCamera ? frame.SceneCamera->BackgroundColor : glm::vec4(0, 0, 0, 1);
        glClearColor(background.r, background.g, background.b, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        if (frame.SceneCamera) {
            float aspect = static_cast<float>(width) / static_cast<float>(height);
            frame.View = ViewMatrix(*frame.SceneCamera);
            frame.ViewProj = ProjectionMatrix(*frame.SceneCamera, aspect) * frame.View;
            frame.Eye = frame.SceneCamera->GetGameObject().GetTransform().Position();
            auto drawn = _cubes.Draw(frame);
            stats.Instances = drawn.Instances;
            stats.Faces = drawn.Faces;
            stats.SceneDrawn = true;
        }
        stats.UiQuads = _ui.Draw(frame);
        stats.UiBuilt = _ui.LastBuilt();
        if (frame.SceneCamera) stats.Particles = _particles.Draw(frame);
        return stats;
    }

    std::vector<std::uint8_t> ReadPixels(int width, int height) override {
        std::vector<std::uint8_t> pixels(RgbaBytes(width, height));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // GL's rows run bottom-up.
        const auto row = static_cast<std::ptrdiff_t>(RgbaBytes(width, 1));
        for (std::ptrdiff_t y = 0, rows = height; y < rows / 2; ++y)
            std::swap_ranges(pixels.begin() + y * row, pixels.begin() + (y + 1) * row,
                             pixels.begin() + (rows - 1 - y) * row);
        for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
        return pixels;
    }

  private:
    CubePass _cubes;
    UiPass _ui;
    ParticlePass _particles;
};

}  // namespace

std::unique_ptr<Renderer> CreateGlRenderer(const std::filesystem::path& contentRoot) {
    return CreateGlRenderer(contentRoot, UiAtlas::Build(contentRoot));
}

std::unique_ptr<Renderer> CreateGlRenderer(const std::filesystem::path& contentRoot, UiAtlas&& atlas) {
    return std::make_unique<GlRenderer>(contentRoot, std::move(atlas));
}

}  // namespace Engine
