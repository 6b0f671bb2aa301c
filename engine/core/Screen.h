// Screen: the size of the surface the game is shown on, in pixels. The host sets it (the window, or
// --size when headless); UI layout and screen-space hit tests read it. It lives in the current runtime,
// so each test's world has its own.
//
// The pixel ratio is device pixels per density-independent pixel (a browser's CSS pixel): layouts and
// gestures measured in those units look and feel the same on every screen density. The safe area's
// insets are the pixels at each edge that notches and rounded corners may hide.
#pragma once

namespace Engine {

struct ScreenInsets {
    float Left = 0.0f;
    float Top = 0.0f;
    float Right = 0.0f;
    float Bottom = 0.0f;
};

class Screen {
  public:
    /// 720x1280, a phone in portrait, until the host says otherwise.
    static int Width();
    static int Height();
    static void SetSize(int width, int height);

    /// 1 until the host says otherwise.
    static float PixelRatio();
    static void SetPixelRatio(float ratio);

    /// In pixels; none until the host says otherwise.
    static ScreenInsets SafeArea();
    static void SetSafeArea(ScreenInsets insets);
};

}  // namespace Engine
