// GlRenderer: the OpenGL ES 3.0 backend of Renderer. A clean flat look: a soft key light from the upper
// left with a sky-to-ground ambient, a faint bevel at the cube edges and the marker arrow printed on the
// faces in a darker shade of the cube's own colour.
#include <GLES3/gl3.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/EnabledList.h"
#include "engine/core/Runtime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gfx/CameraProjection.h"
#include "engine/gfx/FontAtlas.h"
#include "engine/gfx/InstanceSet.h"
#include "engine/gfx/Renderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

// One instance per face to draw: hidden faces and faces turned away from the eye are never sent, so the
// vertex work (done on the CPU by a software rasteriser) follows what can be seen. Each face is a quad in
// its own (u, v) axes with u x v pointing out, wound counter-clockwise seen from outside.
const char* CUBE_VS = R"(#version 300 es
layout(location = 0) in mat4 iModel;
layout(location = 4) in vec4 iColor;
layout(location = 5) in vec3 iArrow;
layout(location = 6) in uint iFace;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUV;
flat out vec4 vColor;
flat out vec3 vArrow;
const vec3 N[6] = vec3[6](vec3(1, 0, 0), vec3(-1, 0, 0), vec3(0, 1, 0), vec3(0, -1, 0), vec3(0, 0, 1), vec3(0, 0, -1));
const vec3 U[6] = vec3[6](vec3(0, 0, -1), vec3(0, 0, 1), vec3(1, 0, 0), vec3(1, 0, 0), vec3(1, 0, 0), vec3(-1, 0, 0));
const vec3 V[6] = vec3[6](vec3(0, 1, 0), vec3(0, 1, 0), vec3(0, 0, -1), vec3(0, 0, 1), vec3(0, 1, 0), vec3(0, 1, 0));
const vec2 CORNER[6] = vec2[6](vec2(-1, -1), vec2(1, -1), vec2(1, 1), vec2(-1, -1), vec2(1, 1), vec2(-1, 1));
void main() {
    int face = int(iFace);
    vec3 n = N[face], u = U[face], v = V[face];
    vUV = CORNER[gl_VertexID] * 0.5;
    vec3 position = n * 0.5 + u * vUV.x + v * vUV.y;
    vArrow = iArrow;
    // Cubes are scaled along their own axes only, so the model matrix keeps face normals' directions.
    vNormal = mat3(iModel) * n;
    vColor = iColor;
    gl_Position = uViewProj * iModel * vec4(position, 1.0);
}
)";

const char* CUBE_FS = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec2 vUV;
flat in vec4 vColor;
flat in vec3 vArrow;
uniform vec3 uLightDir;
out vec4 oColor;
float inside(float e) { return clamp(e / max(fwidth(e), 1e-5) + 0.5, 0.0, 1.0); }
float marker() {
    if (vArrow.z < 0.5) return 0.0;
    float r = length(vUV);
    if (vArrow.z > 2.5) return min(inside(0.17 - r), inside(r - 0.10));
    if (vArrow.z > 1.5) return inside(0.15 - r);
    vec2 d = vArrow.xy;
    vec2 p = vec2(dot(vUV, d), dot(vUV, vec2(-d.y, d.x)));
    float shaft = min(min(inside(p.x + 0.30), inside(0.04 - p.x)), inside(0.075 - abs(p.y)));
    float head = min(inside(p.x + 0.02), inside((0.32 - p.x) * 0.95 - abs(p.y)));
    return max(shaft, head);
}
void main() {
    vec3 n = normalize(vNormal);
    float key = max(dot(n, uLightDir), 0.0);
    float ambient = mix(0.50, 0.68, n.y * 0.5 + 0.5);
    vec3 color = vColor.rgb * min(ambient + 0.42 * key, 1.08);
    float edge = max(abs(vUV.x), abs(vUV.y));
    color *= mix(1.0, 0.86, smoothstep(0.43, 0.5, edge));
    color = mix(color, color * 0.38, 0.85 * marker());
    oColor = vec4(color, vColor.a);
}
)";

const char* UI_VS = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* UI_FS = R"(#version 300 es
precision mediump float;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = texture(uTexture, vUV) * vColor; }
)";

const char* PARTICLE_VS = R"(#version 300 es
layout(location = 0) in vec3 aCenter;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSize;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    vec3 p = aCenter + (uRight * aCorner.x + uUp * aCorner.y) * aSize * 0.5;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* PARTICLE_FS = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
out vec4 oColor;
void main() {
    float a = 1.0 - smoothstep(0.7, 1.0, length(vCorner));
    oColor = vec4(vColor.rgb, vColor.a * a);
}
)";

GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error(fmt::format("GL shader does not compile: {}", log));
    }
    return shader;
}

GLuint Link(const char* vs, const char* fs) {
    GLuint program = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error(fmt::format("GL program does not link: {}", log));
    }
    return program;
}

GLuint MakeTexture(int width, int height, const std::uint8_t* rgba, bool mipmaps) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return texture;
}

// What the cube program draws of one face. Arrow: the marker as this face shows it, worked out once per
// face rather than per vertex: (direction in the face's (u, v) axes, 1) for an arrow across the face,
// (0, 0, 2) for a dot on the face it leaves through, (0, 0, 3) for a ring on the face behind, all zero
// for none.
struct FaceInstance {
    glm::mat4 Model;
    glm::vec4 Color;
    glm::vec3 Arrow;
    std::uint32_t Face;
};

// The faces' axes, as the cube program has them.
const glm::vec3 FACE_N[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
const glm::vec3 FACE_U[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {-1, 0, 0}};
const glm::vec3 FACE_V[6] = {{0, 1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}};

glm::vec3 ArrowOnFace(glm::vec3 marker, std::uint32_t face) {
    float length = glm::length(marker);
    if (length <= 0.0f) return glm::vec3(0.0f);
    glm::vec3 m = marker / length;
    float along = glm::dot(m, FACE_N[face]);
    if (along > 0.7f) return {0.0f, 0.0f, 2.0f};
    if (along < -0.7f) return {0.0f, 0.0f, 3.0f};
    return glm::vec3(glm::normalize(glm::vec2(glm::dot(m, FACE_U[face]), glm::dot(m, FACE_V[face]))), 1.0f);
}

struct UiVertex {
    glm::vec2 Position;
    glm::vec2 Uv;
    glm::vec4 Color;
};

struct ParticleVertex {
    glm::vec3 Center;
    glm::vec2 Corner;
    glm::vec4 Color;
    float Size;
};

class GlRenderer final : public Renderer {
public:
    explicit GlRenderer(std::filesystem::path contentRoot) : _content(std::move(contentRoot)) {
        _cubeProgram = Link(CUBE_VS, CUBE_FS);
        _cubeViewProj = glGetUniformLocation(_cubeProgram, "uViewProj");
        _cubeLightDir = glGetUniformLocation(_cubeProgram, "uLightDir");
        _uiProgram = Link(UI_VS, UI_FS);
        _particleProgram = Link(PARTICLE_VS, PARTICLE_FS);

        glGenVertexArrays(1, &_cubeVao);
        glBindVertexArray(_cubeVao);
        glGenBuffers(1, &_instanceVbo);
        glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
        for (int column = 0; column < 4; ++column) {
            glEnableVertexAttribArray(column);
            glVertexAttribPointer(column, 4, GL_FLOAT, GL_FALSE, sizeof(FaceInstance),
                                  reinterpret_cast<void*>(offsetof(FaceInstance, Model) + sizeof(glm::vec4) * column));
            glVertexAttribDivisor(column, 1);
        }
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(FaceInstance), reinterpret_cast<void*>(offsetof(FaceInstance, Color)));
        glVertexAttribDivisor(4, 1);
        glEnableVertexAttribArray(5);
        glVertexAttribPointer(5, 3, GL_FLOAT, GL_FALSE, sizeof(FaceInstance), reinterpret_cast<void*>(offsetof(FaceInstance, Arrow)));
        glVertexAttribDivisor(5, 1);
        glEnableVertexAttribArray(6);
        glVertexAttribIPointer(6, 1, GL_UNSIGNED_INT, sizeof(FaceInstance), reinterpret_cast<void*>(offsetof(FaceInstance, Face)));
        glVertexAttribDivisor(6, 1);

        glGenVertexArrays(1, &_uiVao);
        glBindVertexArray(_uiVao);
        glGenBuffers(1, &_uiVbo);
        glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, Position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, Uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, Color)));

        glGenVertexArrays(1, &_particleVao);
        glBindVertexArray(_particleVao);
        glGenBuffers(1, &_particleVbo);
        glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(offsetof(ParticleVertex, Center)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(offsetof(ParticleVertex, Corner)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(offsetof(ParticleVertex, Color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(offsetof(ParticleVertex, Size)));
        glBindVertexArray(0);

        const std::uint8_t white[4] = {255, 255, 255, 255};
        _white = MakeTexture(1, 1, white, false);
    }

    ~GlRenderer() override {
        for (auto& [name, texture] : _sprites)
            if (texture.Id) glDeleteTextures(1, &texture.Id);
        for (auto& [name, font] : _fonts)
            if (font.Texture) glDeleteTextures(1, &font.Texture);
        glDeleteTextures(1, &_white);
        GLuint buffers[] = {_instanceVbo, _uiVbo, _particleVbo};
        glDeleteBuffers(3, buffers);
        GLuint arrays[] = {_cubeVao, _uiVao, _particleVao};
        glDeleteVertexArrays(3, arrays);
        glDeleteProgram(_cubeProgram);
        glDeleteProgram(_uiProgram);
        glDeleteProgram(_particleProgram);
    }

    RenderStats Render(int width, int height) override {
        RenderStats stats;
        glViewport(0, 0, width, height);
        Camera* camera = ActiveCamera();
        glm::vec4 background = camera ? camera->BackgroundColor : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        glClearColor(background.r, background.g, background.b, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        glm::mat4 viewProj(1.0f);
        if (camera) {
            float aspect = static_cast<float>(width) / static_cast<float>(height);
            glm::mat4 view = ViewMatrix(*camera);
            viewProj = ProjectionMatrix(*camera, aspect) * view;
            stats.Instances = DrawCubes(viewProj, view, camera->GetGameObject().GetTransform().Position());
            stats.Faces = _faces.size();
            stats.SceneDrawn = true;
        }
        stats.UiQuads = DrawUi(width, height);
        if (camera) stats.Particles = DrawParticles(viewProj, *camera);
        return stats;
    }

    std::vector<std::uint8_t> ReadPixels(int width, int height) override {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // GL's rows run bottom-up.
        std::size_t row = static_cast<std::size_t>(width) * 4;
        for (int y = 0; y < height / 2; ++y)
            std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                             pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                             pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
        for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
        return pixels;
    }

private:
    struct Sprite {
        GLuint Id = 0;
    };
    struct Font {
        std::unique_ptr<FontAtlas> Atlas;
        GLuint Texture = 0;
    };

    std::size_t DrawCubes(const glm::mat4& viewProj, const glm::mat4& view, glm::vec3 eye) {
        const auto& instances = Runtime::Current().Service<InstanceSet>().Collect();
        _faces.clear();
        for (const auto& instance : instances) {
            glm::mat3 turn(instance.Model);
            glm::vec3 centre(instance.Model[3]);
            for (std::uint32_t face = 0; face < 6; ++face) {
                if (instance.HiddenFaces & (1u << face)) continue;
                // A face is seen from its front only: from the eye, its outward normal must point back.
                glm::vec3 normal = turn * FACE_N[face];
                if (glm::dot(centre + normal * 0.5f - eye, normal) >= 0.0f) continue;
                _faces.push_back({instance.Model, instance.Color, ArrowOnFace(instance.Marker, face), face});
            }
        }
        if (_faces.empty()) return instances.size();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // The view mirrors z (our left-handed world into GL's eye space), which turns the mesh's
        // counter-clockwise fronts clockwise on screen.
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        glUseProgram(_cubeProgram);
        glUniformMatrix4fv(_cubeViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        // The key light comes from over the viewer's left shoulder, fixed to the view so every turn of
        // the arrangement stays as readable. The view flips z (our +Z forward is GL's -Z).
        glm::vec3 lightInView = glm::normalize(glm::vec3(-0.45f, 0.75f, 0.55f));
        glm::vec3 lightWorld = glm::normalize(glm::vec3(glm::inverse(view) * glm::vec4(lightInView, 0.0f)));
        glUniform3fv(_cubeLightDir, 1, glm::value_ptr(lightWorld));
        glBindVertexArray(_cubeVao);
        glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_faces.size() * sizeof(FaceInstance)), _faces.data(),
                     GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(_faces.size()));
        glBindVertexArray(0);
        glDisable(GL_CULL_FACE);
        return instances.size();
    }

    // --- UI ------------------------------------------------------------------------------------------

    GLuint SpriteTexture(const std::string& name) {
        auto [it, fresh] = _sprites.try_emplace(name);
        if (fresh) {
            auto file = _content / "sprites" / (name + ".png");
            int w = 0, h = 0, channels = 0;
            unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
            if (data) {
                it->second.Id = MakeTexture(w, h, data, true);
                stbi_image_free(data);
            } else {
                Log::Warning(fmt::format("sprite {} cannot be read: {}", file.string(), stbi_failure_reason()));
            }
        }
        return it->second.Id;
    }

    Font* FontFor(const std::string& name) {
        auto [it, fresh] = _fonts.try_emplace(name);
        if (fresh) {
            auto file = _content / "fonts" / (name + ".ttf");
            it->second.Atlas = FontAtlas::Load(file);
            if (it->second.Atlas) {
                const auto& coverage = it->second.Atlas->Coverage();
                std::vector<std::uint8_t> rgba(coverage.size() * 4, 255);
                for (std::size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
                it->second.Texture = MakeTexture(FontAtlas::ATLAS_SIZE, FontAtlas::ATLAS_SIZE, rgba.data(), true);
            } else {
                Log::Warning(fmt::format("font {} cannot be read", file.string()));
            }
        }
        return it->second.Atlas ? &it->second : nullptr;
    }

    void Quad(GLuint texture, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color) {
        if (texture != _batchTexture) FlushUi();
        _batchTexture = texture;
        UiVertex a{min, uvMin, color}, b{{max.x, min.y}, {uvMax.x, uvMin.y}, color}, c{max, uvMax, color},
            d{{min.x, max.y}, {uvMin.x, uvMax.y}, color};
        _uiVertices.insert(_uiVertices.end(), {a, b, c, a, c, d});
        ++_uiQuads;
    }

    void FlushUi() {
        if (_uiVertices.empty()) return;
        glBindTexture(GL_TEXTURE_2D, _batchTexture);
        glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_uiVertices.size() * sizeof(UiVertex)), _uiVertices.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_uiVertices.size()));
        _uiVertices.clear();
    }

    void DrawImage(const UI::Image& image, const UI::Rect& rect) {
        glm::vec4 color = image.VisibleColor();
        if (color.a <= 0.0f) return;
        GLuint texture = image.Sprite.empty() ? _white : SpriteTexture(image.Sprite);
        if (!texture) return;  // unreadable sprite: warned once, drawn as nothing rather than a blank box
        // Sprite images are top row first; the quad's min corner is the upper left.
        Quad(texture, rect.Min, rect.Max, {0, 0}, {1, 1}, color);
    }

    void DrawText(const UI::Text& text, const UI::Rect& rect, float pixelScale) {
        glm::vec4 color = text.VisibleColor();
        if (color.a <= 0.0f || text.GetText().empty()) return;
        Font* font = FontFor(text.Font);
        if (!font) return;
        float size = static_cast<float>(text.FontSize) * pixelScale;
        if (size <= 0.5f) return;
        _lines.clear();
        font->Atlas->Wrap(text.GetText(), size, rect.Max.x - rect.Min.x, _lines);
        const auto& lines = _lines;
        float lineHeight = font->Atlas->LineHeight(size);
        float blockHeight = lineHeight * static_cast<float>(lines.size());
        int alignment = static_cast<int>(text.Alignment);
        int column = alignment % 3, row = alignment / 3;  // left/centre/right, upper/middle/lower
        float top = row == 0 ? rect.Min.y : row == 1 ? (rect.Min.y + rect.Max.y - blockHeight) * 0.5f : rect.Max.y - blockHeight;
        _glyphs.clear();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            float width = font->Atlas->LineWidth(lines[i], size);
            float left = column == 0 ? rect.Min.x : column == 1 ? (rect.Min.x + rect.Max.x - width) * 0.5f : rect.Max.x - width;
            glm::vec2 origin(left, top + lineHeight * static_cast<float>(i) + font->Atlas->Ascent(size));
            font->Atlas->Layout(lines[i], size, origin, _glyphs);
        }
        for (const auto& g : _glyphs) Quad(font->Texture, g.Min, g.Max, g.UvMin, g.UvMax, color);
    }

    std::size_t DrawUi(int width, int height) {
        // Root canvases by sorting order, ties in hierarchy order.
        std::vector<UI::Canvas*> canvases;
        for (auto* canvas : Runtime::Current().Service<EnabledList<UI::Canvas>>().InHierarchyOrder())
            if (UI::Canvas::RootOf(canvas->GetGameObject()) == canvas) canvases.push_back(canvas);
        std::stable_sort(canvases.begin(), canvases.end(),
                         [](auto* a, auto* b) { return a->SortingOrder < b->SortingOrder; });
        _uiQuads = 0;
        if (canvases.empty()) return 0;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(_uiProgram);
        glUniform2f(glGetUniformLocation(_uiProgram, "uScreen"), static_cast<float>(width), static_cast<float>(height));
        glUniform1i(glGetUniformLocation(_uiProgram, "uTexture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(_uiVao);
        _batchTexture = 0;
        for (auto* canvas : canvases) {
            canvas->GetGameObject().Walk(false, [&](const GameObject& object) {
                for (const auto& component : object.Components()) {
                    auto* graphic = dynamic_cast<const UI::Graphic*>(component.get());
                    if (!graphic || !graphic->IsActiveAndEnabled()) continue;
                    auto placement = UI::RectTransform::Place(object);
                    if (!placement) continue;
                    UI::Rect rect = placement->OnScreen();
                    if (auto* image = dynamic_cast<const UI::Image*>(graphic)) {
                        DrawImage(*image, rect);
                    } else if (auto* text = dynamic_cast<const UI::Text*>(graphic)) {
                        float scale = placement->Root ? placement->Root->ScaleFactor() : 1.0f;
                        DrawText(*text, rect, scale * placement->Scale.y);
                    }
                }
            });
        }
        FlushUi();
        glBindVertexArray(0);
        glDisable(GL_BLEND);
        return _uiQuads;
    }

    // --- particles -----------------------------------------------------------------------------------

    std::size_t DrawParticles(const glm::mat4& viewProj, const Camera& camera) {
        _particleVertices.clear();
        const glm::vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
        std::size_t count = 0;
        for (auto* system : Runtime::Current().Service<EnabledList<ParticleSystem>>().Items()) {
            const auto& positions = system->Positions();
            const auto& colors = system->Colors();
            const auto& sizes = system->Sizes();
            for (std::size_t i = 0; i < positions.size(); ++i)
                for (auto corner : corners) _particleVertices.push_back({positions[i], corner, colors[i], sizes[i]});
            count += positions.size();
        }
        if (_particleVertices.empty()) return 0;
        const auto& t = camera.GetGameObject().GetTransform();
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(_particleProgram);
        glUniformMatrix4fv(glGetUniformLocation(_particleProgram, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(glGetUniformLocation(_particleProgram, "uRight"), 1, glm::value_ptr(t.Right()));
        glUniform3fv(glGetUniformLocation(_particleProgram, "uUp"), 1, glm::value_ptr(t.Up()));
        glBindVertexArray(_particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_particleVertices.size() * sizeof(ParticleVertex)),
                     _particleVertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_particleVertices.size()));
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        return count;
    }

    std::filesystem::path _content;
    GLuint _cubeProgram = 0, _uiProgram = 0, _particleProgram = 0;
    GLuint _cubeVao = 0, _instanceVbo = 0, _uiVao = 0, _uiVbo = 0, _particleVao = 0, _particleVbo = 0;
    GLint _cubeViewProj = -1, _cubeLightDir = -1;
    std::vector<FaceInstance> _faces;
    GLuint _white = 0;
    std::map<std::string, Sprite> _sprites;
    std::map<std::string, Font> _fonts;
    std::vector<UiVertex> _uiVertices;
    std::vector<GlyphQuad> _glyphs;
    std::vector<std::string_view> _lines;
    std::vector<ParticleVertex> _particleVertices;
    GLuint _batchTexture = 0;
    std::size_t _uiQuads = 0;
};

}  // namespace

std::unique_ptr<Renderer> CreateGlRenderer(const std::filesystem::path& contentRoot) {
    return std::make_unique<GlRenderer>(contentRoot);
}

}  // namespace Engine
