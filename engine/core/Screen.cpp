#include "engine/core/Screen.h"

#include "engine/core/Assert.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeService.h"

namespace Engine {
namespace {

struct ScreenState final : RuntimeService {
    int Width = 720;
    int Height = 1280;
};

ScreenState& State() { return Runtime::Current().Service<ScreenState>(); }

}  // namespace

int Screen::Width() { return State().Width; }

int Screen::Height() { return State().Height; }

void Screen::SetSize(int width, int height) {
    ZOREL_ASSERT(width > 0 && height > 0, "a screen has a positive size");
    State().Width = width;
    State().Height = height;
}

}  // namespace Engine
