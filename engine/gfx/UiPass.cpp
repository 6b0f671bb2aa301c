/*
 * Turns the canvases' images and text into quads of six vertices and draws them with blending.
 * Draw is the way in: it gathers the canvases, asks Stale whether the list must be remade and, if
 * so, walks each canvas with DrawBranch, which appends to `_vertices`. Upload then has Layer sort
 * that list into runs and fills the buffer, and each run becomes one draw call. Layer relies on
 * six vertices to a quad, with opposite corners at 0 and 2, and on a negative Shape.w marking the
 * plain ones.
 */
#include "engine/gfx/UiPass.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/EnabledList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/TransformChanges.h"
#include "engine/gfx/GlProgram.h"
#include "engine/gfx/GlTexture.h"
#include "engine/gfx/ShaderSources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChanges.h"

namespace Engine {

UiPass::UiPass(const std::filesystem::path& contentRoot) : UiPass(contentRoot, UiAtlas::Build(contentRoot)) {}

// Members are initialised in the order the header declares them, so `_vbo` must stay declared
// before `_input`, which takes its address. The attribute numbers 0 to 4 have to agree with the
// vertex shader that both programs share.
UiPass::UiPass(std::filesystem::path contentRoot, UiAtlas atlas)
    : _content(std::move(contentRoot)),
      _program(LinkProgram(Shaders::UI_VERT, Shaders::UI_FRAG)),
      _shapeProgram(LinkProgram(Shaders::UI_VERT, Shaders::UISHAPE_FRAG)),
      _vbo(MakeBuffer()),
      _input({{&_vbo,
               {sizeof(Vertex),
                0,
                {{0, 2, offsetof(Vertex, Position)},
                 {1, 2, offsetof(Vertex, Uv)},
                 {2, 4, offsetof(Vertex, Color)},
                 {3, 2, offsetof(Vertex, Local)},
                 {4, 4, offsetof(Vertex, Shape)}}}}}) {
    _screen = glGetUniformLocation(_program.Get(), "uScreen");
    _texture = glGetUniformLocation(_program.Get(), "uTexture");
    _shapeScreen = glGetUniformLocation(_shapeProgram.Get(), "uScreen");
    TakeAtlas(std::move(atlas));
    // Room for 1024 quads; a longer list still works, at the cost of growing the vectors once.
    _vertices.reserve(std::size_t{6} * 1024);
    _sent.reserve(std::size_t{6} * 1024);
    _sorted.reserve(std::size_t{6} * 1024);
    _boxes.reserve(1024);
    _layers.reserve(64);
}

// The regions, font places and white texel hold only for the texture made from the same atlas, so
// they are replaced together.
void UiPass::TakeAtlas(UiAtlas atlas) {
    atlas.ReportFaults();
    _sprites = std::move(atlas.Sprites);
    _fonts = std::move(atlas.Fonts);
    _whiteUv = atlas.WhiteUv;
    _atlas = GlTextureObject(MakeTexture(atlas.Width, atlas.Height, atlas.Levels));
}

// The pointer goes into `_sprites`, whose nodes stay put, so it holds until the map itself is
// replaced. try_emplace inserts a name only the first time, which is what keeps the warning from
// coming back each time the list is built.
const UiPass::Region* UiPass::Sprite(const std::string& name) {
    if (auto it = _sprites.find(name); it != _sprites.end()) return &it->second;
    // Everything the content holds was read before the first frame: a name not there is a fault.
    if (_missing.try_emplace(name, true).second)
        Log::Warning(
            fmt::format("sprite {} cannot be read: not in {}", name, (_content / "sprites").string()));
    return nullptr;
}

UiPass::Font* UiPass::FontFor(const std::string& name) {
    if (auto it = _fonts.find(name); it != _fonts.end()) return &it->second;
    // A font that could not be read: its text is set in the fallback font rather than not at all.
    if (name == UI::Text::FALLBACK_FONT) return nullptr;
    if (_missing.try_emplace(name, false).second)
        Log::Warning(fmt::format("font {}: {} is used in its place", name, UI::Text::FALLBACK_FONT));
    auto fallback = _fonts.find(UI::Text::FALLBACK_FONT);
    return fallback != _fonts.end() ? &fallback->second : nullptr;
}

// Corners run upper left, upper right, lower right, lower left, split into triangles a-b-c and
// a-c-d. Local and Shape keep their defaults, and the -1 in Shape.w is what makes this a plain
// quad to Layer.
void UiPass::Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color) {
    Vertex a{min, uvMin, color}, b{{max.x, min.y}, {uvMax.x, uvMin.y}, color}, c{max, uvMax, color},
        d{{min.x, max.y}, {uvMin.x, uvMax.y}, color};
    _vertices.insert(_vertices.end(), {a, b, c, a, c, d});
    ++_quads;
}

void UiPass::RoundedQuad(glm::vec2 min, glm::vec2 max, float radius, float softness, glm::vec4 color) {
    glm::vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
    // No corner can be rounder than half the shorter side: a 100 by 40 box asked for radius 30 has
    // half sizes 50 and 20, so it gets 20.
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    // The shape describes the box before it is grown, and each vertex's Local is its offset from
    // the centre, so in the fade Local goes beyond the half size by up to `softness`. Softness
    // must not be negative, or Layer would take the quad for a plain one.
    glm::vec4 shape(half, radius, softness);
    glm::vec2 lo = min - glm::vec2(softness), hi = max + glm::vec2(softness);
    auto at = [&](glm::vec2 p) { return Vertex{p, _whiteUv, color, p - centre, shape}; };
    Vertex a = at(lo), b = at({hi.x, lo.y}), c = at(hi), d = at({lo.x, hi.y});
    _vertices.insert(_vertices.end(), {a, b, c, a, c, d});
    ++_quads;
}

void UiPass::Layer() {
    std::size_t quads = _vertices.size() / 6;
    _boxes.clear();
    int top = -1;
    for (std::size_t i = 0; i < quads; ++i) {
        const Vertex* v = &_vertices[i * 6];
        // Grown by a pixel, so quads that only touch keep their order too.
        glm::vec2 lo = glm::min(v[0].Position, v[2].Position) - 1.0f;
        glm::vec2 hi = glm::max(v[0].Position, v[2].Position) + 1.0f;
        int kind = v[0].Shape.w >= 0.0f ? 0 : 1;  // shapes in the even layers, the plain quads in the odd
        int under = -1;
        // Looks for the highest layer among the earlier quads this one overlaps, and stops early
        // once that is the highest layer in use, since no other quad could raise it.
        for (std::size_t j = i; j-- > 0 && under < top;) {
            const auto& b = _boxes[j];
            if (b.Layer > under && b.Min.x < hi.x && lo.x < b.Max.x && b.Min.y < hi.y && lo.y < b.Max.y)
                under = b.Layer;
        }
        // With nothing beneath, a quad goes to the first layer of its kind. Otherwise it shares
        // the layer beneath if the kind matches, or takes the next one. A button shape gets 0, the
        // label on it 1, and a shape over that label 2. Sharing is right because a layer keeps the
        // list's order.
        int layer = under < 0 ? kind : under + ((under & 1) != kind ? 1 : 0);
        _boxes.push_back({lo, hi, layer});
        top = std::max(top, layer);
    }
    // Layer by layer, each in the list's order.
    _sorted.clear();
    _layers.clear();
    for (int layer = 0; layer <= top; ++layer) {
        std::size_t first = _sorted.size();
        for (std::size_t i = 0; i < quads; ++i)
            if (_boxes[i].Layer == layer)
                _sorted.insert(_sorted.end(), _vertices.begin() + static_cast<std::ptrdiff_t>(i * 6),
                               _vertices.begin() + static_cast<std::ptrdiff_t>(i * 6 + 6));
        // A list with only plain quads leaves layer 0 empty, and an empty layer must not cost a
        // draw call.
        if (_sorted.size() > first) _layers.push_back({(layer & 1) == 0, first, _sorted.size() - first});
    }
}

// `_sent` keeps the list as built, not as sorted: Layer depends on nothing but the list, so an
// equal list means `_sorted`, `_layers` and the buffer are still right. The caller must have bound
// `_vbo` already.
void UiPass::Upload() {
    // A HUD that did not change is not laid out or sent again.
    if (_vertices.size() == _sent.size() &&
        std::equal(_vertices.begin(), _vertices.end(), _sent.begin(), [](const Vertex& a, const Vertex& b) {
            return a.Position == b.Position && a.Uv == b.Uv && a.Color == b.Color && a.Local == b.Local &&
                   a.Shape == b.Shape;
        }))
        return;
    _sent.assign(_vertices.begin(), _vertices.end());
    Layer();
    // Grows by half as much again, so 600 vertices make room for 900 and a slowly growing HUD
    // seldom reallocates. The new storage is undefined until the write below, which sends the
    // whole sorted list.
    if (_sorted.size() > _bufferVertices) {
        _bufferVertices = _sorted.size() + _sorted.size() / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_bufferVertices * sizeof(Vertex)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_sorted.size() * sizeof(Vertex)),
                    _sorted.data());
}

void UiPass::DrawImage(const UI::Image& image, const UI::Rect& rect, float pixelScale, glm::vec4 color) {
    if (color.a <= 0.0f) return;
    if (image.Sprite.empty() && (image.CornerRadius > 0.0f || image.ShadowSize > 0.0f)) {
        // Edges fade over about a pixel, so a rounded corner is smooth without multisampling.
        constexpr float EDGE_PIXELS = 0.75f;
        float radius = image.CornerRadius * pixelScale;
        // The shadow goes into the list before its panel, so it is drawn beneath. At pixel scale
        // 2, a corner radius of 8, shadow size of 6 and drop of 3 give a shadow 6 pixels lower,
        // with radius 16 + 6 = 22 and a fade of 12. Its alpha follows the image's, so both fade
        // together.
        if (image.ShadowSize > 0.0f) {
            glm::vec2 drop(0.0f, image.ShadowDrop * pixelScale);
            float spread = image.ShadowSize * pixelScale;
            RoundedQuad(rect.Min + drop, rect.Max + drop, radius + spread * 0.5f, spread,
                        {0.05f, 0.07f, 0.15f, image.ShadowAlpha * color.a});
        }
        RoundedQuad(rect.Min, rect.Max, radius, EDGE_PIXELS, color);
        return;
    }
    if (image.Sprite.empty()) {
        Quad(rect.Min, rect.Max, _whiteUv, _whiteUv, color);
        return;
    }
    const Region* sprite = Sprite(image.Sprite);
    if (!sprite) return;  // unreadable sprite: warned once, drawn as nothing rather than a blank box
    // Sprite images are top row first; the quad's min corner is the upper left.
    Quad(rect.Min, rect.Max, sprite->UvMin, sprite->UvMax, color);
}

void UiPass::DrawText(const UI::Text& text, const UI::Rect& rect, float pixelScale, glm::vec4 color) {
    if (color.a <= 0.0f || text.GetText().empty()) return;
    Font* font = FontFor(text.Font);
    if (!font) return;
    float size = static_cast<float>(text.FontSize) * pixelScale;
    if (size <= 0.5f) return;
    _lines.clear();
    font->Atlas->Wrap(text.GetText(), size, rect.Max.x - rect.Min.x, _lines);
    float lineHeight = font->Atlas->LineHeight(size);
    float blockHeight = lineHeight * static_cast<float>(_lines.size());
    int alignment = static_cast<int>(text.Alignment);
    // Alignment 5, for example, gives column 2 and row 1: right, middle.
    int column = alignment % 3, row = alignment / 3;  // left/centre/right, upper/middle/lower
    // A block taller than its rectangle is not clipped: centred, 30 pixels of text in a 0 to 20
    // rectangle start at -5 and stick out equally at both ends.
    float top = row == 0   ? rect.Min.y
                : row == 1 ? (rect.Min.y + rect.Max.y - blockHeight) * 0.5f
                           : rect.Max.y - blockHeight;
    _glyphs.clear();
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        float width = font->Atlas->LineWidth(_lines[i], size);
        float left = column == 0   ? rect.Min.x
                     : column == 1 ? (rect.Min.x + rect.Max.x - width) * 0.5f
                                   : rect.Max.x - width;
        glm::vec2 origin(left, top + lineHeight * static_cast<float>(i) + font->Atlas->Ascent(size));
        font->Atlas->Layout(_lines[i], size, origin, _glyphs);
    }
    // Glyph coordinates are relative to the font's own atlas and are mapped into its place in the
    // shared one: with a place from 0.5 to 0.75, a glyph's 0.4 becomes 0.5 + 0.4 * 0.25 = 0.6.
    glm::vec2 origin = font->Place.UvMin, scale = font->Place.UvMax - font->Place.UvMin;
    for (const auto& g : _glyphs)
        Quad(g.Min, g.Max, origin + g.UvMin * scale, origin + g.UvMax * scale, color);
}

// As GameObject::Walk with includeInactive false, and each graphic's colour as Graphic::VisibleColor has it.
void UiPass::DrawBranch(const GameObject& object, const UI::RectPlacement& placement, float alpha) {
    if (!object.ActiveInHierarchy()) return;
    // A move, resize or turn of what is drawn makes the next frame build the list again.
    object.GetTransform().CountChanges();
    UI::Rect rect = placement.OnScreen();
    for (const auto& component : object.Components()) {
        auto* graphic = dynamic_cast<const UI::Graphic*>(component.get());
        if (!graphic || !graphic->IsActiveAndEnabled()) continue;
        glm::vec4 color = graphic->Color;
        color.a *= alpha;
        float scale = (placement.Root ? placement.Root->ScaleFactor() : 1.0f) * placement.Scale.y;
        if (auto* image = dynamic_cast<const UI::Image*>(graphic)) {
            DrawImage(*image, rect, scale, color);
        } else if (auto* text = dynamic_cast<const UI::Text*>(graphic)) {
            DrawText(*text, rect, scale, color);
        }
    }
    // Only the alpha of the result is used, so the two flags are just filled in. An alpha of 0
    // does not end the walk: nothing below is drawn, but the transforms there still get counted.
    UI::CanvasGroup::Effect parent{alpha, true, true};
    for (const auto& child : object.Children())
        DrawBranch(*child, UI::RectTransform::PlaceIn(placement, *child),
                   UI::CanvasGroup::EffectBelow(parent, *child).Alpha);
}

bool UiPass::Stale(const FrameView& frame) {
    auto& rt = Runtime::Current();
    ScreenInsets safe = Screen::SafeArea();
    BuiltFrom now{rt.Service<UI::UiChanges>().Count(),
                  rt.Service<TransformChanges>().Counted(),
                  frame.Width,
                  frame.Height,
                  Screen::PixelRatio(),
                  safe.Left,
                  safe.Top,
                  safe.Right,
                  safe.Bottom};
    // The scales are listed with their canvases in draw order, so adding, removing or reordering a
    // canvas also makes the list stale. `_canvases` must therefore be refreshed before this is
    // called.
    _scales.clear();
    for (auto* canvas : _canvases) _scales.push_back({canvas, canvas->ScaleFactor()});
    // `_from` starts with both counts at their largest value, so the first frame does not match
    // and builds the list.
    if (now == _from && _scales == _builtScales) return false;
    _from = now;
    _builtScales.assign(_scales.begin(), _scales.end());
    return true;
}

std::size_t UiPass::Draw(const FrameView& frame) {
    UI::Canvas::InDrawOrder(_canvases);
    _drawCalls = 0;
    _built = Stale(frame);
    if (_built) {
        // Reset only on a rebuild, so a frame that reuses the list still returns the right number
        // of quads.
        _quads = 0;
        _vertices.clear();
        for (auto* canvas : _canvases) {
            const GameObject& object = canvas->GetGameObject();
            DrawBranch(object, UI::RectTransform::PlaceCanvas(*canvas),
                       UI::CanvasGroup::EffectOn(object).Alpha);
        }
    }
    if (_vertices.empty()) return 0;
    // Order in the list alone decides what covers what, so depth must not reject a quad. Neither
    // this nor culling is switched back on at the end; a later pass has to set what it needs.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so the target stays opaque: half-transparent over 1 gives 0.5 +
    // 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _atlas.Get());
    _input.Bind();
    // A vertex array does not restore the array buffer binding, and Upload writes through it.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo.Get());
    if (_built) Upload();
    glm::vec2 screen(static_cast<float>(frame.Width), static_cast<float>(frame.Height));
    for (const auto& run : _layers) {
        if (run.Shape) {
            glUseProgram(_shapeProgram.Get());
            glUniform2f(_shapeScreen, screen.x, screen.y);
        } else {
            glUseProgram(_program.Get());
            glUniform2f(_screen, screen.x, screen.y);
            glUniform1i(_texture, 0);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.First), static_cast<GLsizei>(run.Count));
        ++_drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return _quads;
}

// Belongs before the first Draw, because it overwrites the vertex buffer and a Draw that finds
// nothing changed does not fill it again. All three vertices lie at one point, so the triangles
// cover no pixels.
void UiPass::WarmUp() {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _atlas.Get());
    _input.Bind();
    glBindBuffer(GL_ARRAY_BUFFER, _vbo.Get());
    Vertex empty[3] = {};
    glBufferData(GL_ARRAY_BUFFER, sizeof empty, empty, GL_DYNAMIC_DRAW);
    // Keeps the recorded capacity in step with the storage just made; the first real list has at
    // least six vertices, so Upload allocates anew.
    _bufferVertices = 3;
    _sent.clear();
    glUseProgram(_program.Get());
    glUniform2f(_screen, 1.0f, 1.0f);
    glUniform1i(_texture, 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glUseProgram(_shapeProgram.Get());
    glUniform2f(_shapeScreen, 1.0f, 1.0f);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Room for the longest text the screens show, so a label that changes in play lays out in place.
    _lines.reserve(32);
    _glyphs.reserve(1024);
}

}  // namespace Engine
