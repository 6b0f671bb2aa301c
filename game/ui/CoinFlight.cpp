/*
 * Places every coin from one clock, _elapsed, which restarts on each enable; no coin keeps state
 * of its own. Update advances the clock and places the coins until all have landed, then only the
 * clock runs on.
 */
#include "game/ui/CoinFlight.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include <glm/common.hpp>

#include "engine/core/Time.h"
#include "engine/scene_io/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(CoinFlight);

namespace {

std::optional<glm::vec2> CentreInCanvas(const Engine::GameObject* object) {
    if (!object) return std::nullopt;
    auto place = Engine::UI::RectTransform::Place(*object);
    if (!place || !place->Root) return std::nullopt;
    return place->InCanvas().Center();
}

float SmoothStep(float t) {
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

bool CoinFlight::Landed() const {
    auto count = static_cast<float>(coins.size());
    // With the default times, five coins land at 0.25 + 4 * 0.08 + 0.5 = 1.07 seconds. The max
    // keeps an empty list from counting as minus one gap.
    return _elapsed >= delay + std::max(0.0f, count - 1.0f) * stagger + flight;
}

void CoinFlight::OnEnable() {
    _elapsed = 0.0f;
    _putAway = false;
    Place();
}

void CoinFlight::Update() {
    _elapsed += Engine::Time::DeltaTime();
    // Every coin landed and out of sight: nothing moves until the next flight, however long the panel
    // stays open.
    if (_putAway) return;
    Place();
    _putAway = Landed();
}

void CoinFlight::Place() {
    auto start = CentreInCanvas(from.Get());
    auto end = CentreInCanvas(to.Get());
    auto layer = Engine::UI::RectTransform::Place(GetGameObject());
    for (std::size_t i = 0; i < coins.size(); ++i) {
        auto* coin = coins[i].Get();
        if (!coin) continue;
        // Each coin's own progress: with the defaults, coin 2 at 0.66 seconds has t = (0.66 - 0.25
        // - 0.16) / 0.5 = 0.5. Below 0 it has yet to start, and from 1 on it is hidden.
        float t = (_elapsed - delay - static_cast<float>(i) * stagger) / flight;
        bool flying = start && end && layer && t >= 0.0f && t < 1.0f;
        if (coin->ActiveSelf() != flying) coin->SetActive(flying);
        auto* rect = coin->GetComponent<Engine::UI::RectTransform>();
        if (!flying || !rect) continue;
        float s = SmoothStep(t);
        glm::vec2 at =
            glm::mix(*start, *end, s) + glm::vec2(0.0f, arc * std::sin(std::numbers::pi_v<float> * s));
        // Canvas units into the layer's own rectangle, measured from its lower-left corner.
        rect->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
        rect->SetAnchoredPosition((at - layer->Pivot) / layer->Scale - layer->Local.Min);
    }
}

}  // namespace Zorel
