// PopupBase: a popup over the panels (see AnimatedElement for how it shows and hides).
#pragma once

#include <boost/describe/class.hpp>

#include "game/ui/AnimatedElement.h"

namespace Zorel {

class PopupBase : public AnimatedElement {
  public:
    /// Bound to the popup's button: hides it (through the virtual Hide) once its animation has ended.
    void OnButtonClick();

    BOOST_DESCRIBE_CLASS(PopupBase, (AnimatedElement), (), (), ())
};

}  // namespace Zorel
