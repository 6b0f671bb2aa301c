// FPSCounterFrame: the frame rate in a text label, "00 FPS" to "60 FPS", refreshed every half second of
// game time as the frames counted divided by the frame time summed since the last refresh. Every number
// text it can show is made once, when the counter is constructed; a refresh only picks one.
//
// The label is a developer's aid: the counter's object switches itself off when it is created unless the
// game was started with the counter shown (ShowOnScreen).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include <boost/describe/class.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/WorldLocal.h"
#include "engine/ui/Text.h"

namespace Zorel {

class FPSCounterFrame : public Engine::Component {
  public:
    FPSCounterFrame();

    /// Whether counters created from now on stay on screen; set by the host from its command line.
    static inline Engine::WorldLocal<bool> ShowOnScreen{false};

    /// The two-digit text of a rate: the nearest whole number (a half to the even one), clamped to 0..60;
    /// "00" for a rate that is not a finite number.
    const std::string& GetFPSString(float fps) const;

    BOOST_DESCRIBE_CLASS(FPSCounterFrame, (), (), (), (fpsText))

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    static constexpr float UpdateInterval = 0.5f;
    static constexpr int MAX_SHOWN = 60;

    void UpdateFPS();
    void DisplayFPS(float fps);
    void ResetCounters();

    Engine::Handle<Engine::UI::Text> fpsText;
    const std::string _fpsFormat = "{0} FPS";
    std::array<std::string, MAX_SHOWN + 1> _fpsNumbers;
    std::string_view _formatHead, _formatTail;  // _fpsFormat around its {0}
    float _accumulatedFrames = 0.0f;
    float _accumulatedTime = 0.0f;
};

}  // namespace Zorel
