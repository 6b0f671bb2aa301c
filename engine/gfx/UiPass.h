// UiPass: the root canvases by sorting order (ties in hierarchy order), each drawn depth-first as
// textured quads into one vertex list: every sprite (sprites/NAME.png), every font (fonts/NAME.ttf, baked)
// and a white block share one texture atlas, and panels and buttons are rounded rectangles. Each object's
// placement and group alpha are worked out once, from its parent's, on the way down; the list keeps its
// capacity, so a frame allocates nothing. It is made only when something it shows may have changed
// (UiChanges moved, a transform it drew changed, which TransformChanges counts, or the screen or a
// canvas's scale did), and sent to the GPU only when it differs from the last one sent; otherwise the
// frame draws what the GPU already holds.
//
// Two programs: rounded shapes and their shadows take the signed-distance program, everything else
// (sprites, glyphs, blocks) a plain textured one, which costs a software rasteriser about half as much a
// pixel. The list is sent in layers of one program each, in as few layers as the overlaps allow: a quad
// goes into the first layer of its kind that comes after every earlier quad it overlaps, so whatever
// covers another is still drawn after it and the picture is the one the list's order gives. A HUD of
// buttons with icons is two draws: the shapes, then what sits on them.
//
// The atlas is made when the pass is, before the first frame, from everything in the content's sprite
// and font folders (UiAtlas, which a host may make on a worker while the window opens), so no frame reads
// a file; its smaller levels are box-filtered on the CPU (the driver's mipmap generation compiles and
// runs a blit per level, most of a software driver's start-up).
#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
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
    explicit UiPass(const std::filesystem::path& contentRoot);
    /// Takes an atlas made beforehand (on a worker, say) from the same content.
    UiPass(std::filesystem::path contentRoot, UiAtlas atlas);
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    /// The quads drawn.
    std::size_t Draw(const FrameView& frame);
    /// Draws one empty quad with the pass's state so the driver builds its program before play.
    void WarmUp();
    /// Draw calls of the last Draw (one per layer, none for an empty screen).
    std::size_t LastDrawCalls() const { return _drawCalls; }
    /// Whether the last Draw made the vertex list anew (false: nothing it shows had changed).
    bool LastBuilt() const { return _built; }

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
    /// Orders the list's quads into layers of one program (`_sorted`, `_layers`).
    void Layer();
    void Upload();
    /// What the list was made from, besides the fields UiChanges counts changes of.
    struct BuiltFrom {
        std::uint64_t Changes = ~std::uint64_t{0}, Moves = ~std::uint64_t{0};
        int Width = 0, Height = 0;
        float PixelRatio = 0.0f;
        float SafeLeft = 0.0f, SafeTop = 0.0f, SafeRight = 0.0f, SafeBottom = 0.0f;
        bool operator==(const BuiltFrom&) const = default;
    };
    struct CanvasScale {
        UI::Canvas* Canvas;
        float Scale;
        bool operator==(const CanvasScale&) const = default;
    };
    /// True when the list must be made anew this frame; records what it is made from.
    bool Stale(const FrameView& frame);
    void DrawBranch(const GameObject& object, const UI::RectPlacement& placement, float alpha);
    void DrawImage(const UI::Image& image, const UI::Rect& rect, float pixelScale, glm::vec4 color);
    void DrawText(const UI::Text& text, const UI::Rect& rect, float pixelScale, glm::vec4 color);

    std::filesystem::path _content;
    GlProgramObject _program;
    GlProgramObject _shapeProgram;
    GlBuffer _vbo;
    GlVertexInput _input;
    GlTextureObject _atlas;
    GLint _screen = -1, _texture = -1, _shapeScreen = -1;
    std::map<std::string, Region, std::less<>> _sprites;
    std::map<std::string, Font, std::less<>> _fonts;
    std::map<std::string, bool, std::less<>> _missing;  // names warned of once
    glm::vec2 _whiteUv{0.0f};
    std::vector<UI::Canvas*> _canvases;
    std::vector<Vertex> _vertices;
    std::vector<Vertex> _sent;  // the list as last laid out and sent
    /// A run of quads in the GPU buffer drawn by one program.
    struct Run {
        bool Shape = false;
        std::size_t First = 0, Count = 0;  // in vertices
    };
    struct QuadBox {
        glm::vec2 Min, Max;
        int Layer;
    };
    std::vector<Vertex> _sorted;  // what the GPU buffer holds: the list in layer order
    std::vector<Run> _layers;
    std::vector<QuadBox> _boxes;
    std::size_t _bufferVertices = 0;
    std::vector<GlyphQuad> _glyphs;
    std::vector<std::string_view> _lines;
    BuiltFrom _from;
    std::vector<CanvasScale> _scales, _builtScales;
    bool _built = false;
    std::size_t _quads = 0;
    std::size_t _drawCalls = 0;
};

}  // namespace Engine
