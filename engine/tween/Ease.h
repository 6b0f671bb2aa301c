// Ease: the shape of a tween's progress. Evaluate maps normalised time (0..1) to normalised progress; the
// back eases leave that range on purpose (a 10% overshoot), the rest stay inside it.
#pragma once

namespace Engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
};

/// Progress at time `t`, clamped to 0..1; exactly 0 at the start and exactly 1 at the end for every ease.
float Evaluate(Ease ease, float t);

}  // namespace Engine
