// A headless game for one test: a fresh world (its own in-memory preferences and recording haptic and
// audio backends) with a recording publisher backend, on a content folder (a small test build by
// default), stepped with a fixed frame time of 1/64 s, which sums exactly in floats. Nothing to reset:
// the next test's world starts from nothing.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/haptics/HapticBackend.h"
#include "engine/scene_io/Resources.h"
#include "engine/scene_io/SceneLibrary.h"
#include "game/feedback/ZorelHaptic.h"
#include "game/publisher/SDKEventHandler.h"
#include "game/puzzle/CubeMove.h"
#include "game/puzzle/GameController.h"
#include "game/save/SaveController.h"
#include "tests/game/SaveTestStore.h"

namespace Zorel::Testing {

inline std::filesystem::path TestGameContent() {
    return std::filesystem::path(ZOREL_TEST_DATA_DIR) / "game";
}

class PlayFixture : public ::testing::Test {
  protected:
    static constexpr double DT = 1.0 / 64.0;

    explicit PlayFixture(std::filesystem::path content = TestGameContent())
        : events(SDKEventHandler::Install(std::make_unique<RecordingPublisherBackend>())),
          scenes((Engine::Resources::SetContentRoot(content), content)) {
        rt.SetSceneSource(&scenes);
    }

    /// Starts in the boot scene and runs until the game scene's cubes have registered.
    void Boot() {
        rt.LoadSceneNow(0);
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(DT);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / DT + 0.5)); }

    Engine::GameObject* Object(const std::string& path) {
        auto* go = rt.FindByPath(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    CubeMove* Cube(const std::string& path) { return Object(path)->GetComponent<CubeMove>(); }
    GameController* Controller() { return Engine::FindObjectOfType<GameController>(); }
    std::size_t Plays(Engine::HapticPreset preset) {
        std::size_t n = 0;
        for (auto& p : Engine::Haptics::Recording().Plays()) n += p.Preset == preset;
        return n;
    }
    std::size_t Sounds(const std::string& clip) {
        std::size_t n = 0;
        for (auto& p : Engine::Audio::Recording().Plays()) n += p.Clip == clip;
        return n;
    }

    Engine::LogCapture log;
    Engine::Runtime rt;
    SaveTestStore prefs;
    RecordingPublisherBackend& events;
    Engine::SceneLibrary scenes;
};

}  // namespace Zorel::Testing
