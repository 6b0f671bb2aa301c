// Drawing cost at 720x1280 on the GL ES renderer (Mesa's software rasteriser without a display):
//   - BareDraw: one instanced draw of a 10x10x10 block of lit cubes, every face sent, nothing else;
//   - GameFrame/N: the game's whole frame (SDL poll, input, logic, tweens, the 3D pass with its culling,
//     the UI and the present) playing a level of N cubes (a 10x10x10 block; a dense 20x20x25 block);
//   - ClearOnly: the floor under any frame of that size: a clear and the finish, nothing drawn;
//   - GameFrame/50000: a 40x50x25 block, the issue's largest case;
//   - ScriptedPlay: a whole play of level 2 (start tap, a bump, taps to the win, confetti, the win panel),
//     each frame timed on its own: the median and the slowest frame, the hitch test;
//   - CollectDense: the visible set's bookkeeping in the dense level's steady frame;
//   - StartupToFirstFrame: window, context, renderer and font, content, scenes, up to the first frame
//     that drew the game.
// Each drawn iteration ends with glFinish, so the time counts the rasterising, not only its queuing.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include "bench/BenchGame.h"
#include "engine/core/Find.h"
#include "engine/gfx/CameraProjection.h"
#include "engine/gfx/InstanceSet.h"
#include "engine/gfx/MeshRenderer.h"
#include "tests/support/ScriptedPlay.h"

namespace {

using namespace Zorel::Bench;

// --- the bare draw --------------------------------------------------------------------------------

const char* BARE_VS = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vNormal;
flat out vec4 vColor;
void main() {
    vNormal = mat3(iModel) * aNormal;
    vColor = iColor;
    gl_Position = uViewProj * iModel * vec4(aPos, 1.0);
}
)";
const char* BARE_FS = R"(#version 300 es
precision highp float;
in vec3 vNormal;
flat in vec4 vColor;
uniform vec3 uLightDir;
out vec4 oColor;
void main() {
    float key = max(dot(normalize(vNormal), uLightDir), 0.0);
    oColor = vec4(vColor.rgb * (0.55 + 0.45 * key), 1.0);
}
)";

GLuint Program() {
    GLuint program = glCreateProgram();
    for (auto [kind, source] : {std::pair<GLenum, const char*>{GL_VERTEX_SHADER, BARE_VS},
                                std::pair<GLenum, const char*>{GL_FRAGMENT_SHADER, BARE_FS}}) {
        GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    return program;
}

struct BareInstance {
    glm::mat4 Model;
    glm::vec4 Color;
};

void BM_BareDraw(benchmark::State& state) {
    auto& window = Window();
    // The same block and camera as the game's 1,000-cube level, so the two draw the same picture.
    Game game(ContentWithBox("10x10x10"), 2);
    game.Start();
    auto* camera = Engine::ActiveCamera();
    std::vector<BareInstance> instances;
    for (auto* r : Engine::FindObjectsOfType<Engine::MeshRenderer>())
        instances.push_back({r->GetTransform().LocalToWorldMatrix(),
                             r->SharedMaterial ? r->SharedMaterial->Color : glm::vec4(1.0f)});
    if (!camera || instances.size() != 1000) {
        state.SkipWithError("the 1,000-cube level did not load");
        return;
    }
    glm::mat4 viewProj = Engine::ProjectionMatrix(*camera, 720.0f / 1280.0f) * Engine::ViewMatrix(*camera);

    // A unit cube: six faces of two triangles, position and normal.
    std::vector<float> cube;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (auto n : normals) {
        glm::vec3 u =
            std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::normalize(glm::cross(glm::vec3(0, 1, 0), n));
        glm::vec3 v = glm::cross(n, u);
        glm::vec3 c[4] = {n * 0.5f - u * 0.5f - v * 0.5f, n * 0.5f + u * 0.5f - v * 0.5f,
                          n * 0.5f + u * 0.5f + v * 0.5f, n * 0.5f - u * 0.5f + v * 0.5f};
        bool ccw = glm::dot(glm::cross(c[1] - c[0], c[2] - c[0]), n) > 0.0f;
        int order[6] = {0, 1, 2, 0, 2, 3};
        if (!ccw) std::swap(order[1], order[2]), std::swap(order[4], order[5]);
        for (int i : order) cube.insert(cube.end(), {c[i].x, c[i].y, c[i].z, n.x, n.y, n.z});
    }
    GLuint program = Program(), vao = 0, buffers[2] = {};
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, buffers);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cube.size() * sizeof(float)), cube.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(BareInstance),
                              reinterpret_cast<void*>(std::uintptr_t{i} * 16));
        glVertexAttribDivisor(2 + i, 1);
    }
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3f(glGetUniformLocation(program, "uLightDir"), -0.45f, 0.75f, -0.55f);

    for (auto _ : state) {
        glViewport(0, 0, window.Width(), window.Height());
        glClearColor(0.85f, 0.9f, 0.96f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);  // the view mirrors z, as in the game's renderer
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(BareInstance)),
                     instances.data(), GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 36, static_cast<GLsizei>(instances.size()));
        glFinish();
    }
    glBindVertexArray(0);
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    glDisable(GL_CULL_FACE);
    state.counters["cubes"] = static_cast<double>(instances.size());
}
BENCHMARK(BM_BareDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// --- the game's frame -----------------------------------------------------------------------------

void BM_ClearOnly(benchmark::State& state) {
    auto& window = Window();
    for (auto _ : state) {
        glViewport(0, 0, window.Width(), window.Height());
        glClearColor(0.85f, 0.9f, 0.96f, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
    }
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_GameFrame(benchmark::State& state) {
    const char* size = state.range(0) == 1000    ? "10x10x10"
                       : state.range(0) == 10000 ? "20x20x25"
                                                 : "40x50x25";
    Game game(ContentWithBox(size), 2);
    game.Start();
    auto& window = Window();
    std::size_t cubes = game.rt.Service<Engine::InstanceSet>().Count();
    if (cubes != static_cast<std::size_t>(state.range(0))) {
        state.SkipWithError("the level did not load");
        return;
    }
    for (auto _ : state) {
        game.rt.Frame(DT);
        glFinish();
    }
    state.counters["cubes"] = static_cast<double>(cubes);
    state.counters["drawn"] = static_cast<double>(window.LastStats().Instances);
    state.counters["faces"] = static_cast<double>(window.LastStats().Faces);
    state.counters["ui_quads"] = static_cast<double>(window.LastStats().UiQuads);
}
BENCHMARK(BM_GameFrame)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Wall time per frame, and the main thread's own CPU time per frame: on a loaded machine the wall time
// waits for the rasteriser's threads to be scheduled, while a hitch of our making (a shader compiled, a
// file read in the frame) shows in the main thread's time too.
void BM_ScriptedPlay(benchmark::State& state) {
    std::vector<double> all, cpu;
    double worstRatio = 0.0;
    for (auto _ : state) {
        Game game(ZOREL_CONTENT_DIR, 2);
        for (int i = 0; i < 3; ++i) game.rt.Frame(DT);
        std::vector<double> times;
        auto report = Zorel::Testing::PlayWholeLevel([&] {
            auto begin = std::chrono::steady_clock::now();
            double cpuBegin = ThreadCpuMs();
            game.rt.Frame(DT);
            glFinish();
            cpu.push_back(ThreadCpuMs() - cpuBegin);
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        });
        if (!report.Failure.empty() || times.empty() || cpu.empty()) {
            std::fprintf(stderr, "scripted play: %s (%zu frames)\n", report.Failure.c_str(), times.size());
            state.SkipWithError(report.Failure.empty() ? "no frame was played" : report.Failure.c_str());
            return;
        }
        auto sorted = times;
        std::sort(sorted.begin(), sorted.end());
        worstRatio = std::max(worstRatio, sorted.back() / sorted[sorted.size() / 2]);
        all.insert(all.end(), times.begin(), times.end());
        state.counters["frames"] = static_cast<double>(times.size());
        state.counters["taps"] = report.Taps;
    }
    if (all.empty() || cpu.empty()) return;
    std::sort(all.begin(), all.end());
    state.counters["median_ms"] = all[all.size() / 2];
    state.counters["p99_ms"] = all[all.size() * 99 / 100];
    state.counters["max_ms"] = all.back();
    state.counters["max_over_median"] = worstRatio;
    std::sort(cpu.begin(), cpu.end());
    state.counters["cpu_median_ms"] = cpu[cpu.size() / 2];
    state.counters["cpu_max_ms"] = cpu.back();
}
BENCHMARK(BM_ScriptedPlay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The visible set's own cost in the dense level's steady frame: nothing moved, so nothing is measured.
void BM_CollectDense(benchmark::State& state) {
    Game game(ContentWithBox("20x20x25"), 2);
    game.Start();
    auto& set = game.rt.Service<Engine::InstanceSet>();
    for (auto _ : state) benchmark::DoNotOptimize(set.Collect().data());
    state.counters["measured"] = static_cast<double>(set.LastMeasured());
    state.counters["drawn"] = static_cast<double>(set.Collect().size());
}
BENCHMARK(BM_CollectDense)->Unit(benchmark::kMicrosecond);

// --- start-up and memory --------------------------------------------------------------------------

void BM_StartupToFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    for (auto _ : state) {
        Engine::Platform::WindowOptions options;
        options.MakeRenderer = [] { return Engine::CreateGlRenderer(ZOREL_CONTENT_DIR); };
        auto window = Engine::Platform::Desktop::Open(options);
        if (!window) {
            state.SkipWithError("no window");
            return;
        }
        {
            Game game(ZOREL_CONTENT_DIR, 1, *window);
            while (window->ScenesDrawn() == 0) game.rt.Frame(DT);
            glFinish();
            state.PauseTiming();
        }
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
