// Time and Application: the frame clock and app-wide settings, read through static calls as the game's
// code expects. Values live in the current Runtime.
#pragma once

#include <cstdint>

namespace Engine {

struct TimeState {
    double Time = 0.0;          // scaled game time since start
    double UnscaledTime = 0.0;  // real time since start
    float DeltaTime = 0.0f;     // scaled frame time: real frame time x time scale
    float UnscaledDeltaTime = 0.0f;
    float TimeScale = 1.0f;
    std::int64_t FrameCount = 0;
};

class Time {
  public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    /// Scaled game time since start, in seconds.
    static double TimeSinceStart();
    static double UnscaledTimeSinceStart();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static std::int64_t FrameCount();
};

class Application {
  public:
    /// The frame rate the platform loop paces itself to; -1 means as fast as possible.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    /// True while the runtime runs frames (the game is being played, not edited or torn down).
    static bool IsPlaying();
    static bool IsFocused();
    /// Asks the host to run the quit step and end after the current frame.
    static void Quit();
};

}  // namespace Engine
