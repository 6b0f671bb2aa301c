// Sound costs on the main thread and in the mixer: starting a cached clip (what a tap pays), decoding a
// clip the first time, and mixing a device period with several voices sounding. A loopback device mixes
// on request, so the figures need no sound card and no real-time wait.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/audio/OpenALAudioBackend.h"
#include "engine/audio/PcmClip.h"

namespace {

const std::string CONTENT = ZOREL_CONTENT_DIR;
constexpr int RATE = 44100;  // a common device rate: the game's 22050 Hz clips are resampled
constexpr int PERIOD = 1024;

std::unique_ptr<Engine::OpenALAudioBackend> Device(int voices) {
    auto audio = Engine::OpenALAudioBackend::OpenLoopback({CONTENT, voices}, RATE);
    if (audio) audio->Preload("sounds/success.wav");
    return audio;
}

void BM_StartCachedSound(benchmark::State& state) {
    auto audio = Device(16);
    if (!audio) return state.SkipWithError("no loopback device");
    for (auto _ : state) benchmark::DoNotOptimize(audio->Play("sounds/success.wav", 1.0f));
}
BENCHMARK(BM_StartCachedSound);

void BM_DecodeClip(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Engine::DecodeWav(CONTENT + "/sounds/win.wav"));
}
BENCHMARK(BM_DecodeClip);

// One device period (about 23 ms of sound) with `voices` sounds playing; reported per period. The win
// sound lasts 45 periods, so every voice is restarted (untimed) before any of them runs out.
void BM_MixPeriod(benchmark::State& state) {
    auto voices = static_cast<int>(state.range(0));
    auto audio = Device(voices);
    if (!audio) return state.SkipWithError("no loopback device");
    audio->Preload("sounds/win.wav");
    std::vector<float> out(PERIOD);
    int periods = 0;
    for (auto _ : state) {
        if (periods++ % 40 == 0) {
            state.PauseTiming();
            for (int v = 0; v < voices; ++v) audio->Play("sounds/win.wav", 0.5f);
            state.ResumeTiming();
        }
        audio->RenderMono(out.data(), PERIOD);
    }
    state.SetItemsProcessed(state.iterations() * PERIOD);
}
BENCHMARK(BM_MixPeriod)->Arg(1)->Arg(4)->Arg(16);

}  // namespace
