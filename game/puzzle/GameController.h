// GameController: the level's referee. Created with each load of the game scene, it picks the level
// from the saved level count and switches it on; the level's cubes register with it, take their colour
// from it and unregister when they have left, and when none is left the level is won: the progress is
// saved, the publisher hears of it and the win panel opens. It also owns the game's three sounds and the
// sound toggle.
//
// What the game adds to the referee lives in classes of its own, which the controller only calls:
//   PlayTally   the counts of a level in play (cubes left, bumps, idle time) for the HUD, hint and stars
//   HintMark    the cube the hint button marks (chosen by Hint, seen through CubeSight)
//   HardLevel   a hard level's hearts (Hearts), the bump that costs one and the heart bought back
//   WinReward   the stars (Stars) and gold a win pays, and the daily's gold
//   DailyPuzzle the day's level, played in place of the level due (TakePlaceOf)
//   HeartSound  the sound of a bump that costs a heart, played by HardLevel
//   LevelList   a level folder's levels, handed to the controller as its `level` by LevelListFeed
// The colour deal is seeded by the level's name (SeededDraw), so a level shows the same colours every
// time.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/gfx/Material.h"
#include "engine/task/Task.h"
#include "game/levels/SeededDraw.h"
#include "game/puzzle/HardLevel.h"
#include "game/puzzle/HintMark.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/PlayTally.h"
#include "game/services/MonoSingleton.h"

class CubeMove;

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
    /// Flips the saved sound setting and shows the matching image.
    void VfxOpenClose();

    /// The cubes still in play, in order of registration.
    std::vector<Engine::Handle<CubeMove>> CubeList;

    // The game's additions: see the header comment.
    /// Called by a cube as it begins to leave, and as it bumps: the level's progress and the signs
    /// that the player is stuck.
    void CubeLeaving(CubeMove* cubeMove);
    void CubeBumped();
    const PlayTally& Tally() const { return _tally; }
    HintMark& Hints() { return _hint; }
    const HintMark& Hints() const { return _hint; }
    /// The hard level's hearts; inactive on a level without them.
    const Hearts& LevelHearts() const { return _hardLevel.LevelHearts(); }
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
                         (level, cubeMaterials, successSound, alertSound, winSound, soundOpenImage,
                          soundCloseImage, targetFrameRate, endPanelCallDelay))

  protected:
    void Awake() override;

  private:
    // A level folder's list fills `level` before the controller wakes.
    friend class LevelListFeed;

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
    Level _activeLevel;
    std::vector<Engine::Material*> cubeMaterials;
    std::vector<Engine::Material*> _cubeMaterials;
    std::optional<Levels::SeededDraw> _colourDraw;
    Engine::Handle<Engine::AudioSource> successSound;
    Engine::Handle<Engine::AudioSource> alertSound;
    Engine::Handle<Engine::AudioSource> winSound;
    Engine::Handle<Engine::GameObject> soundOpenImage;
    Engine::Handle<Engine::GameObject> soundCloseImage;
    int targetFrameRate = 60;
    int endPanelCallDelay = 2;
    // The game's additions.
    PlayTally _tally;
    HintMark _hint;
    HardLevel _hardLevel;
    bool _daily = false;
};

}  // namespace Zorel
