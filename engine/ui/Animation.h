// Animation: plays AnimationClips on its object and the objects below it, in scaled game time. Play
// applies the clip's first pose at once; from the next frame on, each Update advances the clip by the
// frame's scaled time. A clip that plays Once stops on its last pose; playing another clip (or the same
// one again) starts that one from its beginning. The component only advances while it is active and
// enabled, so a clip on an object switched off waits where it is.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "engine/core/Component.h"
#include "engine/ui/AnimationClip.h"

namespace Engine::UI {

class Animation : public Component {
  public:
    /// The clip Play() plays.
    AnimationClip* Clip = nullptr;
    /// The clips Play(name) can find; Clip is found by its name too.
    std::vector<AnimationClip*> Clips;
    /// Plays Clip on the component's first frame.
    bool PlayAutomatically = false;

    /// Plays Clip from its start; false when there is none.
    bool Play();
    /// Plays the clip of that name (its ClipName, or its full asset name); false when there is none.
    bool Play(std::string_view clipName);
    /// Stops where it is; the objects keep their present pose.
    void Stop();
    bool IsPlaying() const { return _playing != nullptr; }
    bool IsPlaying(std::string_view clipName) const;
    /// Seconds into the clip that is playing.
    float PlayTime() const { return _time; }

    BOOST_DESCRIBE_CLASS(Animation, (Component), (Clip, Clips, PlayAutomatically), (), ())

  protected:
    void Start() override;
    void Update() override;

  private:
    AnimationClip* FindClip(std::string_view clipName) const;
    void StartPlaying(AnimationClip& clip);
    void Apply(const AnimationClip& clip, float time, bool reportMissing);

    AnimationClip* _playing = nullptr;
    float _time = 0.0f;
    std::int64_t _startFrame = -1;
};

}  // namespace Engine::UI
