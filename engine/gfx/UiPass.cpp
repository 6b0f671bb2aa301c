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

UiPass::UiPass(std::filesystem::path contentRoot) : _content(std::move(contentRoot)) {
    _program = LinkProgram(Shaders::UI_VERT, Shaders::UI_FRAG);
    _screen = glGetUniformLocation(_program, "uScreen");
    _texture = glGetUniformLocation(_program, "uTexture");

    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          AttributeOffset(offsetof(Vertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), AttributeOffset(offsetof(Vertex, Uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), AttributeOffset(offsetof(Vertex, Color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), AttributeOffset(offsetof(Vertex, Local)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), AttributeOffset(offsetof(Vertex, Shape)));
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    _white = MakeTexture(1, 1, white, false);
}

UiPass::~UiPass() {
    for (auto& [name, texture] : _sprites)
        if (texture) glDeleteTextures(1, &texture);
    for (auto& [name, font] : _fonts)
        if (font.Texture) glDeleteTextures(1, &font.Texture);
    glDeleteTextures(1, &_white);
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
    glDeleteProgram(_program);
}

GLuint UiPass::SpriteTexture(const std::string& name) {
    auto [it, fresh] = _sprites.try_emplace(name, 0);
    if (fresh) {
        auto file = _content / "sprites" / (name + ".png");
        int w = 0, h = 0, channels = 0;
        unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
        if (data) {
            it->second = MakeTexture(w, h, data, true);
            stbi_image_free(data);
        } else {
            Log::Warning(fmt::format("sprite {} cannot be read: {}", file.string(), stbi_failure_reason()));
        }
    }
    return it->second;
}

UiPass::Font* UiPass::FontFor(const std::string& name) {
    auto [it, fresh] = _fonts.try_emplace(name);
    if (fresh) {
        auto file = _content / "fonts" / (name + ".ttf");
        std::string fault;
        it->second.Atlas = FontAtlas::Load(file, &fault);
        if (it->second.Atlas) {
            const auto& coverage = it->second.Atlas->Coverage();
            std::vector<std::uint8_t> rgba(coverage.size() * 4, 255);
            for (std::size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
            it->second.Texture = MakeTexture(FontAtlas::ATLAS_SIZE, FontAtlas::ATLAS_SIZE, rgba.data(), true);
        } else {
            Log::Error(fault);
            // The text is set in the fallback font rather than not at all.
            if (name != UI::Text::FALLBACK_FONT)
                Log::Warning(fmt::format("font {}: {} is used in its place", name, UI::Text::FALLBACK_FONT));
        }
    }
    if (it->second.Atlas) return &it->second;
    return name != UI::Text::FALLBACK_FONT ? FontFor(UI::Text::FALLBACK_FONT) : nullptr;
}

void UiPass::Quad(GLuint texture, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                  glm::vec4 color) {
    if (texture != _batchTexture) Flush();
    _batchTexture = texture;
    Vertex a{min, uvMin, color}, b{{max.x, min.y}, {uvMax.x, uvMin.y}, color}, c{max, uvMax, color},
        d{{min.x, max.y}, {uvMin.x, uvMax.y}, color};
    _vertices.insert(_vertices.end(), {a, b, c, a, c, d});
    ++_quads;
}

void UiPass::RoundedQuad(glm::vec2 min, glm::vec2 max, float radius, float softness, glm::vec4 color) {
    if (_white != _batchTexture) Flush();
    _batchTexture = _white;
    glm::vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    glm::vec4 shape(half, radius, softness);
    glm::vec2 lo = min - glm::vec2(softness), hi = max + glm::vec2(softness);
    auto at = [&](glm::vec2 p) { return Vertex{p, {0, 0}, color, p - centre, shape}; };
    Vertex a = at(lo), b = at({hi.x, lo.y}), c = at(hi), d = at({lo.x, hi.y});
    _vertices.insert(_vertices.end(), {a, b, c, a, c, d});
    ++_quads;
}

void UiPass::Flush() {
    if (_vertices.empty()) return;
    glBindTexture(GL_TEXTURE_2D, _batchTexture);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                 _vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    _vertices.clear();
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
    GLuint texture = image.Sprite.empty() ? _white : SpriteTexture(image.Sprite);
    if (!texture) return;  // unreadable sprite: warned once, drawn as nothing rather than a blank box
    // Sprite images are top row first; the quad's min corner is the upper left.
    Quad(texture, rect.Min, rect.Max, {0, 0}, {1, 1}, color);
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
    for (const auto& g : _glyphs) Quad(font->Texture, g.Min, g.Max, g.UvMin, g.UvMax, color);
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
    if (_canvases.empty()) return 0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program);
    glUniform2f(_screen, static_cast<float>(frame.Width), static_cast<float>(frame.Height));
    glUniform1i(_texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao);
    _batchTexture = 0;
    for (auto* canvas : _canvases) {
        const GameObject& object = canvas->GetGameObject();
        DrawBranch(object, UI::RectTransform::PlaceCanvas(*canvas), UI::CanvasGroup::EffectOn(object).Alpha);
    }
    Flush();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return _quads;
}

}  // namespace Engine
