// GameController: the level's referee. Created with each load of the game scene, it picks the level
// from the saved level count and switches it on; the level's cubes register with it, take their colour
// from it and unregister when they have left, and when none is left the level is won: the progress is
// saved, the publisher hears of it and the win panel opens. It also owns the game's three sounds and the
// sound toggle.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/gfx/Material.h"
#include "engine/task/Task.h"
#include "game/levels/SeededDraw.h"
#include "game/puzzle/Hearts.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/LevelList.h"
#include "game/services/MonoSingleton.h"

class CubeMove;

namespace Zorel {
class LevelBuilder;
}

namespace Zorel {

class GameController : public MonoSingleton<GameController> {
  public:
    /// True from the start tap until the level ends. Cleared whenever a controller is created.
    static bool IsGamePlaying() { return *_isGamePlaying; }

    void GameStarted();
    /// Whether this level has been started (it stays so after it ends).
    bool HasStarted() const { return _started; }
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
    /// Deals the level's colours without repetition until each has been dealt once, then again. The draw
    /// is seeded by the level's name, so a level shows the same colours every time it is played.
    Engine::Material* CubeCollor();

    void WinSound();
    void SuccessSound();
    void AlertSound();
    /// A bump that costs a heart.
    void HeartSound();
    /// Flips the saved sound setting and shows the matching image.
    void VfxOpenClose();

    /// The cubes still in play, in order of registration.
    std::vector<Engine::Handle<CubeMove>> CubeList;

    /// Called by a cube as it begins to leave, and as it bumps: the level's progress and the signs
    /// that the player is stuck.
    void CubeLeaving(CubeMove* cubeMove);
    void CubeBumped();
    /// The cubes of the level, registered or not yet (the tutorial's late cube), and those that have not
    /// begun to leave.
    int CubesTotal() const { return _cubesTotal; }
    int CubesLeft() const { return _cubesTotal - _cubesGone; }
    /// Bumps since the last cube that left (or the start).
    int BumpsInARow() const { return _bumpsInARow; }
    /// Game seconds since the start tap or the last tap on a cube.
    float IdleSeconds() const;
    /// Marks the cube the hint chooses (Hint::Choose); false, marking nothing, when none can leave.
    bool MarkHint();
    /// The marked cube until it begins to leave, or nullptr.
    CubeMove* HintedCube() const;
    /// Gold paid for a win, once, when the win is saved.
    int WinGold() const { return winGold; }
    /// Bumps while the level was played: they decide its stars.
    int Bumps() const { return _bumps; }
    /// The hard level's hearts; inactive on a level without them.
    const Hearts& LevelHearts() const;
    /// After a loss by hearts: one heart back and the level plays on from where it was. False, changing
    /// nothing, unless the level was lost that way.
    bool KeepGoing();
    /// Whether this load plays the daily puzzle in place of the level due.
    bool IsDaily() const { return _daily; }
    /// Reloads the game scene and reopens the pre-game and in-game panels, reporting nothing.
    static void ReloadLevel();

    const Level& ActiveLevel() const { return _activeLevel; }
    const std::vector<Level>& Levels() const { return level; }

    BOOST_DESCRIBE_CLASS(GameController, (), (), (),
                         (level, levelList, cubeMaterials, successSound, alertSound, winSound, soundOpenImage,
                          soundCloseImage, targetFrameRate, endPanelCallDelay, winGold, heartSound))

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
    bool _started = false;

    std::vector<Level> level;
    // A level folder's list (see LevelList), taken in place of `level` when set.
    Engine::Handle<LevelList> levelList;
    Level _activeLevel;
    std::vector<Engine::Material*> cubeMaterials;
    std::vector<Engine::Material*> _cubeMaterials;
    std::optional<Levels::SeededDraw> _colourDraw;
    Engine::Handle<Engine::AudioSource> successSound;
    Engine::Handle<Engine::AudioSource> alertSound;
    Engine::Handle<Engine::AudioSource> winSound;
    // Optional: a scene without it plays the alert alone for a heart's bump.
    Engine::Handle<Engine::AudioSource> heartSound;
    Engine::Handle<Engine::GameObject> soundOpenImage;
    Engine::Handle<Engine::GameObject> soundCloseImage;
    int targetFrameRate = 60;
    int endPanelCallDelay = 2;
    int winGold = 10;
    Engine::Handle<CubeMove> _hinted;
    int _cubesTotal = 0;
    int _cubesGone = 0;
    int _bumpsInARow = 0;
    int _bumps = 0;
    // Read from the level once its builder has made it: a scene load wakes the level after the controller.
    Engine::Handle<LevelBuilder> _builder;
    mutable Hearts _hearts;
    mutable bool _heartsRead = false;
    bool _daily = false;
    double _lastActivity = 0.0;
};

}  // namespace Zorel
