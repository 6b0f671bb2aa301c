#include "engine/gfx/CubePass.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/core/Runtime.h"
#include "engine/gfx/GlProgram.h"
#include "engine/gfx/InstanceSet.h"
#include "engine/gfx/ShaderSources.h"

namespace Engine {

namespace {

// Each face is a quad in its own (u, v) axes with u x v pointing out, wound counter-clockwise seen from
// outside; the same axes as Cube.vert has them.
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

}  // namespace

CubePass::CubePass()
    : _program(LinkProgram(Shaders::CUBE_VERT, Shaders::CUBE_FRAG)),
      _instances(MakeBuffer()),
      _input({{&_instances,
               {sizeof(FaceInstance),
                1,
                {{0, 4, offsetof(FaceInstance, Model), GL_FLOAT, false, 4},
                 {4, 4, offsetof(FaceInstance, Color)},
                 {5, 3, offsetof(FaceInstance, Arrow)},
                 {6, 1, offsetof(FaceInstance, Face), GL_UNSIGNED_INT, true}}}}}) {
    _viewProj = glGetUniformLocation(_program.Get(), "uViewProj");
    _lightDir = glGetUniformLocation(_program.Get(), "uLightDir");
}

void CubePass::SetState(const FrameView& frame) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view mirrors z (our left-handed world into GL's eye space), which turns the mesh's
    // counter-clockwise fronts clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glUseProgram(_program.Get());
    glUniformMatrix4fv(_viewProj, 1, GL_FALSE, glm::value_ptr(frame.ViewProj));
    // The key light comes from over the viewer's left shoulder, fixed to the view so every turn of the
    // arrangement stays as readable. The view flips z (our +Z forward is GL's -Z).
    glm::vec3 lightInView = glm::normalize(glm::vec3(-0.45f, 0.75f, 0.55f));
    glm::vec3 lightWorld = glm::normalize(glm::vec3(glm::inverse(frame.View) * glm::vec4(lightInView, 0.0f)));
    glUniform3fv(_lightDir, 1, glm::value_ptr(lightWorld));
    _input.Bind();
    glBindBuffer(GL_ARRAY_BUFFER, _instances.Get());
}

void CubePass::WarmUp() {
    FrameView frame{.Width = 1, .Height = 1};
    SetState(frame);
    FaceInstance face{glm::mat4(0.0f), glm::vec4(0.0f), glm::vec3(0.0f), 0};
    glBufferData(GL_ARRAY_BUFFER, sizeof face, &face, GL_DYNAMIC_DRAW);
    _bufferFaces = 1;
    _uploaded = false;
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, 1);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
}

CubePass::Drawn CubePass::Draw(const FrameView& frame) {
    auto& set = Runtime::Current().Service<InstanceSet>();
    const auto& instances = set.Collect();
    // The faces seen depend on the instances and the eye only: while neither changes they stand.
    if (set.Version() != _builtVersion || frame.Eye != _builtEye) {
        _builtVersion = set.Version();
        _builtEye = frame.Eye;
        _builtInstances = instances.size();
        _uploaded = false;
        _faces.clear();
        for (const auto& instance : instances) {
            glm::mat3 turn(instance.Model);
            glm::vec3 centre(instance.Model[3]);
            for (std::uint32_t face = 0; face < 6; ++face) {
                if (instance.HiddenFaces & (1u << face)) continue;
                // A face is seen from its front only: from the eye, its outward normal must point back.
                glm::vec3 normal = turn * FACE_N[face];
                if (glm::dot(centre + normal * 0.5f - frame.Eye, normal) >= 0.0f) continue;
                _faces.push_back({instance.Model, instance.Color, ArrowOnFace(instance.Marker, face), face});
            }
        }
    }
    Drawn drawn{_builtInstances, _faces.size()};
    if (_faces.empty()) return drawn;
    SetState(frame);
    if (!_uploaded) {
        auto bytes = static_cast<GLsizeiptr>(_faces.size() * sizeof(FaceInstance));
        if (_faces.size() > _bufferFaces) {
            // Grown with room to spare, so a level's cubes leaving and coming back do not resize it.
            _bufferFaces = _faces.size() + _faces.size() / 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_bufferFaces * sizeof(FaceInstance)),
                         nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, _faces.data());
        _uploaded = true;
    }
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(_faces.size()));
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    return drawn;
}

}  // namespace Engine
