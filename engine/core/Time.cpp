/*
 * Forwards the static clock and app calls to the current Runtime, which holds the values; nothing
 * is cached here, so each call sees the runtime that is current at that moment.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace Engine {

float Time::DeltaTime() {
    return Runtime::Current().GetTime().DeltaTime;
}
float Time::UnscaledDeltaTime() {
    return Runtime::Current().GetTime().UnscaledDeltaTime;
}
double Time::TimeSinceStart() {
    return Runtime::Current().GetTime().Time;
}
double Time::UnscaledTimeSinceStart() {
    return Runtime::Current().GetTime().UnscaledTime;
}
float Time::TimeScale() {
    return Runtime::Current().GetTime().TimeScale;
}
void Time::SetTimeScale(float scale) {
    // Scaled time may stop but not run backwards: -0.5 is stored as 0, while 2 stays 2.
    Runtime::Current().GetTime().TimeScale = scale < 0.0f ? 0.0f : scale;
}
std::int64_t Time::FrameCount() {
    return Runtime::Current().GetTime().FrameCount;
}

int Application::TargetFrameRate() {
    return Runtime::Current().TargetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    Runtime::Current().TargetFrameRate = fps;
}
bool Application::IsPlaying() {
    // Asking HasCurrent first lets this answer false when there is no runtime.
    return Runtime::HasCurrent() && Runtime::Current().IsRunningFrames();
}
bool Application::IsFocused() {
    return Runtime::Current().HasFocus();
}
void Application::Quit() {
    Runtime::Current().RequestQuit();
}

}  // namespace Engine
