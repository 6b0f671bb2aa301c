// Haptic presets on a rumble motor: patterns paced on unscaled frame time, a new preset cutting the
// rest of the one before, and a backend that goes away with a pattern half played.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/haptics/RumbleHapticBackend.h"

namespace Engine {
namespace {

constexpr double DT = 1.0 / 64.0;  // sums exactly, so pauses end on a known frame

class RecordingMotor final : public RumbleMotor {
  public:
    struct Pulse {
        float Strength;
        int Milliseconds;
        std::int64_t Frame;
    };
    void Rumble(float strength, int milliseconds) override {
        Pulses.push_back({strength, milliseconds, Time::FrameCount()});
    }
    void Halt() override { ++Halts; }
    std::vector<Pulse> Pulses;
    int Halts = 0;
};

class HapticRumbleTest : public ::testing::Test {
  protected:
    HapticRumbleTest() {
        // Success: 30 ms + 60 ms pause = 0.09 s before the second pulse.
        table[static_cast<std::size_t>(HapticPreset::Success)] = {{0.5f, 30, 60}, {0.8f, 40}};
        table[static_cast<std::size_t>(HapticPreset::Selection)] = {{0.25f, 12}};
        table[static_cast<std::size_t>(HapticPreset::HeavyImpact)] = {{1.5f, 45}};
        backend = std::make_unique<RumbleHapticBackend>(motor, table);
        rt.Frame(DT);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(DT);
    }

    Runtime rt;
    std::shared_ptr<RecordingMotor> motor = std::make_shared<RecordingMotor>();
    HapticPatternTable table;
    std::unique_ptr<RumbleHapticBackend> backend;
};

TEST_F(HapticRumbleTest, APatternPlaysItsPulsesOnUnscaledTime) {
    Time::SetTimeScale(0.0f);  // a paused game still feels the whole pattern
    auto start = Time::FrameCount();
    backend->Play(HapticPreset::Success);
    ASSERT_EQ(motor->Pulses.size(), 1u);
    EXPECT_EQ(motor->Pulses[0].Strength, 0.5f);
    EXPECT_EQ(motor->Pulses[0].Milliseconds, 30);
    Frames(10);
    ASSERT_EQ(motor->Pulses.size(), 2u);
    EXPECT_EQ(motor->Pulses[1].Strength, 0.8f);
    EXPECT_EQ(motor->Pulses[1].Milliseconds, 40);
    // 0.09 s is 5.76 frames of 1/64 s: the pause is over in the sixth frame after the call.
    EXPECT_EQ(motor->Pulses[1].Frame - start, 6);
}

TEST_F(HapticRumbleTest, ANewPresetCutsThePatternBeforeAndStrengthsStayInRange) {
    backend->Play(HapticPreset::Success);
    Frames(2);
    backend->Play(HapticPreset::Selection);
    backend->Play(HapticPreset::Warning);  // no pattern in this table: nothing, and nothing cut
    backend->Play(HapticPreset::HeavyImpact);
    Frames(30);
    ASSERT_EQ(motor->Pulses.size(), 3u) << "the second pulse of the first pattern never comes";
    EXPECT_EQ(motor->Pulses[1].Strength, 0.25f);
    EXPECT_EQ(motor->Pulses[2].Strength, 1.0f) << "clamped";
}

TEST_F(HapticRumbleTest, ABackendGoneMidPatternHaltsTheMotorAndPlaysNoMore) {
    backend->Play(HapticPreset::Success);
    backend.reset();
    EXPECT_EQ(motor->Halts, 1);
    Frames(30);
    EXPECT_EQ(motor->Pulses.size(), 1u);
}

}  // namespace
}  // namespace Engine
