#include "engine/gfx/UiPass.h"

#include <stb/stb_image.h>

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/EnabledList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/GlProgram.h"
#include "engine/gfx/GlTexture.h"
#include "engine/gfx/ShaderSources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

int CellSize(int size) {
    int cell = 1;
    while (cell < size) cell *= 2;
    return cell;
}

// One image to place in the atlas.
struct Piece {
    std::string Name;
    bool IsFont = false;
    int Width = 0, Height = 0;
    std::vector<std::uint8_t> Rgba;
    int X = 0, Y = 0;
};

constexpr int ATLAS_WIDTH = 2048;
constexpr int WHITE_SIZE = 8;

}  // namespace

UiPass::UiPass(std::filesystem::path contentRoot)
    : _content(std::move(contentRoot)),
      _program(LinkProgram(Shaders::UI_VERT, Shaders::UI_FRAG)),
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
    BuildAtlas();
    _vertices.reserve(std::size_t{6} * 1024);
    _sent.reserve(std::size_t{6} * 1024);
}

void UiPass::BuildAtlas() {
    std::vector<Piece> pieces;
    std::error_code error;
    // Sprites by their path under sprites/ without the extension ("coin", "panel/star"), fonts by name.
    std::vector<std::pair<std::filesystem::path, bool>> files;  // the file, and whether it is a font
    const auto sprites = _content / "sprites", fonts = _content / "fonts";
    for (auto it = std::filesystem::recursive_directory_iterator(sprites, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->path().extension() == ".png") files.emplace_back(it->path(), false);
    for (const auto& entry : std::filesystem::directory_iterator(fonts, error))
        if (entry.path().extension() == ".ttf") files.emplace_back(entry.path(), true);
    std::sort(files.begin(), files.end());
    for (const auto& [file, isFont] : files) {
        Piece piece;
        if (!isFont) {
            piece.Name = file.lexically_relative(sprites).replace_extension().generic_string();
            int channels = 0;
            unsigned char* data = stbi_load(file.string().c_str(), &piece.Width, &piece.Height, &channels, 4);
            if (!data) {
                Log::Warning(
                    fmt::format("sprite {} cannot be read: {}", file.string(), stbi_failure_reason()));
                continue;
            }
            piece.Rgba.assign(data, data + static_cast<std::size_t>(piece.Width) * piece.Height * 4);
            stbi_image_free(data);
        } else {
            piece.Name = file.stem().string();
            std::string fault;
            auto atlas = FontAtlas::Load(file, &fault);
            if (!atlas) {
                Log::Error(fault);  // file, place and reason
                continue;
            }
            piece.IsFont = true;
            piece.Width = piece.Height = FontAtlas::ATLAS_SIZE;
            const auto& coverage = atlas->Coverage();
            piece.Rgba.assign(coverage.size() * 4, 255);
            for (std::size_t i = 0; i < coverage.size(); ++i) piece.Rgba[i * 4 + 3] = coverage[i];
            _fonts[piece.Name].Atlas = std::move(atlas);
        }
        pieces.push_back(std::move(piece));
    }
    Piece white;
    white.Width = white.Height = WHITE_SIZE;
    white.Rgba.assign(std::size_t{WHITE_SIZE} * WHITE_SIZE * 4, 255);
    pieces.push_back(std::move(white));

    // Shelves of power-of-two cells, tallest first: each piece sits on a multiple of its cell, so the
    // smaller levels' box filter never mixes two pieces until a level where a cell is one pixel.
    std::vector<Piece*> order;
    order.reserve(pieces.size());
    for (auto& p : pieces) order.push_back(&p);
    std::stable_sort(order.begin(), order.end(), [](const Piece* a, const Piece* b) {
        return CellSize(a->Height) > CellSize(b->Height);
    });
    int x = 0, y = 0, shelf = 0;
    for (auto* p : order) {
        int w = std::min(CellSize(p->Width), ATLAS_WIDTH), h = CellSize(p->Height);
        if (x + w > ATLAS_WIDTH) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        p->X = x;
        p->Y = y;
        x += w;
        shelf = std::max(shelf, h);
    }
    int height = std::max(1, y + shelf);
    std::vector<std::uint8_t> atlas(static_cast<std::size_t>(ATLAS_WIDTH) * height * 4, 0);
    auto size = glm::vec2(ATLAS_WIDTH, height);
    for (const auto& p : pieces) {
        int w = std::min(p.Width, ATLAS_WIDTH);
        for (int row = 0; row < p.Height; ++row)
            std::copy_n(p.Rgba.begin() + static_cast<std::ptrdiff_t>(row) * p.Width * 4, w * 4,
                        atlas.begin() + (static_cast<std::ptrdiff_t>(p.Y + row) * ATLAS_WIDTH + p.X) * 4);
        Region region{glm::vec2(p.X, p.Y) / size, glm::vec2(p.X + w, p.Y + p.Height) / size};
        if (p.Name.empty())
            _whiteUv = (region.UvMin + region.UvMax) * 0.5f;
        else if (p.IsFont)
            _fonts[p.Name].Place = region;
        else
            _sprites[p.Name] = region;
    }
    _atlas = GlTextureObject(MakeTexture(ATLAS_WIDTH, height, atlas.data(), true));
}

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

void UiPass::Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color) {
    Vertex a{min, uvMin, color}, b{{max.x, min.y}, {uvMax.x, uvMin.y}, color}, c{max, uvMax, color},
        d{{min.x, max.y}, {uvMin.x, uvMax.y}, color};
    _vertices.insert(_vertices.end(), {a, b, c, a, c, d});
    ++_quads;
}

void UiPass::RoundedQuad(glm::vec2 min, glm::vec2 max, float radius, float softness, glm::vec4 color) {
    glm::vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    glm::vec4 shape(half, radius, softness);
    glm::vec2 lo = min - glm::vec2(softness), hi = max + glm::vec2(softness);
    auto at = [&](glm::vec2 p) { return Vertex{p, _whiteUv, color, p - centre, shape}; };
    Vertex a = at(lo), b = at({hi.x, lo.y}), c = at(hi), d = at({lo.x, hi.y});
    _vertices.insert(_vertices.end(), {a, b, c, a, c, d});
    ++_quads;
}

void UiPass::Upload() {
    // A HUD that did not change is not sent again.
    if (_vertices.size() == _sent.size() &&
        std::equal(_vertices.begin(), _vertices.end(), _sent.begin(), [](const Vertex& a, const Vertex& b) {
            return a.Position == b.Position && a.Uv == b.Uv && a.Color == b.Color && a.Local == b.Local &&
                   a.Shape == b.Shape;
        }))
        return;
    _sent.assign(_vertices.begin(), _vertices.end());
    if (_vertices.size() > _bufferVertices) {
        _bufferVertices = _vertices.size() + _vertices.size() / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_bufferVertices * sizeof(Vertex)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                    _vertices.data());
}

void UiPass::DrawImage(const UI::Image& image, const UI::Rect& rect, float pixelScale, glm::vec4 color) {
    if (color.a <= 0.0f) return;
    if (image.Sprite.empty() && (image.CornerRadius > 0.0f || image.ShadowSize > 0.0f)) {
        // Edges fade over about a pixel, so a rounded corner is smooth without multisampling.
        constexpr float EDGE_PIXELS = 0.75f;
        float radius = image.CornerRadius * pixelScale;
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
    int column = alignment % 3, row = alignment / 3;  // left/centre/right, upper/middle/lower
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
    glm::vec2 origin = font->Place.UvMin, scale = font->Place.UvMax - font->Place.UvMin;
    for (const auto& g : _glyphs)
        Quad(g.Min, g.Max, origin + g.UvMin * scale, origin + g.UvMax * scale, color);
}

// As GameObject::Walk with includeInactive false, and each graphic's colour as Graphic::VisibleColor has it.
void UiPass::DrawBranch(const GameObject& object, const UI::RectPlacement& placement, float alpha) {
    if (!object.ActiveInHierarchy()) return;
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
    UI::CanvasGroup::Effect parent{alpha, true, true};
    for (const auto& child : object.Children())
        DrawBranch(*child, UI::RectTransform::PlaceIn(placement, *child),
                   UI::CanvasGroup::EffectBelow(parent, *child).Alpha);
}

std::size_t UiPass::Draw(const FrameView& frame) {
    UI::Canvas::InDrawOrder(_canvases);
    _quads = 0;
    _drawCalls = 0;
    _vertices.clear();
    if (_canvases.empty()) return 0;
    for (auto* canvas : _canvases) {
        const GameObject& object = canvas->GetGameObject();
        DrawBranch(object, UI::RectTransform::PlaceCanvas(*canvas), UI::CanvasGroup::EffectOn(object).Alpha);
    }
    if (_vertices.empty()) return 0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program.Get());
    glUniform2f(_screen, static_cast<float>(frame.Width), static_cast<float>(frame.Height));
    glUniform1i(_texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _atlas.Get());
    _input.Bind();
    glBindBuffer(GL_ARRAY_BUFFER, _vbo.Get());
    Upload();
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    _drawCalls = 1;
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return _quads;
}

void UiPass::WarmUp() {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program.Get());
    glUniform2f(_screen, 1.0f, 1.0f);
    glUniform1i(_texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _atlas.Get());
    _input.Bind();
    glBindBuffer(GL_ARRAY_BUFFER, _vbo.Get());
    Vertex empty[3] = {};
    glBufferData(GL_ARRAY_BUFFER, sizeof empty, empty, GL_DYNAMIC_DRAW);
    _bufferVertices = 3;
    _sent.clear();
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Room for the longest text the screens show, so a label that changes in play lays out in place.
    _lines.reserve(32);
    _glyphs.reserve(1024);
}

}  // namespace Engine
