// Screen: the size of the surface the game is shown on, in pixels. The host sets it (the window, or
// --size when headless); UI layout and screen-space hit tests read it. It lives in the current runtime,
// so each test's world has its own.
#pragma once

namespace Engine {

class Screen {
public:
    /// 720x1280, a phone in portrait, until the host says otherwise.
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
};

}  // namespace Engine
