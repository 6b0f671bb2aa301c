/*
 * Plays one clip at a time by writing its track values to this object and the objects its track
 * paths name. StartPlaying records the clip and applies the first pose at once; Update then moves
 * the time on and applies the pose for it each frame. _playing is the whole playing state: it is
 * null when nothing runs, and Update clears it when a clip that does not loop reaches its end.
 */
#include "engine/ui/Animation.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene_io/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

ZOREL_REGISTER_COMPONENT(Animation);

namespace {

bool Matches(const AnimationClip& clip, std::string_view name) {
    return clip.Name == name || clip.ClipName() == name;
}

}  // namespace

bool Animation::Play() {
    if (!Clip) return false;
    StartPlaying(*Clip);
    return true;
}

bool Animation::Play(std::string_view clipName) {
    auto* clip = FindClip(clipName);
    if (!clip) return false;
    StartPlaying(*clip);
    return true;
}

void Animation::Stop() {
    // The objects keep the last pose written to them; nothing is restored.
    _playing = nullptr;
}

bool Animation::IsPlaying(std::string_view clipName) const {
    return _playing && Matches(*_playing, clipName);
}

AnimationClip* Animation::FindClip(std::string_view clipName) const {
    // Clip is tried first, so it wins when an entry in Clips answers to the same name.
    if (Clip && Matches(*Clip, clipName)) return Clip;
    for (auto* clip : Clips)
        if (clip && Matches(*clip, clipName)) return clip;
    return nullptr;
}

// Starting the clip that is already playing rewinds it to 0.
void Animation::StartPlaying(AnimationClip& clip) {
    _playing = &clip;
    _time = 0.0f;
    // The frame that started the clip shows its first pose; time starts to count from the next one.
    _startFrame = Time::FrameCount();
    // Missing objects are reported only for this first pose, so a broken track logs once per start
    // and not on every frame.
    Apply(clip, 0.0f, true);
}

void Animation::Start() {
    // A clip that was started before this hook runs is kept.
    if (PlayAutomatically && !_playing) Play();
}

void Animation::Update() {
    if (!_playing || Time::FrameCount() == _startFrame) return;
    // Held as a reference because _playing may be cleared before the last Apply.
    AnimationClip& clip = *_playing;
    float duration = clip.Duration();
    _time += Time::DeltaTime();
    // With a duration of 1, a time of 1.25 wraps to 0.25. A looping clip of zero length takes the
    // other branch and ends, since fmod by zero gives NaN.
    if (clip.Wrap == WrapMode::Loop && duration > 0.0f) {
        _time = std::fmod(_time, duration);
    } else if (_time >= duration) {
        // Clamped so that a long frame still ends on the exact final pose.
        _time = duration;
        _playing = nullptr;
    }
    Apply(clip, _time, false);
}

void Animation::Apply(const AnimationClip& clip, float time, bool reportMissing) {
    for (const auto& track : clip.Tracks) {
        GameObject* target = track.Path.empty() ? &GetGameObject() : GetGameObject().Find(track.Path);
        if (!target) {
            if (reportMissing)
                Log::Warning(fmt::format("Animation on {}: no object '{}' for a track", Name(), track.Path));
            continue;
        }
        float v = track.Evaluate(time);
        auto& transform = target->GetTransform();
        switch (track.Property) {
            case AnimatedProperty::PositionX:
            case AnimatedProperty::PositionY: {
                int axis = track.Property == AnimatedProperty::PositionX ? 0 : 1;
                if (auto* rect = target->GetComponent<RectTransform>()) {
                    glm::vec2 p = rect->AnchoredPosition;
                    // Only one axis is replaced, so separate X and Y tracks on the same object
                    // combine.
                    p[axis] = v;
                    rect->SetAnchoredPosition(p);
                } else {
                    auto p = transform.LocalPosition();
                    p[axis] = v;
                    transform.SetLocalPosition(p);
                }
                break;
            }
            case AnimatedProperty::Scale:
                transform.SetLocalScale(glm::vec3(v));
                break;
            case AnimatedProperty::ScaleX:
            case AnimatedProperty::ScaleY:
            case AnimatedProperty::ScaleZ: {
                auto s = transform.LocalScale();
                // Needs ScaleX, ScaleY and ScaleZ to stay consecutive in the enum: ScaleZ minus
                // ScaleX gives 2, the z component.
                s[static_cast<int>(track.Property) - static_cast<int>(AnimatedProperty::ScaleX)] = v;
                transform.SetLocalScale(s);
                break;
            }
            case AnimatedProperty::Alpha:
                if (auto* group = target->GetComponent<CanvasGroup>()) {
                    group->SetAlpha(v);
                } else if (reportMissing) {
                    Log::Warning(fmt::format("Animation on {}: '{}' has no CanvasGroup for an alpha track",
                                             Name(), track.Path.empty() ? Name() : track.Path));
                }
                break;
        }
    }
}

}  // namespace Engine::UI
