// Haptics: the setting read at every call, the presets, the time limit on unscaled time, and Multi's
// pauses on real time with every pulse started from the main thread.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>

#include "game/feedback/HapticPatterns.h"
#include "tests/game/PlayFixture.h"

namespace Zorel::Testing {
namespace {

using Engine::HapticPreset;

// Runs the haptic calls against the recording backend, which keeps each pulse with its preset and
// the frame it was played in, so the tests can check both what played and when.
class HapticsTest : public PlayFixture {
  protected:
    // Returns a reference to the backend's own list, so each call sees the pulses played since the
    // last one.
    const auto& Played() { return Engine::Haptics::Recording().Plays(); }
    // Runs frames until `count` pulses have been played (the real-time pauses end on a timer thread and
    // continue in a later frame's update step), giving up after ten seconds.
    void FramesUntil(std::size_t count) {
        // Running out of time is not reported here; callers check the count afterwards.
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Played().size() < count && std::chrono::steady_clock::now() < giveUp) rt.Frame(DT);
    }
};

TEST_F(HapticsTest, EachCallPlaysItsPreset) {
    struct Case {
        void (*Call)();
        HapticPreset Preset;
    };
    const Case cases[] = {
        {ZorelHaptic::Selection, HapticPreset::Selection}, {ZorelHaptic::Success, HapticPreset::Success},
        {ZorelHaptic::Warning, HapticPreset::Warning},     {ZorelHaptic::Failure, HapticPreset::Failure},
        {ZorelHaptic::Light, HapticPreset::LightImpact},   {ZorelHaptic::Medium, HapticPreset::MediumImpact},
        {ZorelHaptic::Heavy, HapticPreset::HeavyImpact},   {ZorelHaptic::Rigid, HapticPreset::RigidImpact},
        {ZorelHaptic::Soft, HapticPreset::SoftImpact}};
    for (auto& c : cases) {
        // Emptied before each call, so the single entry checked below can only come from that
        // call.
        Engine::Haptics::Recording().Clear();
        c.Call();
        ASSERT_EQ(Played().size(), 1u);
        EXPECT_EQ(Played()[0].Preset, c.Preset) << Engine::ToString(c.Preset);
    }
    // The names do not all match: Default plays Selection and Fail plays Failure.
    const std::pair<HapticType, HapticPreset> types[] = {
        {HapticType::Default, HapticPreset::Selection}, {HapticType::Light, HapticPreset::LightImpact},
        {HapticType::Soft, HapticPreset::SoftImpact},   {HapticType::Rigid, HapticPreset::RigidImpact},
        {HapticType::Success, HapticPreset::Success},   {HapticType::Fail, HapticPreset::Failure}};
    for (auto [type, preset] : types) {
        Engine::Haptics::Recording().Clear();
        ZorelHaptic::Vibrate(type, false);
        ASSERT_EQ(Played().size(), 1u);
        EXPECT_EQ(Played()[0].Preset, preset);
    }
    Engine::Haptics::Recording().Clear();
    ZorelHaptic::Vibrate(static_cast<HapticType>(42), false);
    EXPECT_TRUE(Played().empty()) << "a value outside the enumeration plays nothing";
    EXPECT_TRUE(log.Lines().empty()) << "the recording backend logs nothing";
}

TEST_F(HapticsTest, TheSettingOffSilencesEverythingAndIsReadAtEveryCall) {
    SaveController::SetHaptic(false);
    // Lets a second pass first, so the time limit, which counts from 0, would let the limited call
    // through and only the setting can be what silences it.
    rt.Frame(1.0);
    ZorelHaptic::Heavy();
    ZorelHaptic::Vibrate(HapticType::Light, true);
    ZorelHaptic::Multi(HapticType::Light, 3, 1);
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(ZorelHaptic::LastExecutedTime(), 0.0f) << "the time limit is not touched";
    SaveController::SetHaptic(true);
    // No frame runs between switching the setting on and this call, so the new value must count at
    // once.
    ZorelHaptic::Heavy();
    EXPECT_EQ(Played().size(), 1u);
}

TEST_F(HapticsTest, TheTimeLimitCountsUnscaledTime) {
    Engine::Time::SetTimeScale(0.0f);  // game time stands still; the limit must not
    rt.Frame(1.0);
    ZorelHaptic::Vibrate(HapticType::Light, true);
    rt.Frame(0.04);
    ZorelHaptic::Vibrate(HapticType::Light, true);  // 0.04 s after: dropped
    // The clock goes 1.0, 1.04, 1.06. The dropped call must not move the limit: counted from 1.04,
    // this one would come after 0.02 s and be dropped as well.
    rt.Frame(0.02);
    ZorelHaptic::Vibrate(HapticType::Light, true);  // 0.06 s after the first: passes
    EXPECT_EQ(Played().size(), 2u);
    EXPECT_FLOAT_EQ(ZorelHaptic::LastExecutedTime(), 1.06f);
    ZorelHaptic::Vibrate(HapticType::Light, false);
    ZorelHaptic::Vibrate(HapticType::Light, false);
    EXPECT_EQ(Played().size(), 4u) << "calls without the limit always play";
    EXPECT_FLOAT_EQ(ZorelHaptic::LastExecutedTime(), 1.06f);
}

TEST_F(HapticsTest, MultiFailIsOneCallForTheLimitThenThreeLightPulsesOnTheMainThread) {
    rt.Frame(1.0);
    ZorelHaptic::Vibrate(HapticType::MultiFail, true);
    // Checked before another frame runs, so the first pulse cannot have waited for one.
    EXPECT_EQ(Played().size(), 1u) << "the first pulse plays at once";
    EXPECT_FLOAT_EQ(ZorelHaptic::LastExecutedTime(), 1.0f);
    // No time has passed since the first call. If it were let through, a second pulse would play
    // at once and the total would go past three.
    ZorelHaptic::Vibrate(HapticType::MultiFail, true);  // within the limit: dropped
    FramesUntil(3);
    ASSERT_EQ(Played().size(), 3u);
    for (auto& p : Played()) EXPECT_EQ(p.Preset, HapticPreset::LightImpact);
    // The pauses are on real time, 25 ms each; the later pulses came in later frames of this thread.
    EXPECT_LT(Played()[0].Frame, Played()[1].Frame);
    // Strictly rising frame numbers: no two pulses may be started in the same frame.
    EXPECT_LT(Played()[1].Frame, Played()[2].Frame);
    // Frames have run since the first pulse, so a later one that touched the limit would have left
    // a time above 1.0.
    EXPECT_FLOAT_EQ(ZorelHaptic::LastExecutedTime(), 1.0f) << "the pulses do not touch the limit";
}

// A count of zero or below must also suppress the pulse that otherwise plays at once.
TEST_F(HapticsTest, MultiWithNoLoopsPlaysNothing) {
    ZorelHaptic::Multi(HapticType::Success, 0, 100);
    ZorelHaptic::Multi(HapticType::Success, -2, 100);
    Frames(3);
    EXPECT_TRUE(Played().empty());
}

TEST(HapticPatternsTest, EveryPresetIsAShortPatternAndTheNotificationsDiffer) {
    auto table = HapticPatterns();
    // The table is indexed by the preset's numeric value, so its rows must stay in the order of
    // the enumeration.
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(Engine::ToString(static_cast<HapticPreset>(i)));
        ASSERT_FALSE(table[i].empty()) << "a preset without a pattern is felt as nothing";
        int total = 0;
        for (auto& pulse : table[i]) {
            EXPECT_GT(pulse.Strength, 0.0f);
            EXPECT_LE(pulse.Strength, 1.0f);
            EXPECT_GT(pulse.Milliseconds, 0);
            // The pause after a pulse counts too: two pulses of 40 ms with 60 ms after the first
            // make 140 ms.
            total += pulse.Milliseconds + pulse.PauseAfterMs;
        }
        EXPECT_LE(total, 300) << "a tap's feedback must be over before the next tap";
    }
    auto pattern = [&table](HapticPreset p) { return table[static_cast<std::size_t>(p)]; };
    auto same = [](const Engine::HapticPattern& a, const Engine::HapticPattern& b) {
        // The sizes are compared first, because std::equal with three iterators reads as many
        // elements from b as a has.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](auto& x, auto& y) {
                   return x.Strength == y.Strength && x.Milliseconds == y.Milliseconds &&
                          x.PauseAfterMs == y.PauseAfterMs;
               });
    };
    // All three pairs are compared, since two of them differing says nothing about the third.
    EXPECT_FALSE(same(pattern(HapticPreset::Success), pattern(HapticPreset::Warning)));
    EXPECT_FALSE(same(pattern(HapticPreset::Success), pattern(HapticPreset::Failure)));
    EXPECT_FALSE(same(pattern(HapticPreset::Warning), pattern(HapticPreset::Failure)));
}

}  // namespace
}  // namespace Zorel::Testing
