// CubeMove: a cube of a level. Tapped, it either slides out along its direction for 1.5 s and is then
// switched off and struck from the game controller's list, or, while a cube in its way has not begun to
// leave, bumps towards its direction and back with an alert. Which cubes block which is authored data.
// A cube that begins to leave shows a spark from the boot scene's pools where it stood, when there are
// pools with a "Spark" template; the spark is only a picture and changes nothing of the slide. The
// hint marks a cube by making its mesh pulse.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/task/Task.h"
#include "engine/tween/Tween.h"

class Tut;
namespace Zorel {
class LevelBuilder;
}

class CubeMove : public Engine::Component {
  public:
    /// Set when the cube begins to leave; never cleared. A cube that has begun to leave blocks no one.
    bool IsComplete = false;

    /// The tap: bump while blocked, else leave.
    void Select();

    /// Busy with a bump or a slide (taps are ignored meanwhile).
    bool IsMoving() const { return _isMove; }
    /// The first cube of inCubes that has not begun to leave, or nullptr.
    CubeMove* FirstBlocker() const;
    const std::vector<Engine::Handle<CubeMove>>& InCubes() const { return inCubes; }
    /// The slide direction in the parent's axes (its length scales the speed).
    glm::vec3 SlideDirection() const;

    /// The hint's mark: the cube's mesh swells and nudges out along its direction, over and over, until
    /// the cube begins to leave or the mark is taken off.
    void SetHinted(bool hinted);
    bool IsHinted() const { return _hinted; }

    BOOST_DESCRIBE_CLASS(CubeMove, (), (IsComplete), (), (speed, rot, crashRot, inCubes, crashMove, tut))

  protected:
    void Start() override;
    void OnApplicationQuit() override;

  private:
    // It sets the authored fields of the cubes it makes, as a scene load would.
    friend class Zorel::LevelBuilder;

    void Move();
    Engine::Task<> MoveRoutine();
    void PlayLeaveEffect() const;
    void ScaleChild();

    bool _isMove = false;
    bool _hinted = false;
    Engine::Tween _hintPulse;
    Engine::Tween _hintNudge;
    glm::vec3 _meshScale{1.0f};
    glm::vec3 _meshPosition{0.0f};
    float speed = 15.0f;
    glm::vec3 rot{0.0f};
    glm::vec3 crashRot{0.0f};
    std::vector<Engine::Handle<CubeMove>> inCubes;
    float crashMove = 0.25f;
    std::vector<Engine::Handle<Engine::MeshRenderer>> _meshRenderers;
    Engine::Handle<Tut> tut;
};
