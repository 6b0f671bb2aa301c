/*
 * Turns each live particle into six vertices on the CPU, uploads them to one buffer and draws them
 * all in a single call. Each vertex carries its particle's centre and one corner, while the
 * camera's right and up axes go to the program as uniforms. SetState prepares the GL state for
 * both WarmUp and Draw, and each of them has to undo it after its draw call.
 */
#include "engine/gfx/ParticlePass.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/EnabledList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/GlProgram.h"
#include "engine/gfx/ShaderSources.h"
#include "engine/particles/ParticleSystem.h"

namespace Engine {

// _input is built from the address of _vbo, so the buffer must stay declared before it.
ParticlePass::ParticlePass()
    : _program(LinkProgram(Shaders::PARTICLE_VERT, Shaders::PARTICLE_FRAG)),
      _vbo(MakeBuffer()),
      _input({{&_vbo,
               {sizeof(Vertex),
                0,
                {{0, 3, offsetof(Vertex, Center)},
                 {1, 2, offsetof(Vertex, Corner)},
                 {2, 4, offsetof(Vertex, Color)},
                 {3, 1, offsetof(Vertex, Size)}}}}}) {
    _viewProj = glGetUniformLocation(_program.Get(), "uViewProj");
    _right = glGetUniformLocation(_program.Get(), "uRight");
    _up = glGetUniformLocation(_program.Get(), "uUp");
    // Room for a few full effects, so that the first burst of play allocates nothing.
    _vertices.reserve(std::size_t{6} * 1024);
}

void ParticlePass::SetState(const FrameView& frame, glm::vec3 right, glm::vec3 up) {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: source 0.5 over 1 gives 0.5
    // + 1 * 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program.Get());
    glUniformMatrix4fv(_viewProj, 1, GL_FALSE, glm::value_ptr(frame.ViewProj));
    glUniform3fv(_right, 1, glm::value_ptr(right));
    glUniform3fv(_up, 1, glm::value_ptr(up));
    _input.Bind();
    // A vertex array does not keep the GL_ARRAY_BUFFER binding, and the uploads that follow write
    // to whatever is bound there.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo.Get());
}

void ParticlePass::WarmUp() {
    FrameView frame{.Width = 1, .Height = 1, .ViewProj = glm::mat4(0.0f)};
    SetState(frame, glm::vec3(0.0f), glm::vec3(0.0f));
    Vertex empty[3] = {};
    glBufferData(GL_ARRAY_BUFFER, sizeof empty, empty, GL_STREAM_DRAW);
    // The upload above left storage for just three vertices, so Draw must see that number and grow
    // the buffer before its first real upload.
    _bufferVertices = 3;
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
}

std::size_t ParticlePass::Draw(const FrameView& frame) {
    _vertices.clear();
    // Two triangles sharing the diagonal from (-1, -1) to (1, 1).
    const glm::vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    std::size_t count = 0;
    for (auto* system : Runtime::Current().Service<EnabledList<ParticleSystem>>().Items()) {
        const auto& positions = system->Positions();
        const auto& colors = system->Colors();
        const auto& sizes = system->Sizes();
        for (std::size_t i = 0; i < positions.size(); ++i)
            for (auto corner : corners) _vertices.push_back({positions[i], corner, colors[i], sizes[i]});
        count += positions.size();
    }
    // Leaves before any GL state is touched, so there is nothing to restore.
    if (_vertices.empty() || !frame.SceneCamera) return 0;
    const auto& t = frame.SceneCamera->GetGameObject().GetTransform();
    SetState(frame, t.Right(), t.Up());
    // Grows to the vector's capacity, not its size, so that small increases need no new storage:
    // after WarmUp, 100 particles need 600 vertices, but the buffer gets room for at least the
    // 6144 reserved.
    if (_vertices.size() > _bufferVertices) {
        _bufferVertices = _vertices.capacity();
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_bufferVertices * sizeof(Vertex)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                    _vertices.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    return count;
}

}  // namespace Engine
