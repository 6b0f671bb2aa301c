// GlProgram: compiles and links one GLSL ES program from the embedded shader sources. A shader that does
// not compile is logged with the driver's message and the (broken) program returned: the frame draws
// what it can instead of the game stopping.
#pragma once

#include <GLES3/gl3.h>

#include <cstddef>

namespace Engine {

/// A linked program of `vertex` and `fragment`; the caller deletes it.
GLuint LinkProgram(const char* vertex, const char* fragment);

/// A vertex attribute's byte offset in its buffer, in the pointer form glVertexAttribPointer takes.
inline void* AttributeOffset(std::size_t bytes) {
    return reinterpret_cast<void*>(bytes);  // NOLINT(performance-no-int-to-ptr): GL wants it so
}

}  // namespace Engine
