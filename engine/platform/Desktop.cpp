#include "engine/platform/Desktop.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

#include <fmt/format.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace Engine::Platform {

namespace {

constexpr int DEFAULT_FRAME_RATE = 60;
// A stall (a debugger, a dragged window) must not become one giant step of the game clock.
constexpr double MAX_FRAME_SECONDS = 0.1;

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// The GL driver keeps blocks from its start-up and its first draws until the process ends, and by then it
// has been unloaded, so the leak checker can neither name nor suppress them. What the driver allocates
// while we call into it (start-up, drawing, shut-down) is therefore not counted as leaked.
struct DriverAllocationsUntracked {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler Disabler;
#endif
};

}  // namespace

void Desktop::ShowMessage(const std::string& title, const std::string& text) {
    // Only where a player can see it: a box on a driver without a screen would wait for a click no one
    // can give.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const std::string_view driver = chosen ? chosen : "";
    if (!HasDisplay() || driver == "offscreen" || driver == "dummy") return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

std::unique_ptr<Desktop> Desktop::Open(const WindowOptions& options) {
    [[maybe_unused]] DriverAllocationsUntracked untracked;
    std::unique_ptr<Desktop> desktop(new Desktop());
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (!(chosen && *chosen) && !HasDisplay()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(fmt::format("no window: SDL video does not start: {}", SDL_GetError()));
        return nullptr;
    }
    // Chosen by us or by SDL_VIDEODRIVER: what matters is the driver that runs.
    const char* driver = SDL_GetCurrentVideoDriver();
    desktop->_offscreen = driver && std::string_view(driver) == "offscreen";
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    desktop->_window =
        SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.Width,
                         options.Height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!desktop->_window) {
        Log::Error(fmt::format("no window: {}", SDL_GetError()));
        return nullptr;
    }
    desktop->_context = SDL_GL_CreateContext(desktop->_window);
    if (!desktop->_context) {
        Log::Error(fmt::format("no OpenGL ES 3.0 context: {}", SDL_GetError()));
        return nullptr;
    }
    // The loop paces itself to the game's target frame rate; a swap that waits for vsync would halve it.
    SDL_GL_SetSwapInterval(0);
    SDL_GL_GetDrawableSize(desktop->_window, &desktop->_width, &desktop->_height);
    if (options.MakeRenderer && options.MakeRendererAside) {
        // A context is current on one thread at a time: this one lets go until the first draw.
        SDL_GL_MakeCurrent(desktop->_window, nullptr);
        desktop->_rendererAside =
            std::async(std::launch::async,
                       [window = desktop->_window, context = desktop->_context, make = options.MakeRenderer] {
                           [[maybe_unused]] DriverAllocationsUntracked untrackedHere;
                           SDL_GL_MakeCurrent(window, context);
                           // Let go however the factory ends (letting go flushes what it sent; the
                           // commands stay in the context's order for the thread that takes it next).
                           struct LetGo {
                               SDL_Window* Window;
                               ~LetGo() { SDL_GL_MakeCurrent(Window, nullptr); }
                           } letGo{window};
                           return make();
                       });
        return desktop;
    }
    if (options.MakeRenderer) desktop->_renderer = options.MakeRenderer();
    if (!desktop->_renderer) {
        Log::Error("no window: the host gave no renderer");
        return nullptr;
    }
    return desktop;
}

Desktop::~Desktop() {
    [[maybe_unused]] DriverAllocationsUntracked untracked;
    TheRenderer();
    _renderer.reset();  // its GL objects go while the context is still current
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Drawable pixels per window point: a HiDPI display's density, 1 elsewhere.
void Desktop::UpdateScreen() {
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(_window, &windowW, &windowH);
    Screen::SetSize(_width, _height);
    if (windowW > 0) Screen::SetPixelRatio(static_cast<float>(_width) / static_cast<float>(windowW));
}

void Desktop::Attach(Runtime& rt) {
    UpdateScreen();
    Input::Install(rt, [this, &rt] { Poll(rt); });
    rt.RenderPhase = [this] { Draw(true); };
}

void Desktop::Poll(Runtime& rt) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(rt, event);
}

void Desktop::HandleEvent(Runtime& rt, const SDL_Event& event) {
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(_window, &windowW, &windowH);
    // Mouse coordinates are window points; the game works in drawable pixels (they differ on HiDPI).
    glm::vec2 toPixels(windowW > 0 ? static_cast<float>(_width) / static_cast<float>(windowW) : 1.0f,
                       windowH > 0 ? static_cast<float>(_height) / static_cast<float>(windowH) : 1.0f);
    switch (event.type) {
        case SDL_QUIT:
            rt.RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) rt.SetFocus(true);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) rt.SetFocus(false);
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                SDL_GL_GetDrawableSize(_window, &_width, &_height);
                UpdateScreen();
            }
            break;
        case SDL_MOUSEBUTTONDOWN: {
            // Touches also arrive as mouse events; the finger events below carry them.
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            glm::vec2 at =
                glm::vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)) * toPixels;
            if (event.button.button == SDL_BUTTON_LEFT) {
                _mouseDown = true;
                Input::PointerDown(0, at);
            } else if ((event.button.button == SDL_BUTTON_RIGHT ||
                        event.button.button == SDL_BUTTON_MIDDLE) &&
                       !_panButton) {
                // The right or the middle button pans the view.
                _panButton = event.button.button;
                Input::PointerDown(PAN_MOUSE_ID, at, true);
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            glm::vec2 at =
                glm::vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)) * toPixels;
            if (_mouseDown) Input::PointerMove(0, at);
            if (_panButton) Input::PointerMove(PAN_MOUSE_ID, at);
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            glm::vec2 at =
                glm::vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)) * toPixels;
            if (event.button.button == SDL_BUTTON_LEFT && _mouseDown) {
                _mouseDown = false;
                Input::PointerUp(0, at);
            } else if (event.button.button == _panButton) {
                _panButton = 0;
                Input::PointerUp(PAN_MOUSE_ID, at);
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // About the point the mouse is over, as the page's wheel does.
            Input::Wheel(event.wheel.preciseY, glm::vec2(static_cast<float>(event.wheel.mouseX),
                                                         static_cast<float>(event.wheel.mouseY)) *
                                                   toPixels);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window; ids above 0 leave 0 to the mouse.
            glm::vec2 at(event.tfinger.x * static_cast<float>(_width),
                         event.tfinger.y * static_cast<float>(_height));
            int id = static_cast<int>(event.tfinger.fingerId & 0x3FFFFFFF) + 1;
            if (event.type == SDL_FINGERDOWN)
                Input::PointerDown(id, at);
            else if (event.type == SDL_FINGERMOTION)
                Input::PointerMove(id, at);
            else
                Input::PointerUp(id, at);
            break;
        }
        default:
            break;
    }
}

Renderer* Desktop::TheRenderer() {
    if (_rendererAside.valid()) {
        _renderer = _rendererAside.get();
        SDL_GL_MakeCurrent(_window, _context);
        if (!_renderer) Log::Error("no window: the host gave no renderer");
    }
    return _renderer.get();
}

void Desktop::Draw(bool present) {
    [[maybe_unused]] DriverAllocationsUntracked untracked;
    Renderer* renderer = TheRenderer();
    if (!renderer) return;
    _lastStats = renderer->Render(_width, _height);
    if (_lastStats.SceneDrawn) ++_scenesDrawn;
    // Offscreen nobody sees a swapped frame (screenshots draw again and read the back buffer), and the
    // swap neither waits for nor hands over the frame: without the wait here the software rasteriser's
    // queued frames and the buffers they hold would pile up frame after frame.
    if (_offscreen)
        glFinish();
    else if (present)
        SDL_GL_SwapWindow(_window);
}

std::optional<std::string> Desktop::Screenshot(const std::filesystem::path& file) {
    if (!WriteScreenshot(file)) return "cannot write " + file.string();
    return std::nullopt;
}

void Desktop::Run(Runtime& rt, const RunOptions& options) {
    static const std::atomic<bool> never{false};
    Run(rt, options.FixedSeconds, options.Stop ? *options.Stop : never, options.OnFirstFrame);
    rt.RunQuitStep();
}

bool Desktop::WriteScreenshot(const std::filesystem::path& file) {
    // After a swap the back buffer's contents are undefined: draw the same state once more to read it.
    Draw(false);
    Renderer* renderer = TheRenderer();
    return renderer && WritePng(file, _width, _height, renderer->ReadPixels(_width, _height));
}

void Desktop::Run(Runtime& rt, std::optional<double> fixedSeconds, const std::atomic<bool>& stop,
                  const std::function<void()>& onFirstFrame) {
    bool waitingForFirstFrame = static_cast<bool>(onFirstFrame);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto next = last;
    while (!rt.QuitRequested() && !stop) {
        auto now = Clock::now();
        double real = std::min(std::chrono::duration<double>(now - last).count(), MAX_FRAME_SECONDS);
        last = now;
        rt.Frame(fixedSeconds.value_or(real));
        if (waitingForFirstFrame && _lastStats.SceneDrawn) {
            waitingForFirstFrame = false;
            onFirstFrame();
        }
        int fps = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : DEFAULT_FRAME_RATE;
        auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        next += period;
        auto after = Clock::now();
        // Behind by more than a frame: start the pacing afresh instead of rushing to catch up.
        if (next < after - period) next = after;
        std::this_thread::sleep_until(next);
    }
}

}  // namespace Engine::Platform
