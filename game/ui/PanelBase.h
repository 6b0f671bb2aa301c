// PanelBase: a full-screen panel (see AnimatedElement for how it shows and hides).
#pragma once

#include <boost/describe/class.hpp>

#include "game/ui/AnimatedElement.h"

namespace Zorel {

class PanelBase : public AnimatedElement {
  public:
    /// Bound to a continue button in the scene; the win panel gives it a meaning.
    virtual void OnContinueButtonClick() {}
    /// Each showing offers its choice afresh.
    Engine::Task<> Show() override;

    BOOST_DESCRIBE_CLASS(PanelBase, (AnimatedElement), (), (), ())

  protected:
    /// One choice per showing: true for the first call since the panel was last shown, so that a second
    /// tap while the panel leaves pays or reloads nothing more.
    bool ChooseOnce();
    bool Chosen() const { return _chosen; }

  private:
    bool _chosen = false;
};

}  // namespace Zorel
