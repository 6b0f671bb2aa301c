#include "engine/platform/Headless.h"

#include <chrono>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace Engine::Platform {

void Headless::Attach(Runtime& rt) {
    Input::Install(rt);
}

void Headless::Run(Runtime& rt, const RunOptions& options) {
    const double frameSeconds = options.FixedSeconds.value_or(DEFAULT_FRAME_SECONDS);
    // A fixed frame time runs as fast as it can; otherwise each frame waits for its share of real time.
    const bool paced = !options.FixedSeconds.has_value();
    auto next = std::chrono::steady_clock::now();
    bool first = true;
    while (!rt.QuitRequested() && !(options.Stop && *options.Stop)) {
        rt.Frame(frameSeconds);
        if (first && options.OnFirstFrame) options.OnFirstFrame();
        first = false;
        if (paced) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(frameSeconds));
            std::this_thread::sleep_until(next);
        }
    }
    rt.RunQuitStep();
}

std::optional<std::string> Headless::Screenshot(const std::filesystem::path&) {
    return "needs the GL renderer: run without --headless";
}

}  // namespace Engine::Platform
