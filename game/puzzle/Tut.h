// Tut: the first level's tutorial. One hint per step; the first step locks the turning of the
// arrangement and shows a pulsing arrow until the first cube leaves; the third step shows two more pulsing
// arrows and brings the cube tut3 (the first level file's late cube) into play. Runs only while the saved
// level count is 1; the arrows are hidden outside their steps. When the first level comes round again
// later (the level list repeats), the tutorial does not run and the level's builder leaves its late cube
// in play from the start like any other. While it waits for its step the late cube wears waitingMaterial
// (a pale, ghosted look; a lock is drawn over it by LateCubeMark) instead of a colour of the level.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Material.h"
#include "engine/tween/Tween.h"

class CubeMove;
class ManualRotate;
namespace Zorel {
class LevelBuilder;
}

class Tut : public Engine::Component {
  public:
    /// Shows the first hint and locks rotation; invoked by the scene when the tutorial is to begin.
    void StartTut();
    /// Advances one step; called by each cube of the first level as it begins to leave.
    void NextTut();

    int Step() const { return _tut; }
    /// The cube that joins at the third step, or nullptr.
    CubeMove* LateCube() const { return tut3.Get(); }
    Engine::Material* WaitingMaterial() const { return waitingMaterial; }

    BOOST_DESCRIBE_CLASS(Tut, (), (), (),
                         (tutObjs, manualRotate, arrow1Sprite, arrow2Sprite, tut3, waitingMaterial))

  private:
    // It hands over tut3, the level file's late cube, when it makes the first level.
    friend class Zorel::LevelBuilder;

    std::vector<Engine::Handle<Engine::GameObject>> tutObjs;
    Engine::Handle<ManualRotate> manualRotate;
    Engine::Handle<Engine::GameObject> arrow1Sprite;
    std::vector<Engine::Handle<Engine::GameObject>> arrow2Sprite;
    Engine::Handle<CubeMove> tut3;
    Engine::Material* waitingMaterial = nullptr;
    Engine::Tween tween;
    int _tut = 0;
};
