/*
 * Samples keyframed tracks and checks a clip's timing when it loads. OnLoaded refuses empty
 * tracks, negative or non-finite times and keys out of order, and the other methods lean on that
 * order: Evaluate searches the keys by bisection, and Duration takes each track's last key as its
 * latest.
 */
#include "engine/ui/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_io/SceneError.h"
#include "engine/scene_io/TypeRegistry.h"

namespace Engine::UI {

ZOREL_REGISTER_ASSET(AnimationClip);

float AnimationTrack::Evaluate(float time) const {
    if (Keys.empty()) return 0.0f;
    if (time <= Keys.front().Time) return Keys.front().Value;
    if (time >= Keys.back().Time) return Keys.back().Value;
    // For a finite time the early returns leave only times strictly between the first and last
    // keys, so the search finds neither begin nor end and next - 1 is valid. Keys 0.8 at 0 s and 1
    // at 0.25 s give f = 0.5 and 0.9 at 0.125 s.
    auto next = std::upper_bound(Keys.begin(), Keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.Time; });
    auto prev = next - 1;
    float span = next->Time - prev->Time;
    if (span <= 0.0f) return next->Value;
    float f = (time - prev->Time) / span;
    return prev->Value + (next->Value - prev->Value) * f;
}

std::string AnimationClip::ClipName() const {
    auto slash = Name.rfind('/');
    return slash == std::string::npos ? Name : Name.substr(slash + 1);
}

float AnimationClip::Duration() const {
    if (Length > 0.0f) return Length;
    float last = 0.0f;
    for (auto& track : Tracks)
        if (!track.Keys.empty()) last = std::max(last, track.Keys.back().Time);
    return last;
}

void AnimationClip::OnLoaded() {
    if (!std::isfinite(Length) || Length < 0.0f)
        throw FieldError("/fields/Length", "a length cannot be negative");
    for (std::size_t t = 0; t < Tracks.size(); ++t) {
        auto place = PlaceOf(PlaceOf("/fields/Tracks", t), "Keys");
        auto& keys = Tracks[t].Keys;
        if (keys.empty()) throw FieldError(place, "a track needs at least one key");
        for (std::size_t k = 0; k < keys.size(); ++k) {
            auto at = PlaceOf(PlaceOf(place, k), "Time");
            if (!std::isfinite(keys[k].Time) || keys[k].Time < 0.0f)
                throw FieldError(at, "a key's time cannot be negative");
            // Equal times pass, which lets a track jump: at a time shared by two inner keys,
            // Evaluate starts from the later one's value.
            if (k > 0 && keys[k].Time < keys[k - 1].Time) throw FieldError(at, "keys must be in time order");
        }
    }
}

}  // namespace Engine::UI
