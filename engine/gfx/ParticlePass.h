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

namespace Engine {

class ParticlePass {
  public:
    ParticlePass();
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    /// The particles drawn; needs the frame's camera.
    std::size_t Draw(const FrameView& frame);

  private:
    struct Vertex {
        glm::vec3 Center;
        glm::vec2 Corner;
        glm::vec4 Color;
        float Size;
    };

    GLuint _program = 0, _vao = 0, _vbo = 0;
    GLint _viewProj = -1, _right = -1, _up = -1;
    std::vector<Vertex> _vertices;
};

}  // namespace Engine
