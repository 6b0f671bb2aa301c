// Platform: what runs a world's frames and shows them: the desktop window (Desktop), the browser page
// (Browser) or the headless loop (Headless). A host opens one, attaches the world to it and runs it; the
// game never learns which one it has. A new platform implements these few calls.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Engine {
class Runtime;
}

namespace Engine::Platform {

struct RunOptions {
    /// Every frame advances the clock by this; without it, by the real time the frame took (capped).
    std::optional<double> FixedSeconds;
    /// Set (from a signal handler, say) to end the loop after the current frame.
    const std::atomic<bool>* Stop = nullptr;
    /// Runs once, after the first frame that drew the game (the browser page's "ready").
    std::function<void()> OnFirstFrame;
};

class Platform {
  public:
    virtual ~Platform() = default;
    /// Makes the world's input phase read this platform's input and its render phase draw.
    virtual void Attach(Runtime& rt) = 0;
    /// Runs frames until the world asks to quit, the player closes the game or `Stop` is set, then the
    /// quit step. The browser hands the frame to the page's loop instead and returns at once; the page
    /// runs the quit step when it goes.
    virtual void Run(Runtime& rt, const RunOptions& options) = 0;
    /// Draws the current state and writes it as a PNG; the reason when it cannot.
    virtual std::optional<std::string> Screenshot(const std::filesystem::path& file) = 0;
};

}  // namespace Engine::Platform
