// FPSCounterFrame: counting, rounding and the refresh.
#include "game/feedback/FPSCounterFrame.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene_io/TypeRegistry.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(FPSCounterFrame);

FPSCounterFrame::FPSCounterFrame() {
    for (std::size_t i = 0; i < _fpsNumbers.size(); ++i)
        _fpsNumbers[i] = {static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10)};
    const std::string_view format = _fpsFormat;
    const auto slot = format.find("{0}");
    _formatHead = format.substr(0, slot);
    _formatTail = format.substr(slot + 3);
}

void FPSCounterFrame::Awake() {
    if (!*ShowOnScreen) GetGameObject().SetActive(false);
}

void FPSCounterFrame::Start() {
    InvokeRepeating([this] { UpdateFPS(); }, 0.0f, UpdateInterval);
}

void FPSCounterFrame::Update() {
    _accumulatedFrames += 1.0f;
    _accumulatedTime += Engine::Time::DeltaTime();
}

void FPSCounterFrame::UpdateFPS() {
    DisplayFPS(_accumulatedFrames / _accumulatedTime);
    ResetCounters();
}

void FPSCounterFrame::DisplayFPS(float fps) {
    const std::string& number = GetFPSString(fps);
    std::string text;
    text.reserve(_formatHead.size() + number.size() + _formatTail.size());
    text.append(_formatHead).append(number).append(_formatTail);
    if (fpsText) fpsText->SetText(std::move(text));
}

void FPSCounterFrame::ResetCounters() {
    _accumulatedFrames = 0.0f;
    _accumulatedTime = 0.0f;
}

const std::string& FPSCounterFrame::GetFPSString(float fps) const {
    if (!std::isfinite(fps)) return _fpsNumbers[0];
    // To the nearest whole number, a half to the even one, whatever the floating-point rounding mode; clamped
    // before converting so that a huge rate cannot overflow the integer.
    float rounded = std::floor(fps);
    const float fraction = fps - rounded;
    if (fraction > 0.5f || (fraction == 0.5f && std::fmod(rounded, 2.0f) != 0.0f)) rounded += 1.0f;
    if (rounded <= 0.0f) return _fpsNumbers[0];
    if (rounded >= static_cast<float>(MAX_SHOWN)) return _fpsNumbers[MAX_SHOWN];
    return _fpsNumbers[static_cast<std::size_t>(rounded)];  // a whole number in (0, MAX_SHOWN) here
}

}  // namespace Zorel
