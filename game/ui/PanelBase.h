// PanelBase: a full-screen panel (see AnimatedElement for how it shows and hides).
#pragma once

#include <boost/describe/class.hpp>

#include "game/ui/AnimatedElement.h"

namespace Zorel {

class PanelBase : public AnimatedElement {
  public:
    /// Bound to a continue button in the scene; the win panel gives it a meaning.
    virtual void OnContinueButtonClick() {}

    BOOST_DESCRIBE_CLASS(PanelBase, (AnimatedElement), (), (), ())
};

}  // namespace Zorel
