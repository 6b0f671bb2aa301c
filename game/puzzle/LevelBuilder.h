// LevelBuilder: a level that costs nothing until it is played. The level expansion puts one on each
// inactive "Levels/Level K" root; when the game controller first switches the level on, its creation
// step reads the level file and makes the cubes right there: "Cube ID" per cube with a box collider for
// taps, a CubeMove whose inCubes are the listed blockers, and a first child "Mesh" with the cube's
// MeshRenderer, the arrangement centred on the root, and it places the level's camera rig. Blockers are
// found by their place in the file, never by a path. A bad level file is refused then, with file, place
// and reason in the log, and the level stays empty.
#pragma once

#include <string>

#include <boost/describe/class.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldLocal.h"

namespace Zorel {

namespace Levels {
struct LevelData;
}

class LevelBuilder : public Engine::Component {
  public:
    /// The level file, as the expansion found it.
    std::string File;
    /// The object whose Tut every cube reports to as it leaves; empty: none.
    std::string Tutorial;
    /// The level's camera rig, placed when the level is built.
    Engine::Handle<Engine::GameObject> Camera;

    /// Makes the cubes of `level` below this object (the file is not read); throws Engine::SceneError
    /// naming File for a repeated id or an unknown blocker.
    void Build(const Levels::LevelData& level);
    bool Built() const { return _built; }
    /// The refusal ("FILE: PLACE: REASON") when the level file could not be made into a level.
    const std::string& Fault() const { return _fault; }

    /// Set by a host whose run ends with status 2 on bad content; RunEndedOnFault then tells it so.
    static inline Engine::WorldLocal<bool> EndsRunOnFault{false};
    static bool RunEndedOnFault() { return *_runEnded; }

    BOOST_DESCRIBE_CLASS(LevelBuilder, (), (File, Tutorial, Camera), (), ())

  protected:
    void Awake() override;

  private:
    bool _built = false;
    std::string _fault;
    static inline Engine::WorldLocal<bool> _runEnded{false};
};

}  // namespace Zorel
