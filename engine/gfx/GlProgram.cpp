/*
 * Builds a GL program from two GLSL sources: each stage is compiled on its own, both are linked,
 * and a failure at either step is only logged.
 */
#include "engine/gfx/GlProgram.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Engine {

namespace {

GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        // A longer driver message is cut to 2047 characters plus the terminating zero.
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error(fmt::format("GL shader does not compile: {}", log));
    }
    // Returned even when it did not compile; the link then fails too, so one bad shader logs two
    // errors.
    return shader;
}

}  // namespace

GLuint LinkProgram(const char* vertex, const char* fragment) {
    GLuint program = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vertex), f = Compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // Still attached, the shaders are only marked here; GL frees them when the program is deleted.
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

}  // namespace Engine
