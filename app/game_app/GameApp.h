// GameApp: the game as one object, the same on every platform. Its members, in order, are the order of
// its lifetime: the platform comes first and goes last (the world's input and render phases call into
// it), then the world, which owns every service the host installs and the content it reads. A host
// chooses the platform and the parts (preferences store, backends, content folder, seed); everything else
// (the order they are installed in, input registration, the first scene) happens here, once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/haptics/HapticBackend.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/publisher/PublisherBackend.h"

namespace Zorel::App {

/// What a host chooses; empty backends leave the world's recording ones in place.
struct GameParts {
    std::filesystem::path Content;
    std::uint64_t Seed = 0;
    std::unique_ptr<Engine::PreferenceStore> Store;
    std::unique_ptr<PublisherBackend> Publisher;
    std::unique_ptr<Engine::AudioBackend> Audio;
    std::unique_ptr<Engine::HapticBackend> Haptics;
    std::optional<std::pair<int, int>> ScreenSize;
    bool ShowFps = false;
    /// A level file that cannot be read ends the run (the host then exits with status 2) instead of
    /// offering to skip it.
    bool EndRunOnBadLevel = false;
};

class GameApp {
  public:
    explicit GameApp(std::unique_ptr<Engine::Platform::Platform> platform);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    /// Installs the parts in the world, reads the content, attaches the platform and loads the first
    /// scene; the reason when the content is bad.
    std::optional<std::string> Start(GameParts parts);
    /// The platform's loop (see Platform::Run).
    void Run(const Engine::Platform::RunOptions& options) { _platform->Run(_world, options); }

    Engine::Runtime& World() { return _world; }
    Engine::Platform::Platform& Platform() { return *_platform; }

  private:
    std::unique_ptr<Engine::Platform::Platform> _platform;
    Engine::Runtime _world;
};

}  // namespace Zorel::App
