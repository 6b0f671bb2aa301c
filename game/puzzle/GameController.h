// GameController: the level's referee. Created with each load of the game scene, it picks the level
// from the saved level count and switches it on; the level's cubes register with it, take their colour
// from it and unregister when they have left, and when none is left the level is won: the progress is
// saved, the publisher hears of it and the win panel opens. It also owns the game's three sounds and the
// sound toggle.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/gfx/Material.h"
#include "engine/task/Task.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/LevelList.h"
#include "game/services/MonoSingleton.h"

class CubeMove;

namespace Zorel {

class GameController : public MonoSingleton<GameController> {
  public:
    /// True from the start tap until the level ends. Cleared whenever a controller is created.
    static bool IsGamePlaying() { return *_isGamePlaying; }

    void GameStarted();
    /// Ends the level once: after endPanelCallDelay seconds the result is reported and, on a win, the
    /// progress saved and the win panel opened. Returns at once.
    void GameEnded(bool win);
    /// Reloads the game scene; the same level comes back.
    void Restart();
    /// Re-binds the UI to the newly loaded scene.
    void NewSceneLoaded();
    static void AddGold(float amount);

    void CubeListAdd(CubeMove* cubeMove);
    void CubeListRemove(CubeMove* cubeMove);
    /// Deals the level's colours without repetition until each has been dealt once, then again.
    Engine::Material* CubeCollor();

    void WinSound();
    void SuccessSound();
    void AlertSound();
    /// Flips the saved sound setting and shows the matching image.
    void VfxOpenClose();

    /// The cubes still in play, in order of registration.
    std::vector<Engine::Handle<CubeMove>> CubeList;

    const Level& ActiveLevel() const { return _activeLevel; }
    const std::vector<Level>& Levels() const { return level; }

    BOOST_DESCRIBE_CLASS(GameController, (), (), (),
                         (level, levelList, cubeMaterials, successSound, alertSound, winSound, soundOpenImage,
                          soundCloseImage, targetFrameRate, endPanelCallDelay))

  protected:
    void Awake() override;

  private:
    // The UI controller's side of the level cycle (it persists across scene loads).
    static void OpenPanel(const std::string& tagName);
    static void ReAssignUi();
    static void RaiseGoldChanged(int money);

    void VfxCheck();
    Engine::Task<> GameEndedRoutine(bool win);
    static Engine::Task<> RestartRoutine();

    static inline Engine::WorldLocal<bool> _isGamePlaying{false};

    std::vector<Level> level;
    // A level folder's list (see LevelList), taken in place of `level` when set.
    Engine::Handle<LevelList> levelList;
    Level _activeLevel;
    std::vector<Engine::Material*> cubeMaterials;
    std::vector<Engine::Material*> _cubeMaterials;
    Engine::Handle<Engine::AudioSource> successSound;
    Engine::Handle<Engine::AudioSource> alertSound;
    Engine::Handle<Engine::AudioSource> winSound;
    Engine::Handle<Engine::GameObject> soundOpenImage;
    Engine::Handle<Engine::GameObject> soundCloseImage;
    int targetFrameRate = 60;
    int endPanelCallDelay = 2;
};

}  // namespace Zorel
