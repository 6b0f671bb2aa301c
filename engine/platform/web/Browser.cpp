#include "engine/platform/web/Browser.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

namespace Engine::Platform {

namespace {

// A stall (a tab in the background, a debugger) must not become one giant step of the game clock.
constexpr double MAX_FRAME_SECONDS = 0.1;
constexpr double FIRST_FRAME_SECONDS = 1.0 / 60.0;
// Touch identifiers start above 0, which the mouse and pen keep, as on the desktop.
constexpr int TOUCH_ID_MASK = 0x3FFFFFFF;

// Mouse and pen arrive as pointer events, which emscripten's html5 API does not offer; touches come
// through its touch events, so pointer events of type "touch" are left to those. Presses of the primary
// button tap and drag, those of the middle or right one pan (pointer PAN_MOUSE_ID), and a move counts
// only while its button is held, as on the desktop.
// clang-format off
// clang-format off
EM_JS(void, zorel_browser_listen, (const char* selector, void* self), {
    var canvas = document.querySelector(UTF8ToString(selector));
    var panButton = -1;
    function send(phase, e, pans) {
        if (e.pointerType === "touch") return;
        var r = canvas.getBoundingClientRect();
        _zorel_browser_pointer(self, phase, e.clientX - r.left, e.clientY - r.top, pans ? 1 : 0);
    }
    canvas.addEventListener("pointerdown", function(e) {
        if (e.pointerType === "touch") return;
        if (e.button === 0) {
            send(0, e, false);
        } else if ((e.button === 1 || e.button === 2) && panButton < 0) {
            panButton = e.button;
            send(0, e, true);
        } else {
            return;
        }
        canvas.setPointerCapture(e.pointerId);
        e.preventDefault();
    });
    canvas.addEventListener("pointermove", function(e) {
        if (e.buttons & 1) send(1, e, false);
        if (panButton >= 0) send(1, e, true);
    });
    canvas.addEventListener("pointerup", function(e) {
        if (e.button === 0) send(2, e, false);
        if (e.button === panButton) {
            panButton = -1;
            send(2, e, true);
        }
    });
    canvas.addEventListener("pointercancel", function(e) {
        send(3, e, false);
        if (panButton >= 0) {
            panButton = -1;
            send(3, e, true);
        }
    });
    canvas.addEventListener("contextmenu", function(e) { e.preventDefault(); });
    window.addEventListener("pagehide", function() { _zorel_browser_pagehide(self); });
    // A page kept in the back-forward cache has run its quit step: coming back starts it afresh.
    window.addEventListener("pageshow", function(e) { if (e.persisted) location.reload(); });
});
// clang-format on

// The safe area's inset on one side (0 top, 1 right, 2 bottom, 3 left) in CSS pixels, as the page's CSS
// reports it through env(safe-area-inset-*) on a probe element made once.
// clang-format off
EM_JS(double, zorel_browser_safe_inset, (int side), {
    var probe = document.getElementById("zorel-safe-area");
    if (!probe) {
        probe = document.createElement("div");
        probe.id = "zorel-safe-area";
        probe.style.cssText = "position:fixed;visibility:hidden;pointer-events:none;" +
            "padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) " +
            "env(safe-area-inset-left)";
        document.body.appendChild(probe);
    }
    var style = getComputedStyle(probe);
    var names = ["paddingTop", "paddingRight", "paddingBottom", "paddingLeft"];
    return parseFloat(style[names[side]]) || 0;
});
// clang-format on
// clang-format on

}  // namespace

struct BrowserEvents {
    static EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* user) {
        auto& b = *static_cast<Browser*>(user);
        for (int i = 0; i < e->numTouches; ++i) {
            const auto& t = e->touches[i];
            if (!t.isChanged) continue;
            glm::vec2 at(static_cast<float>(t.targetX * b._pixelRatio),
                         static_cast<float>(t.targetY * b._pixelRatio));
            int id = static_cast<int>(t.identifier & TOUCH_ID_MASK) + 1;
            switch (type) {
                case EMSCRIPTEN_EVENT_TOUCHSTART:
                    Input::PointerDown(id, at);
                    break;
                case EMSCRIPTEN_EVENT_TOUCHMOVE:
                    Input::PointerMove(id, at);
                    break;
                case EMSCRIPTEN_EVENT_TOUCHEND:
                    Input::PointerUp(id, at);
                    break;
                default:
                    Input::PointerCancel(id);
                    break;
            }
        }
        // Handled: the page neither scrolls nor zooms, and no emulated mouse events follow.
        return EM_TRUE;
    }

    static EM_BOOL Wheel(int, const EmscriptenWheelEvent* e, void* user) {
        auto& b = *static_cast<Browser*>(user);
        // Browsers report down (away from the user) as positive, in pixels, lines or pages.
        double perStep = e->deltaMode == DOM_DELTA_PIXEL ? 100.0 : e->deltaMode == DOM_DELTA_LINE ? 3.0 : 1.0;
        // About the point the mouse is over (CSS pixels of the canvas).
        glm::vec2 at(static_cast<float>(e->mouse.targetX * b._pixelRatio),
                     static_cast<float>(e->mouse.targetY * b._pixelRatio));
        if (e->deltaY != 0.0) Input::Wheel(static_cast<float>(-e->deltaY / perStep), at);
        return EM_TRUE;
    }

    // The page goes away (reload, closed tab, navigation): the quit step, as a closed window runs it.
    static void PageHide(Browser& b) { b.Quit(); }

    static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
        auto& b = *static_cast<Browser*>(user);
        b._visible = !e->hidden;
        b.UpdateFocus();
        return EM_FALSE;
    }

    // The window in the background (another app in front, another window chosen) is losing focus too,
    // as on the desktop.
    static EM_BOOL WindowFocus(int type, const EmscriptenFocusEvent*, void* user) {
        auto& b = *static_cast<Browser*>(user);
        b._windowFocused = type == EMSCRIPTEN_EVENT_FOCUS;
        b.UpdateFocus();
        return EM_FALSE;
    }
};

extern "C" {

EMSCRIPTEN_KEEPALIVE void zorel_browser_pointer(void* self, int phase, double cssX, double cssY, int pans) {
    auto& b = *static_cast<Browser*>(self);
    glm::vec2 at(static_cast<float>(cssX * b.PixelRatio()), static_cast<float>(cssY * b.PixelRatio()));
    int id = pans ? PAN_MOUSE_ID : 0;
    switch (phase) {
        case 0:
            Input::PointerDown(id, at, pans != 0);
            break;
        case 1:
            Input::PointerMove(id, at);
            break;
        case 2:
            Input::PointerUp(id, at);
            break;
        default:
            Input::PointerCancel(id);
            break;
    }
}

EMSCRIPTEN_KEEPALIVE void zorel_browser_pagehide(void* self) {
    BrowserEvents::PageHide(*static_cast<Browser*>(self));
}

}  // extern "C"

std::unique_ptr<Browser> Browser::Open(const BrowserOptions& options) {
    std::unique_ptr<Browser> browser(new Browser());
    browser->_canvas = options.CanvasSelector;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_FALSE;  // as the desktop window draws
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_LOW_POWER;
    browser->_context = emscripten_webgl_create_context(browser->_canvas.c_str(), &attributes);
    if (browser->_context <= 0) {
        Log::Error(fmt::format("no WebGL2 context on {} (error {})", browser->_canvas, browser->_context));
        return nullptr;
    }
    emscripten_webgl_make_context_current(browser->_context);
    browser->Resize();
    if (options.MakeRenderer) browser->_renderer = options.MakeRenderer();
    if (!browser->_renderer) {
        Log::Error("no page: the host gave no renderer");
        return nullptr;
    }
    return browser;
}

Browser::~Browser() {
    _renderer.reset();  // its GL objects go while the context is still current
    if (_context > 0) emscripten_webgl_destroy_context(_context);
}

void Browser::Resize() {
    double cssW = 0.0, cssH = 0.0;
    emscripten_get_element_css_size(_canvas.c_str(), &cssW, &cssH);
    double ratio = emscripten_get_device_pixel_ratio();
    int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    _pixelRatio = cssW > 0.0 ? static_cast<double>(w) / cssW : ratio;
    if (w == _width && h == _height) return;
    _width = w;
    _height = h;
    emscripten_set_canvas_element_size(_canvas.c_str(), w, h);
    // Before a world is attached there is no screen to tell; Attach tells it. A turned phone changes the
    // size, and with it the safe area.
    if (_rt) {
        Screen::SetSize(w, h);
        TellScreenDensity();
    }
}

// The pixel ratio and the safe area (notches, rounded corners), which a turned phone changes too.
void Browser::TellScreenDensity() {
    Screen::SetPixelRatio(static_cast<float>(_pixelRatio));
    auto inset = [this](int side) {
        return static_cast<float>(zorel_browser_safe_inset(side) * _pixelRatio);
    };
    Screen::SetSafeArea({inset(3), inset(0), inset(1), inset(2)});
}

void Browser::Attach(Runtime& rt) {
    _rt = &rt;
    Screen::SetSize(_width, _height);
    TellScreenDensity();
    Input::Install(rt);
    rt.RenderPhase = [this] { _lastStats = _renderer->Render(_width, _height); };
    const char* canvas = _canvas.c_str();
    emscripten_set_touchstart_callback(canvas, this, EM_FALSE, &BrowserEvents::Touch);
    emscripten_set_touchmove_callback(canvas, this, EM_FALSE, &BrowserEvents::Touch);
    emscripten_set_touchend_callback(canvas, this, EM_FALSE, &BrowserEvents::Touch);
    emscripten_set_touchcancel_callback(canvas, this, EM_FALSE, &BrowserEvents::Touch);
    emscripten_set_wheel_callback(canvas, this, EM_FALSE, &BrowserEvents::Wheel);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &BrowserEvents::Visibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &BrowserEvents::WindowFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE,
                                  &BrowserEvents::WindowFocus);
    zorel_browser_listen(canvas, this);
}

std::optional<std::string> Browser::Screenshot(const std::filesystem::path&) {
    return "the page writes no files";
}

void Browser::Run(Runtime& rt, const RunOptions& options) {
    _rt = &rt;
    _onFirstFrame = options.OnFirstFrame;
    _fixedSeconds = options.FixedSeconds;
    _lastNow = 0.0;
    // 0 fps: the browser's animation frames pace the loop; main returns and the page keeps the state.
    emscripten_set_main_loop_arg(&Browser::FrameThunk, this, 0, EM_FALSE);
}

void Browser::FrameThunk(void* self) {
    static_cast<Browser*>(self)->Frame();
}

void Browser::Frame() {
    if (_quit) return;
    double now = emscripten_get_now();
    double seconds =
        _lastNow > 0.0 ? std::min((now - _lastNow) / 1000.0, MAX_FRAME_SECONDS) : FIRST_FRAME_SECONDS;
    if (_fixedSeconds) seconds = *_fixedSeconds;
    _lastNow = now;
    Resize();
    _rt->Frame(seconds);
    _lastFrameMs = emscripten_get_now() - now;
    if (_onFirstFrame && _lastStats.SceneDrawn) {
        auto call = std::move(_onFirstFrame);
        _onFirstFrame = nullptr;
        call();
    }
    if (_rt->QuitRequested()) Quit();
}

void Browser::UpdateFocus() {
    if (_rt && !_quit) _rt->SetFocus(_visible && _windowFocused);
}

void Browser::Quit() {
    if (_quit || !_rt) return;
    _quit = true;
    emscripten_cancel_main_loop();
    _rt->RunQuitStep();
}

}  // namespace Engine::Platform
