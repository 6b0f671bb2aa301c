// AnimationClip: authored motion for UI objects, an asset ({"type": "AnimationClip", "fields": {...}}).
// Each track drives one value of one object below the animated object (Path "" is the object itself)
// through keyframes, interpolated linearly and held beyond the first and last keys:
//
//   {"Tracks": [{"Path": "Window", "Property": "Scale", "Keys": [{"Time": 0, "Value": 0.8},
//                                                                {"Time": 0.25, "Value": 1}]},
//               {"Path": "", "Property": "Alpha", "Keys": [{"Time": 0, "Value": 0}, {"Time": 0.25, "Value":
//               1}]}]}
//
// Position tracks move a RectTransform's AnchoredPosition (a transform's local position on objects that
// have none), scale tracks the transform's local scale, and alpha tracks a CanvasGroup's Alpha. The
// clip's length is Length, or its last key when Length is 0. Keys must be in time order.
#pragma once

#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "engine/core/Asset.h"

namespace Engine::UI {

enum class AnimatedProperty { PositionX, PositionY, Scale, ScaleX, ScaleY, ScaleZ, Alpha };
BOOST_DESCRIBE_ENUM(AnimatedProperty, PositionX, PositionY, Scale, ScaleX, ScaleY, ScaleZ, Alpha)

/// Once stops at the end, holding the last values; Loop starts over.
enum class WrapMode { Once, Loop };
BOOST_DESCRIBE_ENUM(WrapMode, Once, Loop)

struct Keyframe {
    float Time = 0.0f;
    float Value = 0.0f;
};
BOOST_DESCRIBE_STRUCT(Keyframe, (), (Time, Value))

struct AnimationTrack {
    std::string Path;
    AnimatedProperty Property = AnimatedProperty::Alpha;
    std::vector<Keyframe> Keys;

    /// The track's value at `time` seconds.
    float Evaluate(float time) const;
};
BOOST_DESCRIBE_STRUCT(AnimationTrack, (), (Path, Property, Keys))

class AnimationClip : public Asset {
  public:
    float Length = 0.0f;
    WrapMode Wrap = WrapMode::Once;
    std::vector<AnimationTrack> Tracks;

    /// The name it is played by: the last part of the asset's name ("Show" for "Clips/Win/Show").
    std::string ClipName() const;
    /// Length, or the time of the last key when Length is 0.
    float Duration() const;

    void OnLoaded() override;

    BOOST_DESCRIBE_CLASS(AnimationClip, (Asset), (Length, Wrap, Tracks), (), ())
};

}  // namespace Engine::UI
