// GlObjects: the GL objects the passes own, each deleted with its owner (a move hands it over), and one
// declaration of a vertex layout that a pass gives once for its vertex array instead of a hand-written
// run of glVertexAttribPointer calls. The context must be current when one is made or deleted.
#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <initializer_list>
#include <utility>

#include "engine/gfx/GlProgram.h"

namespace Engine {

/// A GL name with the function that deletes it.
template <void (*Delete)(GLuint)>
class GlHandle {
  public:
    GlHandle() = default;
    explicit GlHandle(GLuint name) : _name(name) {}
    ~GlHandle() { Reset(); }
    GlHandle(GlHandle&& other) noexcept : _name(std::exchange(other._name, 0)) {}
    GlHandle& operator=(GlHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            _name = std::exchange(other._name, 0);
        }
        return *this;
    }
    GlHandle(const GlHandle&) = delete;
    GlHandle& operator=(const GlHandle&) = delete;

    GLuint Get() const { return _name; }
    explicit operator bool() const { return _name != 0; }
    void Reset() {
        if (_name) Delete(_name);
        _name = 0;
    }

  private:
    GLuint _name = 0;
};

namespace GlDelete {
inline void Buffer(GLuint name) {
    glDeleteBuffers(1, &name);
}
inline void VertexArray(GLuint name) {
    glDeleteVertexArrays(1, &name);
}
inline void Texture(GLuint name) {
    glDeleteTextures(1, &name);
}
inline void Program(GLuint name) {
    glDeleteProgram(name);
}
}  // namespace GlDelete

using GlBuffer = GlHandle<GlDelete::Buffer>;
using GlVertexArray = GlHandle<GlDelete::VertexArray>;
using GlTextureObject = GlHandle<GlDelete::Texture>;
using GlProgramObject = GlHandle<GlDelete::Program>;

inline GlBuffer MakeBuffer() {
    GLuint name = 0;
    glGenBuffers(1, &name);
    return GlBuffer(name);
}

/// One attribute of a vertex (or, with a divisor of 1, of an instance): `components` values of `type`
/// at `offset` in the buffer's records. A mat4 is four vec4 attributes in a row (Columns = 4).
struct VertexAttribute {
    GLuint Location;
    GLint Components;
    std::size_t Offset;
    GLenum Type = GL_FLOAT;
    bool Integer = false;  // read as an integer (glVertexAttribIPointer), not converted to float
    GLuint Columns = 1;
};

/// The attributes of one buffer's records, all `stride` bytes apart.
struct VertexLayout {
    std::size_t Stride;
    GLuint Divisor;  // 0: per vertex, 1: per instance
    std::initializer_list<VertexAttribute> Attributes;
};

/// A vertex array reading each layout from its buffer, made once; the draws only bind it.
class GlVertexInput {
  public:
    GlVertexInput() = default;
    /// Each pair is a buffer and the layout of its records.
    GlVertexInput(std::initializer_list<std::pair<const GlBuffer*, VertexLayout>> buffers) {
        GLuint vao = 0;
        glGenVertexArrays(1, &vao);
        _vao = GlVertexArray(vao);
        glBindVertexArray(vao);
        for (const auto& [buffer, layout] : buffers) {
            glBindBuffer(GL_ARRAY_BUFFER, buffer->Get());
            for (const auto& a : layout.Attributes)
                for (GLuint column = 0; column < a.Columns; ++column) {
                    GLuint location = a.Location + column;
                    void* offset = AttributeOffset(a.Offset + column * sizeof(float) * 4);
                    glEnableVertexAttribArray(location);
                    if (a.Integer)
                        glVertexAttribIPointer(location, a.Components, a.Type,
                                               static_cast<GLsizei>(layout.Stride), offset);
                    else
                        glVertexAttribPointer(location, a.Components, a.Type, GL_FALSE,
                                              static_cast<GLsizei>(layout.Stride), offset);
                    glVertexAttribDivisor(location, layout.Divisor);
                }
        }
        glBindVertexArray(0);
    }
    void Bind() const { glBindVertexArray(_vao.Get()); }

  private:
    GlVertexArray _vao;
};

}  // namespace Engine
