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

ParticlePass::ParticlePass() {
    _program = LinkProgram(Shaders::PARTICLE_VERT, Shaders::PARTICLE_FRAG);
    _viewProj = glGetUniformLocation(_program, "uViewProj");
    _right = glGetUniformLocation(_program, "uRight");
    _up = glGetUniformLocation(_program, "uUp");

    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          AttributeOffset(offsetof(Vertex, Center)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          AttributeOffset(offsetof(Vertex, Corner)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), AttributeOffset(offsetof(Vertex, Color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), AttributeOffset(offsetof(Vertex, Size)));
    glBindVertexArray(0);
}

ParticlePass::~ParticlePass() {
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
    glDeleteProgram(_program);
}

std::size_t ParticlePass::Draw(const FrameView& frame) {
    _vertices.clear();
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
    if (_vertices.empty() || !frame.SceneCamera) return 0;
    const auto& t = frame.SceneCamera->GetGameObject().GetTransform();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program);
    glUniformMatrix4fv(_viewProj, 1, GL_FALSE, glm::value_ptr(frame.ViewProj));
    glUniform3fv(_right, 1, glm::value_ptr(t.Right()));
    glUniform3fv(_up, 1, glm::value_ptr(t.Up()));
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                 _vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    return count;
}

}  // namespace Engine
