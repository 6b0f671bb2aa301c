// Desktop: the SDL2 platform. One window with an OpenGL ES 3.0 context and the renderer its host makes; each
// frame polls SDL's events (pointer input to Engine::Input, focus, resize, quit), runs the runtime's frame
// and draws and presents it. Without a display (DISPLAY and WAYLAND_DISPLAY unset) SDL's offscreen driver
// renders through EGL with Mesa's software rasteriser, so screenshots work on servers.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "engine/gfx/Renderer.h"
#include "engine/platform/Platform.h"

struct SDL_Window;
union SDL_Event;

namespace Engine {
class Runtime;
}

namespace Engine::Platform {

struct WindowOptions {
    int Width = 720;
    int Height = 1280;
    std::string Title = "Zorel Cubes";
    /// Called once the GL context is current; without it, or when it makes none, Open fails.
    RendererFactory MakeRenderer;
    /// Makes the renderer on a worker that holds the context meanwhile, so the host's own start-up runs
    /// beside the driver's shader and texture work; the first draw waits for it. Open then returns before
    /// the renderer exists, and a factory that makes none is said (and nothing drawn) at that draw.
    bool MakeRendererAside = false;
};

class Desktop final : public Platform {
  public:
    /// Opens the window, its context and the renderer; nothing (with the reason logged as an error)
    /// when SDL or a GL ES 3.0 context cannot be had.
    static std::unique_ptr<Desktop> Open(const WindowOptions& options);
    /// A message box with one button, for what must be said before (or instead of) a window; nothing
    /// where no one would see it (no display, or the offscreen and dummy drivers).
    static void ShowMessage(const std::string& title, const std::string& text);
    ~Desktop() override;
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    /// Makes `rt`'s input phase poll SDL's events and its render phase draw and present.
    void Attach(Runtime& rt) override;
    /// Run below, then the quit step.
    void Run(Runtime& rt, const RunOptions& options) override;
    std::optional<std::string> Screenshot(const std::filesystem::path& file) override;
    /// Frames until the runtime asks to quit, the window closes or `stop` is set, each paced to
    /// Application::TargetFrameRate() (60 when unset) and advancing the clock by the real time passed
    /// (capped) or by `fixedSeconds`. The caller runs the quit step.
    void Run(Runtime& rt, std::optional<double> fixedSeconds, const std::atomic<bool>& stop,
             const std::function<void()>& onFirstFrame = {});

    /// Draws the current state again and writes it as a PNG.
    bool WriteScreenshot(const std::filesystem::path& file);
    /// Frames whose 3D pass ran (a camera was found).
    long long ScenesDrawn() const { return _scenesDrawn; }
    const RenderStats& LastStats() const { return _lastStats; }
    bool Offscreen() const { return _offscreen; }
    int Width() const { return _width; }
    int Height() const { return _height; }

    /// Handles one SDL event as the frame's poll does (also for tests that push events).
    void HandleEvent(Runtime& rt, const SDL_Event& event);

  private:
    Desktop() = default;
    void Poll(Runtime& rt);
    void UpdateScreen();
    void Draw(bool present);
    /// The renderer, once made: waits for the one made aside and takes the context back.
    Renderer* TheRenderer();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    std::unique_ptr<Renderer> _renderer;
    std::future<std::unique_ptr<Renderer>> _rendererAside;
    RenderStats _lastStats;
    long long _scenesDrawn = 0;
    bool _offscreen = false;
    int _width = 0, _height = 0;
    bool _mouseDown = false;
    int _panButton = 0;  // the mouse button that pans while held (right or middle), 0 when none
};

}  // namespace Engine::Platform
