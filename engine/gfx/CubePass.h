// CubePass: the 3D pass. Every listed mesh renderer (the runtime's InstanceSet) in one instanced draw of
// the faces that can be seen: a face against a neighbour, or turned away from the eye, is never sent, so
// the vertex work (done on the CPU by a software rasteriser) follows what is on screen.
#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/gfx/FrameView.h"
#include "engine/gfx/GlObjects.h"

namespace Engine {

struct DrawInstance;

class CubePass {
  public:
    CubePass();
    CubePass(const CubePass&) = delete;
    CubePass& operator=(const CubePass&) = delete;

    struct Drawn {
        std::size_t Instances = 0;  // cubes listed
        std::size_t Faces = 0;      // faces sent
    };
    Drawn Draw(const FrameView& frame);
    /// Draws one face with the frame's state so the driver builds its program before play (the face is
    /// cleared away by the first frame).
    void WarmUp();

  private:
    // What the cube program draws of one face. Arrow: the marker as this face shows it, worked out once
    // per face rather than per vertex: (direction in the face's (u, v) axes, 1) for an arrow across the
    // face, (0, 0, 2) for a dot on the face it leaves through, (0, 0, 3) for a ring on the face behind,
    // all zero for none.
    struct FaceInstance {
        glm::mat4 Model;
        glm::vec4 Color;
        glm::vec3 Arrow;
        std::uint32_t Face;
    };

    void SetState(const FrameView& frame);
    /// Appends the faces of `instance` seen from `eye`; how many.
    static std::size_t FacesOf(const DrawInstance& instance, glm::vec3 eye, FaceInstance* out);
    void Rebuild(const std::vector<DrawInstance>& instances, glm::vec3 eye);
    /// Makes the faces of the patched instances again in place; false when one's count of faces
    /// changed (the list is then made anew).
    bool Patch(const std::vector<DrawInstance>& instances, const std::vector<std::uint32_t>& patched,
               glm::vec3 eye);

    GlProgramObject _program;
    GlBuffer _instances;
    GlVertexInput _input;
    GLint _viewProj = -1, _lightDir = -1;
    std::vector<FaceInstance> _faces;
    std::size_t _bufferFaces = 0;  // the GPU buffer's room, in faces
    bool _uploaded = false;        // the buffer holds _faces
    std::uint64_t _builtVersion = ~std::uint64_t{0};
    glm::vec3 _builtEye{0.0f};
    std::size_t _builtInstances = 0;
    std::vector<std::uint32_t> _faceStart;     // per instance, its first face in _faces
    std::size_t _dirtyFrom = 0, _dirtyTo = 0;  // the faces to send, when _uploaded
};

}  // namespace Engine
