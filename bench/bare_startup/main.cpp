// The floor under the game's start-up: what any SDL2 program with a GL ES 3.0 context pays before its
// first picture. Opens a 720x1280 window (SDL's offscreen driver without a display), makes the context,
// compiles one lit-cube program, clears, draws 1,000 instanced cubes once, finishes the frame and exits.
// Timed as a whole process beside the game's start-up to its first drawn frame (see the README).
#include <SDL2/SDL.h>

#include <GLES3/gl3.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const char* VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aOffset;
out vec3 vNormal;
void main() {
    vNormal = normalize(aPos);
    gl_Position = vec4((aPos * 0.04 + aOffset) * vec3(1.0, 0.5625, 0.1), 1.0);
}
)";
const char* FRAGMENT = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
out vec4 oColor;
void main() { oColor = vec4(vec3(0.3, 0.6, 0.9) * (0.6 + 0.4 * max(vNormal.y, 0.0)), 1.0); }
)";

bool Fail(const char* what) {
    std::fprintf(stderr, "bare_startup: %s: %s\n", what, SDL_GetError());
    return false;
}

GLuint Program() {
    GLuint program = glCreateProgram();
    for (auto [kind, source] : {std::pair<GLenum, const char*>{GL_VERTEX_SHADER, VERTEX},
                                std::pair<GLenum, const char*>{GL_FRAGMENT_SHADER, FRAGMENT}}) {
        GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    return ok ? program : 0;
}

bool Run() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL video");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 720, 1280,
                                          SDL_WINDOW_OPENGL);
    if (!window) return Fail("window");
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return Fail("GL ES 3.0 context");

    GLuint program = Program();
    if (!program) return Fail("the program does not link");
    // A cube of 12 triangles, and a 10x10x10 block of offsets.
    const float c[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                           {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    const int faces[36] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                           3, 2, 6, 3, 6, 7, 0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2};
    std::vector<float> mesh, offsets;
    for (int i : faces) mesh.insert(mesh.end(), {c[i][0], c[i][1], c[i][2]});
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            for (int z = 0; z < 10; ++z)
                offsets.insert(offsets.end(),
                               {(static_cast<float>(x) - 4.5f) * 0.1f, (static_cast<float>(y) - 4.5f) * 0.1f,
                                (static_cast<float>(z) - 4.5f) * 0.1f});
    GLuint vao = 0, buffers[2] = {};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.size() * sizeof(float)), mesh.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(offsets.size() * sizeof(float)), offsets.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glVertexAttribDivisor(1, 1);

    glViewport(0, 0, 720, 1280);
    glClearColor(0.85f, 0.9f, 0.96f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glUseProgram(program);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 36, 1000);
    // As the game's offscreen frame ends: the rasteriser has drawn the picture before the program goes on.
    glFinish();
    SDL_GL_SwapWindow(window);

    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return true;
}

}  // namespace

int main() {
    return Run() ? EXIT_SUCCESS : EXIT_FAILURE;
}
