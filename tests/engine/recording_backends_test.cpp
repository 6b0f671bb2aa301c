// The headless fallbacks of sound and vibration keep a bounded history: every headless run and every
// window without a motor plays into them for as long as it lasts.
#include <gtest/gtest.h>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/haptics/HapticBackend.h"

namespace Engine {
namespace {

TEST(RecordingBackends, KeepOnlyTheLatestPlaysOfALongSession) {
    Runtime rt;
    constexpr int PLAYS = 50'000;
    for (int i = 0; i < PLAYS; ++i) {
        Audio::Backend().Play(i % 2 ? "sounds/a.wav" : "sounds/b.wav", 1.0f);
        Haptics::Backend().Play(HapticPreset::Warning);
        rt.Frame(1.0 / 60.0);
    }
    const auto& sounds = Audio::Recording().Plays();
    const auto& presets = Haptics::Recording().Plays();
    ASSERT_EQ(sounds.size(), RecordingAudioBackend::MAX_KEPT);
    ASSERT_EQ(presets.size(), RecordingHapticBackend::MAX_KEPT);
    // Oldest first, ending with the last play; frames count from 0 before the first frame.
    EXPECT_EQ(sounds.back().Frame, PLAYS - 1);
    EXPECT_EQ(sounds.front().Frame, PLAYS - static_cast<std::int64_t>(RecordingAudioBackend::MAX_KEPT));
    EXPECT_EQ(presets.back().Frame, PLAYS - 1);
    EXPECT_EQ(presets.front().Frame, PLAYS - static_cast<std::int64_t>(RecordingHapticBackend::MAX_KEPT));
}

}  // namespace
}  // namespace Engine
