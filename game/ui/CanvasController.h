// CanvasController: keeps the first canvas alive across scene loads and makes any later canvas that a
// scene load brings along destroy itself at once. The first canvas empties the UI event hub when it
// starts and when it ends; a later one leaves the hub alone.
#pragma once

#include <boost/describe/class.hpp>

#include "game/services/MonoSingleton.h"

namespace Zorel {

class CanvasController : public MonoSingleton<CanvasController> {
  public:
    BOOST_DESCRIBE_CLASS(CanvasController, (), (), (), ())

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Zorel
