// ParticlePass: every enabled particle system's live particles as camera-facing soft discs, blended over
// the scene and tested against its depth without writing it.
#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/gfx/FrameView.h"
#include "engine/gfx/GlObjects.h"

namespace Engine {

class ParticlePass {
  public:
    ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    /// The particles drawn; needs the frame's camera.
    std::size_t Draw(const FrameView& frame);
    /// Draws one empty triangle with the pass's state so the driver builds its program before the first
    /// effect of play.
    void WarmUp();

  private:
    struct Vertex {
        glm::vec3 Center;
        glm::vec2 Corner;
        glm::vec4 Color;
        float Size;
    };

    void SetState(const FrameView& frame, glm::vec3 right, glm::vec3 up);

    GlProgramObject _program;
    GlBuffer _vbo;
    GlVertexInput _input;
    std::size_t _bufferVertices = 0;
    GLint _viewProj = -1, _right = -1, _up = -1;
    std::vector<Vertex> _vertices;
};

}  // namespace Engine
