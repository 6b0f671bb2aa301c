// UiPass: the root canvases by sorting order (ties in hierarchy order), each drawn depth-first as
// textured quads into one vertex list, drawn in one call: every sprite (sprites/NAME.png), every font
// (fonts/NAME.ttf, baked) and a white block share one texture atlas, and panels and buttons are rounded
// rectangles of the same shader. Each object's placement and group alpha are worked out once, from its
// parent's, on the way down; the list keeps its capacity, so a frame allocates nothing, and it is sent to
// the GPU only when it differs from the last one sent. The atlas is made when the pass is, before the
// first frame, from everything in the content's sprite and font folders (UiAtlas, which a host may make
// on a worker while the window opens), so no frame reads a file.
#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/gfx/FontAtlas.h"
#include "engine/gfx/FrameView.h"
#include "engine/gfx/GlObjects.h"
#include "engine/gfx/UiAtlas.h"

namespace Engine {

class GameObject;
namespace UI {
class Canvas;
class Image;
class Text;
struct Rect;
struct RectPlacement;
}  // namespace UI

class UiPass {
  public:
    /// Makes the atlas from the content's sprites and fonts now.
    explicit UiPass(std::filesystem::path contentRoot);
    /// Takes an atlas made beforehand (on a worker, say) from the same content.
    UiPass(std::filesystem::path contentRoot, UiAtlas atlas);
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    /// The quads drawn.
    std::size_t Draw(const FrameView& frame);
    /// Draws one empty quad with the pass's state so the driver builds its program before play.
    void WarmUp();
    /// Draw calls of the last Draw (one, or none for an empty screen).
    std::size_t LastDrawCalls() const { return _drawCalls; }

  private:
    struct Vertex {
        glm::vec2 Position;
        glm::vec2 Uv;
        glm::vec4 Color;
        glm::vec2 Local{0.0f};
        glm::vec4 Shape{0.0f, 0.0f, 0.0f, -1.0f};  // see Ui.vert; no shape by default
    };
    using Region = AtlasRegion;
    using Font = UiAtlas::Font;

    void TakeAtlas(UiAtlas atlas);
    const Region* Sprite(const std::string& name);
    Font* FontFor(const std::string& name);
    void Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color);
    /// A rounded rectangle of `min`..`max` whose edge fades over `softness` pixels each way, drawn on a quad
    /// grown by that much.
    void RoundedQuad(glm::vec2 min, glm::vec2 max, float radius, float softness, glm::vec4 color);
    void Upload();
    void DrawBranch(const GameObject& object, const UI::RectPlacement& placement, float alpha);
    void DrawImage(const UI::Image& image, const UI::Rect& rect, float pixelScale, glm::vec4 color);
    void DrawText(const UI::Text& text, const UI::Rect& rect, float pixelScale, glm::vec4 color);

    std::filesystem::path _content;
    GlProgramObject _program;
    GlBuffer _vbo;
    GlVertexInput _input;
    GlTextureObject _atlas;
    GLint _screen = -1, _texture = -1;
    std::map<std::string, Region, std::less<>> _sprites;
    std::map<std::string, Font, std::less<>> _fonts;
    std::map<std::string, bool, std::less<>> _missing;  // names warned of once
    glm::vec2 _whiteUv{0.0f};
    std::vector<UI::Canvas*> _canvases;
    std::vector<Vertex> _vertices;
    std::vector<Vertex> _sent;  // what the GPU buffer holds
    std::size_t _bufferVertices = 0;
    std::vector<GlyphQuad> _glyphs;
    std::vector<std::string_view> _lines;
    std::size_t _quads = 0;
    std::size_t _drawCalls = 0;
};

}  // namespace Engine
