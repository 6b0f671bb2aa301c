#include "engine/tween/Ease.h"

namespace Engine {
namespace {

// The classic back overshoot: the curve peaks about 10% past its end value.
constexpr float BACK_C1 = 1.70158f;
constexpr float BACK_C2 = BACK_C1 * 1.525f;
constexpr float BACK_C3 = BACK_C1 + 1.0f;

float Cube(float x) {
    return x * x * x;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Pinned ends: the back formulas are off by an ulp at t = 1, and a finished tween must sit still.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t) / 2.0f;
        case Ease::InCubic:
            return Cube(t);
        case Ease::OutCubic:
            return 1.0f - Cube(1.0f - t);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * Cube(t) : 1.0f - Cube(2.0f - 2.0f * t) / 2.0f;
        case Ease::InBack:
            return BACK_C3 * Cube(t) - BACK_C1 * t * t;
        case Ease::OutBack:
            return 1.0f + BACK_C3 * Cube(t - 1.0f) + BACK_C1 * (t - 1.0f) * (t - 1.0f);
        case Ease::InOutBack: {
            float u = 2.0f * t;
            if (t < 0.5f) return u * u * ((BACK_C2 + 1.0f) * u - BACK_C2) / 2.0f;
            u -= 2.0f;
            return (u * u * ((BACK_C2 + 1.0f) * u + BACK_C2) + 2.0f) / 2.0f;
        }
    }
    return t;
}

}  // namespace Engine
