// ParentFitter: stretches its UI rectangle to cover its parent's exactly, width and height independently.
#pragma once

#include "engine/core/Component.h"

namespace Smiles {

class ParentFitter : public Engine::Component {
  public:
    /// Sets the local scale to (parent width / width, parent height / height, 1) when it differs.
    void Fit();

    BOOST_DESCRIBE_CLASS(ParentFitter, (), (), (), ())

  protected:
    void LateUpdate() override { Fit(); }
};

}  // namespace Smiles
