#include "engine/gfx/CubePass.h"

#include <algorithm>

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

std::size_t CubePass::FacesOf(const DrawInstance& instance, glm::vec3 eye, FaceInstance* out) {
    glm::mat3 turn(instance.Model);
    glm::vec3 centre(instance.Model[3]);
    std::size_t n = 0;
    for (std::uint32_t face = 0; face < 6; ++face) {
        if (instance.HiddenFaces & (1u << face)) continue;
        // A face is seen from its front only: from the eye, its outward normal must point back.
        glm::vec3 normal = turn * FACE_N[face];
        if (glm::dot(centre + normal * 0.5f - eye, normal) >= 0.0f) continue;
        out[n++] = {instance.Model, instance.Color, ArrowOnFace(instance.Marker, face), face};
    }
    return n;
}

void CubePass::Rebuild(const std::vector<DrawInstance>& instances, glm::vec3 eye) {
    _faces.clear();
    // A cube shows at most three faces to a point outside it: the list never grows while cubes slide
    // and show faces their neighbours hid.
    _faces.reserve(instances.size() * 3);
    _faceStart.resize(instances.size() + 1);
    FaceInstance faces[6];
    for (std::size_t i = 0; i < instances.size(); ++i) {
        _faceStart[i] = static_cast<std::uint32_t>(_faces.size());
        std::size_t n = FacesOf(instances[i], eye, faces);
        _faces.insert(_faces.end(), faces, faces + n);
    }
    _faceStart[instances.size()] = static_cast<std::uint32_t>(_faces.size());
    _uploaded = false;
}

bool CubePass::Patch(const std::vector<DrawInstance>& instances, const std::vector<std::uint32_t>& patched,
                     glm::vec3 eye) {
    FaceInstance faces[6];
    for (std::uint32_t slot : patched) {
        std::size_t start = _faceStart[slot], count = _faceStart[slot + 1] - start;
        if (FacesOf(instances[slot], eye, faces) != count) return false;
        std::copy(faces, faces + count, _faces.begin() + static_cast<std::ptrdiff_t>(start));
        if (!count) continue;
        if (_dirtyFrom == _dirtyTo) {
            _dirtyFrom = start;
            _dirtyTo = start + count;
        } else {
            _dirtyFrom = std::min(_dirtyFrom, start);
            _dirtyTo = std::max(_dirtyTo, start + count);
        }
    }
    return true;
}

CubePass::Drawn CubePass::Draw(const FrameView& frame) {
    auto& set = Runtime::Current().Service<InstanceSet>();
    const auto& instances = set.Collect();
    // The faces seen depend on the instances and the eye only: while neither changes they stand, and
    // an instance that changed alone has its own faces made and sent again.
    bool whole =
        set.Version() != _builtVersion || frame.Eye != _builtEye || instances.size() != _builtInstances;
    if (!whole && !set.Patched().empty()) whole = !Patch(instances, set.Patched(), frame.Eye);
    if (whole) {
        _builtVersion = set.Version();
        _builtEye = frame.Eye;
        _builtInstances = instances.size();
        Rebuild(instances, frame.Eye);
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
    } else if (_dirtyFrom != _dirtyTo) {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(_dirtyFrom * sizeof(FaceInstance)),
                        static_cast<GLsizeiptr>((_dirtyTo - _dirtyFrom) * sizeof(FaceInstance)),
                        _faces.data() + _dirtyFrom);
    }
    _dirtyFrom = _dirtyTo = 0;
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(_faces.size()));
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    return drawn;
}

}  // namespace Engine
