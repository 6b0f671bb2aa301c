// One world: every service belongs to the runtime that made it. A fresh runtime finds nothing another one
// left (generator, preferences, sound and haptic recordings, world-local values, content root), a nested
// one shares nothing with the one around it, and installed backends outlive the world's objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/WorldLocal.h"
#include "engine/haptics/HapticBackend.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene_io/Resources.h"

namespace Engine {
namespace {

WorldLocal<int> gCounter{7};

struct Snapshot {
    std::vector<int> Draws;
    bool HasKey = false;
    std::size_t Sounds = 0;
    std::size_t Haptics = 0;
    int Counter = 0;
    std::string ContentRoot;
    bool operator==(const Snapshot&) const = default;
};

// Reads what a world starts with, then changes all of it.
Snapshot ReadThenDisturb() {
    Snapshot s;
    for (int i = 0; i < 4; ++i) s.Draws.push_back(Random::Range(0, 1000));
    s.HasKey = Preferences::HasKey("world.key");
    s.Sounds = Audio::Recording().Plays().size();
    s.Haptics = Haptics::Recording().Plays().size();
    s.Counter = *gCounter;
    s.ContentRoot = Resources::ContentRoot().string();

    Random::InitState(99);
    Preferences::SetInt("world.key", 1);
    Audio::Backend().Play("sounds/x.wav", 1.0f);
    Haptics::Backend().Play(HapticPreset::Success);
    *gCounter = 42;
    Resources::SetContentRoot("elsewhere");
    return s;
}

TEST(World, AFreshWorldFindsNothingTheLastOneLeft) {
    Snapshot first, second;
    {
        Runtime rt;
        first = ReadThenDisturb();
    }
    {
        Runtime rt;
        second = ReadThenDisturb();
    }
    EXPECT_EQ(first, second);
    EXPECT_FALSE(first.HasKey);
    EXPECT_EQ(first.Sounds, 0u);
    EXPECT_EQ(first.Haptics, 0u);
    EXPECT_EQ(first.Counter, 7);
    EXPECT_EQ(first.ContentRoot, "content");
}

TEST(World, ANestedWorldSharesNothingWithTheOneAroundIt) {
    Runtime outer;
    Snapshot before = ReadThenDisturb();
    Snapshot inner;
    {
        Runtime nested;
        inner = ReadThenDisturb();
    }
    EXPECT_EQ(inner, before) << "the nested world starts as the outer one did";
    EXPECT_EQ(*gCounter, 42) << "the outer world keeps its own";
    EXPECT_TRUE(Preferences::HasKey("world.key"));
    EXPECT_EQ(Audio::Recording().Plays().size(), 1u);
    EXPECT_EQ(Resources::ContentRoot(), "elsewhere");
}

// A backend the world owns; it counts into the test's variables, which outlive it.
class CountingAudio final : public AudioBackend {
  public:
    CountingAudio(int& plays, bool& gone) : _plays(plays), _gone(gone) {}
    ~CountingAudio() override { _gone = true; }
    // The play's id: the count of plays so far, which a test keeps small.
    std::uint32_t Play(const std::string&, float) override { return static_cast<std::uint32_t>(++_plays); }
    void Stop(std::uint32_t) override {}

  private:
    int& _plays;
    bool& _gone;
};

class SoundOnDestroy : public Component {
  public:
    bool* BackendGone = nullptr;
    bool* BackendWasThere = nullptr;
    void OnDestroy() override {
        *BackendWasThere = !*BackendGone;
        Audio::Backend().Play("sounds/bye.wav", 1.0f);
    }
};

TEST(World, AnInstalledBackendOutlivesTheWorldsObjectsAndEndsWithIt) {
    int plays = 0;
    bool gone = false, wasThere = false;
    {
        Runtime rt;
        Audio::SetBackend(std::make_unique<CountingAudio>(plays, gone));
        auto* probe = GameObject::Create("Probe")->AddComponent<SoundOnDestroy>();
        probe->BackendGone = &gone;
        probe->BackendWasThere = &wasThere;
    }
    EXPECT_TRUE(wasThere);
    EXPECT_EQ(plays, 1) << "the object's last sound reached the installed backend";
    EXPECT_TRUE(gone) << "the world destroyed the backend it owned";
}

}  // namespace
}  // namespace Engine
