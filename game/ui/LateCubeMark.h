// LateCubeMark: the lock over the tutorial's late cube while it waits for its step. The graphic on its
// object is on while the tutorial's late cube is held back (its component not yet enabled), and off once
// it joins; the object's place over the cube is PointAtObject's.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Tut;

namespace Zorel {

class LateCubeMark : public Engine::Component {
  public:
    Engine::Handle<Tut> tutorial;

    BOOST_DESCRIBE_CLASS(LateCubeMark, (), (tutorial), (), ())

  protected:
    void Awake() override { LateUpdate(); }
    // After PointAtObject (before it on the object) has moved the lock over the cube for this frame.
    void LateUpdate() override;

  private:
    bool OnScreen() const;
};

}  // namespace Zorel
