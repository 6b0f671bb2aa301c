// FrameBase: a small always-visible HUD frame (gold, level, haptics toggle). Initialize switches its
// object on; OnClick, bound to the frame's button in the scene, is for frames that react to a click.
#pragma once

#include <boost/describe/class.hpp>

#include "game/ui/UIBase.h"

namespace Zorel {

class FrameBase : public UIBase {
  public:
    void Initialize() override;
    void ReAssign() override {}
    virtual void OnClick() {}

    BOOST_DESCRIBE_CLASS(FrameBase, (UIBase), (), (), ())
};

}  // namespace Zorel
