#include "game/puzzle/GameController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Random.h"
#include "engine/core/SaturatingMath.h"
#include "engine/scene_io/MethodRegistry.h"
#include "engine/scene_io/SceneManager.h"
#include "engine/task/Waits.h"
#include "game/feedback/ZorelHaptic.h"
#include "game/publisher/SDKEventHandler.h"
#include "game/puzzle/CubeMove.h"
#include "game/puzzle/DailyPuzzle.h"
#include "game/puzzle/LevelBuilder.h"
#include "game/puzzle/SceneLoader.h"
#include "game/puzzle/WinReward.h"
#include "game/save/SaveController.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(GameController);
// For buttons authored in the scene.
ZOREL_REGISTER_METHOD(GameController, GameStarted);
ZOREL_REGISTER_METHOD(GameController, Restart);
ZOREL_REGISTER_METHOD(GameController, NewSceneLoaded);
ZOREL_REGISTER_METHOD(GameController, VfxOpenClose);

namespace {
// FNV-1a of the level's name: the same seed on every run and platform.
std::uint64_t ColourSeed(const std::string& name) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;  // by byte
    return hash;
}
}  // namespace

void GameController::Awake() {
    MonoSingleton::Awake();
    VfxCheck();
    Engine::Application::SetTargetFrameRate(targetFrameRate);
    *_isGamePlaying = false;

    // The count is never negative in play, but an edited store may hold anything: the remainder is
    // taken into the list's range, so that every stored value shows a level.
    int count = static_cast<int>(level.size());
    int index = SaveController::LevelTotal() % count;
    if (index < 0) index += count;
    _activeLevel = level.at(static_cast<std::size_t>(index));
    auto* builder = _activeLevel.Obj->GetComponent<LevelBuilder>();
    _daily = DailyPuzzle::TakePlaceOf(builder);
    _activeLevel.Obj->SetActive(true);
    _hardLevel.Watch(builder);
    _activeLevel.CameraObj->SetActive(true);
    _colourDraw.emplace(ColourSeed(_daily ? builder->Data->Name : _activeLevel.Name));
    // Disabled ones included: the tutorial's late cube joins the list only at its step.
    _tally.Begin(static_cast<int>(_activeLevel.Obj->GetComponentsInChildren<CubeMove>(true).size()));
}

void GameController::GameStarted() {
    if (*_isGamePlaying) return;
    *_isGamePlaying = true;
    _started = true;
    _tally.Touch();
    // The daily is no level of the progression: the publisher hears only of those.
    if (!_daily) SDKEventHandler::Start(SaveController::LevelTotal());
}

void GameController::GameEnded(bool win) {
    GameEndedRoutine(win).Forget();
}

Engine::Task<> GameController::GameEndedRoutine(bool win) {
    if (!*_isGamePlaying) co_return;
    *_isGamePlaying = false;
    ZorelHaptic::Failure();
    WinSound();

    // No cancellation: what follows touches only the saved progress, the publisher and the persistent UI,
    // so a restart during the wait still saves the win, and pays it, once.
    bool daily = _daily;
    int stars = WinReward::Earn(win, _tally.Bumps());
    co_await Engine::DelayMs(static_cast<std::int64_t>(endPanelCallDelay) * 1000);

    if (win && daily) {
        WinReward::PayDaily();
        OpenPanel("Win");
    } else if (win) {
        WinReward::Keep(stars);
        SDKEventHandler::Win(SaveController::LevelTotal());
        {
            // One commit for the whole win: a kill or a full disk leaves all of it stored, or none.
            auto batch = SaveController::BeginBatch();
            // At the top of the range a count stays where it is: wrapping round would send progress back.
            SaveController::SetLevelTotal(Engine::SaturatingAdd(SaveController::LevelTotal(), 1));
            SaveController::SetLevel(Engine::SaturatingAdd(SaveController::Level(), 1));
            if (SaveController::Level() > Engine::SceneManager::SceneCountInBuildSettings() - 1)
                SaveController::SetLevel(1);
            WinReward::Pay();
        }
        // A session of wins keeps the journal small, which a nearly full disk needs.
        SaveController::CheckpointSoon();
        OpenPanel("Win");
    } else {
        SDKEventHandler::Lose(SaveController::LevelTotal());
        OpenPanel("Lose");
    }
}

void GameController::Restart() {
    SDKEventHandler::Restart(SaveController::LevelTotal());
    RestartRoutine().Forget();
}

Engine::Task<> GameController::RestartRoutine() {
    // Static: this controller's scene is gone when the load completes.
    co_await SceneLoader::LoadScene();
    ReAssignUi();
    OpenPanel("PreGame");
    OpenPanel("InGame");
}

void GameController::ReloadLevel() {
    RestartRoutine().Forget();
}

bool GameController::KeepGoing() {
    if (*_isGamePlaying || !_hardLevel.BuyBack()) return false;
    *_isGamePlaying = true;
    _tally.Touch();
    // Cubes tapped out during the pause may have cleared the level already.
    if (CubeList.empty()) GameEnded(true);
    return true;
}

void GameController::NewSceneLoaded() {
    ReAssignUi();
}

void GameController::AddGold(float amount) {
    // Halves go to the even neighbour (the default rounding mode): 2.5 -> 2, 3.5 -> 4.
    // An amount past the range is held at its end, and so is the sum: an edited save may hold anything.
    auto gold = Engine::ClampToInt32(std::nearbyint(amount));
    SaveController::SetMoney(Engine::SaturatingAdd(SaveController::Money(), gold));
    RaiseGoldChanged(SaveController::Money());
}

void GameController::CubeLeaving(CubeMove*) {
    _tally.CubeLeaving();
}

void GameController::CubeBumped() {
    _tally.Bumped(*_isGamePlaying);
    if (*_isGamePlaying && _hardLevel.Bump()) GameEnded(false);
}

void GameController::CubeListAdd(CubeMove* cubeMove) {
    CubeList.emplace_back(cubeMove);
}

void GameController::CubeListRemove(CubeMove* cubeMove) {
    auto it =
        std::find_if(CubeList.begin(), CubeList.end(), [&](const auto& c) { return c.Get() == cubeMove; });
    if (it != CubeList.end()) CubeList.erase(it);
    if (CubeList.empty()) GameEnded(true);
}

Engine::Material* GameController::CubeCollor() {
    if (_cubeMaterials.empty()) _cubeMaterials = cubeMaterials;
    int index = _colourDraw ? _colourDraw->Below(_cubeMaterials.size())
                            : Engine::Random::Range(0, static_cast<int>(_cubeMaterials.size()));
    auto* material = _cubeMaterials[static_cast<std::size_t>(index)];
    _cubeMaterials.erase(_cubeMaterials.begin() + index);
    return material;
}

void GameController::WinSound() {
    if (SaveController::Vfx()) winSound->Play();
}
void GameController::SuccessSound() {
    if (SaveController::Vfx()) successSound->Play();
}
void GameController::AlertSound() {
    if (SaveController::Vfx()) alertSound->Play();
}

void GameController::VfxOpenClose() {
    SaveController::SetVfx(!SaveController::Vfx());
    VfxCheck();
}

void GameController::VfxCheck() {
    bool on = SaveController::Vfx();
    soundOpenImage->SetActive(on);
    soundCloseImage->SetActive(!on);
}

}  // namespace Zorel
