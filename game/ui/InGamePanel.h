// InGamePanel: the panel shown while a level is played; the panel base does all it needs.
#pragma once

#include "game/ui/PanelBase.h"

namespace Zorel {

class InGamePanel : public PanelBase {
  public:
    BOOST_DESCRIBE_CLASS(InGamePanel, (PanelBase), (), (), ())
};

}  // namespace Zorel
