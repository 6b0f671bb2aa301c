// PreGameIntro: what the pre-game panel says before a level. On the first launch, the title and the
// pre-game hint; from the first level started on, a small banner naming the level, which leaves the
// arrangement free (a marks label beside it is kept for what a level may add: its stars, a hard level).
// It sits on the pre-game panel, which stays after the start tap; what it shows is below the start button,
// so it goes with the tap and comes back with the button.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace Zorel {

class PreGameIntro : public Engine::Component {
  public:
    /// The title and the pre-game hint.
    std::vector<Engine::Handle<Engine::GameObject>> intro;
    Engine::Handle<Engine::GameObject> banner;
    Engine::Handle<Engine::UI::Text> bannerLabel;

    /// Whether the first launch's title shows rather than the banner.
    static bool ShowsIntro();

    BOOST_DESCRIBE_CLASS(PreGameIntro, (), (intro, banner, bannerLabel), (), ())

  protected:
    void Awake() override { Apply(); }
    void Update() override;

  private:
    void Apply();
};

}  // namespace Zorel
