// BumpLesson: the tutorial's word on a bump, "A cube bumps while another stands in its way", said when it
// is true: on the first level, from a bump until a cube next leaves, and only while some cube in play is
// still blocked. While it shows, the tutorial's step hints (which share its place) are held quiet; their
// steps go on underneath and they show again when it goes.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace Zorel {

class BumpLesson : public Engine::Component {
  public:
    /// The step hints' graphics, quiet while the lesson shows.
    std::vector<Engine::Handle<Engine::UI::Graphic>> quiet;

    bool Showing() const { return _showing; }

    BOOST_DESCRIBE_CLASS(BumpLesson, (), (quiet), (), ())

  protected:
    void Awake() override { Show(false); }
    void Update() override;

  private:
    void Show(bool show);

    bool _showing = false;
};

}  // namespace Zorel
