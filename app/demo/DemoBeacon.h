// DemoBeacon: a small living thing for the demo scene — it counts launches in the preferences, ticks in
// game time, pulses with a tween and reports focus and quit, so a headless run shows the engine at work.
#pragma once

#include <boost/describe/class.hpp>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/task/Task.h"

namespace Zorel::Demo {

class DemoBeacon : public Engine::Component {
public:
    std::string Message = "hello";
    float Period = 1.0f;
    float PulseScale = 1.2f;
    BOOST_DESCRIBE_CLASS(DemoBeacon, (), (Message, Period, PulseScale), (), ())

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

private:
    void Tick();
    int _ticks = 0;
};

}  // namespace Zorel::Demo
