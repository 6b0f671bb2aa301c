// UiPass: the root canvases by sorting order (ties in hierarchy order), each drawn depth-first as
// textured quads, batched while the texture stays the same. Each object's placement and group alpha are
// worked out once, from its parent's, on the way down; its lists keep their capacity, so a steady frame
// allocates nothing. Sprites (sprites/NAME.png) and fonts
// (fonts/NAME.ttf) are read from the content folder the first time they are drawn and kept.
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
    explicit UiPass(std::filesystem::path contentRoot);
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    /// The quads drawn.
    std::size_t Draw(const FrameView& frame);

  private:
    struct Vertex {
        glm::vec2 Position;
        glm::vec2 Uv;
        glm::vec4 Color;
        glm::vec2 Local{0.0f};
        glm::vec4 Shape{0.0f, 0.0f, 0.0f, -1.0f};  // see Ui.vert; no shape by default
    };
    struct Font {
        std::unique_ptr<FontAtlas> Atlas;
        GLuint Texture = 0;
    };

    GLuint SpriteTexture(const std::string& name);
    Font* FontFor(const std::string& name);
    void Quad(GLuint texture, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
              glm::vec4 color);
    /// A rounded rectangle of `min`..`max` whose edge fades over `softness` pixels each way, drawn on a quad
    /// grown by that much.
    void RoundedQuad(glm::vec2 min, glm::vec2 max, float radius, float softness, glm::vec4 color);
    void Flush();
    void DrawBranch(const GameObject& object, const UI::RectPlacement& placement, float alpha);
    void DrawImage(const UI::Image& image, const UI::Rect& rect, float pixelScale, glm::vec4 color);
    void DrawText(const UI::Text& text, const UI::Rect& rect, float pixelScale, glm::vec4 color);

    std::filesystem::path _content;
    GLuint _program = 0, _vao = 0, _vbo = 0, _white = 0;
    GLint _screen = -1, _texture = -1;
    std::map<std::string, GLuint> _sprites;  // 0: unreadable, warned once
    std::map<std::string, Font> _fonts;
    std::vector<UI::Canvas*> _canvases;
    std::vector<Vertex> _vertices;
    std::vector<GlyphQuad> _glyphs;
    std::vector<std::string_view> _lines;
    GLuint _batchTexture = 0;
    std::size_t _quads = 0;
};

}  // namespace Engine
