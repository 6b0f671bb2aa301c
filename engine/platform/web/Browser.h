// Browser: the web platform, the page's twin of the SDL Desktop. One WebGL2 context on the page's canvas
// with the renderer its host makes; touch events (emscripten's html5 API) and mouse and pen pointer events (a
// small page-side bridge) go to Engine::Input in drawing-buffer pixels; a hidden page or a window in the
// background is the app losing focus (its sound holds), the page's `pagehide` is the quit step. The
// browser's animation-frame loop drives the runtime's frame; nothing in a frame blocks.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/gfx/Renderer.h"
#include "engine/platform/Platform.h"

namespace Engine {
class Runtime;
}

namespace Engine::Platform {

struct BrowserOptions {
    std::string CanvasSelector = "#canvas";
    /// Called once the WebGL2 context is current; without it, or when it makes none, Open fails.
    RendererFactory MakeRenderer;
};

class Browser final : public Platform {
  public:
    /// Creates the WebGL2 context and the renderer; nothing (with the reason logged as an error) when
    /// the page cannot give a WebGL2 context.
    static std::unique_ptr<Browser> Open(const BrowserOptions& options);
    ~Browser() override;
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    /// Makes `rt`'s input phase route what the page's events fed in and its render phase draw, and
    /// hooks the page's events to `rt`.
    void Attach(Runtime& rt) override;
    /// Hands the frame to the browser's main loop and returns; OnFirstFrame runs once, after the first
    /// frame whose 3D pass drew. The loop ends when the runtime asks to quit (the quit step runs) or the
    /// page is hidden for good. The frame time is the page's own.
    void Run(Runtime& rt, const RunOptions& options) override;
    /// The page has no file to write to.
    std::optional<std::string> Screenshot(const std::filesystem::path& file) override;

    int Width() const { return _width; }
    int Height() const { return _height; }
    /// Drawing-buffer pixels per CSS pixel.
    double PixelRatio() const { return _pixelRatio; }
    const RenderStats& LastStats() const { return _lastStats; }
    /// Milliseconds the last frame spent in the runtime and the renderer.
    double LastFrameMilliseconds() const { return _lastFrameMs; }

  private:
    Browser() = default;
    static void FrameThunk(void* self);
    void Frame();
    void Resize();
    void TellScreenDensity();
    void Quit();
    void UpdateFocus();

    std::string _canvas;
    int _context = 0;
    std::unique_ptr<Renderer> _renderer;
    Runtime* _rt = nullptr;
    std::function<void()> _onFirstFrame;
    RenderStats _lastStats;
    int _width = 0, _height = 0;
    double _pixelRatio = 1.0;
    double _lastNow = 0.0;
    double _lastFrameMs = 0.0;
    bool _quit = false;
    bool _visible = true;
    bool _windowFocused = true;

    friend struct BrowserEvents;
};

}  // namespace Engine::Platform
