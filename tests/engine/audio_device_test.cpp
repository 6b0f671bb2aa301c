// Sound through OpenAL: clips decoded from the WAV forms they come in, mixed on a loopback device at the
// clips' own rate (so the output can be compared sample for sample), voices taken over when all are
// busy, and clips that cannot be read.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <variant>

#include "engine/audio/OpenALAudioBackend.h"
#include "engine/audio/PcmClip.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/host/ScriptRunner.h"
#include "tests/support/WavFile.h"

namespace Engine {
namespace {

using Testing::WavFolder;
constexpr int RATE = 22050;

TEST(PcmClipTest, DecodesEachSampleFormatTo16BitMonoOrStereo) {
    WavFolder dir;
    struct Case {
        const char* Name;
        int Channels;                        // after decoding
        std::vector<std::int16_t> Expected;  // interleaved
        int Tolerance;
    };
    dir.Write("u8.wav", 1, 1, RATE, 8, {0x80, 0xFF, 0x00, 0xC0});
    dir.WriteSamples<std::int16_t>("s16_stereo.wav", 1, 2, RATE, {100, -100, 32767, -32768});
    dir.WriteSamples<float>("f32.wav", 3, 1, RATE, {0.0f, 0.5f, -1.0f, 2.0f});
    // Four channels come down to two: front and back of each side together.
    dir.WriteSamples<std::int16_t>("s16_quad.wav", 1, 4, RATE, {1000, 2000, 1000, 2000});
    const Case cases[] = {
        {"u8.wav", 1, {0, 32512, -32768, 16384}, 1},
        {"s16_stereo.wav", 2, {100, -100, 32767, -32768}, 0},
        {"f32.wav", 1, {0, 16384, -32767, 32767}, 2},  // beyond full scale clips
        {"s16_quad.wav", 2, {1000, 2000}, 400},        // SDL's downmix weights the pairs
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto decoded = DecodeWav(dir.Path() / c.Name);
        ASSERT_TRUE(std::holds_alternative<PcmClip>(decoded)) << std::get<std::string>(decoded);
        auto& clip = std::get<PcmClip>(decoded);
        EXPECT_EQ(clip.Channels, c.Channels);
        EXPECT_EQ(clip.SampleRate, RATE);
        ASSERT_EQ(clip.Samples.size(), c.Expected.size());
        for (std::size_t i = 0; i < c.Expected.size(); ++i)
            EXPECT_NEAR(clip.Samples[i], c.Expected[i], c.Tolerance) << i;
    }
}

TEST(PcmClipTest, RefusesWhatIsNotASoundWithTheFileNamed) {
    WavFolder dir;
    std::ofstream(dir.Path() / "text.wav") << "not a sound";
    for (const char* name : {"text.wav", "missing.wav"}) {
        auto decoded = DecodeWav(dir.Path() / name);
        ASSERT_TRUE(std::holds_alternative<std::string>(decoded)) << name;
        EXPECT_NE(std::get<std::string>(decoded).find(name), std::string::npos)
            << std::get<std::string>(decoded);
    }
}

class AudioDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A short tone, rising then falling in level, so a shift or a gain error shows at every sample.
        for (int i = 0; i < 2000; ++i)
            tone.push_back(static_cast<std::int16_t>(
                std::lround(20000.0 * std::sin(i * 0.05) * (i < 1000 ? i : 2000 - i) / 1000.0)));
        dir.WriteSamples("tone.wav", 1, 1, RATE, tone);
        std::string whyNot;
        audio = OpenALAudioBackend::OpenLoopback({dir.Path(), 2}, RATE, &whyNot);
        ASSERT_NE(audio, nullptr) << whyNot;
    }
    std::vector<float> Render(int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames));
        audio->RenderMono(out.data(), frames);
        return out;
    }
    static float MaxAbs(const std::vector<float>& v, std::size_t from = 0) {
        float m = 0;
        for (std::size_t i = from; i < v.size(); ++i) m = std::max(m, std::abs(v[i]));
        return m;
    }

    LogCapture log;
    WavFolder dir;
    std::vector<std::int16_t> tone;
    std::unique_ptr<OpenALAudioBackend> audio;
};

TEST_F(AudioDeviceTest, PlaysTheClipSampleForSampleAtItsVolumeThenEnds) {
    for (float volume : {1.0f, 0.25f}) {
        SCOPED_TRACE(volume);
        auto voice = audio->Play("tone.wav", volume);
        ASSERT_NE(voice, 0u);
        EXPECT_TRUE(audio->IsPlaying(voice));
        auto out = Render(static_cast<int>(tone.size()) + 256);
        for (std::size_t i = 0; i < tone.size(); ++i)
            ASSERT_NEAR(out[i], volume * tone[i] / 32768.0f, 1e-3f) << "sample " << i;
        EXPECT_EQ(MaxAbs(out, tone.size()), 0.0f) << "silence after the clip";
        EXPECT_FALSE(audio->IsPlaying(voice));
        EXPECT_FALSE(audio->AnyPlaying());
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioDeviceTest, StopSilencesOnlyItsOwnVoiceAndTheOldestGivesWayWhenAllAreBusy) {
    auto first = audio->Play("tone.wav", 1.0f);
    auto second = audio->Play("tone.wav", 1.0f);
    Render(500);
    // Two voices: a third sound takes the source of the oldest.
    auto third = audio->Play("tone.wav", 1.0f);
    EXPECT_FALSE(audio->IsPlaying(first));
    EXPECT_TRUE(audio->IsPlaying(second));
    EXPECT_TRUE(audio->IsPlaying(third));
    audio->Stop(first);  // its source plays `third` now, which must go on
    EXPECT_TRUE(audio->IsPlaying(third));
    audio->Stop(second);
    auto out = Render(200);
    EXPECT_FALSE(audio->IsPlaying(second));
    // What is left is `third` alone, from its start.
    for (std::size_t i = 100; i < out.size(); ++i)
        ASSERT_NEAR(out[i], tone[i] / 32768.0f, 1e-3f) << "sample " << i;
    audio->Stop(third);
    Render(200);
    EXPECT_EQ(MaxAbs(Render(100)), 0.0f);
    EXPECT_FALSE(audio->AnyPlaying());
}

TEST_F(AudioDeviceTest, AClipThatCannotBeReadWarnsOnceAndTheRestStillPlay) {
    std::ofstream(dir.Path() / "broken.wav") << "RIFF, but no more";
    for (const char* clip : {"broken.wav", "missing.wav"}) {
        EXPECT_EQ(audio->Play(clip, 1.0f), 0u) << clip;
        EXPECT_EQ(audio->Play(clip, 1.0f), 0u) << clip;
        EXPECT_EQ(log.Count(clip), 1u) << clip;
    }
    audio->Stop(0);
    EXPECT_FALSE(audio->Preload("missing.wav"));
    EXPECT_TRUE(audio->Preload("tone.wav"));
    EXPECT_NE(audio->Play("tone.wav", 1.0f), 0u);
    EXPECT_GT(MaxAbs(Render(1000)), 0.3f);
}

TEST_F(AudioDeviceTest, LosingFocusHoldsEverySoundWhereItIsUntilFocusReturns) {
    Runtime rt;
    ScriptRunner runner{rt, 1.0 / 60};
    // The world owns its backend from here on.
    OpenALAudioBackend* device = audio.get();
    Audio::SetBackend(std::move(audio));
    auto Render = [device](int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames));
        device->RenderMono(out.data(), frames);
        return out;
    };
    constexpr int PLAYED = 500;
    std::uint32_t first = device->Play("tone.wav", 1.0f);
    Render(PLAYED);
    // The device mixes only when asked: each check renders at the point of the script it stands in.
    runner.AddCommand("check-held",
                      {0, 0, false, "check-held", [&](const auto&) -> std::optional<std::string> {
                           if (device->IsPlaying(first)) return "the sound plays on without focus";
                           device->Play("tone.wav", 0.5f);  // started while away: it waits too
                           if (MaxAbs(Render(300)) != 0.0f) return "sound while the app is away";
                           return std::nullopt;
                       }});
    std::vector<float> resumed;
    runner.AddCommand("check-resumed",
                      {0, 0, false, "check-resumed", [&](const auto&) -> std::optional<std::string> {
                           resumed = Render(1000);
                           return std::nullopt;
                       }});
    std::istringstream script("focus lost\nframes 3\ncheck-held\nfocus gained\ncheck-resumed\n");
    EXPECT_EQ(runner.Run(script), 0);
    // The first sound goes on from where it was held, the second from its start.
    ASSERT_EQ(resumed.size(), 1000u);
    for (std::size_t i = 0; i < resumed.size(); ++i)
        ASSERT_NEAR(resumed[i], (tone[PLAYED + i] + 0.5f * tone[i]) / 32768.0f, 2e-3f) << "sample " << i;
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace Engine
