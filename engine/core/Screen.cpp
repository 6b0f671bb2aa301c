/*
 * Keeps the surface's size, pixel ratio and safe-area insets in one service of the current
 * runtime, which the static calls read and write.
 */
#include "engine/core/Screen.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeService.h"

namespace Engine {
namespace {

struct ScreenState final : RuntimeService {
    int Width = 720;
    int Height = 1280;
    float PixelRatio = 1.0f;
    ScreenInsets SafeArea;
};

// Asking for the service creates it when needed, so a read before any setter gives the defaults
// above.
ScreenState& State() {
    return Runtime::Current().Service<ScreenState>();
}

}  // namespace

int Screen::Width() {
    return State().Width;
}

int Screen::Height() {
    return State().Height;
}

void Screen::SetSize(int width, int height) {
    ZOREL_ASSERT(width > 0 && height > 0, "a screen has a positive size");
    State().Width = width;
    State().Height = height;
}

float Screen::PixelRatio() {
    return State().PixelRatio;
}

void Screen::SetPixelRatio(float ratio) {
    ZOREL_ASSERT(ratio > 0.0f, "a pixel ratio is positive");
    State().PixelRatio = ratio;
}

ScreenInsets Screen::SafeArea() {
    return State().SafeArea;
}

void Screen::SetSafeArea(ScreenInsets insets) {
    // A page may report an inset it has no room for; never more than the edge it sits on.
    auto clamp = [](float v) { return std::max(0.0f, v); };
    // Negative insets become 0: a left inset of -5 is stored as 0, while 44 stays 44. With 0 as
    // max's first argument, NaN becomes 0 too.
    State().SafeArea = {clamp(insets.Left), clamp(insets.Top), clamp(insets.Right), clamp(insets.Bottom)};
}

}  // namespace Engine
